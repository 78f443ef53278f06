/*
 * Gives the engine the services layer's types and load hooks, in three functions that the
 * program's start-up calls separately. Type registration names the configurations, views and
 * components; the two hook functions pass one LoadHooks object from module to module, and each
 * module adds its own hooks to it. Nothing here starts a service directly. The order of the hook
 * calls matters, because some modules depend on what an earlier one has set up.
 */
#include "services/Services.h"

#include "services/ads/core/Adhaven.h"
#include "services/ads/core/AdhavenTest.h"
#include "services/ads/core/DummyMediationServiceConfig.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/liveops/analytics/AdjustAnalyticsServiceConfig.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/bridges/QVOnlineServicesBridge.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/haptics/Vibrator.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/notifications/SampleNotifications.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/privacy/PrivacyPolicyView.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigServiceConfig.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/Gatewarden.h"
#include "services/liveops/update/UpdateRequiredPopup.h"

namespace services {

// Registering a type does not add its load hooks. SampleNotifications needs both and so is named
// here and again in RegisterServicesEarlyHooks; a type with hooks added in one place only gets
// just that half.
void RegisterServicesTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::CountwiseModule::CountwiseConfig>();
    types.Register<QuorvaleGames::CountwiseModule::AdjustAnalyticsServiceConfig>();
    types.Register<QuorvaleGames::SkyvaneModule::SkyvaneConfig>();
    types.Register<QuorvaleGames::SkyvaneModule::FirebaseRemoteConfigServiceConfig>();
    types.Register<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig>();
    types.Register<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyConfig>();
    types.Register<QuorvaleGames::GatewardenModule::GatewardenConfig>();
    types.Register<QuorvaleGames::PingleyModule::PingleyConfig>();
    types.Register<QuorvaleGames::PingleyModule::SampleNotifications>();
    types.Register<QuorvaleGames::VibrationModule::VibratorConfig>();
    types.Register<QuorvaleGames::AdhavenModule::AdhavenConfig>();
    types.Register<QuorvaleGames::DataUsageConsent::DetailedConsentView>();
    types.Register<QuorvaleGames::DataUsageConsent::DataConsentLocalizedView>();
    types.Register<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyView>();
    types.Register<QuorvaleGames::GatewardenModule::UpdateRequiredPopup>();
    types.Register<QuorvaleGames::Rigwright::FacebookConfig>();
    types.Register<QuorvaleGames::Rigwright::AdmostConfig>();
    types.Register<QuorvaleGames::Rigwright::facebokInit>();
    // Both mediation configurations are registered, which does not choose between the services: of
    // the two, only ApplovinMediationService is given load hooks in this file.
    types.Register<QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig>();
    types.Register<QuorvaleGames::AdhavenModule::DummyMediationServiceConfig>();
    types.Register<QuorvaleGames::AdhavenModule::AdhavenTest>();
}

// Keep the sequence when adding a module: one that registers a configuration with the remote
// settings belongs below Skyvane, and another mediation adapter belongs above Adhaven.
void RegisterServicesEarlyHooks(engine::LoadHooks& hooks) {
    // Remote settings first, so its providers are registered before the
    // modules that register their configurations with it.
    QuorvaleGames::SkyvaneModule::Skyvane::AddLoadHooks(hooks);
    QuorvaleGames::CountwiseModule::Countwise::AddLoadHooks(hooks);
    QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy::AddLoadHooks(hooks);
    QuorvaleGames::GatewardenModule::Gatewarden::AddLoadHooks(hooks);
    QuorvaleGames::PingleyModule::Pingley::AddLoadHooks(hooks);
    QuorvaleGames::PingleyModule::SampleNotifications::AddLoadHooks(hooks);
    QuorvaleGames::VibrationModule::Vibrator::AddLoadHooks(hooks);
    // The adapter registers ahead of the ads module's own hook, so it is the
    // service the module keeps.
    QuorvaleGames::AdhavenModule::ApplovinMediationService::AddLoadHooks(hooks);
    QuorvaleGames::AdhavenModule::Adhaven::AddLoadHooks(hooks);
}

// The consent manager adds its hooks ahead of the four bridges. A further SDK bridge belongs after
// it, among the others, to keep the bridges last.
void RegisterServicesLateHooks(engine::LoadHooks& hooks) {
    QuorvaleGames::DataUsageConsent::DataUsageConsentManager::AddLoadHooks(hooks);
    QuorvaleGames::Rigwright::QVFirebaseBridge::AddLoadHooks(hooks);
    QuorvaleGames::Rigwright::QVOnlineServicesBridge::AddLoadHooks(hooks);
    QuorvaleGames::Rigwright::QVFacebookBridge::AddLoadHooks(hooks);
    QuorvaleGames::Rigwright::QVAdmostBridge::AddLoadHooks(hooks);
}

}  // namespace services
