// Replaying a level through the flow: a retry stands the player's model up
// again (animator on, ragdoll frozen) and reloads the level; the settings
// popup's restart also drops the defeat popup's rewarded shots, which a
// retry from the defeat popup keeps for the gun's reset.

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/player/PlayerController.h"

namespace {

using Controller::PlayerController;
using flow_testing::FlowTest;

class RetryAndRestartTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartFlow();
        if (HasFatalFailure()) return;
        pc = PlayerController::Instance();
        ASSERT_TRUE(pc && pc->Character);
        animator = pc->Character->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        // The model as a death leaves it: limp, its animator off.
        auto bone = engine::GameObject::Create("Bone");
        bone->transform().SetParent(&pc->Character->transform(), false);
        bone->AddComponent<engine::Rigidbody>();
        pc->RagdollBodiesSet();
        pc->RagdollBodiesIsKinematic(false);
        animator->SetEnabled(false);
    }
    [[nodiscard]] bool AllBodiesFrozen() const {
        for (const auto& body : pc->m_ragdollBodies)
            if (body && !body->isKinematic()) return false;
        return !pc->m_ragdollBodies.empty();
    }
    static DefeatModel& Defeat() {
        return Bindmere::Core::UIModule::Instance()->Get<DefeatViewModel>()->Model();
    }
    void WaitForReload(int loadedBefore) {
        EXPECT_TRUE(StepRealUntil([&] { return LevelsLoaded() == loadedBefore + 1; }, 5.0));
    }

    engine::Ref<PlayerController> pc;
    engine::Ref<engine::Animator> animator;
};

TEST_F(RetryAndRestartTest, ARetryStandsTheModelUpAndKeepsTheRewardedShotsForTheGun) {
    Defeat().AdSuccess = true;
    const int loaded = LevelsLoaded();
    GameManager::Instance()->RetryGame();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(AllBodiesFrozen());
    EXPECT_TRUE(Defeat().AdSuccess);  // the reloaded level's gun reset takes it
    WaitForReload(loaded);
    EXPECT_FALSE(Defeat().AdSuccess);
}

TEST_F(RetryAndRestartTest, ASettingsRestartAlsoDropsTheRewardedShots) {
    Defeat().AdSuccess = true;
    const int loaded = LevelsLoaded();
    GameManager::Instance()->SettingsRestart();
    EXPECT_FALSE(Defeat().AdSuccess);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(AllBodiesFrozen());
    WaitForReload(loaded);
}

}  // namespace
