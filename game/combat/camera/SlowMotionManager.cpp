/*
 * Slows game time in one jump and brings it back in small real-time steps. slowMotionState marks
 * the whole span from DoSlowMotion until either StopSlowMotion or the routine's own end restores
 * normal time, and both must reset scale and fixed step together.
 */
#include "game/combat/camera/SlowMotionManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Managers {

void SlowMotionManager::DoSlowMotion(bool slowState) {
    // Passing false does nothing here; it does not end a running slow motion.
    if (!slowState || slowMotionState) return;
    slowMotionState = true;
    engine::Time::SetTimeScale(slowDownFactor);
    engine::Time::SetFixedDeltaTime(slowDownFactor * kNormalFixedStep);
    slowMotionRoutine = StartRoutine(FakeUpdate());
}

void SlowMotionManager::StopSlowMotion() {
    if (!slowMotionState) return;
    if (slowMotionRoutine) StopRoutine(slowMotionRoutine);
    engine::Time::SetFixedDeltaTime(kNormalFixedStep);
    engine::Time::SetTimeScale(1.0f);
    slowMotionState = false;
}

engine::Routine SlowMotionManager::FakeUpdate() {
    while (true) {
        co_await engine::WaitRealtime(0.05);
        const float scale = engine::Time::timeScale();
        // The real-time length of one physics step; the step is not changed while recovering.
        const float realStep = scale > 0.0f ? engine::Time::fixedDeltaTime() / scale : 0.0f;
        // From scale 0.3 with a fixed step of 0.006, realStep is 0.02 and a length of 1 gives
        // 0.32; the next gain is 0.006 / 0.32 = 0.01875, so the rise slows as the scale grows.
        const float next = scale + std::clamp(realStep / slowDownFLength, 0.0f, 1.0f);
        if (next >= 1.0f) {
            // The stop of StopSlowMotion, from inside the routine it would stop.
            engine::Time::SetFixedDeltaTime(kNormalFixedStep);
            engine::Time::SetTimeScale(1.0f);
            slowMotionState = false;
            co_return;
        }
        engine::Time::SetTimeScale(next);
    }
}

void SlowMotionManager::Describe(engine::Describer& d) {
    d.Field("slowMotionState", slowMotionState)
        .Field("slowDownFactor", slowDownFactor)
        .Field("slowDownFLength", slowDownFLength);
}

}  // namespace Managers
