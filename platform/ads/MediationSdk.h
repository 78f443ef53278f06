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
//
// Ad views (banners and MRECs, MediationSdkBanners.cpp) load when they are
// created, with the same per-unit behaviour; a unit's "refreshSeconds" makes
// a showing view load a new ad that often, and its "adFormat" names the
// format the ad information reports. A show of a loaded view pays one
// impression (revenue paid), and each refresh loads and pays again. Their six
// notifications come on the worker too; those of a view destroyed or created
// again in the meantime are dropped, as the real SDK drops a dead view's.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AnswerSettings.h"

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

enum class AdViewKind { Banner, Mrec };

/// The SDK's nine ad-view anchors, by their integer.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

/// Listeners of one ad-view kind; each receives the unit id first. Empty
/// members are skipped. They run on a worker thread.
struct AdViewListeners {
    std::function<void(const std::string&, const MediationAdInfo&)> loaded;
    std::function<void(const std::string&, const MediationErrorInfo&)> loadFailed;
    std::function<void(const std::string&, const MediationAdInfo&)> clicked;
    std::function<void(const std::string&, const MediationAdInfo&)> revenuePaid;
    std::function<void(const std::string&, const MediationAdInfo&)> expanded;
    std::function<void(const std::string&, const MediationAdInfo&)> collapsed;
};

/// One ad view as the SDK holds it, for checks. Positions in
/// density-independent units; kept after a destroy.
struct AdViewRecord {
    std::string adUnitId;
    bool created = false;                    ///< created and not destroyed since
    std::optional<AdViewPosition> position;  ///< set when created at an anchor
    float x = 0, y = 0;                      ///< when created at a point
    std::optional<float> width;
    std::vector<std::pair<std::string, std::string>> extraParameters;
    std::optional<std::array<float, 4>> backgroundColor;  ///< r, g, b, a
    std::string customData;
    std::string placement;
    bool loaded = false;
    bool showing = false;
    int creations = 0, shows = 0, hides = 0, destroys = 0;
};

class MediationSdk {
public:
    using InitializedHandler = std::function<void(const MediationSdkConfiguration&)>;

    struct Settings {
        AnswerSettings init{.delaySeconds = 0.3};  // from initialise to its notification
        bool initSucceeds = true;
        std::string consentDialogState = "Unknown";
        std::string countryCode = "US";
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
    /// Loads asked for so far, and the recent shows (see RecentCalls), oldest first (any thread).
    [[nodiscard]] static int LoadCount(FullScreenKind kind, const std::string& adUnitId);
    [[nodiscard]] static std::vector<FullScreenShow> Shows();

    // ---- ad views: banners and MRECs (main thread) ----
    /// Adds listeners of one kind's notifications; returns their id.
    static int SubscribeAdView(AdViewKind kind, AdViewListeners listeners);
    static void UnsubscribeAdView(AdViewKind kind, int subscription);
    /// Creates (again) the unit's view at an anchor and starts its load.
    static void CreateAdView(AdViewKind kind, const std::string& adUnitId, AdViewPosition position);
    /// Creates (again) the unit's view at a point in density-independent units.
    static void CreateAdView(AdViewKind kind, const std::string& adUnitId, float x, float y);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void SetBannerBackgroundColor(const std::string& adUnitId,
                                         const std::array<float, 4>& rgba);
    static void SetAdViewExtraParameter(AdViewKind kind, const std::string& adUnitId,
                                        const std::string& key, const std::string& value);
    static void SetAdViewCustomData(AdViewKind kind, const std::string& adUnitId,
                                    const std::string& customData);
    static void SetAdViewPlacement(AdViewKind kind, const std::string& adUnitId,
                                   const std::string& placement);
    static void ShowAdView(AdViewKind kind, const std::string& adUnitId);
    static void HideAdView(AdViewKind kind, const std::string& adUnitId);
    static void DestroyAdView(AdViewKind kind, const std::string& adUnitId);
    /// Pixels per density-independent unit (dpi / 160).
    [[nodiscard]] static float ScreenDensity();
    /// Height of an adaptive banner of `width` density-independent units.
    [[nodiscard]] static float AdaptiveBannerHeight(float width);
    /// The unit's view as the SDK holds it, or none when never touched (any thread).
    [[nodiscard]] static std::optional<AdViewRecord> AdView(AdViewKind kind,
                                                            const std::string& adUnitId);
    /// Lets a test click a view: raises clicked, expanded and collapsed.
    static void ClickAdView(AdViewKind kind, const std::string& adUnitId);

    /// A copy of the switches as set so far (any thread).
    [[nodiscard]] static Switches Recorded();
    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
