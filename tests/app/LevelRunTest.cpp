// `scopeline --levels 1` headless: after the start-up chain the game scene
// starts the flow by itself, the headless player taps through the start menu,
// the player rides the first level and the log tells each waypoint, each
// cover's stop or pass and each camera change; a won level ends the run once
// its victory popup is up, with the coins it pays, and quits once that
// popup's interstitial has closed. Every run ends with a table of the levels
// played; a run that ends fewer levels than asked for fails.

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "support/EngineTest.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

// Drives whole headless runs frame by frame and judges them by the captured log, the level rows
// and the value FinishLevelRun returns. Each fixture test launches through LaunchOneLevelRun, then
// steps until a line is logged, the engine asks to quit or its frame budget is spent. The captured
// log is the state they share, so a wait for a line that has already come returns without
// stepping. FinishLevelRun is called after the stepping and before the rows are read. The last
// test needs no engine and formats literal rows.
class LevelRunTest : public testing_support::EngineTest {
protected:
    /// `scopeline --levels N` with the headless player.
    engine::Engine& LaunchOneLevelRun(int levels = 1) {
        // The level count is captured by value, so the callback does not depend on this function's
        // parameter staying alive.
        auto& engine = Launch(
            [levels](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, levels);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
        return engine;
    }
    bool StepUntilLogged(const std::string& line, double seconds) {
        // Sixty frames count as one second, so a wait of 12 allows 720 steps. The log is checked
        // before each step, and once more after the loop for a line that the last step wrote.
        for (int frames = 0; frames < static_cast<int>(seconds * 60); ++frames) {
            if (logs.Contains(line)) return true;
            Step();
        }
        return logs.Contains(line);
    }
    /// The numbers the log's lines matching `pattern` carry in its first group, in order.
    std::vector<double> Logged(const std::string& pattern) const {
        std::vector<double> values;
        const std::regex re(pattern);
        std::smatch m;
        // The match points into the current line, so its group is read before the loop moves on.
        // The group must hold a number: std::stod throws on text it cannot convert.
        for (const auto& line : logs.Lines())
            if (std::regex_search(line, m, re)) values.push_back(std::stod(m[1]));
        return values;
    }
};

TEST_F(LevelRunTest, TheFirstLevelIsRiddenAndAWonLevelEndsTheRunAtItsVictory) {
    auto& engine = LaunchOneLevelRun();
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 12));
    ASSERT_TRUE(StepUntilLogged("Camera: PlayerTPS", 2));
    ASSERT_TRUE(StepUntilLogged("Cover 0 reached: NonStop cover, pass", 2));
    // The first session's start menu holds the player until "Tap to Play".
    ASSERT_TRUE(StepUntilLogged("Headless player: pressing \"Tap to Play\" on StartMenuPopup", 4));
    ASSERT_TRUE(StepUntilLogged("Cover 1 reached: Stop cover, stop", 8));
    ASSERT_TRUE(StepUntilLogged("Camera: PlayerCover", 2));
    // Two seconds' worth of frames, enough to show that the player does not simply ride on from
    // the stop.
    Step(120);
    EXPECT_FALSE(logs.Contains("Cover 2 reached"));  // held until the wave is cleared

    // The win by script (the fighting is not this run's part).
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    EXPECT_TRUE(logs.Contains("Level finished: won"));
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 1) << "the game manager saves the progress";
    EXPECT_FALSE(engine.QuitRequested()) << "the run waits for the victory popup";
    ASSERT_TRUE(StepUntilLogged("Level ended: won, coins earned ", 6));
    // Checked on the very frame the coins line appeared; a run that quit together with its popup
    // would fail here.
    EXPECT_FALSE(engine.QuitRequested()) << "the victory's interstitial is still to close";
    ASSERT_TRUE(StepUntilLogged("Level run: 1 levels ended; quitting.", 3));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(app::LevelsEnded(), 1);
}

TEST_F(LevelRunTest, TheRunQuitsOnceTheLastScreensAdHasClosedSoTheNextLaunchFindsItSaved) {
    LaunchOneLevelRun();
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 12));
    // Empty until the ad closes, which keeps "never closed" apart from a revenue of zero.
    std::optional<engine::DateTime> nextShow;
    std::optional<double> revenue;
    auto& interstitial = Adhaven::Interstitial();
    // The handler writes to locals by reference and records the values at the moment of closing,
    // which are the ones the next launch has to find.
    interstitial.Closed += [&](bool) {
        nextShow = interstitial.NextShowTime();
        revenue = Adhaven::CumulativeRevenue();
    };
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    ASSERT_TRUE(StepUntilLogged("Level run: 1 levels ended; quitting.", 10));
    // Both optionals are dereferenced after the relaunch, so the test has to stop here if either
    // is empty.
    ASSERT_TRUE(nextShow && revenue) << "the victory's interstitial closed before the quit";

    Relaunch();
    // The interstitial is fetched again instead of through the reference taken before the
    // relaunch.
    EXPECT_EQ(Adhaven::Interstitial().NextShowTime(), *nextShow) << "its cap was saved";
    EXPECT_DOUBLE_EQ(Adhaven::CumulativeRevenue(), *revenue) << "and the revenue it paid";
}

TEST_F(LevelRunTest, AShortChainEndsWithARowPerLevelCountedFromWhatTheRunDid) {
    auto& engine = LaunchOneLevelRun(2);
    const auto enemiesKilled = [&] { return logs.Count("Enemy killed: "); };
    std::vector<int> killsAtEnd;
    // Stores the running total of kills at each level's end, not the level's own. With totals of 1
    // and then 4, the second row must show 4 - 1 = 3 kills.
    LevelManager::LevelCompleted() +=
        [&](const LevelFinishedArgs&) { killsAtEnd.push_back(enemiesKilled()); };
    // At most 14400 frames; the loop also ends at the budget, so the assertion after it tells a
    // finished run from one that ran out of time.
    for (int frames = 0; frames < 240 * 60 && !engine.QuitRequested(); ++frames) Step();
    ASSERT_TRUE(engine.QuitRequested()) << "the two levels were played";
    EXPECT_EQ(app::FinishLevelRun(240), 0);

    const auto rows = app::LevelRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, "Tutorial");
    EXPECT_EQ(rows[1].level, "Outpost");
    const auto started = Logged(R"(^(\d+\.\d+) Level started: )");
    const auto finished = Logged(R"(^(\d+\.\d+) Level finished: )");
    const auto coins = Logged(R"(Level ended: won, coins earned (\d+))");
    // The loop below indexes these lists by row, so a missing or extra entry must end the test
    // before it reads past an end.
    ASSERT_EQ(started.size(), 2u);
    ASSERT_EQ(finished.size(), 2u);
    ASSERT_EQ(coins.size(), 2u);
    ASSERT_EQ(killsAtEnd.size(), 2u);
    const int shots = logs.Count("Headless fighter: fired at ");
    int shotsInRows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].level);
        EXPECT_EQ(rows[i].result, "won");
        // The stamps are parsed back from printed text, hence the tolerance: 8.85 passes against
        // 8.86 but not against 8.87.
        EXPECT_NEAR(rows[i].seconds, finished[i] - started[i], 0.011);
        EXPECT_EQ(rows[i].kills, killsAtEnd[i] - (i ? killsAtEnd[i - 1] : 0));
        EXPECT_GE(rows[i].shots, rows[i].kills) << "one shot kills one rifleman at most here";
        EXPECT_EQ(rows[i].coins, static_cast<int>(coins[i]));
        shotsInRows += rows[i].shots;
    }
    EXPECT_EQ(shotsInRows, shots) << "every shot the fighter fired is in a level's row";
    // The table is what the log ends with: a header and a line per row.
    const auto table = app::LevelTable(rows);
    ASSERT_EQ(table.size(), 3u);
    for (const auto& line : table) EXPECT_TRUE(logs.Contains(line)) << line;
}

TEST_F(LevelRunTest, TheTenLevelChainIsWonFromThePictureAndItsTableSaysSo) {
    auto& engine = LaunchOneLevelRun(10);
    for (int frames = 0; frames < 900 * 60 && !engine.QuitRequested(); ++frames) Step();
    ASSERT_TRUE(engine.QuitRequested()) << "ten levels ended";
    EXPECT_EQ(app::FinishLevelRun(900), 0);
    EXPECT_TRUE(logs.Contains("Level run: 10 levels ended; quitting."));
    const auto rows = app::LevelRows();
    ASSERT_EQ(rows.size(), 10u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(row.result, "won");
        EXPECT_GT(row.kills, 0);
    }
    for (const auto& line : app::LevelTable(rows)) EXPECT_TRUE(logs.Contains(line)) << line;
}

TEST_F(LevelRunTest, ALevelWhoseOnlyEnemyNeverShowsIsNotWonAndTheRunFails) {
    auto& engine = LaunchOneLevelRun(1);
    // The first level's only enemy stands in a closed crate wherever it goes:
    // drawn (no view shows it) and solid (no stray shot reaches it).
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> crates;
    // Called before every frame, because enemies may appear later and move: new ones get a crate,
    // and all existing crates are moved to their enemies again.
    const auto encase = [&] {
        for (const auto& enemy : engine::FindGameObjectsWithTag("Enemy")) {
            const auto* parent = enemy->transform().parent();
            // An object under a parent tagged Enemy is covered by that parent's crate, so each
            // enemy gets one crate rather than one per part.
            if (parent && parent->gameObject()->CompareTag("Enemy")) continue;  // a part
            const bool cased = std::any_of(crates.begin(), crates.end(),
                                           [&](const auto& c) { return c.first == enemy; });
            if (cased) continue;
            auto crate = engine::GameObject::Create("Crate");
            const engine::Vector3 size{3, 4, 3};
            auto renderer = crate->AddComponent<engine::MeshRenderer>();
            // Bounds take half extents while the collider takes the full size, so both describe
            // the same 3 by 4 by 3 box.
            renderer->SetLocalBounds({{0, 0, 0}, size * 0.5f});
            crate->AddComponent<engine::BoxCollider>()->SetSize(size);
            crates.emplace_back(enemy, crate);
        }
        // The crate's centre sits one unit above the enemy's position, so it reaches from 1 below
        // to 3 above it. Pairs whose enemy or crate is gone are skipped.
        for (const auto& [enemy, crate] : crates)
            if (enemy && crate)
                crate->transform().SetPosition(enemy->transform().position() +
                                               engine::Vector3{0, 1, 0});
    };
    for (int frames = 0; frames < 150 * 60 && !engine.QuitRequested(); ++frames) {
        encase();
        Step();
    }
    // Without an enemy to encase, the zero counts below would hold without proving anything.
    ASSERT_FALSE(crates.empty()) << "the level's enemy came";
    EXPECT_FALSE(engine.QuitRequested()) << "no level was won";
    EXPECT_EQ(logs.Count("Enemy killed: "), 0);
    EXPECT_EQ(logs.Count("Headless fighter: aiming at Rifleman"), 0)
        << "never seen, never aimed at";
    EXPECT_EQ(app::FinishLevelRun(150), 1) << "the run fails";
    EXPECT_EQ(logs.Count("Level run failed: "), 1);
    const auto rows = app::LevelRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.back().result, "won");
    EXPECT_EQ(rows.back().kills, 0);
}

TEST_F(LevelRunTest, ARunThatEndsFewerLevelsThanAskedForFailsWithOneLine) {
    LaunchOneLevelRun(2);
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 12));
    Step(60);
    // The test has stepped at most 780 frames itself, 13 seconds' worth, so neither level has
    // ended; the 15 passed here is the limit the failure line quotes.
    EXPECT_EQ(app::FinishLevelRun(15), 1);
    EXPECT_EQ(logs.Count("Level run failed: "), 1);
    EXPECT_TRUE(
        logs.Contains("Level run failed: 0 of 2 levels ended before the time limit of 15 s of "
                      "game time came."));
    const auto rows = app::LevelRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, "not ended") << "the level still played is shown";
    EXPECT_GT(rows[0].seconds, 0.9);
}

TEST(LevelTableTest, EachRowIsALineUnderTheHeaderInColumnsWideEnoughForTheLongestName) {
    // The fields are name, result, seconds, shots, kills and coins. "Crossroads" sets the width of
    // the name column, and seconds are shown to two decimals: 123.456 becomes 123.46 and 4 becomes
    // 4.00.
    const std::vector<app::LevelRow> rows{{"Tutorial", "won", 8.85, 1, 1, 1300},
                                          {"Crossroads", "lost", 123.456, 12, 3, 0},
                                          {"Depot", "not ended", 4, 0, 0, 0}};
    const std::vector<std::string> expected{
        "  #  Level       Result     Game time  Shots  Kills  Coins",
        "  1  Tutorial    won           8.85 s      1      1   1300",
        "  2  Crossroads  lost        123.46 s     12      3      0",
        "  3  Depot       not ended     4.00 s      0      0      0"};
    EXPECT_EQ(app::LevelTable(rows), expected);
    EXPECT_EQ(app::LevelTable({}).size(), 1u) << "a run that played nothing shows the header";
}

}  // namespace
