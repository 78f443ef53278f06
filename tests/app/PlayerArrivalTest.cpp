// The player arrives from its prefab a frame or more after the game scene
// wakes. Nothing may ask for the player's single instance before that: the
// first read decides for the run, so a read with no player in the scene
// makes a bare stray player and keeps it.

#include <filesystem>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "engine/core/Addressables.h"
#include "engine/core/SceneManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/PlayerController.h"
#include "support/EngineTest.h"

namespace player_arrival_test {
namespace {

namespace fs = std::filesystem;
using Controller::PlayerController;

class PlayerArrivalTest : public testing_support::EngineTest {
protected:
    /// Steps until a level is loaded, looking without the single-instance reads.
    bool StepUntilALevelIsLoaded(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            const auto levels = engine::FindObjectOfType<LevelManager>();
            if (levels && levels->CurrentLevel) return true;
            Step();
        }
        return false;
    }
    [[nodiscard]] static bool StrayPlayerMade() {
        return static_cast<bool>(engine::FindGameObject("PlayerController (singleton)"));
    }
};

TEST_F(PlayerArrivalTest, ASlowPlayerPrefabIsStillTheOnlyPlayer) {
    auto& engine = Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
    app::HeadlessPlayer::Install(engine);
    engine::Addressables::SetLoadSeconds(3);  // the player and the level both take their time
    ASSERT_TRUE(StepUntilALevelIsLoaded(30));
    EXPECT_FALSE(StrayPlayerMade());
    EXPECT_EQ(engine::FindObjectsOfType<PlayerController>(true).size(), 1u);
    const auto& player = PlayerController::Instance();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gameObject()->name(), "Player") << "the prefab's player";
}

TEST_F(PlayerArrivalTest, WithoutThePlayerPrefabNoLevelLoadsAndNoStrayPlayerIsMade) {
    const fs::path assets = DataDir() / "assets";
    fs::copy(SCOPELINE_ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "Addressables" / "Player" / "Player.json");
    Launch(app::RegisterLayers, assets);
    EXPECT_FALSE(StepUntilALevelIsLoaded(15));
    EXPECT_TRUE(
        logs.Contains("GameManager: the player \"Player/Player\" could not be made; no "
                      "level is loaded."));
    EXPECT_FALSE(StrayPlayerMade());
    EXPECT_TRUE(engine::FindObjectsOfType<PlayerController>(true).empty());
}

}  // namespace
}  // namespace player_arrival_test
