// The missions popup as a player meets it: the counters against their
// targets, claims that pay the step's coins and carry the excess over, the
// cycle of eleven steps starting again, the claim with a rewarded video
// paying twice, and the reward labels following the language while open.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "foundation/localisation/Linguara.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/rewards/MissionViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/TopBar.h"

namespace screens_test {
namespace {

using Linguara = QuorvaleGames::Localization::Linguara;

/// The screen's table as packaged: "COIN" in English and Turkish.
std::shared_ptr<platform::localisation::StringTable> CoinTable() {
    using namespace platform::localisation;
    auto table = std::make_shared<StringTable>();
    // A key leads to a number here and the number to a text in each language below, so both
    // languages must use the same 1 for "COIN" to be found.
    table->shared = {{"COIN", 1}};
    table->languages = {{"en", {{1, "COIN"}}}, {"tr", {{1, "ALTIN"}}}};
    return table;
}

// Puts the missions popup next to an open top bar, with a view built by hand for three rows of the
// same shape. Tests set the saved counters and claim counts in PlayerData first, then call Open,
// which works out targets and labels from them. Claims go through Press, and their effects are
// read in three places: the coins in the inventory, the saved values, and the texts and button
// states on the view.
class MissionsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        topBar->View()->moneyIndicator = MakeText("Money", topBar->View()->contentRoot());
        screen = AddScreen<MissionViewModel, MissionView>("Missions");
        auto& view = *screen->View();
        const auto content = view.contentRoot();
        // The names choose which of the view's fields a row fills; the final else takes
        // "Explosion", so a fourth name would overwrite that row.
        for (const char* mission : {"Dead", "Head", "Explosion"}) {
            const std::string name = mission;
            auto claim = MakeButton(name + " claim", content);
            auto ad = MakeButton(name + " claim x2", content);
            // Built as a button although the view keeps just its object, so a test can fetch the
            // Button component from the badge.
            auto badge = MakeButton(name + " badge", content)->gameObject();
            auto current = MakeText(name + " current", content);
            auto max = MakeText(name + " max", content);
            auto reward = MakeText(name + " reward", content);
            if (name == "Dead") {
                view.deadButton = claim, view.adDeadButton = ad, view.adDeadObj = badge;
                view.deadCurrentValue = current, view.deadMaxValue = max;
                view.rewardDeadValue = reward;
            } else if (name == "Head") {
                view.headShotButton = claim, view.adHeadShotButton = ad;
                view.adHeadShotObj = badge, view.headShotCurrentValue = current;
                view.headShotMaxValue = max, view.rewardHeadValue = reward;
            } else {
                view.explosionButton = claim, view.adExplosionButton = ad;
                view.adExplosionObj = badge, view.explosionCurrentValue = current;
                view.explosionMaxValue = max, view.rewardExplosionValue = reward;
            }
        }
        view.closeButton = MakeButton("Close", content);
        view.m_StringTable = CoinTable();
        InitializeScreens();
        StockCoins();
        (void)GameManager::Instance();
        // Open from the start, so a claim can be checked against the amount the bar shows.
        topBar->Open({});
    }
    void Open() {
        screen->Open({});
        Step();
    }
    [[nodiscard]] MissionView& View() const { return *screen->View(); }
    [[nodiscard]] static int Coins() { return Managers::InventoryManager::Instance()->GetCoin(); }
    // The click event is invoked directly, so the state of the button is asserted first. A failed
    // assertion leaves this helper alone and the calling test runs on, so later checks may fail as
    // well.
    static void Press(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button->interactable()) << button->gameObject()->name();
        button->onClick().Invoke();
    }
    /// (counter, target, reward text) of the kill, head-shot and explosion rows.
    [[nodiscard]] std::vector<std::string> Rows() const {
        const auto& v = View();
        return {v.deadCurrentValue->text() + "/" + v.deadMaxValue->text() + " " +
                    v.rewardDeadValue->text(),
                v.headShotCurrentValue->text() + "/" + v.headShotMaxValue->text() + " " +
                    v.rewardHeadValue->text(),
                v.explosionCurrentValue->text() + "/" + v.explosionMaxValue->text() + " " +
                    v.rewardExplosionValue->text()};
    }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<MissionViewModel> screen;
};

// With no claims made, the targets are those of step 0: 10 kills, 5 head shots and 3 explosions.
TEST_F(MissionsTest, AFreshProfileShowsEveryMissionAtItsFirstStepWithNothingToClaim) {
    Open();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"0/10 +500 COIN", "0/5 +500 COIN", "0/3 +750 COIN"}));
    for (const auto& button : {View().deadButton, View().adDeadButton, View().headShotButton,
                               View().explosionButton, View().adExplosionButton})
        EXPECT_FALSE(button->interactable()) << button->gameObject()->name();
}

// Each claim takes the target it met off the counter. 25 kills less 10 leave 15, which still meets
// step 1's target of 10; less 10 again they leave 5, short of step 2's 20, so the button goes dead
// after two claims.
TEST_F(MissionsTest, AClaimPaysTheStepAndCarriesTheExcessIntoTheNext) {
    // Saved before opening, so the popup finds the mission ready when it first draws its rows.
    PlayerData::SetArrowDeadCount(25);
    Open();
    ASSERT_TRUE(View().deadButton->interactable());
    EXPECT_TRUE(View().adDeadObj->GetComponent<engine::ui::Button>()->interactable());
    EXPECT_TRUE(engine::Tweens::IsTweening(View().adDeadObj->transform(), true))
        << "a ready mission's badge punches";
    struct Claim {
        int coins, counter, step, target;
        bool stillReady;
    };
    const std::vector<Claim> claims{{500, 15, 1, 10, true}, {750, 5, 2, 20, false}};
    for (const auto& expected : claims) {
        const int before = Coins();
        Press(View().deadButton);
        EXPECT_EQ(Coins() - before, expected.coins);
        EXPECT_EQ(topBar->Model().Money.Value(), Coins()) << "the top bar shows the coins";
        EXPECT_EQ(PlayerData::ArrowDeadCount(), expected.counter);
        EXPECT_EQ(PlayerData::ArrowDeadRewardCount(), expected.step);
        EXPECT_EQ(PlayerData::ArrowDeadMax(), expected.target);
        EXPECT_EQ(View().deadButton->interactable(), expected.stillReady);
    }
    // The label already names the reward of the step now running, 1000 for step 2, not the 750
    // just paid.
    EXPECT_EQ(Rows()[0], "5/20 +1K COIN");
    // With 5 of 20 the mission is no longer ready, so the badge must stop moving.
    EXPECT_FALSE(engine::Tweens::IsTweening(View().adDeadObj->transform(), true));
    // The other missions' targets stay where they were.
    EXPECT_EQ(PlayerData::ArrowHeadShotCountMax(), 5);
    EXPECT_EQ(PlayerData::ArrowExplosionShotMax(), 3);
}

// The saved number of claims keeps growing and the step is its remainder by 11: 11 claims give
// step 0 again, and the twelfth leads to step 1 with its target of 10.
TEST_F(MissionsTest, AfterElevenClaimsTheCycleStartsAgainAtTheFirstStep) {
    // Large enough to meet all the targets in turn, so the button stays ready for each press.
    PlayerData::SetArrowHeadShotCount(100000);
    Open();
    const int before = Coins();
    for (int claim = 0; claim < 11; ++claim) Press(View().headShotButton);
    // The eleven steps in order: 2250 for the first three, 6000 for four of 1500, then 1700 and
    // 6000 for three of 2000, which makes 15950.
    EXPECT_EQ(Coins() - before, 500 + 750 + 1000 + 1500 * 4 + 1700 + 2000 * 3);
    EXPECT_EQ(PlayerData::ArrowHeadRewardCount(), 11) << "the claim count never wraps";
    EXPECT_EQ(PlayerData::ArrowHeadShotCountMax(), 5) << "step 0's target again";
    EXPECT_EQ(View().rewardHeadValue->text(), "+500 COIN");
    Press(View().headShotButton);
    EXPECT_EQ(Coins() - before, 15950 + 500) << "the twelfth claim pays the first step";
    EXPECT_EQ(PlayerData::ArrowHeadShotCountMax(), 10);
    // Opened again, the kill and explosion targets are still their first ones.
    screen->Close({});
    Step();
    Open();
    EXPECT_EQ(PlayerData::ArrowDeadMax(), 10);
    EXPECT_EQ(PlayerData::ArrowExplosionShotMax(), 3);
    EXPECT_EQ(PlayerData::ArrowHeadShotCountMax(), 10);
}

TEST_F(MissionsTest, AWatchedVideoPaysTheStepTwiceAndAdvancesItOnceAnAbortedOneChangesNothing) {
    // Three earlier claims put the mission on step 3 without playing through the others, and a
    // counter of 5 meets its target exactly, so nothing is carried over.
    PlayerData::SetArrowExplosionRewardCount(3);
    PlayerData::SetArrowExplosionShotCount(5);
    Open();
    // The test never sets this target; opening the popup derives it from the claim count.
    ASSERT_EQ(PlayerData::ArrowExplosionShotMax(), 5) << "step 3's target";
    const int before = Coins();
    LoadVideo();
    Press(View().adExplosionButton);
    ASSERT_EQ(VideoShows(), 1U);
    WatchVideo(false);
    Step();
    // An aborted video must leave coins, step and counter alone, so that the same reward can still
    // be claimed.
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(PlayerData::ArrowExplosionRewardCount(), 3);
    EXPECT_EQ(PlayerData::ArrowExplosionShotCount(), 5);

    LoadVideo();
    // Works because the aborted try left the mission ready, which Press asserts before clicking.
    Press(View().adExplosionButton);
    WatchVideo(true);
    Step();
    EXPECT_EQ(Coins() - before, 3000) << "1500 twice";
    EXPECT_EQ(PlayerData::ArrowExplosionRewardCount(), 4);
    // The target of 5 is taken off once although the reward is paid twice; a second deduction
    // would leave -5.
    EXPECT_EQ(PlayerData::ArrowExplosionShotCount(), 0);
    EXPECT_EQ(PlayerData::ArrowExplosionShotMax(), 6);
    EXPECT_EQ(Rows()[2], "0/6 +1.5K COIN");
}

// Labels are built from the saved step and the string table, so a change of language may rewrite
// texts but must not count as progress or a claim.
TEST_F(MissionsTest, ALanguageChangeRebuildsTheLabelsWhileOpenAndTouchesNoSavedValue) {
    PlayerData::SetArrowDeadRewardCount(3);
    Open();
    EXPECT_EQ(View().rewardDeadValue->text(), "+1.5K COIN");
    // Reads the values afresh at each call, so the same three can be compared before and after the
    // change.
    const auto saved = [] {
        return std::vector<int>{PlayerData::ArrowDeadCount(), PlayerData::ArrowDeadMax(),
                                PlayerData::ArrowDeadRewardCount()};
    };
    const auto before = saved();
    Linguara::InvokeLanguageChange("tr");
    Linguara::InvokeLanguageChange();
    EXPECT_EQ(View().rewardDeadValue->text(), "+1.5K ALTIN");
    // The model keeps a label for each step, not just the running one: the front is step 0 and the
    // back the last step's 2000. They carry no plus sign, which appears in the view's text.
    EXPECT_EQ(screen->DeadRewardValues.front(), "500 ALTIN");
    EXPECT_EQ(screen->ExplosionRewardValues.back(), "2K ALTIN");
    EXPECT_EQ(saved(), before);

    // Closed, the screen no longer follows the language.
    screen->Close({});
    Step();
    Linguara::InvokeLanguageChange("en");
    Linguara::InvokeLanguageChange();
    // The list keeps the Turkish text while closed, and the next Open rebuilds it in the current
    // language, so a reopened popup shows no stale label.
    EXPECT_EQ(screen->DeadRewardValues.front(), "500 ALTIN");
    Open();
    EXPECT_EQ(View().rewardDeadValue->text(), "+1.5K COIN");
}

// From 1000 up the amount is given in thousands with a K, and a decimal appears when it is not
// zero: 1500 becomes 1.5K, 2000 becomes 2K. The space at the end is part of the result, since the
// coin word follows it directly in the label.
TEST_F(MissionsTest, AmountsAreWrittenShort) {
    const std::vector<std::pair<int, std::string>> cases{
        {500, "500 "},   {750, "750 "},   {1000, "1K "},   {1500, "1.5K "},
        {1600, "1.6K "}, {1700, "1.7K "}, {1800, "1.8K "}, {2000, "2K "}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(MissionViewModel::ShortAmount(amount), text);
}

}  // namespace
}  // namespace screens_test
