#pragma once
// Stand-in for the cloud SDK (cloud analytics, remote configuration, crash
// reporter). Its dependency check answers on a worker thread after the
// latency the device profile gives:
//   "sdk": {"cloud": {"dependencyDelaySeconds": 0.2, "dependencyStatus": "Available",
//   "neverAnswers": false}}

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Task.h"

namespace platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
constexpr auto EnumNames(DependencyStatus) {
    using E = engine::EnumEntry<DependencyStatus>;
    return std::array{E{DependencyStatus::Available, "Available"},
                      E{DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
                      E{DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
                      E{DependencyStatus::UnavailableMissing, "UnavailableMissing"},
                      E{DependencyStatus::UnavailablePermission, "UnavailablePermission"},
                      E{DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
                      E{DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
                      E{DependencyStatus::UnavailableOther, "UnavailableOther"}};
}

/// The SDK's default app object (state only).
struct CloudApp {
    std::string name = "[DEFAULT]";
    std::string crashReporterUserId;
};

class CloudSdk {
public:
    /// Main thread. Completes on a worker thread at the profile's latency.
    [[nodiscard]] static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    [[nodiscard]] static CloudApp& DefaultInstance();
    /// The crash reporter's user id (kept on the default app).
    static void SetCrashReporterUserId(const std::string& id);
};

}  // namespace platform
