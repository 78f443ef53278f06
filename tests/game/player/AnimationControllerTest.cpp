// The animator wrapper on the player's packaged controller: triggers without
// repeats, plays by name, random picks, and a wrapper without an animator.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "game/player/AnimationController.h"
#include "support/RailLevel.h"

namespace {

using Controller::AnimationController;

// Each test gets a fresh object that carries both an engine animator, loaded with the player's
// packaged controller, and the wrapper pointed at it. Tests send a request through the wrapper,
// let Playing() run the cross-fade out and then read the animator's base layer, so they check what
// is really shown and not just what the wrapper noted.
class AnimationControllerTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        auto go = engine::GameObject::Create("Character");
        animator = go->AddComponent<engine::Animator>();
        animator->SetController(
            engine::Resources::Load<engine::AnimatorController>("Animators/Player"));
        wrapper = go->AddComponent<AnimationController>();
        // The wrapper plays through this reference, so it is set before the first frame runs.
        wrapper->animAll = animator;
        Step();
    }
    /// The state the base layer plays once this request's cross-fade (0.15 s) is over.
    std::string Playing() {
        // A read taken earlier could still name the state being faded out. Every call also moves
        // the game on by fifteen frames, so the order of calls matters.
        Step(15);
        return animator->GetCurrentAnimatorStateInfo(0).name();
    }

    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimationController> wrapper;
};

TEST_F(AnimationControllerTest, ATriggerFiresOnceUntilAnotherHasFiredExceptTheReloadTriggers) {
    wrapper->AnyStateAnimControl("Walk", "Walk", true);
    EXPECT_EQ(Playing(), "Walk");
    EXPECT_TRUE(animator->applyRootMotion());
    // Going straight to the animator leaves the wrapper's own record at Walk, so the next Walk
    // request counts as a repeat although Idle is showing.
    animator->Play("Idle");
    wrapper->AnyStateAnimControl("Walk", "Walk", false);
    EXPECT_EQ(Playing(), "Idle");  // the repeat was dropped
    // The dropped request passed false, yet the flag is still true: a repeat changes nothing at
    // all, root motion included.
    EXPECT_TRUE(animator->applyRootMotion());

    wrapper->AnyStateAnimControl("Stop", "Stop", false);
    EXPECT_EQ(Playing(), "Stop");
    // Walk passes again because Stop fired in between; just the latest trigger counts for the
    // repeat check.
    wrapper->AnyStateAnimControl("Walk", "Walk", false);
    EXPECT_EQ(Playing(), "Walk");

    for (const std::string reload : {"CoverReload", "ReloadNoneCover"}) {
        // The second pass is the real check: the name then equals the last trigger, which would
        // drop a request for Walk.
        for (int i = 0; i < 2; ++i) {
            animator->Play("Idle");
            Step(2);
            wrapper->AnyStateAnimControl(reload, reload, false);
            EXPECT_EQ(Playing(), reload) << reload << " #" << i;
        }
    }
}

TEST_F(AnimationControllerTest,
       PlayByNameSkipsTheStateAlreadyPlayedAndRandomPicksRecordTheirChoice) {
    wrapper->ChangeAnimStateString("Run");
    EXPECT_EQ(Playing(), "Run");
    // Puts Idle on screen behind the wrapper's back, so that staying in Idle proves the second Run
    // request was skipped.
    animator->Play("Idle");
    wrapper->ChangeAnimStateString("Run");
    EXPECT_EQ(Playing(), "Idle");

    // Neither name may be the state played last.
    wrapper->ChangeAnimStateStringRandom("Run", "Walk");
    // Run was played last, so the whole call is refused, even though Walk alone would have been
    // allowed. The result therefore does not hang on the draw.
    EXPECT_EQ(Playing(), "Idle");
    wrapper->ChangeAnimStateStringRandom("Jump", "JumpOver");
    const std::string pick = Playing();
    // The draw is random, so either name is accepted as long as it matches the recorded index: 0
    // stands for the first argument, otherwise the second.
    EXPECT_EQ(pick, wrapper->randomAnimInt == 0 ? "Jump" : "JumpOver");
    EXPECT_EQ(wrapper->currentState, pick);
    EXPECT_EQ(wrapper->triggerState, pick);
}

TEST_F(AnimationControllerTest, ArrayPickHonoursItsFlagAndStaysBoundWhenItDrawsTheCurrentState) {
    wrapper->currentState = "Run";
    // The first element is the flag and the names follow it. With false no pick is made, so the
    // recorded state stays Run.
    wrapper->ChangeAnimStateStringRandom(std::vector<engine::Value>{false, std::string("Walk")});
    EXPECT_EQ(wrapper->currentState, "Run");
    EXPECT_NE(Playing(), "Walk");

    animator->Play("Idle");
    // Run is already the recorded state, but this form plays it again, where the two-name form
    // would refuse.
    wrapper->ChangeAnimStateStringRandom(std::vector<engine::Value>{true, std::string("Run")});
    EXPECT_EQ(Playing(), "Run");
    // Drawing the state already played keeps the animator: later requests still reach it.
    ASSERT_TRUE(wrapper->animAll);
    wrapper->AnyStateAnimControl("Stop", "Stop", false);
    EXPECT_EQ(Playing(), "Stop");
}

TEST_F(AnimationControllerTest, AWrapperWithoutAnAnimatorIgnoresRequestsButTheArrayPickFetchesIt) {
    // Clears just the wrapper's reference. The component stays on the object, which is how the
    // array pick can find it again below.
    wrapper->animAll.Reset();
    wrapper->AnyStateAnimControl("Walk", "Walk", false);
    wrapper->ChangeAnimStateString("Run");
    wrapper->ChangeAnimStateStringRandom("Jump", "JumpOver");
    EXPECT_EQ(Playing(), "Idle");
    // An ignored request leaves no record; otherwise the same name would later be taken for a
    // repeat and dropped.
    EXPECT_TRUE(wrapper->triggerState.empty());
    EXPECT_TRUE(wrapper->currentState.empty());

    wrapper->ChangeAnimStateStringRandom(std::vector<engine::Value>{true, std::string("Walk")});
    EXPECT_EQ(Playing(), "Walk");
    EXPECT_EQ(wrapper->animAll, animator);
}

TEST_F(AnimationControllerTest, TheLastCreatedWrapperIsTheStaticOneAndStartResetsTheState) {
    EXPECT_EQ(AnimationController::animationController(), wrapper);
    auto other = engine::GameObject::Create("Enemy")->AddComponent<AnimationController>();
    // Set before the first frame, because the component's start copies speed into currSpeed.
    other->speed = 1.5f;
    EXPECT_EQ(AnimationController::animationController(), other);
    Step();
    EXPECT_EQ(other->currSpeed, 1.5f);
    EXPECT_EQ(other->currAnimState, AnimationController::AnimState::Idle);
    other->AnimeStart();
    EXPECT_EQ(other->currAnimState, AnimationController::AnimState::RifleSprintStart);
}

}  // namespace
