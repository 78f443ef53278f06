// `scopeline --levels 1` headless: after the start-up chain the game scene
// starts the flow by itself, the headless player taps through the start menu,
// the player rides the first level and the log tells each waypoint, each
// cover's stop or pass and each camera change; a won level ends the run once
// its victory popup is up, with the coins it pays.

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace {

class LevelRunTest : public testing_support::EngineTest {
protected:
    bool StepUntilLogged(const std::string& line, double seconds) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60); ++frames) {
            if (logs.Contains(line)) return true;
            Step();
        }
        return logs.Contains(line);
    }
};

TEST_F(LevelRunTest, TheFirstLevelIsRiddenAndAWonLevelEndsTheRunAtItsVictory) {
    auto& engine = Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            app::RegisterLayers(types, hooks);
            app::InstallLevelRunner(hooks, 1);
        },
        SCOPELINE_ASSETS_DIR);
    app::HeadlessPlayer::Install(engine);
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
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(app::LevelsEnded(), 1);
}

}  // namespace
