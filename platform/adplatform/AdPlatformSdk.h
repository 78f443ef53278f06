#pragma once
// Stand-in for the second ad platform's SDK: started once with its start
// configuration (the consent and region flags are recorded as given), it
// answers did-initialise on a worker thread. Behaviour from the device profile:
//   "sdk": {"adplatform": {"initDelaySeconds": 0.3, "initError": "", "neverAnswers": false}}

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

    /// The configuration of the last start; none before one.
    [[nodiscard]] static std::optional<AdPlatformStartConfig> LastStart();
    [[nodiscard]] static int StartCalls();
};

}  // namespace platform
