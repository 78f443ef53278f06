/*
 * Runs callbacks later by starting routines on the host object. The public methods move their
 * callbacks into static coroutines, which take them by value so that the coroutine frame owns them
 * across each wait. WaitAndDo hands back the routine's handle; the other two return nothing, so
 * their callers get no handle to stop them with.
 */
#include "foundation/utilities/WaitUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

engine::RoutineHandle WaitUtils::WaitAndDo(bool realTime, float timeInSeconds,
                                           std::function<void()> action) {
    return StartRoutine(WaitAndDoRoutine(realTime, timeInSeconds, std::move(action)));
}

void WaitUtils::WaitIFAndDo(float timeInSeconds, std::function<void()> action,
                            std::function<bool()> skipWait) {
    // Calling an empty std::function throws, so a condition that is always false takes its place
    // and the time alone decides.
    if (!skipWait) {
        engine::LogError("WaitUtils.WaitIFAndDo: no skip condition given; waiting the time alone.");
        skipWait = [] { return false; };
    }
    StartRoutine(WaitIFAndDoRoutine(timeInSeconds, std::move(action), std::move(skipWait)));
}

void WaitUtils::FakeUpdate(std::function<void()> action, std::function<bool()> endCondition) {
    if (!endCondition) {
        engine::LogError("WaitUtils.FakeUpdate: no end condition given; nothing runs.");
        return;
    }
    StartRoutine(FakeUpdateRoutine(std::move(action), std::move(endCondition)));
}

engine::Routine WaitUtils::WaitAndDoRoutine(bool realTime, float seconds,
                                            std::function<void()> action) {
    if (realTime)
        co_await engine::WaitRealtime(seconds);
    else
        co_await engine::WaitSeconds(seconds);
    if (action) action();
}

engine::Routine WaitUtils::WaitIFAndDoRoutine(float seconds, std::function<void()> action,
                                              std::function<bool()> skipWait) {
    // Taken once, before the wait, so each test measures from the same moment.
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    co_await engine::WaitUntil([start, seconds, skipWait] {
        return engine::Time::realtimeSinceStartupAsDouble() - start >= seconds || skipWait();
    });
    if (action) action();
}

engine::Routine WaitUtils::FakeUpdateRoutine(std::function<void()> action,
                                             std::function<bool()> endCondition) {
    // The test comes before the action: true, true, false gives two runs, and false at once gives
    // none.
    while (endCondition()) {
        if (action) action();
        co_await engine::EndOfFrame();
    }
}
