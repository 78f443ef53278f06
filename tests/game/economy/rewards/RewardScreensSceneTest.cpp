// The packaged game scene's reward screens as a player reaches them from the
// map: the missions button with its badge opens the missions popup, whose
// labels come from its own string table, and the map shown at level 10 opens
// the luck wheel with its eight cells, pictures and sounds.

#include <gtest/gtest.h>

#include "../../flow/FlowFixture.h"
#include "engine/core/SceneManager.h"
#include "game/economy/rewards/MissionViewModel.h"
#include "game/economy/rewards/SnipersLuckViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/ui/UIManager.h"

namespace {

using flow_testing::FlowTest;

// The head-shot count is stored before the scene loads, so anything that reads it during loading
// already finds 5. The badge, the value text and the claim button checked below all rest on that
// one number.
TEST_F(FlowTest, TheMapsMissionsButtonOpensThePackagedMissionsPopup) {
    PlayerData::SetArrowHeadShotCount(5);
    LoadScene();
    Step();
    const auto missions = MissionViewModel::Registered();
    ASSERT_TRUE(missions && missions->Initialized()) << "the scene registers the missions popup";
    UIManager::Instance()->ShowMap({});
    Step();
    const auto map = engine::FindObjectOfType<MapView>();
    ASSERT_TRUE(map && map->missionButton && map->missionNotificationObje);
    ASSERT_TRUE(map->missionNotificationObje->activeInHierarchy()) << "one mission is ready";
    EXPECT_EQ(map->missionNotificationObje->GetComponentInChildren<engine::ui::Text>()->text(),
              "1");

    map->missionButton->onClick().Invoke();
    // The popup opens over time, so the test steps until it reports itself opened and gives up
    // after 2.0. Its texts and buttons are read after that.
    ASSERT_TRUE(StepRealUntil([&] { return missions->View()->IsOpened(); }, 2.0));
    const auto& view = *missions->View();
    EXPECT_EQ(view.rewardHeadValue->text(), "+500 COIN") << "the screen's own string table";
    EXPECT_EQ(view.headShotCurrentValue->text(), "5");
    // Head shots are the one count this test sets, so that button can be pressed and the other
    // cannot, which agrees with the badge's "1".
    EXPECT_TRUE(view.headShotButton->interactable());
    EXPECT_FALSE(view.deadButton->interactable());
    EXPECT_TRUE(GameManager::Instance()->Paused.Value()) << "the missions popup pauses";
    view.closeButton->onClick().Invoke();
    // Closing takes time as well. The pause is checked once the view is inactive, because an
    // earlier look could still find the game paused.
    ASSERT_TRUE(StepRealUntil([&] { return !missions->View()->IsActive(); }, 2.0));
    EXPECT_FALSE(GameManager::Instance()->Paused.Value());
}

TEST_F(FlowTest, TheMapShownAtLevelTenOpensThePackagedLuckWheel) {
    LoadScene();
    Step();
    const auto wheel = SnipersLuckViewModel::Registered();
    ASSERT_TRUE(wheel && wheel->Initialized()) << "the scene registers the luck wheel";
    const auto& view = *wheel->View();
    // These sizes are asserted, not expected, because the test later indexes cell 4, which would
    // be out of range in a shorter list.
    ASSERT_EQ(view.icons.size(), 8u);
    ASSERT_EQ(view.rewardCounts.size(), 8u);
    ASSERT_EQ(view.highLighters.size(), 8u);
    EXPECT_TRUE(view.shakeSound && view.wonSound) << "its sounds are packaged";
    // The level is set after loading but before the map is shown. Nothing here opens the wheel
    // directly, so showing the map has to do it.
    PlayerData::SetLastPlayedLevel(10);
    UIManager::Instance()->ShowMap({});
    ASSERT_TRUE(StepRealUntil([&] { return view.IsOpened(); }, 2.0));
    EXPECT_EQ(view.rewardCounts[4]->text(), "1000");
    for (const auto& icon : view.icons)
        EXPECT_TRUE(icon->sprite()) << "each cell shows its resource";
    EXPECT_TRUE(view.startButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(GameManager::Instance()->Paused.Value()) << "the wheel does not pause";
}

}  // namespace
