// The packaged daily-reward popup across launches on one data folder, each a
// real start-up with the device clock a day further on: the first launch
// offers day 1 from the start menu, and taking its coins flies them to the
// counter and every coin lands back in the pool; a launch 26 hours on offers
// day 2 from the map's button; a launch 52 hours on grants day 3's item,
// which is unlocked and selected. Also the edges: a clock set back before
// the cycle, the seventh day taken, a second tap on take, a coin day of 0
// coins and an item the shop does not list.

#include <string>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/ui/UIManager.h"
#include "support/EngineTest.h"
#include "support/Fingers.h"

namespace {

using testing_support::FingerDown;
using testing_support::FingerUp;
using testing_support::PressPoint;

/// A shop item neither the shop nor the inventory lists.
struct UnlistedItem : Models::ItemData {
    UnlistedItem() { id = "tq-Unlisted"; }
};

class DailyRewardTest : public testing_support::EngineTest {
protected:
    /// A launch with the device clock `hours` after the first launch's.
    void LaunchHoursOn(double hours) {
        SetDeviceProfile(R"({"wallClockUtc": "2026-06-01T12:00:00Z", "wallClockLaterHours": )" +
                         std::to_string(hours) + "}");
        if (hours == 0)
            Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        else
            Relaunch();
        StepSeconds(5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Game");
        popup = DailyRewardViewModel::Registered();
        ASSERT_TRUE(popup && popup->Initialized()) << "the scene registers the popup";
    }
    /// A finger taps `button`, which must be shown, then `settle` seconds pass.
    void Tap(const engine::Ref<engine::ui::Button>& button, double settle = 1.0) {
        ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());
        const auto point = PressPoint(*button->gameObject());
        FingerDown(point);
        Step();
        FingerUp(point);
        StepSeconds(settle);
    }
    [[nodiscard]] DailyRewardView& View() const { return *popup->View(); }
    [[nodiscard]] const DailyRewardItemModel& Cell(int day) const {
        return *View().dailyRewardItemsDataList.at(static_cast<std::size_t>(day - 1));
    }
    static const Managers::InventoryManager& Inventory() {
        return *Managers::InventoryManager::Instance();
    }

    engine::Ref<DailyRewardViewModel> popup;
};

TEST_F(DailyRewardTest, ThreeLaunchesADayApartTakeDaysOneTwoAndThree) {
    LaunchHoursOn(0);
    ASSERT_TRUE(logs.Contains("Daily reward: day 1, not taken"));
    ASSERT_EQ(View().dailyRewardItemsDataList.size(), 7u);
    const auto menu = Bindmere::Core::UIModule::Instance()->Get<StartMenuViewModel>();
    for (int i = 0; i < 30 && !menu->View()->IsOpened(); ++i) StepSeconds(0.5);
    ASSERT_TRUE(menu->View()->IsOpened()) << "the first cover stop opens the start menu";

    // Day 1 from the start menu: 100 coins, flown and all back in the pool.
    Tap(menu->View()->dailyRewardButton);
    ASSERT_TRUE(View().IsOpened());
    EXPECT_FALSE(menu->View()->IsActive()) << "the popup takes the menu's place";
    EXPECT_TRUE(GameManager::Instance()->Paused.Value()) << "the popup pauses";
    EXPECT_EQ(Cell(1).infoText->text(), "+100");
    EXPECT_EQ(Cell(3).infoText->text(), "Fire Arrow") << "an item day shows the item's title";
    EXPECT_TRUE(Cell(3).thumbail->sprite()) << "and its picture";
    EXPECT_TRUE(View().takeRewardButton->interactable());
    EXPECT_TRUE(popup->Pulsing());
    const auto coins = engine::FindObjectOfType<CoinManager>();
    ASSERT_TRUE(coins);
    const int pool = coins->IdleCoins();
    ASSERT_GE(pool, DailyRewardViewModel::FlyingCoins);
    const int before = Inventory().GetCoin();
    Tap(View().takeRewardButton, 0.1);
    EXPECT_EQ(coins->IdleCoins(), pool - DailyRewardViewModel::FlyingCoins) << "coins fly";
    EXPECT_EQ(Inventory().GetCoin(), before + 100);
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());
    EXPECT_FALSE(View().takeRewardButton->interactable());
    EXPECT_TRUE(Cell(1).okImage->gameObject()->activeSelf());
    EXPECT_FALSE(popup->Pulsing()) << "the popup's own pulses stop";
    StepSeconds(3);
    EXPECT_EQ(coins->IdleCoins(), pool) << "every coin of the flight lands back in the pool";
    Tap(View().closeButton);
    EXPECT_FALSE(View().IsActive());
    EXPECT_TRUE(menu->View()->IsOpened()) << "the first session's menu comes back";

    // 26 hours on: day 2 from the map's button.
    LaunchHoursOn(26);
    EXPECT_TRUE(logs.Contains("Daily reward: day 2, not taken"));
    UIManager::Instance()->ShowMap({});
    StepSeconds(1);
    const auto map = engine::FindObjectOfType<MapView>();
    ASSERT_TRUE(map && map->dailyRewardButton);
    Tap(map->dailyRewardButton);
    ASSERT_TRUE(View().IsOpened()) << "the map's button opens the popup";
    EXPECT_EQ(Cell(1).CellImage()->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}))
        << "a past day is grey";
    EXPECT_EQ(Cell(2).CellImage()->color(), engine::Color::white());
    EXPECT_TRUE(Cell(2).glowFXObject->activeSelf());
    EXPECT_TRUE(View().takeRewardButton->interactable());
    Tap(View().takeRewardButton);
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());

    // 52 hours on: day 3's item is unlocked and selected.
    LaunchHoursOn(52);
    EXPECT_TRUE(logs.Contains("Daily reward: day 3, not taken"));
    ASSERT_FALSE(Inventory().CheckInventory("tq-Arrow-Fire"));
    DailyRewardViewModel::OpenPopup({});
    StepSeconds(1);
    ASSERT_TRUE(View().IsOpened());
    Tap(View().takeRewardButton);
    EXPECT_TRUE(Inventory().CheckInventory("tq-Arrow-Fire"));
    const auto selected =
        Managers::ShopManager::Instance()->GetSelectedItem(Enumerations::ShopItemCategory::Arrow);
    ASSERT_TRUE(selected && selected->Item());
    EXPECT_EQ(selected->Item()->Id(), "tq-Arrow-Fire");
    EXPECT_FALSE(logs.Contains("NullDailyItem"));
    EXPECT_TRUE(Cell(3).okImage->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(3).glowFXObject->activeSelf());
}

TEST_F(DailyRewardTest, AClockSetBackADayOffersNothing) {
    LaunchHoursOn(0);
    LaunchHoursOn(-30);
    EXPECT_TRUE(logs.Contains("Daily reward: day 0, not taken"));
    DailyRewardViewModel::OpenPopup({});
    StepSeconds(1);
    ASSERT_TRUE(View().IsOpened());
    EXPECT_FALSE(View().takeRewardButton->interactable());
    EXPECT_FALSE(popup->Model().GetTodaysReward());
}

TEST_F(DailyRewardTest, TheSeventhDayTakenShowsItsCheckAndASecondTapCloses) {
    LaunchHoursOn(0);
    const auto now = engine::Time::Now();
    PlayerData::SetFirstPlayDate(now.AddHours(-6 * 24 - 1));
    PlayerData::SetLastPlayDate(now.AddHours(-1));
    PlayerData::SetIsTodayRewardTaken(true);
    LaunchHoursOn(0.5);
    EXPECT_TRUE(logs.Contains("Daily reward: day 7, taken"));
    EXPECT_TRUE(Cell(7).okImage->gameObject()->activeSelf());
    EXPECT_EQ(Cell(7).CellImage()->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    DailyRewardViewModel::OpenPopup({});
    StepSeconds(1);
    ASSERT_TRUE(View().IsOpened());
    EXPECT_FALSE(View().takeRewardButton->interactable());
    EXPECT_FALSE(popup->Pulsing()) << "nothing is left to take";
    const int before = Inventory().GetCoin();
    popup->TakeRewardButtonClick(popup->Model().GetTodaysReward());
    StepSeconds(1);
    EXPECT_FALSE(View().IsActive()) << "a take after taking closes the popup";
    EXPECT_EQ(Inventory().GetCoin(), before) << "and grants nothing";
}

TEST_F(DailyRewardTest, ACoinDayOfNothingAndAnItemTheShopLacksStillCountAsTaken) {
    LaunchHoursOn(0);
    auto& today = *View().dailyRewardItemsDataList.at(0);
    auto nothing = std::make_shared<DailyRewardItemData>();
    today.dailyRewardItemData = nothing;
    DailyRewardViewModel::OpenPopup({});
    StepSeconds(1);
    const int before = Inventory().GetCoin();
    const int idle = engine::FindObjectOfType<CoinManager>()->IdleCoins();
    Tap(View().takeRewardButton, 0.1);
    EXPECT_EQ(Inventory().GetCoin(), before);
    EXPECT_EQ(engine::FindObjectOfType<CoinManager>()->IdleCoins(), idle) << "no coin flies";
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());

    // An item the shop does not list: the failure is logged, the day is taken.
    PlayerData::SetIsTodayRewardTaken(false);
    auto unlisted = std::make_shared<DailyRewardItemData>();
    unlisted->rewardedItem = std::make_shared<UnlistedItem>();
    today.dailyRewardItemData = unlisted;
    popup->TakeRewardButtonClick(popup->Model().GetTodaysReward());
    EXPECT_EQ(logs.Count(" : NullDailyItem"), 1);
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());
    EXPECT_TRUE(today.okImage->gameObject()->activeSelf());
}

}  // namespace
