// The headless fighter on the levels built around special targets, through
// the touch input alone: it frees the hostage by shooting the rope, sets off
// the barrels and the electrical box standing by enemies, and wins the convoy
// before the getaway car reaches the mine line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FighterLevel.h"

namespace {

struct TargetLevelCase {
    const char* address;
    double bound;                      // game seconds
    std::vector<const char*> mustLog;  // lines a person's win leaves in the log
};

class FighterTargetLevelsTest : public testing_support::FighterLevelTest,
                                public testing::WithParamInterface<TargetLevelCase> {};

TEST_P(FighterTargetLevelsTest, TheFighterWinsAsAPersonWould) {
    const TargetLevelCase& c = GetParam();
    int won = 0;
    int lost = 0;
    LevelManager::LevelCompleted() +=
        [&](const LevelFinishedArgs& args) { ++(args.success ? won : lost); };
    StartFight(c.address);
    ASSERT_TRUE(StepUntil([&] { return won + lost > 0; }, c.bound))
        << "no end after " << c.bound << " s; kills: " << logs.Count("Enemy killed: ");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    for (const char* line : c.mustLog) EXPECT_TRUE(logs.Contains(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    TargetLevels, FighterTargetLevelsTest,
    testing::Values(TargetLevelCase{"Levels/Hostage",
                                    150.0,
                                    {"Headless fighter: fired at Rope", "ENEMY COUNT : 0"}},
                    TargetLevelCase{"Levels/Depot",
                                    120.0,
                                    {"Headless fighter: fired at Barrel",
                                     "Headless fighter: fired at ElectricalBox"}},
                    TargetLevelCase{"Levels/Convoy", 110.0, {"Wave cleared: "}}),
    [](const testing::TestParamInfo<TargetLevelCase>& param) {
        std::string name = param.param.address;
        return name.substr(name.find('/') + 1);
    });

}  // namespace
