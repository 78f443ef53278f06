// The packaged game scene's store: the bottom menu's store tab opens it with
// the daily deals box built from its templates (one button per packaged deal,
// the timer counting down); without a rewarded video a press grants nothing.

#include <gtest/gtest.h>

#include "../../flow/FlowFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/flow/screens/BottomMenuController.h"

namespace {

using flow_testing::FlowTest;
using Managers::Resources_Enum;

TEST_F(FlowTest, TheStoreTabOpensThePackagedDailyDeals) {
    StartFlow();
    const auto menu = engine::FindObjectOfType<BottomMenuController>(true);
    ASSERT_TRUE(menu);
    menu->gameObject()->SetActive(true);
    Step();
    const auto& deals = StoreManager::Instance()->GetDailyDealList();
    ASSERT_EQ(deals.size(), 4u) << "gold, weapon parts, fighter badges and money";
    const auto store = StoreViewModel::Registered();
    ASSERT_TRUE(store && store->Initialized());

    engine::ui::EventSystem::Current().SimulateClick(*menu->Buttons[0]);
    ASSERT_TRUE(StepRealUntil([&] { return store->View()->IsOpened(); }, 2.0));
    const auto box = store->Model().DailyDealsBox;
    ASSERT_TRUE(box) << "built at the first opening";
    ASSERT_EQ(box->Buttons().size(), 4u);
    EXPECT_TRUE(box->gameObject()->activeInHierarchy());
    EXPECT_EQ(box->Transform->sizeDelta().y, 900.0f) << "two rows";
    EXPECT_EQ(box->Name->text(), "DAILY DEALS");
    // Laid out inside the popup, below its title and above its close button.
    const auto screenRect = [](const engine::GameObject& widget) {
        return widget.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    };
    const auto content = screenRect(*store->View()->contentRoot());
    const auto close = screenRect(*store->View()->closeButton->gameObject());
    for (const auto& button : box->Buttons()) {
        const auto rect = screenRect(*button->gameObject());
        EXPECT_TRUE(rect.xMin() >= content.xMin() && rect.xMax() <= content.xMax() &&
                    rect.yMin() >= content.yMin() && rect.yMax() <= content.yMax());
        EXPECT_FALSE(rect.Overlaps(close)) << "the close button stays pressable";
    }
    const auto& first = *box->Buttons()[0];
    EXPECT_EQ(first.Name->text(), "Gold");
    EXPECT_EQ(first.CountText->text(), std::to_string(deals[0]->RewardValue));
    EXPECT_TRUE(first.Icon->sprite()) << "the resource's icon";
    EXPECT_TRUE(first.ButtonComponent->interactable());
    StepRealSeconds(1.5);
    ASSERT_TRUE(store->View()->DailyDealsTimer);
    EXPECT_EQ(store->View()->DailyDealsTimer->text(), "23H 59M");

    const auto& resources = *Managers::ResourcesManager::Instance();
    const int gold = resources.Get(Resources_Enum::Gold);
    // No video is loaded here: the press grants nothing and the deal stays claimable.
    engine::ui::EventSystem::Current().SimulateClick(*first.ButtonComponent);
    StepRealSeconds(0.5);
    EXPECT_EQ(resources.Get(Resources_Enum::Gold), gold);
    EXPECT_FALSE(StoreManager::IsItemClaimed(*deals[0]));
    EXPECT_TRUE(first.ButtonComponent->interactable());

    // The top bar and the missing-resources popup scroll toward the gold of a longer
    // store; this one box fits its area, so the deals stay where they are.
    for (const float y : {1490.0f, 1700.0f, -400.0f}) {
        store->View()->ScrollContentTo(y);
        for (const auto& button : box->Buttons()) {
            const auto rect = screenRect(*button->gameObject());
            EXPECT_TRUE(rect.yMin() >= content.yMin() && rect.yMax() <= content.yMax()) << y;
        }
    }
}

}  // namespace
