// `scopeline --levels 1` headless: after the start-up chain the game scene
// starts the flow by itself, the headless player taps through the start menu,
// the player rides the first level and the log tells each waypoint, each
// cover's stop or pass and each camera change; a won level ends the run once
// its victory popup is up, with the coins it pays, and quits once that
// popup's interstitial has closed.

#include <optional>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "support/EngineTest.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

class LevelRunTest : public testing_support::EngineTest {
protected:
    /// `scopeline --levels 1` with the headless player.
    engine::Engine& LaunchOneLevelRun() {
        auto& engine = Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, 1);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
        return engine;
    }
    bool StepUntilLogged(const std::string& line, double seconds) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60); ++frames) {
            if (logs.Contains(line)) return true;
            Step();
        }
        return logs.Contains(line);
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
    Step(120);
    EXPECT_FALSE(logs.Contains("Cover 2 reached"));  // held until the wave is cleared

    // The win by script (the fighting is not this run's part).
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    EXPECT_TRUE(logs.Contains("Level finished: won"));
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 1) << "the game manager saves the progress";
    EXPECT_FALSE(engine.QuitRequested()) << "the run waits for the victory popup";
    ASSERT_TRUE(StepUntilLogged("Level ended: won, coins earned ", 6));
    EXPECT_FALSE(engine.QuitRequested()) << "the victory's interstitial is still to close";
    ASSERT_TRUE(StepUntilLogged("Level run: 1 levels ended; quitting.", 3));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(app::LevelsEnded(), 1);
}

TEST_F(LevelRunTest, TheRunQuitsOnceTheLastScreensAdHasClosedSoTheNextLaunchFindsItSaved) {
    LaunchOneLevelRun();
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 12));
    std::optional<engine::DateTime> nextShow;
    std::optional<double> revenue;
    auto& interstitial = Adhaven::Interstitial();
    interstitial.Closed += [&](bool) {
        nextShow = interstitial.NextShowTime();
        revenue = Adhaven::CumulativeRevenue();
    };
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    ASSERT_TRUE(StepUntilLogged("Level run: 1 levels ended; quitting.", 10));
    ASSERT_TRUE(nextShow && revenue) << "the victory's interstitial closed before the quit";

    Relaunch();
    EXPECT_EQ(Adhaven::Interstitial().NextShowTime(), *nextShow) << "its cap was saved";
    EXPECT_DOUBLE_EQ(Adhaven::CumulativeRevenue(), *revenue) << "and the revenue it paid";
}

}  // namespace
