#pragma once
// Adhaven, the ads module: it holds the single registered mediation service
// (the first registration wins) and starts it once remote settings have
// answered, whatever their answer; its start reports the service's answer,
// and fails at once when no service is registered. Alongside the service
// start it checks whether the device's advertising id is a configured tester
// id. Its small state lives in the preferences store "Adhaven", which is
// written only on the global save event; the first save event ends the first
// session. The ad kinds, the no-ads state and the reloads when the network
// returns are not part of this build yet. Main thread only.

#include <memory>
#include <string>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "foundation/storage/Hoardly.h"
#include "services/ads/core/AdhavenConfig.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

class AdhavenDebugger;

class Adhaven : public Rigwright::Module<Adhaven, AdhavenConfig, AdhavenDebugger> {
public:
    /// Preference key of the module's store.
    static constexpr const char* StoreId = "Adhaven";
    static constexpr const char* FirstSessionKey = "FirstSession";

    Adhaven();
    using Module::Initialize;

    // ---- service ----
    /// Keeps `service` (by reference; services are single instances living
    /// for the run) unless one is already registered.
    static void RegisterService(IMediationService& service);
    /// The registered service, or null.
    [[nodiscard]] static IMediationService* Service() { return Instance().service_; }

    // ---- state ----
    /// True once the tester check found the device's advertising id among
    /// the configured tester ids; false until the check has answered.
    [[nodiscard]] static bool IsTesterDevice() { return Instance().isTesterDevice_; }
    /// True from installation until the first global save event.
    [[nodiscard]] static bool FirstSession();
    /// The module's store, opened on first use (autosave off).
    [[nodiscard]] static HoardlyModule::Hoardly& Store();

    // ---- load hooks ----
    /// Before the first scene: "Adhaven" asks for the debug page, registers
    /// the configuration with remote settings and starts when AutoInitialize
    /// is set; the built-in mediation service registers too.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void Inject();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void StartService(const Rigwright::ResultSetter& setResult);
    void OnServiceReady(Rigwright::InitializationResult result,
                        const Rigwright::ResultSetter& setResult);
    void CheckTesterDevice();
    void OnAdvertisingId(const std::string& id);
    /// The global save event's handler: ends the first session and saves.
    void SaveStore();

    Utilities::Logger* logger_;
    IMediationService* service_ = nullptr;
    bool isTesterDevice_ = false;
    bool saveSubscribed_ = false;
    std::unique_ptr<HoardlyModule::Hoardly> store_;
};

class AdhavenDebugger : public Rigwright::ModuleDebugger<AdhavenDebugger, Adhaven, AdhavenConfig> {
public:
    AdhavenDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::AdhavenModule
