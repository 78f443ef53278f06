#pragma once
// Stand-in of the outside ad-mediation SDK: one per process, configured by
// plain setters and initialised once. Like the real SDK it raises its
// initialised notification on a worker thread, at the engine real time its
// latency gives (see WorkerAnswers), so listeners must hand the work to the
// main thread themselves. The switches set after the start are recorded for
// checks and, as the SDK's verbose log, logged under "MediationSdk" (never
// the key). Behaviour comes from the device profile:
//   "sdk": {"mediation": {"initDelaySeconds": 0.3, "initSucceeds": true,
//   "consentDialogState": "Unknown", "countryCode": "US", "neverAnswers": false,
//   "answersOnCallingThread": false}}
// "answersOnCallingThread" raises the notification inside Initialize, on the
// caller's thread, as some SDK versions do when they start from a cache.
//
// Full-screen ads (interstitial, rewarded, app-open) answer their loads and
// shows on the worker too, per unit id:
//   "units": {"<unit id>": {"fills": true, "errorCode": 204, "revenue": 0.1,
//   "latencySeconds": 0.5, "neverAnswers": false, "network": "StandInNetwork",
//   "rewards": true}}
// A unit not listed fills with the defaults above. A show of a ready ad
// raises displayed, revenue paid, reward received (rewarded ads that reward)
// and hidden; the ad is no longer ready from the show on. A show of an ad
// that is not ready raises display failed (code -23).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// What the initialised notification carries.
struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    /// The SDK's consent-dialog state in its own words ("Unknown", "Applies", "DoesNotApply").
    std::string consentDialogState;
    std::string countryCode;
};

/// The SDK's ad information.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;           // US dollars
    long long latencyMillis = 0;  // waterfall latency
    [[nodiscard]] std::string ToString() const;
};

struct MediationErrorInfo {
    int code = 0;
    std::string message;
    [[nodiscard]] std::string ToString() const;
};

struct MediationReward {
    std::string label;
    int amount = 0;
    [[nodiscard]] std::string ToString() const;
};

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

/// Listeners of one full-screen ad kind; each receives the unit id first.
/// Empty members are skipped. They run on a worker thread.
struct FullScreenListeners {
    std::function<void(const std::string&, const MediationAdInfo&)> loaded;
    std::function<void(const std::string&, const MediationErrorInfo&)> loadFailed;
    std::function<void(const std::string&, const MediationAdInfo&)> displayed;
    std::function<void(const std::string&, const MediationErrorInfo&, const MediationAdInfo&)>
        displayFailed;
    std::function<void(const std::string&, const MediationAdInfo&)> clicked;
    std::function<void(const std::string&, const MediationAdInfo&)> hidden;
    std::function<void(const std::string&, const MediationAdInfo&)> revenuePaid;
    std::function<void(const std::string&, const MediationReward&, const MediationAdInfo&)>
        rewardReceived;
};

/// One show request as the SDK received it.
struct FullScreenShow {
    FullScreenKind kind;
    std::string adUnitId;
    std::string placement;
    std::string customData;
};

class MediationSdk {
public:
    using InitializedHandler = std::function<void(const MediationSdkConfiguration&)>;

    struct Settings {
        double initDelaySeconds = 0.3;  // real seconds from initialise to its notification
        bool initSucceeds = true;
        std::string consentDialogState = "Unknown";
        std::string countryCode = "US";
        bool neverAnswers = false;
        bool answersOnCallingThread = false;
    };

    /// What the system has set, as the SDK holds it.
    struct Switches {
        std::string sdkKey;
        bool verboseLogging = false;
        std::string userId;
        bool ageRestrictedUser = false;
        bool muted = false;
        bool creativeDebugger = false;
        bool hasUserConsent = false;
        int initializeCalls = 0;
        int debuggerOpenings = 0;
    };

    // ---- setup, before initialisation (main thread) ----
    static void SetSdkKey(const std::string& key);
    static void SetVerboseLogging(bool enabled);
    static void SetUserId(const std::string& userId);
    /// Adds a listener of the initialised notification; it runs on a worker thread.
    static void SubscribeInitialized(InitializedHandler handler);
    /// Starts the SDK; the notification follows after the profile's delay
    /// (never when the profile says it never answers, or without a key).
    static void Initialize();

    // ---- after the start (main thread) ----
    static void SetAgeRestrictedUser(bool value);
    static void SetMuted(bool value);
    static void SetCreativeDebuggerEnabled(bool value);
    static void SetHasUserConsent(bool value);
    static void ShowMediationDebugger();
    /// True once the initialised notification reported success (any thread).
    [[nodiscard]] static bool IsInitialized();
    /// The country code of the current configuration; empty before the start.
    [[nodiscard]] static std::string CountryCode();
    [[nodiscard]] static std::string Version();

    // ---- full-screen ads (main thread) ----
    static void SubscribeFullScreen(FullScreenKind kind, FullScreenListeners listeners);
    static void LoadFullScreen(FullScreenKind kind, const std::string& adUnitId);
    /// An ad of the unit is loaded and not yet shown (any thread).
    [[nodiscard]] static bool IsFullScreenReady(FullScreenKind kind, const std::string& adUnitId);
    static void ShowFullScreen(FullScreenKind kind, const std::string& adUnitId,
                               const std::string& placement, const std::string& customData);
    /// Loads and shows asked for so far (any thread).
    [[nodiscard]] static int LoadCount(FullScreenKind kind, const std::string& adUnitId);
    [[nodiscard]] static std::vector<FullScreenShow> Shows();

    /// A copy of the switches as set so far (any thread).
    [[nodiscard]] static Switches Recorded();
    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
