#pragma once
// Slow motion of the whole game: DoSlowMotion(true) drops the time scale to
// slowDownFactor with the physics step scaled along (so a step still lasts
// 0.02 s of real time), then a recovery routine raises the time scale every
// 0.05 s of real time by the real-time length of a physics step over
// slowDownFLength, ending exactly at time scale 1 and fixed step 0.02.
// StopSlowMotion restores normal speed at once. A second DoSlowMotion while
// slow is ignored. Only the camera director calls it. Main thread only.

#include "engine/core/Routine.h"
#include "foundation/framework/SingletonBehaviour.h"

namespace Managers {

class SlowMotionManager : public QuorvaleGames::Rigwright::SingletonBehaviour<SlowMotionManager> {
public:
    static constexpr float kNormalFixedStep = 0.02f;

    void DoSlowMotion(bool slowState);
    void StopSlowMotion();

    void Describe(engine::Describer& d) override;

    bool slowMotionState = false;
    float slowDownFactor = 0.3f;
    float slowDownFLength = 1.0f;
    engine::RoutineHandle slowMotionRoutine;

private:
    engine::Routine FakeUpdate();
};

}  // namespace Managers
