#include "app/lib/LevelRunner.h"

#include <memory>

#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "gameplay/combat/camera/CameraManager.h"
#include "gameplay/player/Cover.h"
#include "gameplay/player/PathControllers.h"

namespace app {

namespace {

using Managers::CameraManager;

struct Run {
    int levels = 0;
    int played = 0;
    engine::AddressableHandle player;
};

std::string Now() {
    return foundation::Format("{0:0.00}", engine::Time::timeAsDouble());
}

/// Logs each waypoint of the level's main path as the player passes it.
void WatchCovers(const LevelBehaviour& level) {
    const auto path = level.GetComponentInChildren<Controller::WPController>();
    if (!path) return;
    for (const auto& cover : path->CoverTemplateList) {
        if (!cover) continue;
        const std::string name = cover->gameObject()->name();
        const auto kind = cover->coverType;
        const bool stops =
            kind == Enumerations::CoverEnums::Stop || kind == Enumerations::CoverEnums::Selection;
        cover->eventCover->AddListener(engine::Delegate<void()>([name, kind, stops] {
            engine::LogInfo(Now() + " " + name + " reached: " + engine::EnumToString(kind) +
                            " cover, " + (stops ? "stop" : "pass"));
        }));
    }
}

void WatchDirector() {
    const auto& director = CameraManager::Instance();
    if (!director) return;
    director->OnGameStateChangeBefore +=
        engine::Delegate<void(CameraManager::GameState)>([](CameraManager::GameState state) {
            engine::LogInfo(Now() + " Camera: " + engine::EnumToString(state));
        });
}

void StartGame(const std::shared_ptr<Run>& run) {
    if (const auto& registry = Bindmere::Core::UIModule::Instance()) registry->InitializeModule();
    WatchDirector();
    run->player = engine::Addressables::InstantiateAsync("Player/Player");
    run->player->Completed +=
        engine::Delegate<void(engine::AddressableOperation&)>([](engine::AddressableOperation& op) {
            if (op.Status() != engine::AsyncOperationStatus::Succeeded) return;
            if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
        });
}

void OnLevelEnded(const std::shared_ptr<Run>& run, const LevelFinishedArgs& args) {
    ++run->played;
    engine::LogInfo(Now() + " Level ended: " + (args.success ? "won" : "lost"));
    if (args.success) PlayerData::SetLastPlayedLevel(PlayerData::LastPlayedLevel() + 1);
    if (run->played >= run->levels) {
        engine::Engine::Get().RequestQuit();
        return;
    }
    if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
}

}  // namespace

void InstallLevelRunner(engine::LoadHooks& hooks, int levels) {
    auto run = std::make_shared<Run>();
    run->levels = levels;
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "HeadlessLevelRun", [run] {
        engine::SceneManager::sceneLoaded() += [run](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name() == "Game") StartGame(run);
        };
        LevelManager::LevelLoaded() += [] {
            const auto& manager = LevelManager::Instance();
            if (!manager || !manager->CurrentLevel) return;
            engine::LogInfo(Now() +
                            " Level started: " + manager->CurrentLevel->gameObject()->name());
            WatchCovers(*manager->CurrentLevel);
        };
        LevelManager::LevelCompleted() +=
            [run](const LevelFinishedArgs& args) { OnLevelEnded(run, args); };
    });
}

}  // namespace app
