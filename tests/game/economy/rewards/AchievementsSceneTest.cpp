// The packaged game scene's achievements: the tables name every kind with a
// first target of at least 1 and the growth of every target and award, and
// the map's achievements button, badged when one is ready, opens the popup
// with one box per kind, titled in the player's language; another tab of the
// bottom menu closes it at once.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../../flow/FlowFixture.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "game/economy/rewards/AchievementViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/UIManager.h"

namespace {

using flow_testing::FlowTest;

// Coverage is proved in two halves: a failed insert exposes a kind listed twice, and the size
// comparison after the loop exposes a kind left out.
TEST_F(FlowTest, ThePackagedAchievementTablesCoverEveryKindWithTargetsOfAtLeastOne) {
    LoadScene();
    Step();
    const auto& manager = AchievementManager::Instance();
    ASSERT_TRUE(manager);
    std::set<AchievementType> kinds;
    for (const auto& [kind, achievement] : manager->AchievementList.Entries()) {
        const std::string name = engine::EnumToString(kind);
        EXPECT_TRUE(kinds.insert(kind).second) << name << " is listed twice";
        EXPECT_GE(achievement.MissionCount, 1) << name;
        // The lookup yields a pointer that is null for a kind without a growth entry, so the
        // ASSERT has to come before the dereference below it.
        const int* growth = manager->AchievementAddCount.Find(kind);
        ASSERT_TRUE(growth) << name;
        EXPECT_GE(*growth, 1) << name << ": the target grows";
        EXPECT_FALSE(achievement.awards.empty()) << name;
        for (const auto& award : achievement.awards.Entries()) {
            EXPECT_GT(award.value, 0) << name;
            // Each award is a resource that needs its own growth entry as well; a resource added
            // to an award has to be added to ResourcesAddCount too.
            EXPECT_TRUE(manager->ResourcesAddCount.ContainsKey(award.key))
                << name << " awards " << engine::EnumToString(award.key);
        }
        EXPECT_FALSE(LocalizationManager::Text(achievement.header).empty()) << achievement.header;
    }
    // With no duplicates in the set, equal sizes mean that every value of the enum has an entry. A
    // new enum value fails here until the tables list it.
    EXPECT_EQ(kinds.size(), EnumNames(AchievementType{}).size());
    EXPECT_FALSE(logs.Contains("Achievements:")) << "the tables load without complaint";
}

TEST_F(FlowTest, TheMapsAchievementsButtonOpensThePackagedAchievementsPopup) {
    // The count is saved before the scene loads, so the manager finds it from the start. Total
    // kills has a packaged first target of 50, so 50 saved kills make exactly this kind ready and
    // give the "50/50" checked below.
    engine::Preferences::SetInt(AchievementManager::CompletedCountKey(AchievementType::TotalKill),
                                50);
    LoadScene();
    Step();
    const auto achievements = AchievementViewModel::Registered();
    ASSERT_TRUE(achievements && achievements->Initialized()) << "the scene registers the popup";
    UIManager::Instance()->ShowMap({});
    const auto map = engine::FindObjectOfType<MapView>();
    ASSERT_TRUE(map && map->achievementButton);
    // The badge is reached by position, as the button's first child; reordering the children in
    // the scene breaks this lookup.
    const auto badge = map->achievementButton->transform().GetChild(0).gameObject();
    // The badge is polled for up to 2 seconds because it need not be lit on the frame the map
    // appears.
    ASSERT_TRUE(StepRealUntil([&] { return badge->activeSelf(); }, 2.0)) << "one is ready";
    EXPECT_EQ(map->AchievementUnlockPanelText->text(), "Achievement Unlocked");

    map->achievementButton->onClick().Invoke();
    ASSERT_TRUE(StepRealUntil([&] { return achievements->View()->IsOpened(); }, 2.0));
    EXPECT_FALSE(badge->activeSelf()) << "the button clears its badge";
    Step();
    const auto& boxes = achievements->Model().boxes;
    ASSERT_EQ(boxes.size(), EnumNames(AchievementType{}).size());
    // The box is taken from the list's first child, not from the front of the boxes vector: the
    // sibling order is what the player sees, and the vector gives no promise about it.
    const auto first = boxes.front()->transform().parent()->GetChild(0).gameObject();
    const auto box = first->GetComponent<AchievementBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->achievement.currentAchievementType, AchievementType::TotalKill)
        << "the ready one comes first";
    EXPECT_EQ(box->Header->text(), "Kill 50 enemies");
    EXPECT_EQ(box->Remaining->text(), "50/50");
    EXPECT_TRUE(box->collectButton->interactable());
    EXPECT_TRUE(box->AchievementIcons[0]->sprite()) << "the award shows its resource";
    EXPECT_FALSE(GameManager::Instance()->Paused.Value()) << "the popup does not pause";

    achievements->View()->closeButton->onClick().Invoke();
    // The close button is given up to 2 seconds to take effect, unlike the tab change in the next
    // test, which gets no frame at all.
    ASSERT_TRUE(StepRealUntil([&] { return !achievements->View()->IsActive(); }, 2.0));
}

TEST_F(FlowTest, AnotherBottomMenuTabClosesTheAchievementsPopupAtOnce) {
    LoadScene();
    Step();
    const auto achievements = AchievementViewModel::Registered();
    ASSERT_TRUE(achievements && achievements->Initialized());
    UIManager::Instance()->ShowMap({});
    const auto menu = engine::FindObjectOfType<BottomMenuController>(true);
    ASSERT_TRUE(menu);
    // The menu is switched on by hand and given a frame before one of its tabs is used.
    menu->gameObject()->SetActive(true);
    Step();
    engine::FindObjectOfType<MapView>()->achievementButton->onClick().Invoke();
    ASSERT_TRUE(StepRealUntil([&] { return achievements->View()->IsOpened(); }, 2.0));
    // No step follows this call, so a close that needed even one frame of animation would fail the
    // next check.
    menu->OnButtonClick(BottomMenuController::kWeaponTab);
    EXPECT_FALSE(achievements->View()->IsActive()) << "closed at once, not animated";
}

}  // namespace
