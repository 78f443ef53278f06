// The luck wheel as a player meets it: due every tenth level once, its eight
// cells scaled with the level, a spin that slows until the light stops on
// one cell, and the collection paid in five equal parts, doubled after a
// watched video and plain after a failed one.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/economy/rewards/SnipersLuckViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreensTest.h"

namespace screens_test {
namespace {

using Managers::Resources_Enum;
using Paid = std::pair<Resources_Enum, int>;

// Builds the wheel's view by hand and drives it through the same calls the map and the buttons
// make. ShowMapAt sets the completed level and asks the manager to open the wheel; the light then
// reaches a cell through a real spin or through LightUp. Payments come back through the manager's
// reward event and collect in `paid`, one entry per part, so a test can check the number and order
// of parts as well as their sum.
class LuckWheelTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        screen = AddScreen<SnipersLuckViewModel, SnipersLuckView>("LuckWheel");
        auto& view = *screen->View();
        const auto content = view.contentRoot();
        // Icons, counts and highlights are parallel lists: index i must mean the same cell in all
        // three, and the model's currentStep indexes them too.
        for (int i = 0; i < 8; ++i) {
            const auto cell = Node("Cell " + std::to_string(i), content);
            view.icons.push_back(MakeImage("Icon", cell));
            view.rewardCounts.push_back(MakeText("Count", cell));
            view.highLighters.push_back(Node("Highlight", cell));
        }
        view.startButton = MakeButton("Spin", content);
        view.wonPanel = MakeImage("Won", content);
        // Hidden from the start, because the spin test takes the panel becoming active as the sign
        // that the light has stopped.
        view.wonPanel->gameObject()->SetActive(false);
        const auto won = view.wonPanel->gameObject();
        view.wonPanelContainer = Node("Container", won)->GetComponent<engine::ui::RectTransform>();
        view.wonPanelIcon = MakeImage("Won icon", won);
        view.wonPanelCount = MakeText("Won count", won);
        view.wonPanelCollectButton = MakeButton("Collect", won);
        view.wonPanelX2WithAd = MakeButton("Double", won);
        InitializeScreens();
        (void)GameManager::Instance();
        SnipersLuckManager::SnipersLuckReward() +=
            [this](Resources_Enum r, int n) { paid.emplace_back(r, n); };
    }
    /// Opens the wheel as the map does after `level` completed levels; whether it opened.
    bool ShowMapAt(int level) {
        // Set before CheckOpen, whose answer depends on the completed level.
        PlayerData::SetLastPlayedLevel(level);
        const bool opened = SnipersLuckManager::Instance()->CheckOpen();
        Step();
        return opened;
    }
    [[nodiscard]] std::vector<std::string> Counts() const {
        std::vector<std::string> texts;
        for (const auto& text : screen->View()->rewardCounts) texts.push_back(text->text());
        return texts;
    }
    /// Stops the light on `cell` as a spin would and shows the won panel.
    void LightUp(int cell) {
        // Sets the cell directly, so the prize is known; after a real spin a test has to read it
        // from the model.
        screen->Model().currentStep = cell;
        screen->Model().OpenWonPanel();
        Step();
    }

    engine::Ref<SnipersLuckViewModel> screen;
    std::vector<Paid> paid;
};

// Each ten levels add a fifth of the level-10 amount: cell 0 goes from 50 to 60 at level 20 and,
// nine fifths up, to 140 at level 100.
TEST_F(LuckWheelTest, TheCellsScaleWithTheLevel) {
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {10, {"50", "150", "500", "250", "1000", "300", "150", "400"}},
        {20, {"60", "180", "600", "300", "1200", "360", "180", "480"}},
        {100, {"140", "420", "1400", "700", "2800", "840", "420", "1120"}}};
    for (const auto& [level, counts] : cases) {
        ASSERT_TRUE(ShowMapAt(level)) << level;
        EXPECT_TRUE(screen->View()->IsActive());
        EXPECT_EQ(Counts(), counts) << "level " << level;
        // Opening saves the level it was shown for, which is how a later check can tell that this
        // level has had its wheel.
        EXPECT_EQ(engine::Preferences::GetInt("SnipersLuck", 0), level);
        // Closed between cases, or the next check for an active view would pass on the wheel left
        // open by this one.
        screen->Close({});
        Step();
    }
}

TEST_F(LuckWheelTest, TheWheelOpensOnlyAtADueLevelNotShownYet) {
    // Level 0 is a multiple of ten as well, yet no wheel is due before a level is completed.
    for (const int level : {0, 1, 5, 15}) {
        EXPECT_FALSE(ShowMapAt(level)) << level;
        EXPECT_FALSE(screen->View()->IsActive()) << level;
    }
    ASSERT_TRUE(ShowMapAt(10));
    screen->Close({});
    Step();
    EXPECT_FALSE(ShowMapAt(10)) << "the map shown again at level 10";
    EXPECT_FALSE(screen->View()->IsActive());
}

TEST_F(LuckWheelTest, ASpinSlowsUntilTheLightStopsOnOneCellThenTheWonPanelShowsIt) {
    ASSERT_TRUE(ShowMapAt(10));
    auto& view = *screen->View();
    view.startButton->onClick().Invoke();
    EXPECT_FALSE(view.startButton->gameObject()->activeSelf());
    int lit = 0;
    // The limit of 1800 steps turns a light that never stops into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 30 * 60 && !view.wonPanel->gameObject()->activeSelf(); ++frame)
        Step();
    ASSERT_TRUE(view.wonPanel->gameObject()->activeSelf());
    for (const auto& highlight : view.highLighters) lit += highlight->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, 1) << "one cell stays lit";
    // The test does not choose where the light stops, so the lit cell and the shown amount are
    // checked against the model's own result.
    const int cell = screen->Model().currentStep;
    EXPECT_TRUE(view.highLighters[static_cast<std::size_t>(cell)]->activeSelf());
    EXPECT_EQ(view.wonPanelCount->text(), std::to_string(screen->Model().rewardCounts[cell]));
    // From 0.05 s the step time grows by 0.0035, 0.004, ... : 23 slower steps reach 0.25 s.
    EXPECT_NEAR(screen->Model().timeAdd, 0.003f + 0.0005f * 23, 1e-5f);
}

// The prize of 1200 splits into five parts of 240, or 480 when doubled. An aborted video and a
// missing one both fall back to the plain amount, so the player does not lose the prize.
TEST_F(LuckWheelTest, CollectingPaysFiveEqualPartsDoubledAfterAWatchedVideo) {
    struct Case {
        const char* how;
        bool loaded, watched;
        int part;
    };
    const std::vector<Case> cases{{"collect", false, false, 240},
                                  {"watched video", true, true, 480},
                                  {"aborted video", true, false, 240},
                                  {"no video", false, false, 240}};
    int level = 10;
    for (const auto& c : cases) {
        // Raised before each case, giving 20, 30, 40 and 50: the wheel opens once per due level,
        // so reusing one would fail the assertion below. Opening also rescales the cells, which is
        // why the prize is fixed at 1200 after it.
        level += 10;
        paid.clear();
        ASSERT_TRUE(ShowMapAt(level));
        // Cell 4 is 1000 Money, 1200 at level 20 and beyond as scaled.
        screen->Model().rewardCounts[4] = 1200;
        LightUp(4);
        auto& view = *screen->View();
        if (std::string(c.how) == "collect") {
            view.wonPanelCollectButton->onClick().Invoke();
        } else {
            if (c.loaded) LoadVideo();
            view.wonPanelX2WithAd->onClick().Invoke();
            if (c.loaded) WatchVideo(c.watched);
        }
        StepSeconds(1.5);
        // Comparing the whole list catches a missing or extra part as well as a wrong amount or
        // resource.
        EXPECT_EQ(paid, std::vector<Paid>(5, Paid{Resources_Enum::Money, c.part})) << c.how;
        EXPECT_FALSE(view.IsActive()) << c.how << ": the collection closes the wheel";
    }
}

}  // namespace
}  // namespace screens_test
