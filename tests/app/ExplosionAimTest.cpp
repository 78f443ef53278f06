// After a blast that leaves an enemy standing, the aim button still aims: the
// explosion camera ends the shot as the kill-shot follow does, so the player
// leaves the aim pose and the next press plays the aim again (the same aim
// trigger twice in a row would not).

#include <gtest/gtest.h>

#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/FighterLevel.h"

namespace {

using GameState = Managers::CameraManager::GameState;

class ExplosionAimTest : public testing_support::FighterLevelTest {};

TEST_F(ExplosionAimTest, AfterABlastThatLeavesASurvivorTheNextPressOpensTheScope) {
    PlayerData::SetLastPlayedLevel(6);  // enemies tough enough to live through the barrels
    StartFight("Levels/Depot");
    auto& director = *Managers::CameraManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return director.IsLive(GameState::Explosion); }, 40.0));
    ASSERT_TRUE(StepUntil([&] { return director.IsLive(GameState::PlayerCover); }, 10.0));
    ASSERT_FALSE(Waves().enemyList.empty()) << "a survivor to aim at";
    EXPECT_TRUE(StepUntil([&] { return director.IsLive(GameState::PlayerFPS); }, 10.0))
        << "the fighter's next press on the aim button opens the scope";
}

}  // namespace
