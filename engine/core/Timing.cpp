#include "engine/core/Timing.h"

#include <unordered_map>
#include <vector>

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

Routine Delayed(double seconds, std::function<void()> action, TimingClock clock) {
    if (clock == TimingClock::Scaled)
        co_await WaitSeconds(seconds);
    else
        co_await WaitRealtime(seconds);
    Guarded(action);
}

Routine Repeating(double first, double interval, std::function<void()> action, TimingClock clock) {
    double wait = first;
    for (;;) {
        if (clock == TimingClock::Scaled)
            co_await WaitSeconds(wait);
        else
            co_await WaitRealtime(wait);
        Guarded(action);
        wait = interval;
    }
}

}  // namespace

RoutineHandle Timing::RunRoutine(Routine routine, std::string tag) {
    auto state = Engine::Get().Routines().Start(std::move(routine), nullptr);
    if (state && !tag.empty()) {
        auto& list = Tags()[tag];
        std::erase_if(list, [](const auto& w) { return w.expired(); });
        list.push_back(state);
    }
    return RoutineHandle(state);
}

RoutineHandle Timing::RunDelayed(double seconds, std::function<void()> action, TimingClock clock,
                                 std::string tag) {
    return RunRoutine(Delayed(seconds, std::move(action), clock), std::move(tag));
}

RoutineHandle Timing::RunRepeating(double firstDelay, double interval, std::function<void()> action,
                                   TimingClock clock, std::string tag) {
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
        if (auto s = w.lock(); s && !s->finished) {
            Engine::Get().Routines().Stop(s);
            ++killed;
        }
    }
    tags.erase(it);
    return killed;
}

}  // namespace engine
