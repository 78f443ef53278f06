#pragma once
// Stand-in of the outside ad-mediation SDK: one per process, configured by
// plain setters and initialised once. Like the real SDK it raises its
// initialised notification on a worker thread, at the engine real time its
// latency gives (see WorkerAnswers), so listeners must hand the work to the
// main thread themselves. The switches set after the start are recorded for
// checks. Behaviour comes from the device profile:
//   "sdk": {"mediation": {"initDelaySeconds": 0.3, "initSucceeds": true,
//   "consentDialogState": "Unknown", "countryCode": "US", "neverAnswers": false,
//   "answersOnCallingThread": false}}
// "answersOnCallingThread" raises the notification inside Initialize, on the
// caller's thread, as some SDK versions do when they start from a cache.

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

/// What the initialised notification carries.
struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    /// The SDK's consent-dialog state in its own words ("Unknown", "Applies", "DoesNotApply").
    std::string consentDialogState;
    std::string countryCode;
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

    /// A copy of the switches as set so far (any thread).
    [[nodiscard]] static Switches Recorded();
    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
