// The older mission list reads, when it wakes, the saved step and amount of
// each mission whose step was saved, and leaves the others as the scene set them.

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/economy/rewards/MissionManager.h"
#include "game/flow/screens/ScreensTest.h"

namespace screens_test {
namespace {

using Managers::HitObjectType;

TEST_F(ScreensTest, TheOlderMissionListReadsTheSavedStepsOfTheMissionsThatHaveThem) {
    engine::Preferences::SetInt(MissionManager::StepKey(HitObjectType::Human), 4);
    engine::Preferences::SetInt(MissionManager::AmountKey(HitObjectType::Human), 7);
    engine::Preferences::SetInt(MissionManager::AmountKey(HitObjectType::Tank), 9);
    auto go = Node("Missions");
    go->SetActive(false);
    auto manager = go->AddComponent<MissionManager>();
    MissionManager::Mission unsaved;
    unsaved.currentStep = 2;
    unsaved.currentAmount = 3;
    manager->missions.Set(HitObjectType::Human, {});
    manager->missions.Set(HitObjectType::Tank, unsaved);
    go->SetActive(true);
    EXPECT_EQ(MissionManager::StepKey(HitObjectType::Human), "Human_currentStep");
    EXPECT_EQ(manager->missions.Find(HitObjectType::Human)->currentStep, 4);
    EXPECT_EQ(manager->missions.Find(HitObjectType::Human)->currentAmount, 7);
    EXPECT_EQ(manager->missions.Find(HitObjectType::Tank)->currentStep, 2) << "no saved step";
    EXPECT_EQ(manager->missions.Find(HitObjectType::Tank)->currentAmount, 3);
}

}  // namespace
}  // namespace screens_test
