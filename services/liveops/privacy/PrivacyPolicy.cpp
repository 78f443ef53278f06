#include "services/liveops/privacy/PrivacyPolicy.h"

#include <utility>

#include "engine/core/Delegate.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "foundation/runtime/TimeoutManager.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

using Rigwright::InitializationResult;
using Rigwright::TimeoutManager;

namespace {
constexpr const char* OfflinePolicyText =
    "WARNING: YOU ARE IN OFFLINE MODE AND \n NO PRIVACY POLICY TEXT FOUND IN CONFIG \n PLEASE "
    "ENTER PP TEXTS";
constexpr const char* OfflineTermsText =
    "WARNING: YOU ARE IN OFFLINE MODE AND \n NO TERMS AND CONDITIONS TEXT FOUND IN CONFIG \n "
    "PLEASE ENTER TC TEXTS";
}  // namespace

PrivacyPolicy::PrivacyPolicy() : logger_(&Utilities::LogManager::GetLogger("PrivacyPolicy")) {}

void PrivacyPolicy::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "PrivacyPolicy", [] { OnLoad(); });
}

void PrivacyPolicy::OnLoad() {
    InitializeOnLoad();
}

void PrivacyPolicy::Initialize(Rigwright::ResultSetter setResult) {
    setResult_ = std::move(setResult);
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->CreateContext(TimeoutContext, Config()->requestTimeout);
    download_ = Rigwright::Routines::Extensions::Start(DownloadRoutine());
}

engine::Routine PrivacyPolicy::DownloadRoutine() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(
            TimeoutContext, engine::Delegate<void()>(this, &PrivacyPolicy::OnTimeout));
    const auto config = Config();
    if (config->workOffline) {
        logger_->Info("Using Offline mode");
        if (config->privacyPolicyText.empty()) config->privacyPolicyText = OfflinePolicyText;
        if (config->termsAndConditions.empty()) config->termsAndConditions = OfflineTermsText;
    } else {
        logger_->Debug(
            "The policy and terms downloads are not built yet: the packaged texts stay.");
    }
    StopListening();
    setResult_(InitializationResult::Initialized);
    co_return;
}

void PrivacyPolicy::OnTimeout() {
    // Whatever the routine has not done by now is abandoned.
    Rigwright::Routines::Extensions::Stop(download_);
    StopListening();
    setResult_(InitializationResult::FailedToInitialize);
}

void PrivacyPolicy::StopListening() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutContext, engine::Delegate<void()>(this, &PrivacyPolicy::OnTimeout));
}

void PrivacyPolicyConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("workOffline", workOffline);
    d.Field("requestTimeout", requestTimeout);
    d.Field("privacyPolicyUrl", privacyPolicyUrl);
    d.Field("termsAndConditionsUrl", termsAndConditionsUrl);
    d.Field("privacyPolicyText", privacyPolicyText);
    d.Field("termsAndConditions", termsAndConditions);
}

}  // namespace QuorvaleGames::PrivacyPolicyPopup
