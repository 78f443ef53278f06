#include "app/lib/LevelRunner.h"

#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/text/Format.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/player/Cover.h"
#include "game/player/PathControllers.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

namespace app {

namespace {

using Managers::CameraManager;

struct Run {
    int levels = 0;
    int ended = 0;
    /// The last ended level's outcome until its end screen opens.
    std::optional<bool> pendingWon;
};

struct RunState {
    std::shared_ptr<Run> run;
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

void OnLevelStarted() {
    const auto& manager = LevelManager::Instance();
    if (!manager || !manager->CurrentLevel) return;
    engine::LogInfo(Now() + " Level started: " + manager->CurrentLevel->gameObject()->name());
    WatchCovers(*manager->CurrentLevel);
}

/// A full-screen ad is on the screen or still to come: what its close writes is not written yet.
bool FullScreenAdPending() {
    using QuorvaleGames::AdhavenModule::Adhaven;
    return Adhaven::Interstitial().ShowPending() || Adhaven::RewardedVideo().ShowPending() ||
           Adhaven::AppOpen().ShowPending();
}

void Quit(const Run& run) {
    engine::LogInfo("Level run: " + std::to_string(run.ended) + " levels ended; quitting.");
    engine::Engine::Get().RequestQuit();
}

engine::Routine QuitOnceNoAdIsPending(std::shared_ptr<const Run> run) {
    co_await engine::WaitWhile(FullScreenAdPending);
    Quit(*run);
}

/// A level's end screen has opened: the outcome is told with what the victory pays.
/// After the last one the run quits once that screen's ad has closed.
void OnScreenOpened(const std::shared_ptr<Run>& shared, Bindmere::Core::ViewModelBase& screen) {
    Run& run = *shared;
    if (!run.pendingWon) return;
    const Bindmere::Core::ViewModelBase& opened = screen;
    const bool victory = typeid(opened) == typeid(VictoryViewModel);
    const bool defeat = typeid(opened) == typeid(DefeatViewModel);
    if (!(*run.pendingWon ? victory : defeat)) return;
    const int coins = *run.pendingWon ? VictoryModel::Current().EarnedMoney.Value() : 0;
    engine::LogInfo(Now() + " Level ended: " + (*run.pendingWon ? "won" : "lost") +
                    ", coins earned " + std::to_string(coins));
    run.pendingWon.reset();
    if (++run.ended != run.levels) return;
    if (!FullScreenAdPending()) return Quit(run);
    engine::Timing::RunRoutine(QuitOnceNoAdIsPending(shared));
}

}  // namespace

int LevelsEnded() {
    const auto& run = engine::ResetOnce::Static<RunState>().run;
    return run ? run->ended : 0;
}

void InstallLevelRunner(engine::LoadHooks& hooks, int levels) {
    auto run = std::make_shared<Run>();
    run->levels = levels;
    engine::ResetOnce::Static<RunState>().run = run;
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "HeadlessLevelRun", [run] {
        engine::SceneManager::sceneLoaded() += [](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name() == "Game") WatchDirector();
        };
        LevelManager::LevelLoaded() += [] { OnLevelStarted(); };
        LevelManager::LevelCompleted() += [run](const LevelFinishedArgs& args) {
            engine::LogInfo(Now() + " Level finished: " + (args.success ? "won" : "lost"));
            run->pendingWon = args.success;
        };
        Bindmere::Core::ViewModelBase::Activated() +=
            engine::Delegate<void(Bindmere::Core::ViewModelBase&)>(
                [run](Bindmere::Core::ViewModelBase& screen) { OnScreenOpened(run, screen); });
    });
}

}  // namespace app
