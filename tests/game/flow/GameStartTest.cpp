// The game manager's start on the packaged game scene: region line, frame
// rate, the pause's mute and time scale, the ad hooks without a video, the
// tester level box, and the level list's choice, checks and remote names.

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/UIManager.h"

namespace {

using flow_testing::FlowTest;

// LastPlayedLevel counts completed levels, so 3 makes the level of order 4 load, which is
// Rooftops.
TEST_F(FlowTest, StartLogsTheRegionSetsTheFrameRateAndLoadsTheSavedLevel) {
    PlayerData::SetLastPlayedLevel(3);  // the walkthrough and two levels done
    StartFlow();
    EXPECT_TRUE(logs.Contains("User Region :  United States"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 48);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevel->gameObject()->name(), "Rooftops");
    // The first load is the one the start made, behind the cover.
    EXPECT_FALSE(GameManager::Instance()->_firstLoadLevel);
    // Long enough for the cover to fade away; play counts as begun once it has.
    StepRealSeconds(2.5);
    EXPECT_EQ(UIManager::Instance()->_fade->alpha(), 0.0f);
    EXPECT_TRUE(GameManager::Instance()->inGamePlay);
}

TEST_F(FlowTest, UnlimitedFramesGiveTwoHundredFortyFramesPerSecond) {
    // Saved before the start, because the start is what applies the frame rate. Without this
    // setting the rate is 48, as the test above shows.
    PlayerData::SetUnlimitedFPSEnabled(true);
    StartFlow();
    EXPECT_EQ(engine::Application::targetFrameRate(), 240);
}

TEST_F(FlowTest, PauseMutesAtOnceAndStopsTimeOneFrameLater) {
    StartFlow();
    // A source of the test's own, registered with the audio manager so that the pause's mute
    // reaches it.
    auto source = engine::GameObject::Create("Probe")->AddComponent<engine::AudioSource>();
    Managers::AudioManager::Instance()->Register(source);
    auto& game = *GameManager::Instance();
    game.Paused.SetValue(true);
    EXPECT_TRUE(source->mute());
    // Still 1 right after the pause is set: the mute acts within SetValue, while the time scale
    // waits for a later frame.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Step();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // On and off within one frame: only the last value applies.
    game.Paused.SetValue(false);
    // Three writes with no frame between them. The deferred change must use the value that stands
    // when it runs, false, and not replay the true in the middle.
    game.Paused.SetValue(true);
    game.Paused.SetValue(false);
    Step();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(source->mute());
}

TEST_F(FlowTest, PausingWhileTheManagerIsInactiveChangesNothing) {
    StartFlow();
    auto& game = *GameManager::Instance();
    game.gameObject()->SetActive(false);
    // The value can still be set on an inactive manager, but the time scale does not follow it.
    game.Paused.SetValue(true);
    Step();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlowTest, WithoutALoadedVideoOnlyTheFailureRuns) {
    StartFlow();
    int success = 0, failure = 0;
    // No video was loaded, so the failure callback has to run inside this call; the counts are
    // read without a step.
    GameManager::Instance()->ShowRewardedVideo([&] { ++success; }, [&] { ++failure; }, "Test");
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, 1);
    // No failure callback either: nothing at all happens.
    GameManager::Instance()->ShowRewardedVideo([&] { ++success; }, {}, "Test");
    // The sum is still the 1 from the first call: the empty failure callback is tolerated, and
    // success does not stand in for it.
    EXPECT_EQ(success + failure, 1);
}

// The number typed is the level to play, so the saved count is one less: "7" saves 6. Text that is
// not wholly a number is ignored, "7x" included. Typing "1" saves 0 and also wipes the
// preferences.
TEST_F(FlowTest, TheTesterLevelBoxSetsTheLevelIgnoresTextAndExistsOnlyForTesters) {
    StartFlow();
    auto& game = *GameManager::Instance();
    game.levelGoToInput = engine::GameObject::Create("Input")->AddComponent<engine::ui::Text>();
    // An unrelated key that shows whether a case wiped the whole store. It is set only once, so
    // the row that wipes it has to come last.
    engine::Preferences::SetInt("SomeOtherKey", 5);
    struct Case {
        bool tester;
        const char* text;
        // The level expected after the row. Rows build on each other: the two ignored texts expect
        // the 6 that the second row saved.
        int level;
        bool storeKept;
    };
    for (const Case& c :
         {Case{false, "7", 0, true}, Case{true, "7", 6, true}, Case{true, "abc", 6, true},
          Case{true, "7x", 6, true}, Case{true, "1", 0, false}}) {
        game.debugMode = c.tester;
        game.levelGoToInput->SetText(c.text);
        game.DebugSetLevel();
        EXPECT_EQ(PlayerData::LastPlayedLevel(), c.level) << c.text;
        EXPECT_EQ(engine::Preferences::HasKey("SomeOtherKey"), c.storeKept) << c.text;
        StepRealSeconds(0.1);
    }
}

// ---- the level list ---------------------------------------------------------------------

struct Choice {
    // Number of completed levels; the order to play is derived from it.
    int lastPlayed;
    // The fork variant the player picked, used for a fresh start.
    int selectedPath;
    // The variant loaded last, used in place of the picked one when restart is set.
    int lastLoadedPath;
    bool restart;
    const char* asset;
    // The selectedType expected on the chosen entry: 1 or 2 at the fork, 0 for levels without
    // variants.
    int savedPath;
};

TEST_F(FlowTest, TheLevelChoiceFollowsProgressAndThePathVariant) {
    // The scene is up but the game manager is not started, so ChooseEntry can be asked directly,
    // with progress set by hand.
    StartGame(false);
    auto& levels = *LevelManager::Instance();
    auto& game = *GameManager::Instance();
    // After n completed levels order n + 1 plays, from the top again after the last order;
    // the fork's two variants share an order.
    const auto orderOf = [&levels](const std::string& asset) {
        for (const auto& e : levels.levelList)
            if (e.asset == asset) return e.order;
        return -1;
    };
    // Orders are looked up by asset instead of written as numbers, so the rows stay right when
    // levels are inserted into the list.
    const int fork = orderOf("Levels/Level2");
    const int last = orderOf("Levels/Level5");
    // A missing asset gives -1. These checks stop the test before rows are computed from a wrong
    // order.
    ASSERT_EQ(orderOf("Levels/Level2B"), fork);
    ASSERT_EQ(orderOf("Levels/Tutorial"), 1) << "the walkthrough comes first";
    // The rows fit order = lastPlayed % last + 1. With last completed levels the remainder is 0
    // and order 1 plays again; 2 * last - 1 gives the last order; last + fork - 1 gives the fork
    // on the second round. At the fork, path 0 falls back to the first variant and 7 to the
    // second. The final row picks 2 while 1 was loaded last, which shows that the last load
    // matters only on a restart.
    for (const Choice& c : {Choice{0, 0, 0, false, "Levels/Tutorial", 0},
                            Choice{orderOf("Levels/Outpost") - 1, 0, 0, false, "Levels/Outpost", 0},
                            Choice{orderOf("Levels/Hostage") - 1, 0, 0, false, "Levels/Hostage", 0},
                            Choice{orderOf("Levels/Level1") - 1, 0, 0, false, "Levels/Level1", 0},
                            Choice{fork - 1, 1, 0, false, "Levels/Level2", 1},
                            Choice{fork - 1, 2, 0, false, "Levels/Level2B", 2},
                            Choice{fork - 1, 0, 0, false, "Levels/Level2", 1},
                            Choice{fork - 1, 7, 0, false, "Levels/Level2B", 2},
                            Choice{fork - 1, 1, 2, true, "Levels/Level2B", 2},  // a retry keeps B
                            Choice{last, 0, 0, false, "Levels/Tutorial", 0},
                            Choice{2 * last - 1, 0, 0, false, "Levels/Level5", 0},
                            Choice{last + fork - 1, 2, 1, false, "Levels/Level2B", 2}}) {
        PlayerData::SetLastPlayedLevel(c.lastPlayed);
        PlayerData::SetLastSelectedPath(c.selectedPath);
        PlayerData::SetLastLoadedSelectedPath(c.lastLoadedPath);
        game._restart = c.restart;
        const LevelList* entry = levels.ChooseEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->asset, c.asset) << c.lastPlayed << " path " << c.selectedPath;
        EXPECT_EQ(static_cast<int>(entry->selectedType), c.savedPath);
    }
    // The table leaves this flag as its last row set it. It must be false here, or the load would
    // repeat the last variant instead of taking the selected one.
    game._restart = false;
    // The load saves the variant it chose.
    PlayerData::SetLastPlayedLevel(fork - 1);
    PlayerData::SetLastSelectedPath(2);
    levels.LoadLevel();
    EXPECT_EQ(PlayerData::LastLoadedSelectedPath(), 2);
}

TEST_F(FlowTest, AListWithAGapOrNoEntriesIsReportedAndNeverDividesByZero) {
    StartGame(false);
    auto& levels = *LevelManager::Instance();
    // Orders 1 and 3 leave a hole at 2, which validation must name in the log.
    levels.levelList = {LevelList{1, SelectedType::None, "One", "Levels/Level1"},
                        LevelList{3, SelectedType::None, "Three", "Levels/Level3"}};
    // Clears earlier output, so the message found below can only come from this validation.
    logs.Clear();
    EXPECT_FALSE(levels.ValidateLevelList());
    EXPECT_TRUE(logs.Contains("no entry of order 2"));
    PlayerData::SetLastPlayedLevel(1);  // order 2: missing, the lowest order stands in
    ASSERT_NE(levels.ChooseEntry(), nullptr);
    EXPECT_EQ(levels.ChooseEntry()->asset, "Levels/Level1");
    // With no entries there is no highest order to wrap around, so the choice must end in nullptr
    // before any remainder is taken. LoadLevel then logs the fact and leaves no current level.
    levels.levelList.clear();
    EXPECT_FALSE(levels.ValidateLevelList());
    EXPECT_EQ(levels.ChooseEntry(), nullptr);
    levels.LoadLevel();
    EXPECT_TRUE(logs.Contains("the level list is empty; no level loaded"));
    EXPECT_FALSE(levels.CurrentLevel);
}

// Needs no scene, since the function works on the text and the given list alone. A false result
// promises that the list is untouched, so "kept" must survive an empty text, broken JSON, a
// missing list key and an entry whose Name is a number.
TEST(RemoteLevelNames, EnabledNamesByOrderReplaceTheListAndBadTextKeepsIt) {
    std::vector<std::string> names{"kept"};
    EXPECT_FALSE(LevelManager::ReplaceNameList("", "LevelList", names));
    EXPECT_FALSE(LevelManager::ReplaceNameList("{not json", "LevelList", names));
    EXPECT_FALSE(LevelManager::ReplaceNameList(R"({"Other": []})", "LevelList", names));
    EXPECT_FALSE(
        LevelManager::ReplaceNameList(R"({"LevelList": [{"Name": 3}]})", "LevelList", names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    // The disabled entry is dropped even though its order 0 would put it first. The rest are
    // sorted by order, so c moves from first to last, while a and b share order 1 and keep the
    // sequence of the text.
    EXPECT_TRUE(LevelManager::ReplaceNameList(
        R"({"LoopLevelList": [{"Name": "c", "Enabled": true, "Order": 3},
            {"Name": "a", "Enabled": true, "Order": 1}, {"Name": "off", "Enabled": false, "Order": 0},
            {"Name": "b", "Enabled": true, "Order": 1}]})",
        "LoopLevelList", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
