#include "services/liveops/consent/DataUsageConsentManager.h"

#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/privacy/PrivacyPolicy.h"

namespace QuorvaleGames::DataUsageConsent {

using Rigwright::InitializationResult;

DataUsageConsentManager::DataUsageConsentManager()
    : logger_(&Utilities::LogManager::GetLogger("DataUsageConsentManager")) {}

void DataUsageConsentManager::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "DataUsageConsentManager", [] { OnLoad(); });
}

void DataUsageConsentManager::OnLoad() {
    InitializeOnLoad();
}

void DataUsageConsentManager::Initialize(Rigwright::ResultSetter setResult) {
    // Only started here: nothing of the consent start needs its texts yet.
    if (auto localisation = Localization::Linguara::Instance()) localisation->Initialize();

    if (!Config()->InGamePopUp) return RunConsentCycle(setResult);
    auto& privacy = PrivacyPolicyPopup::PrivacyPolicy::Instance();
    privacy.Initialize();
    privacy.WhenReady([this, setResult](InitializationResult) { RunConsentCycle(setResult); });
}

void DataUsageConsentManager::RunConsentCycle(const Rigwright::ResultSetter& setResult) {
    logger_->Debug(
        "The region lookup and the consent prompt are not built yet: no consent is asked.");
    setResult(InitializationResult::Initialized);
}

void DataUsageConsentConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("InGamePopUp", InGamePopUp);
}

}  // namespace QuorvaleGames::DataUsageConsent
