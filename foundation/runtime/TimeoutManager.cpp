/*
 * Keeps one shared context per name and runs each wait as a routine that raises the time-out on
 * it. In a context, the set of callbacks decides whether one is new or known, and the event makes
 * the calls, so both must change together.
 */
#include "foundation/runtime/TimeoutManager.h"

#include <utility>

namespace QuorvaleGames::Rigwright {

void TimeoutManager::TimeoutContext::Add(const Callback& callback) {
    if (callbacks.insert(callback).second) Timeout.Add(callback);
}

void TimeoutManager::TimeoutContext::Remove(const Callback& callback) {
    if (callbacks.erase(callback) == 0) return;
    Timeout.Remove(callback);
}

void TimeoutManager::TimeoutContext::RaiseTimeout() {
    // Set before the calls, so a callback that listens again on this context is called at once,
    // not added to the event being invoked.
    timedOut = true;
    Timeout.Invoke();
    for (const auto& callback : callbacks) Timeout.Remove(callback);
    callbacks.clear();
}

void TimeoutManager::CreateContext(const std::string& context, float timeoutIn) {
    // A new name gets a null slot here. A known one keeps its object, and so its listeners and
    // running waits: with 5 s begun at 0 and 20 s begun at 2, the time-out comes at 5, not 22.
    auto& slot = contexts[context];
    if (slot)
        slot->timedOut = false;
    else
        slot = std::make_shared<TimeoutContext>();
    StartRoutine(WaitForTimeout(slot, timeoutIn));
}

// Taking the shared_ptr by value lets the coroutine frame keep the context alive through the wait.
engine::Routine TimeoutManager::WaitForTimeout(std::shared_ptr<TimeoutContext> context,
                                               float seconds) {
    co_await engine::WaitRealtime(seconds);
    context->RaiseTimeout();
}

void TimeoutManager::StartListeningForTimeout(const std::string& context,
                                              const Callback& callback) {
    if (auto* existing = Find(context)) {
        if (existing->timedOut) {
            if (callback) callback();
            return;
        }
        if (callback) existing->Add(callback);
        return;
    }
    CreateContext(context, DefaultTimeout);
    if (callback) Find(context)->Add(callback);
}

void TimeoutManager::StopListeningForTimeout(const std::string& context, const Callback& callback) {
    if (auto* existing = Find(context)) existing->Remove(callback);
}

bool TimeoutManager::HasTimedOut(const std::string& context) const {
    const auto* existing = Find(context);
    return existing && existing->timedOut;
}

void TimeoutManager::ResetTimeout(const std::string& context) {
    // A wait still running sets the mark again when it ends.
    if (auto* existing = Find(context)) existing->timedOut = false;
}

std::shared_ptr<const TimeoutManager::TimeoutContext> TimeoutManager::Context(
    const std::string& context) const {
    auto it = contexts.find(context);
    return it == contexts.end() ? nullptr : it->second;
}

TimeoutManager::TimeoutContext* TimeoutManager::Find(const std::string& context) const {
    auto it = contexts.find(context);
    return it == contexts.end() ? nullptr : it->second.get();
}

}  // namespace QuorvaleGames::Rigwright
