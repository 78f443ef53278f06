// The victory popup's rewarded multiplier with a video that is watched (and
// one that is aborted first), and the player's death offering the revive
// popup once per level attempt, driven as a player would.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"

namespace screens_test {
namespace {

using Managers::Resources_Enum;
using Grant = std::pair<Resources_Enum, int>;

// Builds a top bar and a victory popup with just the widgets the reward path uses, and records
// every resource grant in the order it is raised.
class VictoryRewardTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        topBar->View()->moneyIndicator = MakeText("Money", topBar->View()->contentRoot());
        victory = AddScreen<VictoryViewModel, VictoryView>("Victory");
        auto& view = *victory->View();
        const auto content = view.contentRoot();
        view.continueButton = MakeButton("Continue", content);
        view.multiplyRewardAdButton = MakeButton("Multiply", content);
        view.earnedMoneyIndicator = MakeText("Earned", content);
        view.claimCount = MakeText("Claim", content);
        // The plain multiplier is the default here. The test of the bar turns this on again and
        // adds the bar itself before it calls Win.
        view.showGampling = false;
        // The widgets are assigned before the screens are initialised, and the coin item is
        // stocked before anything is paid, so that the inventory can hold the reward.
        InitializeScreens();
        StockCoins();
        UIManager::Instance()->InitializeUi();
        VictoryModel::ResourceGet() +=
            [this](Resources_Enum r, int n) { grants.emplace_back(r, n); };
    }

    /// The level's drops, then the game manager's victory; waits for the popup.
    void Win() {
        auto& tally = VictoryModel::Current();
        tally.PointUpdate();
        tally.WeaponPart.SetValue(20);
        tally.FighterBadge.SetValue(10);
        tally.Plaster.SetValue(4);
        // Starts from 1000 coins and counts how often the closing callback runs. The popup does
        // not open at once, so 3.6 s are stepped before it is expected to be open.
        UIManager::Instance()->ShowVictoryPopup(
            1000, [this] { ++closed; }, false);
        StepSeconds(3.6);
        ASSERT_TRUE(victory->View()->IsOpened());
    }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<VictoryViewModel> victory;
    std::vector<Grant> grants;
    int closed = 0;
};

TEST_F(VictoryRewardTest, AWatchedVideoDoublesTheRewardsGrantsTheExtrasInOrderAndContinuesOnce) {
    PlayerData::SetLastPlayedLevel(3);  // odd: the plain x2, no bar
    auto& inventory = *Managers::InventoryManager::Instance();
    const int coinsBefore = inventory.GetCoin();
    // The video is loaded before the popup appears, so the multiply button can already be pressed
    // when the test first looks at it.
    LoadVideo();
    Win();
    auto& tally = VictoryModel::Current();
    auto& view = *victory->View();
    EXPECT_EQ(view.claimCount->text(), "X2");
    EXPECT_EQ(tally.EarnedMoney.Value(), 1000);  // an empty clip earns no multi-kill bonus

    ASSERT_TRUE(view.multiplyRewardAdButton->interactable());
    view.multiplyRewardAdButton->Press();
    EXPECT_EQ(service->rewarded->shows.back(),
              std::optional<std::string>("GetMoreCoinsRewardShow"));
    WatchVideo(false);  // aborted: nothing, and both buttons keep working
    EXPECT_EQ(tally.EarnedMoney.Value(), 1000);
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(view.continueButton->interactable());
    EXPECT_TRUE(view.multiplyRewardAdButton->interactable());

    // The aborted show used up the first video, so another must be loaded before the button can
    // lead to a second show.
    LoadVideo();
    view.multiplyRewardAdButton->Press();
    WatchVideo(true);
    EXPECT_EQ(tally.EarnedMoney.Value(), 2000);
    EXPECT_EQ(tally.WeaponPart.Value(), 40);
    EXPECT_EQ(tally.FighterBadge.Value(), 20);
    EXPECT_EQ(tally.Plaster.Value(), 8);
    EXPECT_EQ(tally.Gold.Value(), 20);
    EXPECT_EQ(tally.Money.Value(), 300);
    // Each grant holds only the added share, not the new total: weapon parts go from 20 to 40 and
    // 20 are granted, plaster from 4 to 8 and 4 are granted. The order is part of the expectation,
    // and the earned coins are not among the grants.
    EXPECT_EQ(grants, (std::vector<Grant>{{Resources_Enum::Money, 150},
                                          {Resources_Enum::FighterBagde, 10},
                                          {Resources_Enum::Gold, 10},
                                          {Resources_Enum::Plaster, 4},
                                          {Resources_Enum::WeaponPart, 20}}));
    EXPECT_TRUE(logs.Contains("EarnedMoney: 2000"));
    EXPECT_FALSE(tally.CanWatchAd.Value());
    EXPECT_FALSE(view.continueButton->interactable());
    // Continue follows by itself 3 s (real time) later, once.
    StepSeconds(1.0);
    // After 1 s nothing has been paid, and 2.1 s more passes the 3 s mark. Checking both sides
    // shows that the payment comes with the automatic continue and not with the video.
    EXPECT_EQ(inventory.GetCoin(), coinsBefore);
    StepSeconds(2.1);
    EXPECT_EQ(inventory.GetCoin(), coinsBefore + 2000);
    EXPECT_EQ(topBar->Model().Money.Value(), inventory.GetCoin());
    EXPECT_FALSE(victory->View()->IsActive());
    // Invoking the event directly gets past the disabled button, so this proves that the payment
    // itself happens once, not merely that the button is blocked.
    view.continueButton->onClick().Invoke();
    EXPECT_EQ(inventory.GetCoin(), coinsBefore + 2000) << "paid once";
    StepSeconds(2.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(topBar->Model().ShowMoney.Value());
}

TEST_F(VictoryRewardTest, OnEvenLevelsTheStoppedBarsZoneMultipliesAfterAPause) {
    PlayerData::SetLastPlayedLevel(4);
    auto& view = *victory->View();
    view.showGampling = true;
    auto barObject = Node("Bar", view.contentRoot());
    auto bar = barObject->AddComponent<GamblingController>();
    bar->mainCursor = Node("Cursor", barObject)->AddComponent<engine::ui::Slider>();
    // The range is widened before the cursor is placed, so that the 50 set later lies within it
    // and marks the middle of the bar.
    bar->mainCursor->SetMaxValue(100.0f);
    view.gambling = bar;
    LoadVideo();
    Win();
    ASSERT_TRUE(bar->gameObject()->activeInHierarchy()) << "the bar runs on even levels";
    // The running tween would move the cursor away again, so it is stopped before the value is set
    // by hand.
    engine::Tweens::Kill(bar->mainCursor.get());
    bar->mainCursor->SetValue(50.0f);  // the middle zone pays 5
    view.multiplyRewardAdButton->Press();
    EXPECT_EQ(bar->rewardCount, 5.0f);
    EXPECT_EQ(VideoShows(), 0U) << "the video waits 0.6 s after the stop";
    StepSeconds(0.65);
    ASSERT_EQ(VideoShows(), 1U);
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("GamblingRewardShow"));
    WatchVideo(true);
    auto& tally = VictoryModel::Current();
    // The zone's 5 replaces the plain 2: 1000 coins become 5000 and 20 weapon parts become 100.
    // The grant is the difference, 100 - 20 = 80, and weapon parts again come last.
    EXPECT_EQ(tally.EarnedMoney.Value(), 5000);
    EXPECT_EQ(tally.WeaponPart.Value(), 100);
    ASSERT_FALSE(grants.empty());
    EXPECT_EQ(grants.back(), (Grant{Resources_Enum::WeaponPart, 80}));
}

// ---- the revive offer -----------------------------------------------------------------

class ReviveOfferTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        topBar->View()->playerHealthBarSlider =
            Node("Health", topBar->View()->contentRoot())->AddComponent<engine::ui::Slider>();
        revive = AddScreen<ReviveViewModel, ReviveView>("Revive");
        auto& view = *revive->View();
        const auto content = view.contentRoot();
        view.remainingText = MakeText("Seconds", content);
        view.reviveButton = MakeButton("Gold", content);
        view.showAdButton = MakeButton("Video", content);
        view.rejectButton = MakeButton("Reject", content);
        InitializeScreens();
        // The top bar is opened before its health slider is given a range of 150, which leaves
        // room for the full health a revive must show.
        topBar->Open({});
        topBar->View()->playerHealthBarSlider->SetMaxValue(150.0f);
        player = Node("Player")->AddComponent<Controller::PlayerController>();
        player->maxHealth = 150;  // the equipped character's health
        enemy = Node("Enemy");
    }
    /// The enemy's hurting shot took the last health point.
    void Killed() {
        // Gun control is handed back before each death, so that Dying reports this death and not
        // an earlier one in the same test.
        player->Health = 0;
        player->isGunControl = true;
        player->OfferReviveOrDie(engine::RefTo(&enemy->transform()));
    }
    // Death is read from its side effect: dying takes gun control away, while a pending offer
    // leaves it.
    [[nodiscard]] bool Dying() const { return !player->isGunControl; }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<ReviveViewModel> revive;
    engine::Ref<Controller::PlayerController> player;
    engine::Ref<engine::GameObject> enemy;
};

TEST_F(ReviveOfferTest, TheFirstDeathOffersTheReviveAndTheSecondIsFinal) {
    LoadVideo();
    Killed();
    ASSERT_TRUE(revive->View()->IsOpened());
    // The chance is spent when the offer appears, not when it is accepted, so the second death
    // below finds it used whatever the player chose.
    EXPECT_FALSE(revive->CanRevive);
    EXPECT_FALSE(Dying()) << "the offer waits for the player";
    revive->View()->showAdButton->Press();
    WatchVideo(true);
    Step();
    EXPECT_EQ(player->Health, 150) << "the character's full health";
    EXPECT_FLOAT_EQ(topBar->View()->playerHealthBarSlider->value(), 150.0f)
        << "the revive action shows the health";
    EXPECT_FALSE(revive->View()->IsActive());
    EXPECT_FALSE(Dying());

    Killed();
    EXPECT_FALSE(revive->View()->IsActive()) << "one offer per attempt";
    EXPECT_TRUE(Dying());
}

TEST_F(ReviveOfferTest, ARejectDiesOnceAndTheNextAttemptOffersAgain) {
    Killed();
    ASSERT_TRUE(revive->View()->IsOpened());
    revive->View()->rejectButton->Press();
    EXPECT_TRUE(Dying());
    EXPECT_FALSE(revive->View()->IsActive());
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Reject"}));

    // Disposing of the level is what gives the chance back. No video was loaded in this test, so
    // the offer does not depend on one being ready.
    LevelManager::Instance()->DisposeLevel();  // a retry tears the level down
    EXPECT_TRUE(revive->CanRevive);
    Killed();
    EXPECT_TRUE(revive->View()->IsOpened());
    // Running out of time is a reject too.
    StepSeconds(10.2);
    EXPECT_FALSE(revive->View()->IsActive());
    EXPECT_TRUE(Dying());
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Reject", "Reject"}));
}

TEST_F(ReviveOfferTest, WithoutARevivePopupTheDeathComesAtOnce) {
    // Spends the chance by hand, so the very first death must skip the popup and take effect
    // within the same call, with no step in between.
    revive->CanRevive = false;
    Killed();
    EXPECT_TRUE(Dying());
    EXPECT_FALSE(revive->View()->IsActive());
}

}  // namespace
}  // namespace screens_test
