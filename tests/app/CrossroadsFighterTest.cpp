// The headless player on the path-choice level: at the fork the popup offers
// the two paths, the player taps one as a person would, and the fighter,
// shooting the nearest visible enemy through the touch input, wins along it.

#include <gtest/gtest.h>

#include <string>

#include "game/player/PlayerController.h"
#include "support/FighterLevel.h"

namespace {

class CrossroadsFighterTest : public testing_support::FighterLevelTest {};

TEST_F(CrossroadsFighterTest, TappingAPathAndShootingTheNearestEnemyWins) {
    int won = 0;
    int lost = 0;
    LevelManager::LevelCompleted() +=
        [&](const LevelFinishedArgs& args) { ++(args.success ? won : lost); };
    StartFight("Levels/Crossroads");
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return won + lost > 0; }, 120.0))
        << "no end; kills: " << logs.Count("Enemy killed: ");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(logs.Count("on SelectionPopup"), 1) << "one tap picks the path";
    EXPECT_EQ(logs.Count("Enemy killed: "), 3);
    EXPECT_EQ(logs.Count("Wave cleared: A Wave") + logs.Count("Wave cleared: B Wave"), 2);
    EXPECT_GT(logs.Count("Headless fighter: fired at "), 0);
    RecordProperty("game_seconds", std::to_string(Now() - start));
}

}  // namespace
