/*
 * Starts the mediation SDK for the ads module and owns the ad units built on it. Control passes
 * through three stages: the load hook registers the configuration and the service, Initialize
 * prepares the SDK and asks for its start once consent is settled, and the SDK's answer leads to
 * OnSdkInitializedEvent, which applies the privacy switches, makes and initialises the units and
 * reports the result. The result setter is stored at the first stage of the start and used at the
 * last, so an early failure must report through it before returning.
 */
#include "services/ads/network/ApplovinMediationService.h"

#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "services/ads/network/AppOpenAd.h"
#include "services/ads/network/BusinessBannerAd.h"
#include "services/ads/network/BusinessFullScreenAds.h"
#include "services/ads/network/MrecAd.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::AdhavenModule {

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

ApplovinMediationService::ApplovinMediationService()
    : logger_(&Utilities::LogManager::GetLogger("Adhaven-Applovin")),
      appOpen_(Services::Applovin::AppOpenAd::Create()),
      mrec_(Services::Applovin::MrecAd::Create()) {}

// ---- load hook -----------------------------------------------------------------------

void ApplovinMediationService::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "ApplovinMediationService", [] { Inject(); });
}

// A missing configuration is only logged here and the service still registers, so the module has a
// service whose Initialize can report the failure. The configuration goes first, so remote
// settings know it before the module knows the service.
void ApplovinMediationService::Inject() {
    auto& service = Instance();
    if (auto config = service.Config())
        SkyvaneModule::Skyvane::RegisterConfig(config);
    else
        service.LogMissingConfig();
    service.RegisterToModule();
}

void ApplovinMediationService::RegisterToModule() {
    Adhaven::RegisterService(Instance());
}

std::shared_ptr<ApplovinMediationServiceConfig> ApplovinMediationService::Config() const {
    // Only a found asset is kept. While there is none, each call tries the load again, and callers
    // have to expect null.
    if (!config_) config_ = Rigwright::QVUtility::LoadConfig<ApplovinMediationServiceConfig>();
    return config_;
}

void ApplovinMediationService::LogMissingConfig() const {
    logger_->Error(std::string("The configuration asset \"") + ConfigPath +
                   "\" is not found: ads cannot start.");
}

// ---- start ---------------------------------------------------------------------------

void ApplovinMediationService::Initialize(Rigwright::ResultSetter setResult) {
    // Stored before the checks, because both early exits report through it as well as the SDK's
    // later answer.
    initEvent_ = std::move(setResult);
    const auto config = Config();
    if (!config) {
        // Services have no configuration check of their own: without this
        // the start would go on with no key and no ids.
        LogMissingConfig();
        return initEvent_(Result::FailedToInitialize);
    }
    if (config->ApplicationID().empty()) {
        logger_->Error("Application ID is invalid!");
        return initEvent_(Result::FailedToInitialize);
    }
    // Has to be set before the subscription below: the notification compares its own thread with
    // this one to choose between running at once and posting.
    mainThread_ = std::this_thread::get_id();
    // Subscribed before the SDK is asked to start, so its answer cannot come too early to be
    // heard.
    platform::MediationSdk::SubscribeInitialized(
        [this](const platform::MediationSdkConfiguration& c) { OnSdkInitializedNotification(c); });
    platform::MediationSdk::SetVerboseLogging(config->VerboseLogging);
    platform::MediationSdk::SetSdkKey(config->ApplicationID());
    // Independent of the consent wait below: the id may reach the SDK before
    // or after its start is asked for, and never when attribution fails.
    CountwiseModule::AdjustAnalyticsService::Instance().WhenInitialized([this] { SetUserId(); },
                                                                        "");

    auto& consent = DataUsageConsent::DataUsageConsentManager::Instance();
    // This test decides only the warning; WhenReady below covers both cases.
    if (!consent.Ready())
        logger_->Warn(
            "DataUsageConsentManager is required for ApplovinMediationService. Will continue "
            "after DataUsageConsentManager initialization");
    // The result is ignored, so a consent manager that failed does not block the ads. The user's
    // answer itself is read later, in OnSdkInitializedEvent.
    consent.WhenReady([](Result) { platform::MediationSdk::Initialize(); });
}

void ApplovinMediationService::SetUserId() const {
    const auto config = Config();
    // The switch is read when attribution answers, not when the start was asked for. An unknown id
    // is skipped below, so the SDK is never given an empty one from here.
    if (!config || !config->SetAdjustIdAsUserId) return;
    const auto id = CountwiseModule::AdjustAnalyticsService::AdjustID();
    if (id.empty()) return;
    logger_->Debug(id);
    platform::MediationSdk::SetUserId(id);
}

void ApplovinMediationService::OnSdkInitializedNotification(
    const platform::MediationSdkConfiguration& configuration) {
    if (std::this_thread::get_id() == mainThread_) return OnSdkInitializedEvent(configuration);
    // The ads module is main-thread only. The engine made the dispatcher on
    // the main thread long before any SDK answer; none is left while quitting.
    auto dispatcher = Rigwright::MainThreadDispatcher::Instance();
    if (!dispatcher) return;
    // The configuration is captured by value, because the reference belongs to the SDK's call and
    // the handler runs after that call has returned.
    dispatcher->Enqueue([this, configuration] { OnSdkInitializedEvent(configuration); });
}

void ApplovinMediationService::OnSdkInitializedEvent(
    const platform::MediationSdkConfiguration& configuration) {
    logger_->DebugFormat("Initialized: {0}", TrueFalse(configuration.isSuccessfullyInitialized));
    logger_->DebugFormat("Consent Status: {0}", configuration.consentDialogState);
    logger_->Debug("Country Code: " + configuration.countryCode);

    // Used below without a null test: the subscription is made only after Initialize found the
    // asset, and Config keeps what it found.
    const auto config = Config();
    const bool tester = Adhaven::IsTesterDevice();
    platform::MediationSdk::SetAgeRestrictedUser(config->IsChildApp());
    platform::MediationSdk::SetMuted(config->MuteAudio);
    platform::MediationSdk::SetCreativeDebuggerEnabled(tester);
    const auto moduleConfig = ModuleConfig();
    // Opening the debugger unasked takes three things: a tester device, a module configuration and
    // its switch turned on.
    if (tester && moduleConfig && moduleConfig->OpenMediationDebuggerOnTestDevices)
        platform::MediationSdk::ShowMediationDebugger();
    // Only an explicit Yes counts as consent; any other response is passed on as false.
    platform::MediationSdk::SetHasUserConsent(
        DataUsageConsent::DataUsageConsentManager::UserConsent() ==
        DataUsageConsent::UserResponse::Yes);

    // Their constructors read this service's configuration, which is there:
    // the start stops before the SDK without it.
    banner_ = std::make_shared<Services::Applovin::Banners::BusinessBannerAd>();
    interstitial_ = std::make_shared<Services::Applovin::Interstitials::BusinessInterstitialAd>();
    rewardedVideo_ =
        std::make_shared<Services::Applovin::RewardedVideos::BusinessRewardedVideoAd>();
    // The units are initialised whether or not the SDK reported success; that flag affects only
    // the result below.
    banner_->Initialize();
    interstitial_->Initialize();
    rewardedVideo_->Initialize();
    appOpen_->Initialize();
    mrec_->Initialize();

    // Reported last, so code that reacts to the result finds all five units made and initialised.
    // Reported earlier, it could still get null from Banner, Interstitial or RewardedVideo.
    if (initEvent_)
        initEvent_(configuration.isSuccessfullyInitialized ? Result::Initialized
                                                           : Result::FailedToInitialize);
}

// ---- queries -------------------------------------------------------------------------

std::string ApplovinMediationService::SDKVersion() const {
    return platform::MediationSdk::Version();
}

// Opens for any caller; the tester check applies only to the automatic opening after the start.
void ApplovinMediationService::OpenDebugMenu() {
    platform::MediationSdk::ShowMediationDebugger();
}

}  // namespace QuorvaleGames::AdhavenModule
