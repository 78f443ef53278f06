// The defeat popup and the revive popup driven as a player would: videos
// loaded or not, watched or aborted, buttons pressed once or twice, the
// game paused (time scale 0) while the countdowns run in real time.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace screens_test {
namespace {

using Managers::Resources_Enum;

// Opens the defeat and revive popups, presses their buttons or lets their countdowns run, and
// reads the outcome from level loads, callback counts, analytics events, gold and health. Both
// fixtures assign their view's widgets before calling InitializeScreens. DefeatTest opens its
// popup through the UI manager, ReviveTest through the view model with two counting callbacks. A
// test that needs a video loads it before the popup opens or before a further attempt, and
// WatchVideo then delivers the outcome. Buttons are often pressed twice, and time is run past the
// end of a countdown, so that a second restart, charge or defeat would show in the counts.
class DefeatTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        defeat = AddScreen<DefeatViewModel, DefeatView>("Defeat");
        auto& view = *defeat->View();
        const auto content = view.contentRoot();
        view.heartIndicator = MakeImage("Heart", content);
        view.continueAdButton = MakeButton("Continue", content);
        view.retryButton = MakeButton("Retry", content);
        view.skipButton = MakeButton("Skip", content);
        view.shopButton = MakeButton("Shop", content);
        InitializeScreens();
        OneLevelList();
        // The map starts hidden and is handed to the UI manager directly, so a later active map
        // can only be the popup flow's doing.
        map = Node("Map")->AddComponent<MapView>();
        map->gameObject()->SetActive(false);
        UIManager::Instance()->_mapView = map->gameObject();
        (void)GameManager::Instance();
    }

    /// The game manager's defeat: the popup opens 1 s of real time later.
    void Lose() {
        UIManager::Instance()->ShowDefeatPopup({}, false);
        // The extra 0.05 s keeps the check off the exact moment of opening. A failed ASSERT here
        // returns from this helper alone, and the calling test runs on.
        StepSeconds(1.05);
        ASSERT_TRUE(defeat->View()->IsOpened());
    }

    engine::Ref<DefeatViewModel> defeat;
    engine::Ref<MapView> map;
};

// The countdown lasts ten seconds and the heart's fill is the share still left: after 5 s it reads
// about 0.5. The tolerance of 0.05 stands for half a second, which covers the moment that may
// already have run inside Lose.
TEST_F(DefeatTest, WithAVideoTheCountdownRetriesByItselfEvenWhileTheGameIsPaused) {
    LoadVideo();
    Lose();
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(5);
    EXPECT_NEAR(defeat->View()->heartIndicator->fillAmount(), 0.5f, 0.05f);
    EXPECT_EQ(LevelLoads(), 0);
    // 5 s and 5.2 s make 10.2 s, just past the end of the countdown.
    StepSeconds(5.2);
    EXPECT_EQ(LevelLoads(), 1) << "the heart emptied in real time and the level restarted";
    EXPECT_FALSE(defeat->View()->IsActive());
    // Longer than a whole countdown, so one that started again after the restart would show up as
    // a second load.
    StepSeconds(12);
    EXPECT_EQ(LevelLoads(), 1) << "one restart only";
}

TEST_F(DefeatTest, WithoutAVideoTheCountdownStaysFrozenAndNothingHappens) {
    Lose();
    EXPECT_FALSE(defeat->View()->continueAdButton->interactable());
    // Three times the length of the countdown: a full heart after this means it never started, not
    // that it runs slowly.
    StepSeconds(30);
    EXPECT_FLOAT_EQ(defeat->View()->heartIndicator->fillAmount(), 1.0f);
    EXPECT_EQ(LevelLoads(), 0);
    EXPECT_TRUE(defeat->View()->IsOpened());
}

// No video is loaded, so the countdown stays frozen and the one load counted here can only come
// from the button.
TEST_F(DefeatTest, TheRetryButtonShowsAfterTwoSecondsAndRestartsOnce) {
    Lose();
    EXPECT_FALSE(defeat->View()->retryButton->gameObject()->activeSelf());
    StepSeconds(2.1);
    auto& retry = *defeat->View()->retryButton;
    EXPECT_TRUE(retry.gameObject()->activeSelf());
    retry.Press();
    // The second press arrives after the restart has been asked for and must not add another load.
    retry.Press();
    EXPECT_EQ(LevelLoads(), 1);
}

TEST_F(DefeatTest, AWatchedContinueRestartsWithTheBonusFlagAndAnAbortChangesNothing) {
    LoadVideo();
    Lose();
    defeat->View()->continueAdButton->Press();
    ASSERT_EQ(VideoShows(), 1U);
    EXPECT_EQ(service->rewarded->shows[0], std::optional<std::string>("DefeatRewardVideo"));
    // The outcome is delivered as aborted: the popup must stay open so that the player can still
    // choose.
    WatchVideo(false);
    EXPECT_EQ(LevelLoads(), 0) << "an aborted video gives nothing";
    EXPECT_TRUE(defeat->View()->IsOpened());

    // Another video is loaded for the second attempt, which shows that an abort does not use up
    // the continue button.
    LoadVideo();
    defeat->View()->continueAdButton->Press();
    WatchVideo(true);
    StepSeconds(0.1);
    EXPECT_EQ(LevelLoads(), 1);
    EXPECT_TRUE(defeat->Model().AdSuccess) << "the next gun reset adds three shots";
    // Longer than the ten-second countdown, which must have been stopped by the watched continue.
    StepSeconds(15);
    EXPECT_EQ(LevelLoads(), 1) << "the countdown does not restart a second time";
}

// Skipping counts the lost level as played, 4 becoming 5, but loads nothing by itself. The map
// comes up in place of the popup, and the load follows from its continue.
TEST_F(DefeatTest, AWatchedSkipCountsTheLevelAndShowsTheMap) {
    PlayerData::SetLastPlayedLevel(4);
    LoadVideo();
    Lose();
    defeat->View()->skipButton->Press();
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("GetSkipRewardShow"));
    WatchVideo(true);
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 5);
    EXPECT_FALSE(defeat->View()->IsActive());
    EXPECT_TRUE(map->gameObject()->activeSelf()) << "the map shows";
    EXPECT_EQ(LevelLoads(), 0) << "the next level waits for the map's continue";
    // This fixture gives the map no continue button, so its handler is called directly.
    map->ContinueButtonClick();
    EXPECT_EQ(LevelLoads(), 1);
    EXPECT_FALSE(map->gameObject()->activeSelf());
}

TEST_F(DefeatTest, TheAppInTheBackgroundHoldsTheCountdown) {
    LoadVideo();
    Lose();
    defeat->OnApplicationPause(true);
    // Sampled right after the pause and later compared for equality, so not even one frame may be
    // taken off while the app is in the background.
    const double frozen = defeat->countdownState()->RemainingSeconds();
    StepSeconds(20);
    EXPECT_DOUBLE_EQ(defeat->countdownState()->RemainingSeconds(), frozen);
    defeat->OnApplicationPause(false);
    // Part of the countdown may have run before the pause, so ten more seconds are enough to reach
    // its end from where it was held.
    StepSeconds(10);
    EXPECT_EQ(LevelLoads(), 1);
}

// ---- revive ---------------------------------------------------------------------------

class ReviveTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        revive = AddScreen<ReviveViewModel, ReviveView>("Revive");
        auto& view = *revive->View();
        const auto content = view.contentRoot();
        view.remainingCircle = MakeImage("Circle", content);
        view.remainingText = MakeText("Seconds", content);
        view.requiredGoldText = MakeText("Price", content);
        view.reviveButton = MakeButton("Gold", content);
        view.showAdButton = MakeButton("Video", content);
        view.rejectButton = MakeButton("Reject", content);
        InitializeScreens();
        resources = Node("Resources")->AddComponent<Managers::ResourcesManager>();
        Step();  // the counters load on their first frame
        player = Node("Player")->AddComponent<Controller::PlayerController>();
        // The player is dead when the offer is made, so any health found later was restored by the
        // revive.
        player->Health = 0;
    }

    // The first callback is the revive, the second the defeat. Both count their calls, so a test
    // can tell one call from two.
    void Offer() {
        revive->Model().OpenPanel([this] { ++revived; }, [this] { ++defeats; });
        ASSERT_TRUE(revive->View()->IsOpened());
    }
    // The manager takes a change, not a total, so the difference is passed: with 20 held and 50
    // wanted it is 30, and with 60 held it is -10.
    void SetGold(int gold) {
        resources->GameManager_ResourceGet(Resources_Enum::Gold,
                                           gold - resources->Get(Resources_Enum::Gold));
    }

    engine::Ref<ReviveViewModel> revive;
    engine::Ref<Managers::ResourcesManager> resources;
    engine::Ref<Controller::PlayerController> player;
    int revived = 0;
    int defeats = 0;
};

TEST_F(ReviveTest, AGoldReviveChargesOnceAndRestoresHealthHoweverOftenItIsPressed) {
    SetGold(50);
    Offer();
    EXPECT_EQ(revive->View()->requiredGoldText->text(), "50");
    ASSERT_TRUE(revive->View()->reviveButton->interactable()) << "exactly the price suffices";
    revive->View()->reviveButton->Press();
    revive->View()->reviveButton->Press();
    // By now the popup has been settled by the first press. A second charge, a defeat or another
    // report from the later two presses would break the checks below.
    revive->View()->rejectButton->Press();
    EXPECT_EQ(resources->Get(Resources_Enum::Gold), 0);
    EXPECT_EQ(player->Health, TopBarViewModel::DefaultCharacterHealth);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(defeats, 0);
    // The whole list is compared, so an additional event fails the test as surely as a wrong one.
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Gold"}));
    EXPECT_EQ(Events("Revive", "Revived"), (std::vector<std::string>{"True"}));
    EXPECT_FALSE(revive->View()->IsActive());
}

TEST_F(ReviveTest, NotEnoughGoldLeavesTheGoldButtonDisabled) {
    // One short of the price of 50 that the test above reads from the popup.
    SetGold(49);
    Offer();
    EXPECT_FALSE(revive->View()->reviveButton->interactable());
}

TEST_F(ReviveTest, TheCountdownRunsInRealTimeAndEndsInOneDefeat) {
    Offer();
    engine::Time::SetTimeScale(0.0f);
    Step();
    EXPECT_EQ(revive->View()->remainingText->text(), "10");
    StepSeconds(5.0);
    EXPECT_EQ(revive->View()->remainingText->text(), "5");
    EXPECT_EQ(defeats, 0);
    StepSeconds(5.1);
    EXPECT_EQ(defeats, 1);
    EXPECT_FALSE(revive->View()->IsActive());
    // Running out of time is reported as "Reject", the same type as pressing the reject button.
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Reject"}));
    EXPECT_EQ(Events("Revive", "Revived"), (std::vector<std::string>{"False"}));
}

TEST_F(ReviveTest, AVideoReviveIsReportedOnlyWhenWatchedAndAnAbortOnceAsNotRevived) {
    LoadVideo();
    Offer();
    revive->View()->showAdButton->Press();
    EXPECT_TRUE(analytics->Named("Revive").empty()) << "nothing is known before the outcome";
    revive->View()->rejectButton->Press();
    EXPECT_EQ(defeats, 0) << "clicks wait for the video's outcome";
    // Twice the length of the countdown, so a clock still running behind the video would have
    // ended in a defeat.
    StepSeconds(20);
    EXPECT_EQ(defeats, 0) << "the countdown stopped for the video";
    WatchVideo(false);
    EXPECT_EQ(Events("Revive", "Revived"), (std::vector<std::string>{"False"}));
    EXPECT_TRUE(revive->View()->IsOpened()) << "the popup waits for another button";

    LoadVideo();
    revive->View()->showAdButton->Press();
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("Review"));
    WatchVideo(true);
    // The events add up over both attempts: the aborted video left "False" and the watched one
    // adds "True", both under the type "Rewarded".
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Rewarded", "Rewarded"}));
    EXPECT_EQ(Events("Revive", "Revived"), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(player->Health, TopBarViewModel::DefaultCharacterHealth);
}

// A press with no video ready counts as a failed attempt and is reported at once. It must not
// block the popup: the reject that follows still ends it, and the second reject is ignored.
TEST_F(ReviveTest, WithoutAVideoTheVideoButtonReportsOneFailureAndRejectStillWorks) {
    Offer();
    revive->View()->showAdButton->Press();
    EXPECT_EQ(Events("Revive", "Revived"), (std::vector<std::string>{"False"}));
    revive->View()->rejectButton->Press();
    revive->View()->rejectButton->Press();
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(Events("Revive", "Type"), (std::vector<std::string>{"Rewarded", "Reject"}));
}

}  // namespace
}  // namespace screens_test
