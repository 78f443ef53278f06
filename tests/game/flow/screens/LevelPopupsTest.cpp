// The popups that sit on a level or follow a win: the start menu of a first
// session, the path choice, the rate-us popup with the store review, and the
// hard-level warning.
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/player/PlayerController.h"
#include "platform/review/StoreReview.h"

namespace screens_test {
namespace {

// Checks the popups around a level by pressing their buttons and reading what was saved, logged,
// reported or called back. StartAndPathTest shares one player and one current level between the
// start menu and the path choice, and its tests set up the level before opening the choice.
// RateUsTest opens its popup at the end of SetUp, so its tests begin with a press. HardLevelTest
// adds nothing to the base fixture: one test calls the due rule alone, the other builds the screen
// itself.
class StartAndPathTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        menu = AddScreen<StartMenuViewModel, StartMenuView>("StartMenu");
        menu->View()->tapToPlayButton = MakeButton("TapToPlay", menu->View()->contentRoot());
        choice = AddScreen<SelectionViewModel, SelectionView>("PathChoice");
        auto& view = *choice->View();
        view.selectionAButton = MakeButton("PathA", view.contentRoot());
        view.selectionBButton = MakeButton("PathB", view.contentRoot());
        view.selectionAText = MakeText("HeaderA", view.contentRoot());
        view.selectionBText = MakeText("HeaderB", view.contentRoot());
        view.selectionAContent = MakeText("ContentA", view.contentRoot());
        InitializeScreens();
        auto playerObject = Node("Player");
        // The mover gets no path, so asking it to start ends in a log message. The tap-to-play
        // test takes that message as proof that the request arrived.
        mover = playerObject->AddComponent<gameplay::splineMove>();
        player = playerObject->AddComponent<Controller::PlayerController>();
        player->playerPath = mover;
        level = Node("Level")->AddComponent<LevelBehaviour>();
        // The path choice takes its headers and the hostage's side from the current level, so what
        // a test sets on this object is what the popup shows.
        LevelManager::Instance()->CurrentLevel = level;
    }

    engine::Ref<StartMenuViewModel> menu;
    engine::Ref<SelectionViewModel> choice;
    engine::Ref<gameplay::splineMove> mover;
    engine::Ref<Controller::PlayerController> player;
    engine::Ref<LevelBehaviour> level;
};

TEST_F(StartAndPathTest, TapToPlayEndsTheFirstSessionAndThePlayerWalksOn) {
    const auto& game = GameManager::Instance();
    // Set by hand so that the false found after the tap is the tap's doing.
    game->firstSession = true;
    UIManager::Instance()->ShowStartMenuPopup({});
    ASSERT_TRUE(menu->View()->IsOpened());
    menu->View()->tapToPlayButton->Press();
    EXPECT_FALSE(game->firstSession);
    EXPECT_FALSE(menu->View()->IsActive());
    EXPECT_TRUE(logs.Contains("has no path")) << "the player's mover was asked to start";
}

TEST_F(StartAndPathTest, ThePathChoiceSavesThePathAppliesTheHostageRuleAndCountsOnce) {
    // Six levels are done, so the choice belongs to level 7, the name expected in the event below.
    PlayerData::SetLastPlayedLevel(6);
    level->SelectionAHostage = true;  // the hostage waits on side A
    // A Custom header takes its text from SelectionACustomHeader, while the content type None
    // leaves the content text empty.
    level->selectionLeftHeader = SelectionEnums::SelectionHeader::Custom;
    level->SelectionACustomHeader = "Up the stairs";
    level->selectionLeftContent = SelectionEnums::SelectionContent::None;
    UIManager::Instance()->ShowSelectioPopup({});
    ASSERT_TRUE(choice->isActive);
    EXPECT_EQ(choice->View()->selectionAText->text(), "Up the stairs");
    EXPECT_EQ(choice->View()->selectionAContent->text(), "");

    choice->View()->selectionBButton->Press();
    choice->View()->selectionBButton->Press();
    // The first press decides. Neither the repeated B nor the late A may change the saved path,
    // report again or raise the achievement count.
    choice->View()->selectionAButton->Press();
    // Paths are saved as numbers, 1 for side A and 2 for side B, while the game manager and the
    // event carry the letter.
    EXPECT_EQ(PlayerData::LastSelectedPath(), 2);
    EXPECT_TRUE(level->hostageSaved) << "side B does not lead to the hostage";
    EXPECT_EQ(GameManager::Instance()->Selected_Path, "B");
    EXPECT_EQ(Events("SelectedPath", "Selected_Path"), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Events("SelectedPath", "Level_Name"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(engine::Preferences::GetInt("achievementCompletedCount_PathSelection"), 1);
    EXPECT_FALSE(choice->isActive);
}

TEST_F(StartAndPathTest, ChoosingTheHostageSideLeavesItToBeRescued) {
    level->SelectionAHostage = true;
    UIManager::Instance()->ShowSelectioPopup({});
    choice->View()->selectionAButton->Press();
    EXPECT_EQ(PlayerData::LastSelectedPath(), 1);
    // Side A leads to the hostage, so the rescue is still open. On side B the flag is set at once,
    // as the test above shows.
    EXPECT_FALSE(level->hostageSaved);
}

// ---- rate us ----------------------------------------------------------------------------

class RateUsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        rateUs = AddScreen<RateUsViewModel, RateUsView>("RateUs");
        auto& view = *rateUs->View();
        view.closeButton = MakeButton("Close", view.contentRoot());
        view.beforeEvaluationText = MakeText("Before", view.contentRoot());
        view.afterEvaluationText = MakeText("After", view.contentRoot());
        // The names count from 1 but the list counts from 0: stars[3] is "Star 4".
        for (int i = 1; i <= 5; ++i)
            view.stars.push_back(MakeButton("Star " + std::to_string(i), view.contentRoot()));
        InitializeScreens();
        Node("Review")->AddComponent<RateUsReviewController>();
        // Gives the review controller a frame before the popup opens.
        Step();
        UIManager::Instance()->ShowRateUsPopup([this] { ++closed; });
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test
        // presses stars on a closed popup.
        ASSERT_TRUE(rateUs->View()->IsOpened());
    }

    // Takes the star's position in the list, counted from 0. A lit star has alpha 1 and an unlit
    // one alpha 0.
    [[nodiscard]] float StarAlpha(int star) const {
        return rateUs->View()
            ->stars[static_cast<std::size_t>(star)]
            ->GetComponent<engine::ui::Image>()
            ->color()
            .a;
    }

    engine::Ref<RateUsViewModel> rateUs;
    int closed = 0;
};

TEST_F(RateUsTest, FourStarsLightUpAndThePopupWaitsForItsCloseButton) {
    rateUs->View()->stars[3]->Press();
    EXPECT_FALSE(rateUs->View()->beforeEvaluationText->gameObject()->activeSelf());
    EXPECT_TRUE(rateUs->View()->afterEvaluationText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(StarAlpha(3), 1.0f);
    EXPECT_FLOAT_EQ(StarAlpha(4), 0.0f);
    // Longer than the 2 s in which the five-star test sees its review finish, so zero requests
    // means none was made, not that one is late.
    StepSeconds(3);
    EXPECT_EQ(platform::StoreReview::Requests(), 0);
    EXPECT_EQ(closed, 0) << "the victory popup waits";
    rateUs->View()->closeButton->Press();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PlayerData::RatedUs());
}

TEST_F(RateUsTest, FiveStarsCloseAtOnceAndACompletedReviewIsRemembered) {
    rateUs->View()->stars[4]->Press();
    EXPECT_EQ(closed, 1) << "the victory popup follows while the review runs";
    // The flag waits for the review to complete. Setting it on the press would also mark players
    // whose review failed.
    EXPECT_FALSE(PlayerData::RatedUs());
    StepSeconds(2);
    EXPECT_EQ(platform::StoreReview::DialogsShown(), 1);
    EXPECT_TRUE(PlayerData::RatedUs());
}

// The same open popup as in RateUsTest, but with a profile that makes launching the review fail
// with a named error.
class RateUsReviewErrorTest : public RateUsTest {
protected:
    [[nodiscard]] const char* Profile() const override {
        return R"({"sdk": {"storeReview": {"launchError": "ErrorLaunchingFlow"}}})";
    }
};

TEST_F(RateUsReviewErrorTest, AReviewErrorIsLoggedByNameAndLeavesRatedUsUnset) {
    rateUs->View()->stars[4]->Press();
    StepSeconds(2);
    EXPECT_TRUE(logs.Contains("ErrorLaunchingFlow"));
    EXPECT_FALSE(PlayerData::RatedUs());
}

// ---- hard level ---------------------------------------------------------------------------

class HardLevelTest : public ScreensTest {};

TEST_F(HardLevelTest, TheWarningIsDueEveryFiveLevelsWithAnUpgradeAvailable) {
    // One call of the rule: the level and whether an upgrade is available, then the expected
    // answer and the level stored after the call.
    struct Case {
        int level;
        bool upgrade;
        bool due;
        int storedAfter;
    };
    // The rows share one stored value, so their order matters. Level 5 without an upgrade stores
    // nothing, which leaves the warning due when the same level comes with one. That call stores
    // 5, level 9 leaves it alone, and level 10 replaces it with 10.
    for (const auto& c : {Case{4, true, false, 0}, Case{5, false, false, 0}, Case{5, true, true, 5},
                          Case{9, true, false, 5}, Case{10, true, true, 10}}) {
        SCOPED_TRACE(c.level);
        // The call both answers and records, so it must run once per row, before the stored value
        // is read.
        EXPECT_EQ(HardLevelViewModel::TakeWarningDue(c.level, c.upgrade), c.due);
        EXPECT_EQ(engine::Preferences::GetInt(HardLevelViewModel::HardLevelIndexKey),
                  c.storedAfter);
    }
}

TEST_F(HardLevelTest, GoToUpgradeAndPlayAnywayRunTheirActionsAndPutTheMenuBack) {
    auto hard = AddScreen<HardLevelViewModel, HardLevelView>("HardLevel");
    hard->View()->upgradeButton = MakeButton("Upgrade", hard->View()->contentRoot());
    hard->View()->anywayButton = MakeButton("Anyway", hard->View()->contentRoot());
    InitializeScreens();
    auto menu = Node("BottomMenu")->GetComponent<engine::ui::RectTransform>();
    // The menu starts far from its place, so the 0 expected after the press shows that the popup
    // moved it back.
    menu->SetAnchoredPosition({0.0f, -1000.0f});
    hard->Model().bottomMenu = menu;
    std::vector<std::string> ran;
    // The first action belongs to the upgrade button, the second to playing anyway. Both note
    // their name in one list, which shows which ran and how often.
    hard->Model().OpenPanel([&] { ran.push_back("upgrade"); }, [&] { ran.push_back("play"); });
    hard->View()->anywayButton->Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"play"}));
    EXPECT_EQ(menu->anchoredPosition().y, 0.0f);
    EXPECT_FALSE(hard->View()->IsActive());
}

}  // namespace
}  // namespace screens_test
