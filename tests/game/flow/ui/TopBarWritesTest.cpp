// What the flow and the player write into the top bar, as a player sees it:
// coins and the level number at game start, the map's bar and back, the
// settings button locked while the victory popup is on its way, the money
// indicator, the gun's per-level bullet count (three more after a continue
// video on the defeat screen), the med-kit button and the low-health
// darkening following the player's health.

#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "foundation/text/Format.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"

namespace screens_test {
namespace {

// The fixture sets up the top bar and the defeat screen together, because the gun's reset reads a
// flag from the defeat model and writes its count to the bar. Tests act through the UI manager,
// the gun, the player or a button press, and then check both the model value and what the view
// shows.
class TopBarWritesTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        auto& view = *topBar->View();
        const auto content = view.contentRoot();
        view.levelIndicator = MakeText("Level", content);
        view.moneyIndicator = MakeText("Money", content);
        view.settingsButton = MakeButton("Settings", content)->gameObject();
        view.topBarSettingButton = MakeButton("MapSettings", content);
        view.bottomMenuBar = Node("BottomMenu", content);
        view.topBarRoot = Node("MapBar", content);
        view.buletView = Node("Bullets", content);
        // The bullet view starts hidden so that finding it active later proves that something
        // switched it on.
        view.buletView->SetActive(false);
        view.useMedKitButton = MakeButton("UseMedKit", content)->gameObject();
        view.lowHealthDarker = MakeImage("Darker", content);
        view.leftTouchLine = Node("LeftLine", content);
        view.rightTouchLine = Node("RightLine", content);
        // The defeat screen's `AdSuccess` flag is what turns a gun reset into one with three extra
        // rounds, so the screen has to exist even in tests that never open it.
        defeat = AddScreen<DefeatViewModel, DefeatView>("Defeat");
        auto& lost = *defeat->View();
        lost.heartIndicator = MakeImage("Heart", lost.contentRoot());
        lost.continueAdButton = MakeButton("Continue", lost.contentRoot());
        lost.retryButton = MakeButton("Retry", lost.contentRoot());
        lost.skipButton = MakeButton("Skip", lost.contentRoot());
        lost.shopButton = MakeButton("Shop", lost.contentRoot());
        InitializeScreens();
        StockCoins();
        player = Node("Player")->AddComponent<Controller::PlayerController>();
    }

    [[nodiscard]] TopBarModel& Model() const { return topBar->Model(); }
    [[nodiscard]] TopBarView& View() const { return *topBar->View(); }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<DefeatViewModel> defeat;
    engine::Ref<Controller::PlayerController> player;
};

TEST_F(TopBarWritesTest, GameStartShowsCoinsAndTheLevelAndTheMapSwapsTheBars) {
    // The stored level counts from zero and the bar shows one more: 4 is displayed as level 5, and
    // the 5 stored further down as level 6.
    PlayerData::SetLastPlayedLevel(4);
    Managers::InventoryManager::Instance()->AddCoin(250);
    // The total is read back from the inventory instead of being taken as 250, as SetUp has
    // already called StockCoins().
    const int coins = Managers::InventoryManager::Instance()->GetCoin();
    UIManager::Instance()->InitializeUi();
    ASSERT_TRUE(View().IsOpened());
    EXPECT_EQ(Model().Money.Value(), coins);
    // The expected text is built with the current culture, so the separator matches on every
    // machine.
    EXPECT_EQ(View().moneyIndicator->text(),
              foundation::Format(engine::Culture::Current(), "{0:n0}", coins));
    EXPECT_EQ(Model().Level.Value(), 5);
    EXPECT_TRUE(View().levelIndicator->gameObject()->activeSelf());

    // The map hides the level text and brings up its own bars and settings button, while the money
    // stays visible.
    UIManager::Instance()->ShowMap({});
    EXPECT_TRUE(Model().ShowMoney.Value());
    EXPECT_FALSE(View().levelIndicator->gameObject()->activeSelf());
    EXPECT_TRUE(View().bottomMenuBar->activeSelf());
    EXPECT_TRUE(View().topBarRoot->activeSelf());
    EXPECT_TRUE(View().topBarSettingButton->gameObject()->activeSelf());

    // The stored level changes while the map is open. HideMap() must read it again, or the bar
    // would return with the old number.
    PlayerData::SetLastPlayedLevel(5);
    // A half-transparent red is a colour the bar would not have by itself, so white after
    // HideMap() proves that the colour is reset along with the visibility.
    View().levelIndicator->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    UIManager::Instance()->HideMap();
    EXPECT_EQ(Model().Level.Value(), 6);
    EXPECT_TRUE(View().levelIndicator->gameObject()->activeSelf());
    EXPECT_EQ(View().levelIndicator->color(), engine::Color::white());
    EXPECT_FALSE(View().bottomMenuBar->activeSelf());
    EXPECT_FALSE(View().topBarRoot->activeSelf());
    EXPECT_TRUE(View().IsOpened());
}

TEST_F(TopBarWritesTest, TheSettingsButtonIsLockedUntilTheVictoryPopupOpens) {
    UIManager::Instance()->InitializeUi();
    // Money is hidden by hand first, so that its return at the end can only come from the popup's
    // opening.
    Model().ShowMoney.SetValue(false);
    auto settings = View().settingsButton->GetComponent<engine::ui::Button>();
    UIManager::Instance()->ShowVictoryPopup(0, {}, false);
    EXPECT_FALSE(settings->interactable());
    // The two waits bracket the delay: at 3.4 seconds the button is still locked and the money
    // hidden, and at 3.6 both have changed. A change to the popup's delay needs both numbers
    // adjusted.
    StepSeconds(3.4);
    EXPECT_FALSE(settings->interactable());
    EXPECT_FALSE(Model().ShowMoney.Value());
    StepSeconds(0.2);
    EXPECT_TRUE(settings->interactable());
    EXPECT_TRUE(Model().ShowMoney.Value());
}

TEST_F(TopBarWritesTest, TheGunResetCountsTheLevelsRoundsAndThreeMoreAfterAContinueVideo) {
    UIManager::Instance()->InitializeUi();
    // The gun is made after InitializeUi(), and each case drives it directly through GunReset()
    // without loading a level.
    auto gun = Node("Gun")->AddComponent<Controller::Gun>();
    struct Case {
        bool adSuccess;
        int level;
        int clip;
        bool bulletsShown;
    };
    // The cases cross the continue flag with the stored level. The flag alone decides between 1000
    // and 1000 + 3 = 1003 rounds, and the level alone decides whether the bullet view appears:
    // hidden at 0, shown at 2 and 3.
    for (const Case c : {Case{false, 0, 1000, false}, Case{true, 0, 1003, false},
                         Case{false, 2, 1000, true}, Case{true, 3, 1003, true}}) {
        SCOPED_TRACE(c.clip);
        SCOPED_TRACE(c.level);
        // An earlier case may have shown the view, so it is hidden again before each reset.
        View().buletView->SetActive(false);
        PlayerData::SetLastPlayedLevel(c.level);
        defeat->Model().AdSuccess = c.adSuccess;
        // A leftover count of 7 shows that the reset replaces the clip and does not add to it,
        // which would give 1007 or 1010.
        gun->Clip = 7;
        gun->GunReset();
        EXPECT_EQ(gun->Clip, c.clip);
        // The same count goes to three places, the gun, the player's float copy and the bar's
        // model, and they must agree after a reset.
        EXPECT_FLOAT_EQ(player->gunClipControl, static_cast<float>(c.clip));
        EXPECT_EQ(Model().Bullet.Value(), c.clip);
        EXPECT_FALSE(defeat->Model().AdSuccess) << "the flag is used once";
        EXPECT_EQ(View().buletView->activeSelf(), c.bulletsShown);
        // The first reset cleared the flag, so a second one straight after it gives no bonus even
        // in the cases that began with a video.
        gun->GunReset();
        EXPECT_EQ(gun->Clip, 1000) << "the next reset is back to the level's rounds";
    }
}

TEST_F(TopBarWritesTest, AWatchedContinueRestartsTheLevelWithThreeMoreRoundsOnce) {
    UIManager::Instance()->InitializeUi();
    OneLevelList();
    auto gun = Node("Gun")->AddComponent<Controller::Gun>();
    Step();
    LoadVideo();
    UIManager::Instance()->ShowDefeatPopup({}, false);
    // The defeat popup opens after a delay, so its continue button can be pressed only after this
    // wait.
    StepSeconds(1.05);
    ASSERT_TRUE(defeat->View()->IsOpened());
    // A nearly used-up clip makes it plain that 1003 comes from the restart and is not left over.
    gun->Clip = 12;
    defeat->View()->continueAdButton->Press();
    WatchVideo(true);
    StepSeconds(0.1);
    // The reward leads to exactly one level load, and that restart also resets the gun. The test
    // never calls GunReset() itself, so the whole chain from video to bullet count is covered.
    EXPECT_EQ(LevelLoads(), 1);
    EXPECT_EQ(gun->Clip, 1003);
    EXPECT_EQ(Model().Bullet.Value(), 1003);
    EXPECT_FALSE(defeat->Model().AdSuccess);
    // A plain retry later restarts with the level's own rounds.
    GameManager::Instance()->RetryGame();
    // The load counter runs on over the test, so 2 means one more load for the retry. The bonus
    // flag was used up by the first restart, hence the plain 1000.
    EXPECT_EQ(LevelLoads(), 2);
    EXPECT_EQ(gun->Clip, 1000);
}

TEST_F(TopBarWritesTest, WithoutAKitTheMedKitButtonHealsForAVideoAndTheDarkeningFollows) {
    UIManager::Instance()->InitializeUi();
    // The limit is half of the character's own maximum: 90 is under 100 and counts as low here,
    // though it would be well above a fixed limit of 50.
    player->maxHealth = 200;
    player->Health = 90;  // under half of the character's health
    player->CheckLowHealthDarkerEffect();
    EXPECT_TRUE(View().lowHealthDarker->gameObject()->activeSelf());
    // A video has to be ready before the press, because without a kit the button shows one instead
    // of healing at once.
    LoadVideo();
    View().useMedKitButton->GetComponent<engine::ui::Button>()->Press();
    ASSERT_EQ(VideoShows(), 1U);
    // The placement name handed to the video service is compared exactly, so renaming it in the
    // game code breaks this test.
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("UseMedkit"));
    WatchVideo(true);
    // The heal goes to the full maximum of 200, not by a fixed amount, and it also runs the
    // low-health check again, as the test does not call it a second time.
    EXPECT_EQ(player->Health, 200);
    EXPECT_FALSE(View().lowHealthDarker->gameObject()->activeSelf());
}

#ifdef SCOPELINE_DEV_KEYS
TEST_F(TopBarWritesTest, TheCoinKeyShowsTheNewCoinCount) {
    UIManager::Instance()->InitializeUi();
    engine::InputInjector::KeyDown(engine::KeyCode::C);
    // The key stays down over two frames so that the input poll is sure to see it before the
    // release.
    Step(2);
    engine::InputInjector::KeyUp(engine::KeyCode::C);
    Step();
    const int coins = Managers::InventoryManager::Instance()->GetCoin();
    // The comparison is a lower limit because the inventory may already hold coins before the key
    // adds to it. The bar is then compared with the exact total.
    EXPECT_GE(coins, 1000000);
    EXPECT_EQ(Model().Money.Value(), coins);
}
#endif

}  // namespace
}  // namespace screens_test
