// Slow motion: time scale and fixed step on entry, the real-time recovery
// ending exactly at normal speed, and the refusals.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/camera/SlowMotionManager.h"
#include "support/RailLevel.h"

namespace {

using Managers::SlowMotionManager;

class SlowMotionTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        slow = engine::GameObject::Create("Slow")->AddComponent<SlowMotionManager>();
        Step(10);  // a running game
    }
    /// Real seconds until slow motion ends, stepping frames; the scale never exceeds 1.
    double RecoverySeconds() {
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        while (slow->slowMotionState) {
            Step();
            EXPECT_LE(engine::Time::timeScale(), 1.0f);
            if (engine::Time::realtimeSinceStartupAsDouble() - start > 10) break;
        }
        return engine::Time::realtimeSinceStartupAsDouble() - start;
    }
    engine::Ref<SlowMotionManager> slow;
};

TEST_F(SlowMotionTest, EntrySlowsTimeAndScalesTheFixedStep) {
    slow->DoSlowMotion(true);
    EXPECT_TRUE(slow->slowMotionState);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.006f);
    Step();
    EXPECT_NEAR(engine::Time::deltaTime(), 0.3f / 60.0f, 1e-6f);
}

TEST_F(SlowMotionTest, RecoveryRunsOnRealTimeAndEndsExactlyAtNormalSpeed) {
    slow->DoSlowMotion(true);
    const double seconds = RecoverySeconds();
    // 76 steps of at least 0.05 s of real time (a wait ends on a frame), as the recovery gives.
    EXPECT_GE(seconds, 3.8 - 1e-6);
    EXPECT_LE(seconds, 76 * 4 / 60.0 + 1e-6);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(slow->slowMotionState);

    // A second slowdown behaves exactly like the first.
    slow->DoSlowMotion(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    EXPECT_NEAR(RecoverySeconds(), seconds, 0.35);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, RefusalsLeaveTimeAlone) {
    slow->DoSlowMotion(false);
    slow->StopSlowMotion();
    EXPECT_FALSE(slow->slowMotionState);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

    slow->DoSlowMotion(true);
    StepSeconds(1.0);
    const float recovered = engine::Time::timeScale();
    EXPECT_GT(recovered, 0.3f);
    slow->DoSlowMotion(true);   // ignored while slow: no restart
    slow->DoSlowMotion(false);  // ignored too
    EXPECT_EQ(engine::Time::timeScale(), recovered);
    EXPECT_TRUE(slow->slowMotionState);

    slow->StopSlowMotion();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    StepSeconds(1.0);  // the stopped recovery changes nothing more
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
