/*
 * Boots the engine with the platform, foundation and game types, then brings up the game scene,
 * the player and, if asked, a level. SetUp has to come before StartGame, which loads through the
 * engine that Launch started. StartGame leaves its results in player and level for the test body,
 * and the step helpers then advance the engine clock.
 */
#include "support/RailLevel.h"

#include <algorithm>

#include "engine/core/Addressables.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/screens/UIModule.h"
#include "game/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "platform/Platform.h"

namespace testing_support {

void RailLevelTest::SetUp() {
    EngineTest::SetUp();
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
            foundation::RegisterFoundationTypes(types);
            game::RegisterGameTypes(types);
        },
        std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
}

void RailLevelTest::StartGame(bool loadLevel) {
    // The fixture makes the player and loads the level itself.
    GameManager::HoldSceneStart(true);
    engine::SceneManager::LoadScene(engine::SceneManager::BuildIndexOf("Game"));
    // The scene may need several steps to appear; running out of the ten isn't reported here.
    for (int i = 0; i < 10 && !engine::SceneManager::GetSceneByName("Game"); ++i) Step();
    // Rides start at once: no start menu holds the player at the first cover.
    if (const auto& game = GameManager::Instance()) game->firstSession = false;
    if (const auto& registry = Bindmere::Core::UIModule::Instance()) registry->InitializeModule();
    auto handle = engine::Addressables::InstantiateAsync("Player/Player");
    Step();
    player = handle->Result();
    if (!loadLevel) return;
    // The rides run on the rail test level alone, wherever the packaged list places it.
    auto& list = LevelManager::Instance()->levelList;
    const auto test = std::find_if(list.begin(), list.end(),
                                   [](const LevelList& e) { return e.asset == "Levels/Level1"; });
    if (test != list.end()) {
        // Copied before the list is overwritten, because test points into it. Without a match the
        // list stays as it was.
        LevelList entry = *test;
        entry.order = 1;
        list = {entry};
    }
    LevelManager::Instance()->LoadLevel();
    Step();
    if (const auto& levels = LevelManager::Instance(); levels->CurrentLevel)
        level = levels->CurrentLevel->gameObject();
}

bool RailLevelTest::StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end) {
        if (done()) return true;
        Step();
    }
    // Checked once more, so a condition met by the last step counts; with zero seconds this is the
    // only check.
    return done();
}

void RailLevelTest::StepGameSeconds(double seconds) {
    // The loop stops within 1e-6 of this end, so rounding in the summed steps doesn't cost an
    // extra step.
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end - 1e-6) Step();
}

}  // namespace testing_support
