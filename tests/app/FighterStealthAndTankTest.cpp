// The headless fighter on the stealth and tank levels: the sentries at the
// first stop of "Levels/Checkpoint" see a player who aims through the scope
// for 3 s, so the fighter must drop them first; the tank of "Levels/Crossing"
// shells the first stop until the player reaches the second.

#include <gtest/gtest.h>

#include "game/flow/level/LevelManager.h"
#include "support/FighterLevel.h"

namespace {

struct LevelCase {
    const char* address;
    int enemies;
    int waves;
    double bound;  // game seconds
};

class FighterNewLevelsTest : public testing_support::FighterLevelTest,
                             public testing::WithParamInterface<LevelCase> {};

TEST_P(FighterNewLevelsTest, TheFighterWinsUnseen) {
    const LevelCase& c = GetParam();
    int won = 0;
    std::string failure;
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs& args) {
        if (args.success)
            ++won;
        else
            failure = args.analyticsParams.at("Fail_Reason").ToString();
    };
    StartFight(c.address);
    ASSERT_TRUE(StepUntil([&] { return won > 0 || !failure.empty(); }, c.bound))
        << "no end after " << c.bound << " s; kills: " << logs.Count("Enemy killed: ");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(logs.Count("Enemy killed: "), c.enemies);
    EXPECT_EQ(logs.Count("Wave cleared: "), c.waves);
}

INSTANTIATE_TEST_SUITE_P(StealthAndTank, FighterNewLevelsTest,
                         testing::Values(LevelCase{"Levels/Checkpoint", 5, 2, 120.0},
                                         LevelCase{"Levels/Crossing", 5, 2, 120.0}),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                             std::string name = param.param.address;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
