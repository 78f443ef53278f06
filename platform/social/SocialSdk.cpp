/*
 * Records what the game tells the social SDK and completes Init later on a worker thread. All
 * calls share one data object behind one mutex, since the worker writes the initialized flag while
 * other threads may read it. Callbacks given by the game run with the mutex released, so they may
 * call back into this class.
 */
#include "platform/social/SocialSdk.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Data {
    bool initialized = false;
    int initCalls = 0;
    int activations = 0;
    std::optional<bool> tracking;
    std::function<void(bool)> onHideGame;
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

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    const auto init = SdkSettings("social").ReadAnswer(
        {.delay = "initDelaySeconds", .fails = "initFails", .neverAnswers = "neverAnswers"},
        {.delaySeconds = 0.3});
    // Fetched on the calling thread; the worker later writes through this reference instead of
    // looking the state up itself.
    auto& state = TheState();
    {
        std::lock_guard lock(Lock());
        ++state.initCalls;
        // A later Init replaces the earlier handler, and one called without a handler clears it.
        state.onHideGame = std::move(onHideGame);
    }
    WorkerAnswers::ScheduleAfter(init,
                                 [&state, fails = init.fails, done = std::move(onInitComplete)] {
                                     {
                                         std::lock_guard lock(Lock());
                                         // A failed start leaves the flag as it is: false if no
                                         // Init has succeeded, still true if an earlier one has.
                                         // The completion callback takes no argument and runs in
                                         // both cases, so the caller has to ask IsInitialized for
                                         // the outcome.
                                         if (!fails) state.initialized = true;
                                     }
                                     // Runs after the inner block has released the lock. The mutex
                                     // is not recursive, so a callback asking IsInitialized under
                                     // it would lock it twice on the same thread.
                                     if (done) done();
                                 });
}

bool SocialSdk::IsInitialized() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.initialized;
}

void SocialSdk::ActivateApp() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    ++state.activations;
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    state.tracking = enabled;
}

void SocialSdk::HideGame(bool isGameShown) {
    std::function<void(bool)> handler;
    {
        auto& state = TheState();
        std::lock_guard lock(Lock());
        // Copied under the lock and called outside it, so the handler may use this class, and an
        // Init that replaces the stored handler meanwhile does not disturb the one running.
        handler = state.onHideGame;
    }
    if (handler) handler(isGameShown);
}

int SocialSdk::InitCalls() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.initCalls;
}

int SocialSdk::Activations() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.activations;
}

std::optional<bool> SocialSdk::AdvertiserTrackingEnabled() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.tracking;
}

}  // namespace platform
