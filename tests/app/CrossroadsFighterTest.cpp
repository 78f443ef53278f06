// The headless fighter on the path-choice level: at the fork a lane is picked
// as the path-choice popup's button does, and the fighter, shooting the
// nearest visible enemy through the touch input, wins along either branch.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/screens/SelectionViewModel.h"
#include "gameplay/player/PlayerController.h"
#include "support/FighterLevel.h"

namespace {

class CrossroadsFighterTest : public testing_support::FighterLevelTest,
                              public testing::WithParamInterface<bool> {};

TEST_P(CrossroadsFighterTest, PickingALaneAndShootingTheNearestEnemyWins) {
    const bool sideA = GetParam();
    int won = 0;
    int lost = 0;
    LevelManager::LevelCompleted() +=
        [&](const LevelFinishedArgs& args) { ++(args.success ? won : lost); };
    StartFight("Levels/Crossroads");
    const auto& pc = Controller::PlayerController::Instance();
    ASSERT_TRUE(StepUntil([&] { return pc->WaypointLanes.size() == 2; }, 20.0));
    SelectionModel popup;
    sideA ? popup.SelectAPath() : popup.SelectBPath();
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return won + lost > 0; }, 120.0))
        << "no end; kills: " << logs.Count("Enemy killed: ");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(logs.Count("Enemy killed: "), 3);
    EXPECT_GT(logs.Count("Headless fighter: fired at "), 0);
    RecordProperty("game_seconds", std::to_string(Now() - start));
}

INSTANTIATE_TEST_SUITE_P(Lanes, CrossroadsFighterTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "A" : "B");
                         });

}  // namespace
