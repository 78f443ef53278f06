#pragma once
// Skyvane, the remote-settings module: configuration assets register to have
// their remote-marked fields follow remote values, and providers (each an
// IRemoteSettingsService) register under a name. The start waits for the
// consent manager (whatever its answer), starts every provider in
// registration order and reports Initialized once all have answered, whatever
// each answered; without a provider it fails. Binding fields to the providers'
// values is not part of this build yet: the registered assets keep their own
// values. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/SkyvaneConfig.h"

namespace QuorvaleGames::SkyvaneModule {

class SkyvaneDebugger;

class Skyvane : public Rigwright::Module<Skyvane, SkyvaneConfig, SkyvaneDebugger> {
public:
    using NamedService = std::pair<std::string, IRemoteSettingsService*>;

    Skyvane();
    using Module::Initialize;

    // ---- configurations ----
    /// Appends `config` to the list bound at start, in registration order.
    /// Null is refused with an Error; an asset already listed is ignored. An
    /// asset registered after the start is not bound during this run.
    static void RegisterConfig(std::shared_ptr<engine::Asset> config);
    [[nodiscard]] static const std::vector<std::shared_ptr<engine::Asset>>& ConfigList() {
        return Instance().configList_;
    }

    // ---- providers ----
    /// Adds `service` (kept by reference; providers are single instances
    /// living for the run) under `name`; a name already present keeps its
    /// first provider.
    static void RegisterService(const std::string& name, IRemoteSettingsService& service);
    /// The registered providers, in registration order.
    [[nodiscard]] static const std::vector<NamedService>& Services() {
        return Instance().services_;
    }

    // ---- load hooks ----
    /// Right after the first scene: "Skyvane" asks for the debug page and
    /// starts when AutoInitialize is set. Before the first scene the built-in
    /// provider registers.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void StartServices(Rigwright::ResultSetter setResult);

    Utilities::Logger* logger_;
    std::vector<std::shared_ptr<engine::Asset>> configList_;
    std::vector<NamedService> services_;
};

class SkyvaneDebugger : public Rigwright::ModuleDebugger<SkyvaneDebugger, Skyvane, SkyvaneConfig> {
public:
    SkyvaneDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::SkyvaneModule
