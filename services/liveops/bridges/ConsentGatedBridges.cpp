/*
 * Runs two SDK starts behind the consent answer and brings their results back to the main thread.
 * For each bridge a load hook puts the settings into the singleton, Initialize keeps the result
 * setter and places InitializeInternal behind consent, and the SDK's answer travels through
 * OnInitialized to ReportOnMainThread. The settings, setter and dispatcher live in members because
 * these steps run at different times, so the dispatcher has to be fetched before the SDK is
 * started. facebokInit shares none of that state: it starts the social SDK from Awake and ties the
 * time scale to the SDK's hide and show calls.
 */
#include "services/liveops/bridges/ConsentGatedBridges.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/adplatform/AdPlatformSdk.h"
#include "platform/social/SocialSdk.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace QuorvaleGames::Rigwright {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;

namespace {

// Only a Yes counts; any other response reads as consent not given.
bool ConsentGiven() {
    return DataUsageConsentManager::UserConsent() == UserResponse::Yes;
}

// The ad platform takes its consent, region and child marks as text, while the Huawei and HTTPS
// switches are handed over as plain booleans.
const char* Flag(bool on) {
    return on ? "1" : "0";
}

/// Runs `then` once consent has answered, whatever it answered, warning first
/// when it has not answered successfully yet.
void AfterConsent(const Utilities::ILog& logger, const char* bridge, std::function<void()> then) {
    auto& consent = DataUsageConsentManager::Instance();
    if (!consent.Ready())
        logger.Warn(std::string("DataUsageConsentManager is required for ") + bridge +
                    ". Will continue after DataUsageConsentManager initialization");
    // The callback owns `then`, because consent may answer long after this function has returned.
    consent.WhenReady([then = std::move(then)](InitializationResult) { then(); });
}

}  // namespace

// The queued call holds `logger` by reference, so the logger must outlive it. The setter and the
// message are copied, since the caller's own may be gone by the time the queue runs.
void ReportOnMainThread(const engine::Ref<MainThreadDispatcher>& dispatcher,
                        const Utilities::ILog& logger, const ResultSetter& report,
                        bool isInitialized, const std::string& errorMessage) {
    if (!dispatcher) return;
    dispatcher->Enqueue([&logger, report, isInitialized, errorMessage] {
        if (isInitialized)
            logger.Info("OnInitialized");
        else
            logger.Error("OnInitialized: " + errorMessage);
        // A start may come without a setter, and calling an empty std::function would throw.
        if (report)
            report(isInitialized ? InitializationResult::Initialized
                                 : InitializationResult::FailedToInitialize);
    });
}

// ---- social SDK -------------------------------------------------------------------------

QVFacebookBridge::QVFacebookBridge()
    : logger_(&Utilities::LogManager::GetLogger("Facebook Bridge")) {}

void QVFacebookBridge::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "QVFacebookBridge", &QVFacebookBridge::Inject);
}

void QVFacebookBridge::Inject() {
    auto& self = Instance();
    self.config_ = QVUtility::LoadConfig<FacebookConfig>();
    if (!self.config_) return self.logger_->Error("Facebook Config is corrupt!");
    // With AutoInitialize off the settings stay loaded in the singleton, ready for a later
    // explicit Initialize.
    if (self.config_->AutoInitialize) self.Initialize();
}

// The setter goes into a member because the answer arrives through later callbacks. A second call
// replaces the setter of the first.
void QVFacebookBridge::Initialize(ResultSetter setResult) {
    initEvent_ = std::move(setResult);
    AfterConsent(*logger_, "QVFacebookBridge", [this] { InitializeInternal(); });
}

void QVFacebookBridge::InitializeInternal() {
    // Covers an Initialize that came without Inject, or after Inject failed to load the settings.
    if (!config_) config_ = QVUtility::LoadConfig<FacebookConfig>();
    if (!config_) {
        logger_->Error("Facebook Config is corrupt!");
        // This failure comes before any SDK call, so it is answered directly and not through the
        // dispatcher, which is fetched further down.
        if (initEvent_) initEvent_(InitializationResult::FailedToInitialize);
        return;
    }
    logger_->Info("Started initializing Facebook.");
    startTime_ = engine::Time::UtcNow();
    dispatcher_ = MainThreadDispatcher::Instance();
    // The SDK may already be running, for instance because facebokInit started it; it is then
    // activated without a second Init.
    if (platform::SocialSdk::IsInitialized()) {
        Activate();
        // Answered on a later frame, as the SDK's own completion is.
        return OnInitialized(true, "");
    }
    // Taken here, on the main thread: the completion arrives on an SDK thread.
    dispatcher_ = MainThreadDispatcher::Instance();
    // The callback holds a plain `this`, so the bridge must still exist when the SDK answers.
    platform::SocialSdk::Init([this] { FBInitCallback(); });
}

// The completion carries no result of its own, so success is read back from IsInitialized.
// Activation comes before the report, so whoever receives Initialized finds the app already
// activated.
void QVFacebookBridge::FBInitCallback() {
    const double seconds = (engine::Time::UtcNow() - startTime_).TotalSeconds();
    if (!platform::SocialSdk::IsInitialized())
        return OnInitialized(false, "Failed to Initialize the Facebook SDK");
    logger_->InfoFormat("Initialized Facebook in {0} seconds.", seconds);
    Activate();
    OnInitialized(true, "");
}

// The tracking flag takes the response held at this moment, which is why both callers sit behind
// AfterConsent.
void QVFacebookBridge::Activate() const {
    platform::SocialSdk::ActivateApp();
    platform::SocialSdk::SetAdvertiserTrackingEnabled(ConsentGiven());
}

void QVFacebookBridge::OnInitialized(bool isInitialized, const std::string& errorMessage) {
    ReportOnMainThread(dispatcher_, *logger_, initEvent_, isInitialized, errorMessage);
}

// ---- second ad platform ------------------------------------------------------------------

bool QVAdmostBridge::IsChildApp = false;

QVAdmostBridge::QVAdmostBridge() : logger_(&Utilities::LogManager::GetLogger("Admost Bridge")) {}

void QVAdmostBridge::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "QVAdmostBridge", &QVAdmostBridge::Inject);
}

void QVAdmostBridge::Inject() {
    auto& self = Instance();
    self.config_ = QVUtility::LoadConfig<AdmostConfig>();
    if (!self.config_) return self.logger_->Error("Admost Config is corrupt!");
    if (self.config_->AutoInitialize) self.Initialize();
}

void QVAdmostBridge::Initialize(ResultSetter setResult) {
    initEvent_ = std::move(setResult);
    AfterConsent(*logger_, "QVAdmostBridge", [this] { InitializeInternal(); });
}

void QVAdmostBridge::InitializeInternal() {
    if (!config_) config_ = QVUtility::LoadConfig<AdmostConfig>();
    if (!config_) {
        logger_->Error("Admost Config is corrupt!");
        if (initEvent_) initEvent_(InitializationResult::FailedToInitialize);
        return;
    }
    // Checked before the SDK is touched, so an empty id ends as a logged error and a failed
    // result.
    if (config_->AndroidAppId.empty()) {
        logger_->Error("Application ID is invalid!");
        if (initEvent_) initEvent_(InitializationResult::FailedToInitialize);
        return;
    }
    platform::AdPlatformStartConfig start;
    start.androidAppId = config_->AndroidAppId;
    // IsChildApp is read here, after consent has answered; a value set later does not reach this
    // start.
    start.userChild = Flag(IsChildApp);
    start.isHuaweiApp = config_->IsHuaweiApp;
    start.isApiHttps = config_->IsApiHttps;
    // The answers are read now and not in Initialize, because consent may still have been open
    // then. With consent Yes, GDPR required and CCPA not, the three fields become "1", "1" and
    // "0".
    start.userConsent = Flag(ConsentGiven());
    start.subjectToGdpr = Flag(DataUsageConsentManager::IsGDPRRequired());
    start.subjectToCcpa = Flag(DataUsageConsentManager::IsCCPARequired());
    dispatcher_ = MainThreadDispatcher::Instance();  // here: the answer comes on an SDK thread
    platform::AdPlatformSdk::Start(start, [this](bool initialized, const std::string& error) {
        OnInitialized(initialized, error);
    });
}

void QVAdmostBridge::OnInitialized(bool isInitialized, const std::string& errorMessage) {
    ReportOnMainThread(dispatcher_, *logger_, initEvent_, isInitialized, errorMessage);
}

// ---- facebokInit ------------------------------------------------------------------------

void facebokInit::Awake() {
    if (platform::SocialSdk::IsInitialized()) return platform::SocialSdk::ActivateApp();
    auto dispatcher = MainThreadDispatcher::Instance();
    // The hide callback captures references to the component and the dispatcher instead of a raw
    // `this`, so it can test each before using it.
    auto self = engine::Ref<facebokInit>(std::static_pointer_cast<facebokInit>(shared_from_this()));
    platform::SocialSdk::Init(
        [] {
            if (platform::SocialSdk::IsInitialized())
                platform::SocialSdk::ActivateApp();
            else
                engine::LogError("Failed to Initialize the Facebook SDK");
        },
        [self, dispatcher](bool isGameShown) {
            // The SDK may call from its own thread: the time scale is the main thread's.
            if (dispatcher)
                dispatcher->Enqueue([self, isGameShown] {
                    if (self) self->OnHideGame(isGameShown);
                });
        });
}

// With a running scale of 1, hiding stores 1 and sets 0, and showing restores 1 and resets the
// marker to -1. A game already paused stores 0, which still counts as hidden because only negative
// values mean shown, so it comes back at 0.
void facebokInit::OnHideGame(bool isGameShown) {
    if (!isGameShown) {
        // A repeated hide call must not store again: the scale is already 0 by then, and the game
        // would stay frozen when shown.
        if (hiddenTimeScale_ < 0) hiddenTimeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        return;
    }
    if (hiddenTimeScale_ < 0) return;  // never hidden: nothing to restore
    engine::Time::SetTimeScale(hiddenTimeScale_);
    hiddenTimeScale_ = -1;
}

}  // namespace QuorvaleGames::Rigwright
