/*
 * Builds delayed and repeated calls out of small coroutines that wait on a chosen clock and then
 * run an action. Host-less ones go through RunRoutine, which starts them on the engine and files
 * them under their tag if they have one. Tags and handles refer to routines weakly, so neither
 * keeps a finished one alive.
 */
#include "engine/core/Timing.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::vector<std::weak_ptr<RoutineState>>>& Tags() {
    static std::unordered_map<std::string, std::vector<std::weak_ptr<RoutineState>>> tags;
    static ResetOnce reset([] { tags.clear(); });
    return tags;
}

/// Waits `seconds` on `clock`.
struct WaitOn {
    // Picks the scaled or real-time wait at run time and hands the coroutine to it. As await_ready
    // is false, even a wait of 0 seconds suspends.
    TimingClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        if (clock == TimingClock::Scaled)
            WaitSeconds(seconds).await_suspend(h);
        else
            WaitRealtime(seconds).await_suspend(h);
    }
    void await_resume() const noexcept {}
};

/// An exception from `action` ends the routine, which logs it against its host.
Routine Delayed(double seconds, std::function<void()> action, TimingClock clock) {
    co_await WaitOn{clock, seconds};
    // Only the hosted overload can pass an empty action here, as the host-less one wraps its
    // action in a lambda.
    if (action) action();
}

// With a first wait of 2 and an interval of 0.5, the action is due at about 2, 2.5 and 3 seconds.
// Each wait starts after the action returns, and the loop has no end of its own: the routine must
// be stopped from outside.
Routine Repeating(double first, double interval, std::function<void()> action, TimingClock clock) {
    double wait = first;
    for (;;) {
        co_await WaitOn{clock, wait};
        Guarded(action);
        wait = interval;
    }
}

}  // namespace

RoutineHandle Timing::RunRoutine(Routine routine, std::string tag) {
    auto state = Engine::Get().Routines().Start(std::move(routine), nullptr);
    if (state && !tag.empty()) {
        auto& list = Tags()[tag];
        // Drops dead entries at each start, so a tag used again and again does not grow without
        // bound.
        std::erase_if(list, [](const auto& w) { return w.expired(); });
        list.push_back(state);
    }
    return RoutineHandle(state);
}

RoutineHandle Timing::RunDelayed(double seconds, std::function<void()> action, TimingClock clock,
                                 std::string tag) {
    // Host-less calls log a throwing or empty action themselves, as repeating ones do.
    auto guarded = [action = std::move(action)] { Guarded(action); };
    return RunRoutine(Delayed(seconds, std::move(guarded), clock), std::move(tag));
}

RoutineHandle Timing::RunDelayed(Component& host, double seconds, std::function<void()> action,
                                 TimingClock clock) {
    // Takes no tag, so KillTag does not reach hosted calls.
    return host.StartRoutine(Delayed(seconds, std::move(action), clock));
}

RoutineHandle Timing::RunRepeating(double firstDelay, double interval, std::function<void()> action,
                                   TimingClock clock, std::string tag) {
    // A negative interval becomes 0; the first delay is passed on as given.
    return RunRoutine(Repeating(firstDelay, std::max(interval, 0.0), std::move(action), clock),
                      std::move(tag));
}

void Timing::Kill(const RoutineHandle& handle) {
    if (auto s = handle.State().lock(); s && Engine::IsRunning()) Engine::Get().Routines().Stop(s);
}

int Timing::KillTag(const std::string& tag) {
    auto& tags = Tags();
    auto it = tags.find(tag);
    if (it == tags.end()) return 0;
    int killed = 0;
    for (auto& w : it->second) {
        // A finished routine may still be held by someone, so it is skipped and not counted. With
        // one live, one finished and one expired entry the result is 1.
        if (auto s = w.lock(); s && !s->finished) {
            Engine::Get().Routines().Stop(s);
            ++killed;
        }
    }
    tags.erase(it);
    return killed;
}

}  // namespace engine
