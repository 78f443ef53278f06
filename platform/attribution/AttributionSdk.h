#pragma once
// Stand-in of the attribution SDK. Like the real SDK it answers on worker
// threads (see WorkerAnswers): the advertising id, the event callbacks, the
// deferred deep link and the attribution change. Callers must hand those
// answers to the main thread themselves. What it was told (the start
// configuration, offline mode, pause hooks, opened URLs) is kept for
// inspection; each tracked event and ad revenue is appended to the "adjust"
// analytics outbox. Behaviour comes from the device profile:
//   "advertisingId": "...",   the id it answers with (empty: not available)
//   "sdk": {"attribution": {"adIdDelaySeconds": 0.5, "neverAnswers": false,
//     "adid": "adid-1",              the attribution id known after the start
//     "attributionDelaySeconds": 1,  attribution change after the start (< 0: none)
//     "network": "Organic",          the attribution record's network
//     "deferredDeeplink": "",        a deferred deep link delivered after the start
//     "deeplinkDelaySeconds": 1.5}}

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AnswerSettings.h"

namespace platform {

class AttributionSdk {
public:
    using AdvertisingIdCallback = std::function<void(const std::string&)>;

    struct Settings {
        /// The advertising id's answer; its neverAnswers keeps the whole SDK silent.
        AnswerSettings advertisingId{.delaySeconds = 0.5};
        std::string adid = "adid-00000001";
        double attributionDelaySeconds = 1.0;  // < 0: no attribution change
        std::string network = "Organic";
        std::string deferredDeeplink;
        AnswerSettings deeplink{.delaySeconds = 1.5};
    };

    /// The attribution record of the SDK.
    struct Attribution {
        std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName,
            trackerToken, costType;
        std::optional<double> costAmount;
        std::string costCurrency, fbInstallReferrer;
    };

    /// The answer of a tracked event (success or failure).
    struct EventAnswer {
        std::string message, timestamp, adid, eventToken, callbackId, jsonResponse;
        bool willRetry = false;
    };

    struct Config {
        std::string appToken;
        int environment = 1;  // 0 sandbox, 1 production
        int logLevel = 7;
        bool sendInBackground = false, eventBuffering = false, launchDeferredDeeplink = true;
        std::string defaultTracker, urlStrategy;
        std::int64_t secretId = 0, info1 = 0, info2 = 0, info3 = 0, info4 = 0;
        double delayStart = 0;
        bool needsCost = false, preinstallTracking = false;
        std::string preinstallFilePath;
        bool allowiAdInfoReading = true, allowAdServicesInfoReading = true, allowIdfaReading = true,
             coppaCompliant = false, playStoreKidsApp = false, linkMe = false,
             skAdNetworkHandling = true;
        std::string sceneObjectName;
        // Called on a worker thread.
        std::function<void(const std::string&)> logDelegate;
        std::function<void(const EventAnswer&)> eventSuccess;
        std::function<void(const EventAnswer&)> eventFailure;
        std::function<void(const std::string&)> deferredDeeplink;
        std::function<void(const Attribution&)> attributionChanged;
    };

    struct Event {
        std::string token;
        std::vector<std::pair<std::string, std::string>> callbackParameters;
        std::optional<double> revenue;
        std::string currency;
    };

    struct AdRevenue {
        std::string source;
        double revenue = 0;
        std::string currency, network, adUnit, placement;
    };

    /// Main thread. Asks for the device's advertising id; `callback` runs once,
    /// on a worker thread, after the profile's delay (never when the profile
    /// says the SDK never answers).
    static void RequestAdvertisingId(AdvertisingIdCallback callback);

    // ---- the SDK surface (main thread) ----
    /// Keeps the configuration; schedules the attribution change and the
    /// deferred deep link the profile gives.
    static void Start(Config config);
    /// Appends the event to the outbox; the success callback follows on a worker.
    static void TrackEvent(const Event& event);
    static void TrackAdRevenue(const AdRevenue& revenue);
    static void TrackAdRevenue(const std::string& source, const std::string& payload);
    static void AppWillOpenUrl(const std::string& url);
    static void SetOfflineMode(bool enabled);
    static void OnPause();
    static void OnResume();
    /// The attribution id: empty before the start.
    [[nodiscard]] static std::string GetAdid();
    /// The attribution record: none before the first attribution change.
    [[nodiscard]] static std::optional<Attribution> GetAttribution();

    // ---- what the SDK was told (this launch; the recent calls, see RecentCalls) ----
    [[nodiscard]] static const std::optional<Config>& StartedWith();
    [[nodiscard]] static bool OfflineMode();
    [[nodiscard]] static const std::vector<std::string>& Lifecycle();  ///< "pause", "resume"
    [[nodiscard]] static const std::vector<std::string>& OpenedUrls();

    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
