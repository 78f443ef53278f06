#pragma once
// DataUsageConsentManager, the consent module. Its start starts localisation
// (not awaited) and, when the configuration asks for the in-game popup, the
// privacy popup module, waiting for its answer whatever it is; then it runs
// the consent cycle. The region lookup, the consent platform and the game's
// own prompt are not part of this build yet: the cycle reports Initialized at
// once. Remote settings and analytics wait for this module. Main thread only.

#include "engine/core/LoadHooks.h"
#include "engine/core/Preferences.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/consent/DataUsageConsentConfig.h"

namespace QuorvaleGames::DataUsageConsent {

class DataUsageConsentDebugger;

class DataUsageConsentManager
    : public Rigwright::Module<DataUsageConsentManager, DataUsageConsentConfig,
                               DataUsageConsentDebugger> {
public:
    DataUsageConsentManager();
    using Module::Initialize;

    // ---- load hooks ----
    /// Right after the first scene: "DataUsageConsentManager" asks for the
    /// debug page and starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    // ---- the stored answer ----
    /// "userConsent" as stored: 0 Unknown (also when absent), 1 Yes, 2 No. Read-only here.
    [[nodiscard]] static int StoredUserConsent() {
        return engine::Preferences::GetInt("userConsent", 0);
    }

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void RunConsentCycle(const Rigwright::ResultSetter& setResult);

    Utilities::Logger* logger_;
};

class DataUsageConsentDebugger
    : public Rigwright::ModuleDebugger<DataUsageConsentDebugger, DataUsageConsentManager,
                                       DataUsageConsentConfig> {
public:
    DataUsageConsentDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::DataUsageConsent
