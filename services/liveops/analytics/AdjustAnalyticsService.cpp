/*
 * Starts the attribution SDK from the settings asset, then turns analytics calls into SDK events.
 * OnLoad registers the settings and the back-end; Initialize checks the app token, opens links,
 * starts the SDK and only then follows pause and network changes. Sends pass through Held, so
 * their argument checks and token lookups run when the send is released, not when the caller asks.
 * SDK callbacks take the other direction: they copy their data and post it to the main thread,
 * where the attribution record and the caller's callback are touched. The settings object and the
 * id store are statics created on first use.
 */
#include "services/liveops/analytics/AdjustAnalyticsService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "foundation/runtime/PauseStateManager.h"
#include "foundation/text/Format.h"
#include "platform/adplatform/AdPlatformSdk.h"
#include "platform/attribution/AppLinks.h"
#include "services/liveops/analytics/AnalyticsConsent.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

using platform::AttributionSdk;
using Rigwright::InitializationResult;

// State behind the static methods, which have no instance to keep it in. Both pointers stay null
// until ServiceConfig and Store fill them.
struct Statics {
    std::shared_ptr<AdjustAnalyticsServiceConfig> config;
    std::unique_ptr<HoardlyModule::HoardlyPreferences> store;
};

Statics& TheStatics() {
    return engine::ResetOnce::Static<Statics>();
}

// Opens the store at the first call and reuses it afterwards. The null check takes no lock, so it
// relies on calls coming from the main thread.
HoardlyModule::Hoardly& Store() {
    auto& store = TheStatics().store;
    if (!store)
        store = HoardlyModule::Hoardly::Preferences(AdjustAnalyticsService::StoreId, {}, true);
    return *store;
}

/// Posts to the main thread from an SDK thread.
void OnMainThread(std::function<void()> action) {
    // With no dispatcher the action is dropped, not run on the calling thread, so code inside an
    // action can count on the main thread but not on being run at all.
    if (auto dispatcher = Rigwright::MainThreadDispatcher::Instance())
        dispatcher->Enqueue(std::move(action));
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

AdjustAnalyticsService::AdjustAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Adjust")) {
    // GetAttribution returns this record until the SDK supplies one, so the cost then reads as 0.
    attribution_.costAmount = 0.0;
}

void AdjustAnalyticsService::OnLoad() {
    // A missing settings asset skips only the remote registration. The back-end still registers,
    // and Initialize reports the failure.
    if (auto config = ServiceConfig()) SkyvaneModule::Skyvane::RegisterConfig(config);
    Instance().RegisterToModule();
}

std::shared_ptr<AdjustAnalyticsServiceConfig> AdjustAnalyticsService::ServiceConfig() {
    auto& config = TheStatics().config;
    // Only a successful load is kept; after a null result the next call tries again. Once loaded,
    // all callers share one object, so the one registered for remote settings is also the one
    // Initialize reads.
    if (!config) config = Rigwright::QVUtility::LoadConfig<AdjustAnalyticsServiceConfig>();
    return config;
}

std::string AdjustAnalyticsService::AdjustID() {
    const auto stored = Store().Get<std::string>("AdjustID", "");
    // An empty stored text counts as no id, so storing an empty id makes AdjustID answer from the
    // SDK again.
    return stored.empty() ? AttributionSdk::GetAdid() : stored;
}

void AdjustAnalyticsService::SetAdjustID(const std::string& id) {
    Store().Set<std::string>("AdjustID", id);
}

// ---- start ------------------------------------------------------------------------------

void AdjustAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    const auto settings = ServiceConfig();
    // This check comes before any SDK call or subscription, so a start that fails here leaves
    // nothing behind.
    if (!settings || settings->AppToken().empty()) {
        logger_->Error("App Token is invalid.");
        return setResult(InitializationResult::FailedToInitialize);
    }
    OpenLinks();
    AttributionSdk::Start(BuildConfig(*settings));
    const auto adid = AttributionSdk::GetAdid();
    if (!adid.empty() && adid != AdjustID()) SetAdjustID(adid);
    logger_->Debug("AppToken: " + settings->AppToken() + "; UserID: " + AdjustID());
    // Comes after Start, so the offline and pause calls reach an SDK that has been started.
    FollowDevice();
    // Reported last: held sends are released only when the SDK is running and has been told if the
    // device is offline.
    setResult(InitializationResult::Initialized);
}

AttributionSdk::Config AdjustAnalyticsService::BuildConfig(
    const AdjustAnalyticsServiceConfig& settings) {
    AttributionSdk::Config c;
    c.appToken = settings.AppToken();
    // The enums cross to the SDK as plain numbers, so their enumerator values matter and must not
    // be renumbered: Production arrives as 1 and a log level of Suppress as 7.
    c.environment = static_cast<int>(settings.environment);
    c.logLevel = static_cast<int>(settings.logLevel);
    c.sendInBackground = settings.sendInBackground;
    c.eventBuffering = settings.eventBuffering;
    c.launchDeferredDeeplink = settings.launchDeferredDeeplink;
    c.defaultTracker = settings.defaultTracker;
    c.urlStrategy = settings.UrlStrategyName();
    c.secretId = settings.secretId;
    c.info1 = settings.info1;
    c.info2 = settings.info2;
    c.info3 = settings.info3;
    c.info4 = settings.info4;
    c.delayStart = settings.startDelay;
    c.needsCost = settings.needsCost;
    c.preinstallTracking = settings.preinstallTracking;
    c.preinstallFilePath = settings.preinstallFilePath;
    c.allowiAdInfoReading = settings.iadInfoReading;
    c.allowAdServicesInfoReading = settings.adServicesInfoReading;
    c.allowIdfaReading = settings.idfaInfoReading;
    c.coppaCompliant = settings.coppaCompliant;
    c.playStoreKidsApp = settings.playStoreKidsApp;
    c.linkMe = settings.linkMe;
    c.skAdNetworkHandling = settings.skAdNetworkHandling;
    c.sceneObjectName = "Adjust";
    // The SDK calls these on its own threads.
    c.logDelegate = [this](const std::string& line) { DebugLogMainThread(line); };
    // The callbacks capture a plain this, so the service has to outlive the time in which the SDK
    // may call them.
    c.eventSuccess = [this](const AttributionSdk::EventAnswer& a) {
        DebugLogMainThread("Event tracked successfully!");
        DebugLogMainThread("Message: " + a.message);
        DebugLogMainThread("Adid: " + a.adid);
        DebugLogMainThread("EventToken: " + a.eventToken);
        DebugLogMainThread("JsonResponse: " + a.jsonResponse);
    };
    c.eventFailure = [this](const AttributionSdk::EventAnswer& a) {
        DebugLogMainThread("Event tracking failed!");
        DebugLogMainThread("Message: " + a.message);
        DebugLogMainThread(std::string("WillRetry: ") + (a.willRetry ? "True" : "False"));
    };
    c.deferredDeeplink = [this](const std::string& url) {
        // The url is captured by value because the reference may be gone when the posted action
        // runs. Empty links stop here and are neither logged nor sent as an event.
        if (!url.empty()) OnMainThread([this, url] { OnDeferredDeeplink(url); });
    };
    c.attributionChanged = [this](const IAttributionInfo& attribution) {
        // Copies the whole record, for the same reason as the url above.
        OnMainThread([this, attribution] { OnAttributionChanged(attribution); });
    };
    return c;
}

void AdjustAnalyticsService::OpenLinks() const {
    // Covers links that arrive while the application runs. The handler captures nothing, so it
    // does not depend on this object, and it is never removed here: running OpenLinks again would
    // subscribe a second one.
    platform::AppLinks::DeepLinkActivated() +=
        [](const std::string& url) { AttributionSdk::AppWillOpenUrl(url); };
    const auto launchUrl = platform::AppLinks::LaunchUrl();
    if (launchUrl.empty()) return;
    logger_->Debug("Cold start: the launch URL is set, processing its deep link: " + launchUrl);
    AttributionSdk::AppWillOpenUrl(launchUrl);
}

void AdjustAnalyticsService::FollowDevice() {
    // Held by shared pointer so that copies of the handler share one flag; with a plain bool
    // captured by value, each copy would skip its own first call.
    auto skipFirst = std::make_shared<bool>(true);
    Rigwright::PauseStateManager::Paused().Subscribe([skipFirst](bool initial, bool paused) {
        // Drops the first notification whatever it says, and any later one marked initial. For
        // example, (initial, not paused), then (paused), then (not paused) gives the SDK nothing,
        // then OnPause, then OnResume.
        if (initial || *skipFirst) {
            *skipFirst = false;
            return;
        }
        paused ? AttributionSdk::OnPause() : AttributionSdk::OnResume();
    });
    Rigwright::InternetConnectionManager::NetworkReachabilityChanged() +=
        [](engine::NetworkReachability reachability) {
            // Every value other than NotReachable counts as online, so moving between two kinds of
            // connection just turns offline mode off again.
            AttributionSdk::SetOfflineMode(reachability ==
                                           engine::NetworkReachability::NotReachable);
        };
    // The handler hears only of later changes, so a device that is already offline has to be
    // reported here. When it reconnects, the handler switches offline mode off.
    if (Rigwright::InternetConnectionManager::NetworkReachability() ==
        engine::NetworkReachability::NotReachable)
        AttributionSdk::SetOfflineMode(true);
}

void AdjustAnalyticsService::DebugLogMainThread(const std::string& message) const {
    // The logger is used only inside the posted action, so SDK threads do not write to it
    // directly.
    OnMainThread([this, message] { logger_->Debug(message); });
}

// ---- sends ------------------------------------------------------------------------------

void AdjustAnalyticsService::Held(const std::string& methodName, std::function<void()> send) {
    // The send is moved into the waiting action, so it must own everything it uses: the caller's
    // arguments may be gone by the time it runs. That is why the sends below capture by value.
    WhenInitialized(
        [this, methodName, send = std::move(send)] {
            // Consent is read when the send is released, so a choice made while it was waiting
            // counts. A refused send is dropped for good; granting consent later does not replay
            // it.
            if (!AnalyticsConsent::AllowsSending())
                return logger_->Debug(methodName + " not sent: the stored consent refuses it");
            send();
        },
        methodName);
}

void AdjustAnalyticsService::SendCustom(const std::string& eventName,
                                        const OptionalParameters& parameters) {
    Held("SendCustom", [this, eventName, parameters] {
        // An empty name is found only after the wait and the consent check, so the caller gets no
        // immediate sign of it, just this log line.
        if (eventName.empty()) return logger_->Error("eventName is invalid!");
        // A name without a mapped token is used as the token itself, so callers can also pass an
        // SDK token directly: an unmapped "abc123" is sent as "abc123".
        const auto token =
            CountwiseUtility::GetToken<IAdjustAnalyticsService>(eventName).value_or(eventName);
        // The last two fields stay empty for a custom event; SendECPMEvent fills them with its
        // amount and currency.
        AttributionSdk::Event event{token, {}, std::nullopt, {}};
        std::string text = "Parameters:\n";
        // Parameters are optional: without them the event goes out with no callback parameters and
        // the parameter text is not logged.
        if (parameters)
            for (const auto& [key, value] : *parameters) {
                event.callbackParameters.emplace_back(key, value.ToString());
                text += key + ": " + value.ToString() + "\n";
            }
        logger_->Debug("Send custom event: " + eventName + " (" + token + ")");
        if (parameters) logger_->Debug(text);
        AttributionSdk::TrackEvent(event);
    });
}

std::string AdjustAnalyticsService::SdkSource(const std::string& sdkSource) {
    const auto source = Lower(sdkSource);
    // Matches by substring in the lower-cased name, and the first hit in table order wins.
    // "AppLovinMax" becomes "applovinmax", contains "applovin" and gives "applovin_max_sdk". A
    // name with no match gives an empty text, which SendAdRevenue rejects.
    for (const auto& [part, name] :
         {std::pair{"applovin", "applovin_max_sdk"}, std::pair{"admost", "admost_sdk"},
          std::pair{"mopub", "mopub"}, std::pair{"admob", "admob_sdk"},
          std::pair{"ironsource", "ironsource_sdk"}})
        if (source.find(part) != std::string::npos) return name;
    return {};
}

void AdjustAnalyticsService::SendAdRevenue(double revenue, const std::string& networkName,
                                           const std::string& adUnitId,
                                           const std::string& placement,
                                           const std::string& sdkSource,
                                           const std::string& currency) {
    Held("SendAdRevenue", [=, this] {
        const auto source = SdkSource(sdkSource);
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // amounts; revenue <= 0 would let NaN through.
        if (!(revenue > 0)) return logger_->Error("Revenue value is invalid.");
        if (source.empty()) return logger_->Error("source is invalid!");
        AttributionSdk::TrackAdRevenue(
            {source, revenue, currency, networkName, adUnitId, placement});
        logger_->DebugFormat("Send ad revenue event: {0} ({1}): {2} {3}; {4}; {5}", source,
                             networkName, revenue, currency, adUnitId, placement);
    });
}

void AdjustAnalyticsService::SendAdRevenue(const std::string& source, const std::string& payload) {
    Held("SendAdRevenue", [=, this] {
        if (source.empty()) return logger_->Error("source is invalid!");
        if (payload.empty()) return logger_->Error("payload is invalid!");
        // Unlike the overload above, this one does not limit sources to the SdkSource table: an
        // unmapped source goes to the SDK as given, with the payload unchanged.
        const auto mapped =
            CountwiseUtility::GetToken<IAdjustAnalyticsService>(source).value_or(source);
        AttributionSdk::TrackAdRevenue(mapped, payload);
        logger_->DebugFormat("Send ad revenue event: {0} ({1})", source, mapped);
    });
}

void AdjustAnalyticsService::SendECPMEvent(const std::string& eventName, double ecpm,
                                           const std::string& currency) {
    Held("SendECPMEvent", [=, this] {
        if (eventName.empty()) return logger_->Error("eventName is invalid!");
        const auto token =
            CountwiseUtility::GetToken<IAdjustAnalyticsService>(eventName).value_or(eventName);
        // The eCPM travels as the event's amount exactly as passed in, with no conversion to
        // revenue per impression.
        AttributionSdk::TrackEvent({token, {}, ecpm, currency});
        logger_->DebugFormat("Send ECPM event: {0} ({1})", eventName, token);
    });
}

void AdjustAnalyticsService::UpdateConversion(int) {
    WhenInitialized([] {}, "UpdateConversion");
}

// ---- deep links and attribution ---------------------------------------------------------

void AdjustAnalyticsService::OnDeferredDeeplink(const std::string& url) {
    const auto settings = ServiceConfig();
    // Reads the setting when the link arrives, so the current value decides, not the one at start.
    // It governs only the event; the link is logged either way.
    if (settings && settings->deeplink) {
        Held("OnDeeplink", [url] {
            const auto token = CountwiseUtility::GetToken<IAdjustAnalyticsService>("onDeeplink")
                                   .value_or("onDeeplink");
            AttributionSdk::TrackEvent({token, {{"deeplink", url}}, std::nullopt, {}});
        });
    }
    logger_->Debug("Deeplink URL: " + url);
}

void AdjustAnalyticsService::OnAttributionChanged(const IAttributionInfo& attribution) {
    // Stored before the callback runs, so a callback that looks at the service finds the new
    // record. The callback receives a reference to this member, so calling GetAttribution inside
    // it may change the record it is reading.
    attribution_ = attribution;
    if (attributionChanged_) attributionChanged_(attribution_);
    // The platform takes the id only once its bridge has started; by then
    // the current attribution may be a later one.
    Rigwright::QVAdmostBridge::Instance().WhenInitialized([this] {
        platform::AdPlatformSdk::SetAttributionUserId(attribution_.adid);
        logger_->Debug("Setting adjust ad id to admost. Adjust Ad Id: " + attribution_.adid);
    });
}

IAttributionInfo AdjustAnalyticsService::GetAttribution() {
    // Asks the SDK on each call and remembers its answer; with no answer, the last known record is
    // returned. A change noticed here does not trigger the change callback.
    if (auto current = AttributionSdk::GetAttribution()) attribution_ = *current;
    return attribution_;
}

void AdjustAnalyticsService::SetAttributionChangeCallback(AttributionChangedDelegate callback) {
    // Holds one callback: a new one replaces the old, and an empty one turns notification off. An
    // attribution that arrived earlier is not replayed, so a late subscriber should also read
    // GetAttribution.
    attributionChanged_ = std::move(callback);
}

// ---- settings ---------------------------------------------------------------------------

std::string AdjustAnalyticsServiceConfig::UrlStrategyName() const {
    // Has no default case, so compilers that check enum switches can point out a newly added
    // strategy without a name.
    switch (urlStrategy) {
        case AdjustUrlStrategy::Default:
            return {};
        case AdjustUrlStrategy::DataResidencyEU:
            return "data-residency-eu";
        case AdjustUrlStrategy::DataResidencyTK:
            // The text ends in "tr" although the enumerator ends in TK; the text is what the SDK
            // receives.
            return "data-residency-tr";
        case AdjustUrlStrategy::DataResidencyUS:
            return "data-residency-us";
        case AdjustUrlStrategy::India:
            return "india";
        case AdjustUrlStrategy::China:
            return "china";
    }
    // Reached only by a number outside the enumerators; it is then treated like Default.
    return {};
}

void AdjustAnalyticsServiceConfig::Describe(engine::Describer& d) {
    const auto remote = [](const char* key) { return SkyvaneModule::RemoteSetting(key, true); };
    // BuildConfig copies these values once, at Initialize, so a remote value that arrives later
    // does not reach the running SDK. The deeplink flag is the exception, being read for each
    // deferred link.
    d.Field("androidAppToken", androidAppToken, remote("adjustAndroidToken"));
    d.Field("iosAppToken", iosAppToken, remote("adjustIosToken"));
    d.Field("deeplink", deeplink, remote("adjustDeeplink"));
    d.Field("AdjustLogLevel", logLevel, remote("adjustLogLevel"));
    // Has no remote key, so remote settings cannot move a build between sandbox and production.
    d.Field("Environment", environment);
    d.Field("eventBuffering", eventBuffering, remote("adjustEventBuffering"));
    d.Field("sendInBackground", sendInBackground, remote("adjustSendInBackground"));
    d.Field("launchDeferredDeeplink", launchDeferredDeeplink,
            remote("adjustLaunchDeferredDeeplink"));
    d.Field("needsCost", needsCost, remote("adjustNeedsCost"));
    d.Field("coppaCompliant", coppaCompliant, remote("adjustCoppaCompliant"));
    d.Field("linkMe", linkMe, remote("adjustLinkMe"));
    d.Field("defaultTracker", defaultTracker, remote("adjustDefaultTracker"));
    d.Field("urlStrategy", urlStrategy, remote("adjustUrlStrategy"));
    d.Field("startDelay", startDelay, remote("adjustStartDelay"));
    // The app secret follows its remote keys but is never logged or shown;
    // its values come from the build, not from the packaged asset.
    const auto secret = [](const char* key) {
        return SkyvaneModule::SecretRemoteSetting(key, true);
    };
    d.Field("secretId", secretId, secret("adjustSecretId"));
    d.Field("info1", info1, secret("adjustInfo1"));
    d.Field("info2", info2, secret("adjustInfo2"));
    d.Field("info3", info3, secret("adjustInfo3"));
    d.Field("info4", info4, secret("adjustInfo4"));
    d.Field("preinstallTracking", preinstallTracking, remote("adjustPreinstallTracking"));
    // Not remote: a fetched value would choose which file the SDK reads.
    d.Field("preinstallFilePath", preinstallFilePath);
    d.Field("playStoreKidsApp", playStoreKidsApp, remote("adjustPlayStoreKidsApp"));
    d.Field("iadInfoReading", iadInfoReading, remote("adjustIadInfoReading"));
    d.Field("adServicesInfoReading", adServicesInfoReading, remote("adjustAdServicesInfoReading"));
    d.Field("idfaInfoReading", idfaInfoReading, remote("adjustIdfaInfoReading"));
    d.Field("skAdNetworkHandling", skAdNetworkHandling, remote("adjustSkAdNetworkHandling"));
}

}  // namespace QuorvaleGames::CountwiseModule
