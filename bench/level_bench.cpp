// One frame of the packaged test level at its stop cover: the player on its
// path, the camera rig and director, the HUD and the two enemies of the wave.
// Budget: a full level frame under 0.5 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Subsystems.h"
#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/Foundation.h"
#include "foundation/screens/UIModule.h"
#include "game/Game.h"
#include "game/flow/level/LevelManager.h"
#include "gameplay/combat/enemies/EnemyManager.h"
#include "gameplay/player/PlayerController.h"
#include "platform/Platform.h"

namespace {

/// The game scene with the player and the test level, ridden to the stop cover.
struct LevelAtCover {
    LevelAtCover() {
        dir = std::filesystem::temp_directory_path() / "level_bench";
        previous = engine::SetLogHandler([](const engine::LogEntry&) {});
        engine::LaunchOptions options;
        options.assetsDir = SCOPELINE_ASSETS_DIR;
        options.dataDir = dir;
        options.loadFirstScene = false;
        options.installSystems = engine::InstallSubsystems;
        options.registerLayers = [](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
            foundation::RegisterFoundationTypes(types);
            game::RegisterGameTypes(types);
        };
        auto& engine = engine::Engine::Launch(std::move(options));
        engine::SceneManager::LoadScene(engine::SceneManager::BuildIndexOf("Game"));
        for (int i = 0; i < 10 && !engine::SceneManager::GetSceneByName("Game"); ++i) engine.Step();
        Bindmere::Core::UIModule::Instance()->InitializeModule();
        engine::Addressables::InstantiateAsync("Player/Player");
        engine.Step();
        LevelManager::Instance()->LoadLevel();
        const auto& player = Controller::PlayerController::Instance();
        for (int i = 0; i < 600 && !(player->playerState == Controller::PlayerState::Idle &&
                                     player->lookTarget);
             ++i)
            engine.Step();
        engine.StepFrames(120);  // the cover view has settled
        ready = Managers::EnemyManager::Instance()->enemyList.size() == 2;
    }
    ~LevelAtCover() {
        engine::Engine::Shutdown();
        engine::StaticRegistry::ResetAll();
        engine::SetLogHandler(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    engine::LogHandler previous;
    bool ready = false;
};

void BM_TestLevelFrameAtTheStopCover(benchmark::State& state) {
    LevelAtCover level;
    if (!level.ready) {
        state.SkipWithError("the test level did not reach its stop cover with two enemies");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_TestLevelFrameAtTheStopCover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
