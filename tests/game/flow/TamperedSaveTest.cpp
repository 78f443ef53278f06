// A save whose counters sit at the top of the int's range (tampered, or
// very old) still starts and plays: counters read within the range the game
// counts in and every increment saturates. The sanitizer build stops on a
// signed overflow, so these runs would end there without that.

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/core/Enum.h"
#include "engine/core/Preferences.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"

namespace {

using engine::Preferences;
using flow_testing::FlowTest;

constexpr int kTop = 2147483647;

void SaveEveryCounterAtTheTop() {
    PlayerData::SetLastPlayedLevel(kTop);
    PlayerData::SetArrowHeadShotCount(kTop);
    PlayerData::SetArrowExplosionShotCount(kTop);
    PlayerData::SetArrowDeadCount(kTop);
    PlayerData::SetWeaponUnlockedCount(kTop);
    PlayerData::SetArmorUnlockedCount(kTop);
    for (const auto& entry : EnumNames(AchievementType{})) {
        Preferences::SetInt(AchievementManager::CompletedCountKey(entry.value), kTop);
        Preferences::SetInt(AchievementManager::StepKey(entry.value), kTop);
    }
}

TEST_F(FlowTest, ASaveAtTheTopOfTheCountersRangeStartsAndPlaysWithoutOverflow) {
    SaveEveryCounterAtTheTop();
    StartFlow();
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayerData::LastPlayedLevel(), Preferences::kMaxCount);
    ::TopBarViewModel::OpenAtGameStart();
    auto* topBar = ::TopBarViewModel::FindModel();
    ASSERT_TRUE(topBar);
    EXPECT_EQ(topBar->Level.Value(), Preferences::kMaxCount + 1);
    EXPECT_TRUE(
        logs.Contains("holds \"LastPlayedLevel\" as 2147483647, beyond the counts of 0 "
                      "to 1000000000; reading 1000000000."));

    for (const auto& entry : EnumNames(AchievementType{}))
        AchievementManager::AddAchievement(entry.value);
    if (const auto& achievements = AchievementManager::Instance()) {
        EXPECT_GE(achievements->GetAchievementUnlockedCount(), 0);
    }
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen() || RateUsOpen(); }, 10.0));
    if (RateUsOpen()) CloseRateUs();  // a thousand millionth level asks for a rating
    ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen(); }, 10.0));
    ContinueToMap();
    if (HasFatalFailure()) return;
    MapContinueToNextLevel();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Preferences::GetInt("LastPlayedLevel"), Preferences::kMaxCount) << "saturated";
    EXPECT_EQ(PlayerData::ArrowHeadShotCount(), Preferences::kMaxCount);
    EXPECT_EQ(Preferences::GetInt(AchievementManager::CompletedCountKey(AchievementType::Trap)),
              Preferences::kMaxCount);
    LoseAndRetry();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), Preferences::kMaxCount);
}

}  // namespace
