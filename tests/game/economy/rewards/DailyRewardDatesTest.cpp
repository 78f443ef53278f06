// The daily-reward cycle across launches: each launch builds the popup's
// model once, which reads the saved dates against the local time then. The
// day counts whole 24-hour days from the cycle's first date; a launch 24 to
// 48 hours after the current reward day began opens the next day; 48 hours
// or more, or a cycle seven days old, starts again at day 1; a clock set back
// before the cycle began gives a day of 0 or less.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using engine::DateTime;

const DateTime kStart(2026, 3, 10, 9, 0, 0, engine::DateTimeKind::Utc);

/// One launch: hours after the first, whether the player takes the day's
/// reward in it, and the day and taken flag the launch finds.
struct Launch {
    double hours;
    bool take;
    int day;
    bool taken;
    /// Hours after the first launch the current reward day began at.
    double lastHours;
};

struct Chain {
    const char* name;
    std::vector<Launch> launches;
};

class DailyRewardDatesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EngineTest::Launch();
    }
    /// Builds the model as a launch at `hours` after the first does.
    DailyRewardModel LaunchAt(double hours) {
        engine::Time::SetUtcNow(kStart.AddHours(hours));
        return DailyRewardModel();
    }
};

TEST_F(DailyRewardDatesTest, LaunchesFollowTheCycle) {
    const Chain chains[] = {
        {"first launch", {{0, false, 1, false, 0}}},
        {"10 hours later a taken reward stays taken",
         {{0, true, 1, false, 0}, {10, false, 1, true, 0}}},
        {"30 hours later the next day", {{0, true, 1, false, 0}, {30, false, 2, false, 30}}},
        {"50 hours later the cycle starts again",
         {{0, true, 1, false, 0}, {50, false, 1, false, 50}}},
        {"starts under a day apart do not move the reward day",
         {{0, true, 1, false, 0},
          {23, false, 1, true, 0},
          {47, true, 2, false, 47},
          {70, false, 3, true, 47},
          {95, false, 1, false, 95}}},
        {"seven days after the first the cycle starts again whatever the last",
         {{0, true, 1, false, 0},
          {25, true, 2, false, 25},
          {49, true, 3, false, 49},
          {73, true, 4, false, 73},
          {97, true, 5, false, 97},
          {121, true, 6, false, 121},
          {145, true, 7, false, 145},
          {169, false, 1, false, 169}}},
        {"a clock set back under a day stays on day 1",
         {{0, false, 1, false, 0}, {-10, false, 1, false, 0}}},
        {"a clock set back a day gives day 0",
         {{0, false, 1, false, 0}, {-30, false, 0, false, 0}}},
        {"a clock set back further gives a day below 0",
         {{0, false, 1, false, 0}, {-50, false, -1, false, 0}}},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.name);
        PlayerData::SetIsFirstDay(true);
        PlayerData::SetIsTodayRewardTaken(false);
        for (const auto& launch : chain.launches) {
            SCOPED_TRACE("launch at " + std::to_string(launch.hours) + " h");
            const auto model = LaunchAt(launch.hours);
            EXPECT_EQ(model.PlayedDay(), launch.day);
            EXPECT_EQ(PlayerData::IsTodayRewardTaken(), launch.taken);
            EXPECT_FALSE(PlayerData::IsFirstDay());
            ASSERT_TRUE(PlayerData::FirstPlayDate() && PlayerData::LastPlayDate());
            EXPECT_EQ(PlayerData::LastPlayDate()->Ticks(),
                      kStart.AddHours(launch.lastHours).Ticks());
            EXPECT_FALSE(model.GetTodaysReward()) << "no popup, no cells";
            if (launch.take) PlayerData::SetIsTodayRewardTaken(true);
        }
    }
}

TEST_F(DailyRewardDatesTest, OnlyARestartIsLoggedAsANewCycle) {
    LaunchAt(0);
    EXPECT_EQ(logs.Count("Daily reward reset"), 0) << "the first cycle is no restart";
    EXPECT_EQ(PlayerData::FirstPlayDate()->Ticks(), kStart.Ticks());
    EXPECT_EQ(PlayerData::LastPlayDate()->Ticks(), kStart.Ticks());
    EXPECT_TRUE(logs.Contains("Daily reward: day 1, not taken"));
    LaunchAt(26);
    EXPECT_EQ(logs.Count("Daily reward reset"), 0) << "the next day is no new cycle";
    EXPECT_TRUE(logs.Contains("Daily reward: day 2, not taken"));
    LaunchAt(80);
    EXPECT_EQ(logs.Count("Daily reward reset"), 1);
    EXPECT_EQ(PlayerData::FirstPlayDate()->Ticks(), kStart.AddHours(80).Ticks());
}

TEST_F(DailyRewardDatesTest, AnUnreadableDateStartsANewCycle) {
    LaunchAt(0);
    PlayerData::SetIsTodayRewardTaken(true);
    engine::Preferences::SetString("FirstPlayDate", "not a date");
    const auto model = LaunchAt(30);
    EXPECT_EQ(model.PlayedDay(), 1);
    EXPECT_EQ(logs.Count("Daily reward reset"), 1);
    EXPECT_FALSE(PlayerData::IsTodayRewardTaken());
    ASSERT_TRUE(PlayerData::FirstPlayDate());
    EXPECT_EQ(PlayerData::FirstPlayDate()->Ticks(), kStart.AddHours(30).Ticks());
}

}  // namespace
