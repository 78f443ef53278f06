// Smoke: the packaged game scene, player and test level load and ride.

#include <gtest/gtest.h>

#include "gameplay/combat/camera/CameraManager.h"
#include "gameplay/combat/enemies/EnemyManager.h"
#include "gameplay/player/PlayerController.h"
#include "support/RailLevel.h"
#include "engine/core/SceneManager.h"

namespace {

// Starts the game through the shared rail fixture, waits for the player controller to be idle with
// something to look at, then rides on and prints where it ended.
class RailSmoke : public testing_support::RailLevelTest {};

TEST_F(RailSmoke, LevelLoadsAndThePlayerReachesTheStopCover) {
    logs.SetEcho(true);
    StartGame();
    ASSERT_TRUE(player);
    ASSERT_TRUE(level);
    auto pc = Controller::PlayerController::Instance();
    ASSERT_TRUE(pc);
    // Both conditions must hold in the same check; being idle without a look target does not end
    // the wait.
    EXPECT_TRUE(StepUntil([&] { return pc->playerState == Controller::PlayerState::Idle &&
                                       pc->lookTarget; }, 8.0));
    StepGameSeconds(2.0);
    // Printed for reading only: nothing after the wait is asserted.
    std::printf("pos %f state %d enemies %zu\n", pc->transform().position().z,
                static_cast<int>(Managers::CameraManager::Instance()->currentGameState),
                Managers::EnemyManager::Instance()->enemyList.size());
}

}  // namespace
