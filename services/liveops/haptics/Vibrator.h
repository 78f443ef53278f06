#pragma once
// Vibrator, the haptics module: plays short taps of six strengths and three
// named patterns while haptics are enabled. Its start only reports
// Initialized; no play call waits for it. The platform layers (the Android
// vibrator and view haptics, the iOS taptic engine) are not on this machine:
// each play goes to the HapticsOutput stand-in and a Debug line. Main thread only.

#include <optional>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/haptics/VibrationTypes.h"
#include "services/liveops/haptics/VibratorConfig.h"

namespace QuorvaleGames::VibrationModule {

class VibratorDebugger;

class Vibrator : public Rigwright::Module<Vibrator, VibratorConfig, VibratorDebugger> {
public:
    Vibrator();
    using Module::Initialize;

    // ---- playing ----
    /// The first read copies the configuration's Enabled (false without a
    /// configuration); setting changes this run only, not the configuration.
    [[nodiscard]] static bool Enabled();
    static void SetEnabled(bool enabled);
    /// One tap, when enabled.
    static void Vibrate(VibrationType type);
    /// One named pattern, when enabled.
    static void VibratePreset(VibrationPreset preset);

    // ---- load hooks ----
    /// Before the first scene: "Vibrator" asks for the debug page and starts
    /// when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void Inject();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
    std::optional<bool> enabled_;
};

class VibratorDebugger
    : public Rigwright::ModuleDebugger<VibratorDebugger, Vibrator, VibratorConfig> {
public:
    VibratorDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::VibrationModule
