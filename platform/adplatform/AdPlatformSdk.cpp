#include "platform/adplatform/AdPlatformSdk.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Data {
    std::optional<AdPlatformStartConfig> last;
    int starts = 0;
};

// Guards the data, which resets between launches (no worker runs then).
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

Data& TheState() {
    return engine::ResetOnce::Static<Data>();
}

}  // namespace

void AdPlatformSdk::Start(const AdPlatformStartConfig& config,
                          std::function<void(bool, const std::string&)> didInit) {
    double delay = 0.3;
    std::string error;
    bool never = false;
    const SdkSettings profile("adplatform");
    profile.Take("initDelaySeconds", delay);
    profile.Take("initError", error);
    profile.Take("neverAnswers", never);
    {
        auto& state = TheState();
        std::lock_guard lock(Lock());
        state.last = config;
        ++state.starts;
    }
    if (never || !didInit) return;
    WorkerAnswers::Schedule(engine::Time::realtimeSinceStartupAsDouble() + std::max(0.0, delay),
                            [error, done = std::move(didInit)] { done(error.empty(), error); });
}

std::optional<AdPlatformStartConfig> AdPlatformSdk::LastStart() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.last;
}

int AdPlatformSdk::StartCalls() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.starts;
}

}  // namespace platform
