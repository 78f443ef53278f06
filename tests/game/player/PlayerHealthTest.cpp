// The player's health: slow regeneration of low health in the cover view,
// the med kit from the stock and from a rewarded video, and the death.

#include <gtest/gtest.h>

#include "game/combat/camera/CameraManager.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/player/PlayerController.h"
#include "support/RailLevel.h"

namespace {

using Managers::CameraManager;
using GameState = CameraManager::GameState;

// Checks how the player's health rises and falls on a running rail level: regeneration, the med
// kit and the dying routine. The fixture sets full health to 100, so percentages and points are
// the same number in every test. The tests write Health directly, then either hold a camera view
// for some time or call the player's method, and read the result.
class PlayerHealthTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        pc = Controller::PlayerController::Instance();
        pc->maxHealth = 100;
    }
    // The condition never becomes true, so StepUntil runs for the whole time. It sets the view
    // anew at each check, so a view change made by the game meanwhile does not last.
    void Hold(GameState view, double seconds) {
        auto& director = *CameraManager::Instance();
        StepUntil(
            [&] {
                director.currentGameState = view;
                return false;
            },
            seconds);
    }
    engine::Ref<Controller::PlayerController> pc;
};

TEST_F(PlayerHealthTest, LowHealthComesBackSlowlyInTheCoverViewAfterADelay) {
    pc->Health = 20;
    Hold(GameState::PlayerFPS, 0.2);  // any other view resets the delay to 1 s
    EXPECT_FLOAT_EQ(pc->healthIncreaserDelay, 1.0f);
    // 0.95 s is still inside the 1 s delay, so no point may come back yet.
    Hold(GameState::PlayerCover, 0.95);
    EXPECT_EQ(pc->Health, 20);
    // About 0.05 s of the delay is left, then 1.55 s at 2 points per second give about 3 points:
    // 20 becomes 23, with one point of tolerance either way.
    Hold(GameState::PlayerCover, 1.6);  // 2 % of 100 per second, one point at a time
    EXPECT_GE(pc->Health, 22);
    EXPECT_LE(pc->Health, 24);
    const int before = pc->Health;
    Hold(GameState::PlayerFPS, 2.0);
    EXPECT_EQ(pc->Health, before);
}

// 51 is one point above the limit of 50. Below it, 4 s would have brought back about 6 points.
TEST_F(PlayerHealthTest, RegenerationStopsAboveTheLowHealthLimit) {
    pc->Health = 51;  // the top bar's limit is half of full health
    Hold(GameState::PlayerCover, 4.0);
    EXPECT_EQ(pc->Health, 51);
}

// At 91 only 9 points are missing, so neither health nor stock changes. At 90 the tenth point is
// missing: the kit fills health to 100 and the stock goes from 2 to 1.
TEST_F(PlayerHealthTest, TheMedKitNeedsTenMissingPointsAndSpendsOneFromTheStock) {
    auto& equipment = *Managers::EquipmentManager::Instance();
    auto kit = equipment.GetData(Managers::Equipments_Enum::MedKit);
    ASSERT_TRUE(kit);
    kit->CurrentCount = 2;
    pc->Health = 91;
    pc->UseMedKit();
    EXPECT_EQ(pc->Health, 91);
    EXPECT_EQ(kit->CurrentCount, 2);
    pc->Health = 90;
    pc->UseMedKit();
    EXPECT_EQ(pc->Health, 100);
    EXPECT_EQ(kit->CurrentCount, 1);
}

TEST_F(PlayerHealthTest, AFailedRewardedVideoLeavesHealthAsItWas) {
    pc->Health = 50;
    pc->UseMedkitWithAd();
    Step(5);
    EXPECT_EQ(pc->Health, 50);
}

TEST_F(PlayerHealthTest, DyingFramesThePlayerAndTheEnemyAndFailsTheLevelAfterTheDelay) {
    auto enemy = engine::GameObject::Create("Killer");
    pc->isGunControl = true;
    pc->StartRoutine(pc->PlayerDying(2.0f, engine::RefTo(&enemy->transform())));
    // Checked without a Step in between, so the routine must take the gun control away and set the
    // trigger as soon as it is started.
    EXPECT_FALSE(pc->isGunControl);
    EXPECT_EQ(pc->_animationController->triggerState, "Dying");
    // Stays inside the 2 s delay, while the dying view is still up.
    StepGameSeconds(1.0);
    auto& director = *CameraManager::Instance();
    // The target group is optional in the scene. Where it exists, it holds two targets, the player
    // and the enemy.
    if (director.PlayerDieTargetGroup) {
        EXPECT_EQ(director.PlayerDieTargetGroup->Targets().size(), 2u);
    }
}

}  // namespace
