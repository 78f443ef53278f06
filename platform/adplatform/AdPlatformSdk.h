#pragma once
// Stand-in for the second ad platform's SDK: started once with its start
// configuration (the consent and region flags are recorded as given), it
// answers did-initialise on a worker thread. Its remote configuration answers
// typed reads by key, with the caller's default when it holds no value of
// that kind; the attribution user id it is given is recorded. Behaviour from
// the device profile:
//   "sdk": {"adplatform": {"initDelaySeconds": 0.3, "initError": "", "neverAnswers": false,
//     "remoteConfig": {"key": value, ...}}}   numbers, booleans and texts

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// The start configuration, flags as the platform takes them ("1" / "0").
struct AdPlatformStartConfig {
    std::string androidAppId;
    std::string userChild;
    bool isHuaweiApp = false;
    bool isApiHttps = true;
    std::string userConsent;
    std::string subjectToGdpr;
    std::string subjectToCcpa;
};

class AdPlatformSdk {
public:
    /// Main thread, engine running. `didInit(initialised, error)` runs once on a worker thread.
    static void Start(const AdPlatformStartConfig& config,
                      std::function<void(bool initialized, const std::string& error)> didInit);

    // ---- remote configuration (main thread; the default when no value of the kind) ----
    [[nodiscard]] static std::int64_t GetRemoteConfigLong(const std::string& key,
                                                          std::int64_t defaultValue);
    [[nodiscard]] static bool GetRemoteConfigBool(const std::string& key, bool defaultValue);
    [[nodiscard]] static double GetRemoteConfigDouble(const std::string& key, double defaultValue);
    [[nodiscard]] static std::string GetRemoteConfigString(const std::string& key,
                                                           const std::string& defaultValue);

    /// Main thread. The attribution service's id for this user.
    static void SetAttributionUserId(const std::string& id);
    /// The id last set; empty before one.
    [[nodiscard]] static std::string AttributionUserId();

    /// The configuration of the last start; none before one.
    [[nodiscard]] static std::optional<AdPlatformStartConfig> LastStart();
    [[nodiscard]] static int StartCalls();
};

}  // namespace platform
