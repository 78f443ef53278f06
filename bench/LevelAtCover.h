#pragma once
// The packaged game scene held at its start, with the player made and one
// level loaded by address, for benchmarks of level frames. The destructor
// shuts the engine down and resets the single instances, so every benchmark
// starts fresh. Main thread only.

#include <filesystem>
#include <string>

#include "engine/Subsystems.h"
#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/Foundation.h"
#include "foundation/screens/UIModule.h"
#include "game/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "gameplay/player/PlayerController.h"
#include "platform/Platform.h"

/// The game scene with the player and the level at `address`.
struct LevelAtCover {
    /// `dataRoot`: where the run's data folder goes.
    explicit LevelAtCover(const std::string& address,
                          const std::filesystem::path& dataRoot = std::filesystem::temp_directory_path()) {
        dir = dataRoot / "level_bench";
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
        // The bench makes the player and loads the level itself.
        GameManager::HoldSceneStart(true);
        engine::SceneManager::LoadScene(engine::SceneManager::BuildIndexOf("Game"));
        for (int i = 0; i < 10 && !engine::SceneManager::GetSceneByName("Game"); ++i) engine.Step();
        if (const auto& game = GameManager::Instance()) game->firstSession = false;
        Bindmere::Core::UIModule::Instance()->InitializeModule();
        engine::Addressables::InstantiateAsync("Player/Player");
        engine.Step();
        auto& levels = *LevelManager::Instance();
        LevelList entry;
        entry.name = entry.asset = address;
        levels.levelList = {entry};
        levels.LoadLevel();
        engine.Step();
    }
    /// Steps until the player stands at a stop cover facing its wave.
    bool RideToCover() const {
        auto& engine = engine::Engine::Get();
        const auto& player = Controller::PlayerController::Instance();
        for (int i = 0; i < 600 && !(player->playerState == Controller::PlayerState::Idle &&
                                     player->lookTarget);
             ++i)
            engine.Step();
        engine.StepFrames(120);  // the cover view has settled
        return player->playerState == Controller::PlayerState::Idle;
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
};
