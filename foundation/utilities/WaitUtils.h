#pragma once
// The host of delayed and conditional actions. Its single instance lives on
// an object that survives scene loads, so an action outlives the component
// that asked for it. The routines stop only through their handle, by
// StopAllRoutines on this object, or when the object is destroyed.
// Main thread only.

#include <functional>

#include "engine/core/Routine.h"
#include "foundation/utilities/SingletonBehaviour.h"

class WaitUtils : public Utilities::SingletonBehaviour<WaitUtils> {
public:
    /// Runs `action` after `timeInSeconds` of real time (`realTime`) or of
    /// scaled game time (which stretches in slow motion and stops at time scale 0).
    engine::RoutineHandle WaitAndDo(bool realTime, float timeInSeconds,
                                    std::function<void()> action);
    /// Runs `action` once `timeInSeconds` of real time have passed or
    /// `skipWait` says so, tested once per frame from the next frame on (the
    /// time first: `skipWait` is not asked once the time is up). Without a
    /// `skipWait` it logs an error and waits the time alone.
    void WaitIFAndDo(float timeInSeconds, std::function<void()> action,
                     std::function<bool()> skipWait);
    /// Tests `endCondition` now and after the end of every frame, running
    /// `action` each time it holds; the first false ends it. The first test
    /// and run happen inside the call.
    void FakeUpdate(std::function<void()> action, std::function<bool()> endCondition);

private:
    static engine::Routine WaitAndDoRoutine(bool realTime, float seconds,
                                            std::function<void()> action);
    static engine::Routine WaitIFAndDoRoutine(float seconds, std::function<void()> action,
                                              std::function<bool()> skipWait);
    static engine::Routine FakeUpdateRoutine(std::function<void()> action,
                                             std::function<bool()> endCondition);
};
