// The older patrol walker: it falls onto the ground, then keeps picking a
// point within its patrol range and a think time, running toward the point
// with the run pose or standing with the idle pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/combat/enemies/Enemy.h"
#include "support/EngineTest.h"

namespace {

using Controller::Enemy;
using PatrolState = Enemy::PatrolState;

// Puts a walker with a character controller on a wide flat ground and steps frames to watch its
// fall, its plans and its reports of missing clips. A plan is seen from outside only through
// TargetPoint, so a changed point marks where one plan ends and the next begins. The think time
// limits set by a test decide how long each plan lasts, and the tests choose their waits to fit
// them.
class PatrolWalkerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) { types.Register<Enemy>(); });
        // A fixed seed makes the picked points and states repeat from run to run; the plan test
        // needs both states to turn up in twelve plans.
        engine::Random::InitState(7);
        auto ground = engine::GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y 0.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({1000.0f, 1.0f, 1000.0f});
    }
    engine::Ref<Enemy> MakeWalker(float height, bool clips = true) {
        auto body = engine::GameObject::Create("Walker");
        body->transform().SetPosition({0.0f, height, 0.0f});
        auto animation = body->AddComponent<engine::Animation>();
        if (clips) {
            animation->AddClip(std::make_shared<engine::AnimationClip>("Run", 1.0f, true));
            animation->AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f, true));
        }
        body->AddComponent<engine::CharacterController>();  // height 2: stands at y 1
        auto walker = body->AddComponent<Enemy>();
        walker->PatolDistance = 20.0f;
        return walker;
    }
    /// Steps until the walker's plan changes; false when it never does within `seconds`.
    bool StepUntilNewPlan(const Enemy& walker, double seconds) {
        const auto target = walker.TargetPoint();
        // Time is counted in frames of a sixtieth of a second, so 2.5 s allows about 150 steps.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            Step();
            if (!(walker.TargetPoint() == target)) return true;
        }
        return false;
    }
};

TEST_F(PatrolWalkerTest, ItFallsFasterEachFrameUntilItLandsAndThenStaysOnTheGround) {
    auto walker = MakeWalker(6.0f);
    // Equal limits fix the think time at 100 s, far longer than the roughly 3 s stepped here, so
    // replanning does not disturb the fall.
    walker->AiDelayMin = walker->AiDelayMax = 100.0f;
    auto& body = walker->transform();
    Step(2);
    // Falling is negative, so a faster fall is a smaller number, hence the LT checks.
    const float early = walker->FallSpeed();
    EXPECT_LT(early, 0.0f);
    Step(5);
    EXPECT_LT(walker->FallSpeed(), early) << "the fall speeds up while in the air";
    StepSeconds(2.0);
    EXPECT_TRUE(walker->Grounded());
    EXPECT_NEAR(body.position().y, 1.0f, 0.05f);
    const float landed = walker->FallSpeed();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(walker->FallSpeed(), landed) << "no more fall on the ground";
    EXPECT_NEAR(body.position().y, 1.0f, 0.05f);
}

TEST_F(PatrolWalkerTest, EachPlanRunsTowardItsPointWithTheRunPoseOrStandsWithTheIdlePose) {
    auto walker = MakeWalker(1.0f);
    walker->AiDelayMin = 1.0f;
    walker->AiDelayMax = 2.0f;
    const auto animation = walker->GetComponent<engine::Animation>();
    int runs = 0;
    int idles = 0;
    // Lets the walker make its first plan before its point is read.
    Step();
    for (int plan = 0; plan < 12; ++plan) {
        const auto target = walker->TargetPoint();
        EXPECT_LE(std::abs(target.x), 20.0f);
        EXPECT_LE(std::abs(target.z), 20.0f);
        const auto start = walker->transform().position();
        const double began = engine::Time::timeAsDouble();
        // Half a second is below the 1 s minimum think time, so the plan read above still holds
        // when the pose is checked.
        Step(30);  // half a second into the plan: the pose has faded in
        const auto now = walker->transform().position();
        // Heights are zeroed so that only movement along the ground counts.
        const float before =
            engine::Vector3::Distance({start.x, 0, start.z}, {target.x, 0, target.z});
        const float after = engine::Vector3::Distance({now.x, 0, now.z}, {target.x, 0, target.z});
        if (walker->State() == PatrolState::Run) {
            ++runs;
            EXPECT_LT(after, before) << "runs toward its point";
            EXPECT_TRUE(animation->IsPlaying("Run"));
        } else {
            ++idles;
            EXPECT_NEAR(after, before, 0.2f) << "stands (the last step's drift aside)";
            EXPECT_TRUE(animation->IsPlaying("Idle"));
        }
        // Half a second is already spent, so 2.5 s more is ample for a plan of at most 2 s. The
        // assert stops the test because the next round must start on a fresh plan.
        ASSERT_TRUE(StepUntilNewPlan(*walker, 2.5));
        const double span = engine::Time::timeAsDouble() - began;
        EXPECT_GE(span, 1.0 - 0.05);
        EXPECT_LE(span, 2.0 + 0.05);
    }
    // Without these two checks, a walker that only ever ran or only ever stood would pass the
    // loop.
    EXPECT_GT(runs, 0);
    EXPECT_GT(idles, 0);
}

TEST_F(PatrolWalkerTest, MissingPoseClipsAreReportedOnceNotEveryFrame) {
    auto walker = MakeWalker(1.0f, false);
    StepSeconds(3.0);
    EXPECT_EQ(logs.Count("no clip \"Run\""), 1);
    EXPECT_EQ(logs.Count("no clip \"Idle\""), 1);
    EXPECT_EQ(logs.Count("CrossFade"), 0);
}

}  // namespace
