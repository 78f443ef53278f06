#pragma once
// Gatewarden, the required-update gate. Its start waits for remote settings
// (whatever their answer), then compares the application's version with the
// configured minimum (both may come from remote settings). Only when both
// parse as versions and the minimum is greater does the update popup show: a
// forced update never lets the start report (the start-up chain stays behind
// it); an optional one reports Initialized once the player skips. Every other
// case reports Initialized at once. Main thread only.

#include <string_view>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/update/GatewardenConfig.h"

namespace QuorvaleGames::GatewardenModule {

class GatewardenDebugger;

class Gatewarden : public Rigwright::Module<Gatewarden, GatewardenConfig, GatewardenDebugger> {
public:
    Gatewarden();
    using Module::Initialize;

    // ---- versions ----
    /// Both texts parse as app versions (AppVersion) and `minimum` is greater,
    /// part by part, a missing part counting lower than any present one (1.2 < 1.2.0).
    [[nodiscard]] static bool IsUpdateRequired(std::string_view minimum,
                                               std::string_view application);

    // ---- load hooks ----
    /// Before the first scene: "Gatewarden" asks for the debug page, registers
    /// the configuration with remote settings and starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void CheckVersion(const Rigwright::ResultSetter& setResult);
    void OnPopupClosed();

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
};

class GatewardenDebugger
    : public Rigwright::ModuleDebugger<GatewardenDebugger, Gatewarden, GatewardenConfig> {
public:
    GatewardenDebugger() = default;

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::GatewardenModule
