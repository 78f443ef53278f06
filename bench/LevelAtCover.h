#pragma once
// The packaged game scene held at its start, with the player made and one
// level loaded by address, for benchmarks of level frames. Main thread only.

#include <filesystem>
#include <string>

#include "PackagedGame.h"
#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/PlayerController.h"

/// The game scene with the player and the level at `address`.
struct LevelAtCover {
    /// `dataRoot`: where the run's data folder goes.
    explicit LevelAtCover(const std::string& address, const std::filesystem::path& dataRoot =
                                                          std::filesystem::temp_directory_path())
        : packaged(dataRoot / "level_bench") {
        auto& engine = engine::Engine::Get();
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
    /// Fills the open wave to `count` live enemies with copies of its first one,
    /// spread over a field in front of the cover; all of them alerted.
    bool CrowdTheWave(std::size_t count) const {
        auto& waves = *Managers::EnemyManager::Instance();
        if (waves.enemyList.empty() || !waves.enemyList.front()) return false;
        const auto original = waves.enemyList.front();
        const engine::Vector3 base = original->transform().position();
        for (std::size_t i = waves.enemyList.size(); i < count; ++i) {
            const float x = -9.0f + 2.0f * static_cast<float>(i % 10);
            const float z = 4.0f * static_cast<float>(i / 10);
            auto copy = engine::Instantiate(original, base + engine::Vector3{x, 0.0f, z},
                                            original->transform().rotation());
            copy->transform().SetParent(original->transform().parent(), true);
            waves.enemyList.push_back(copy);
        }
        waves.EnemiesRunCover(true);
        engine::Engine::Get().StepFrames(120);  // the alert has spread and the fire loops run
        return waves.enemyList.size() == count;
    }
    PackagedGame packaged;
};
