/*
 * Loads and unloads a level's scene through polling routines that publish progress and report
 * completion. Load and Unload first let the base store the callback and give the notice, then
 * replace their own earlier routine. Both routines share the load operation: the load routine
 * creates it, and the unload routine waits for it to finish before looking for the scene. The
 * progress events are static, so listeners hear every scene level and are not told which one is
 * moving.
 */
#include "startup/levels/LevelFromScene.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Timing.h"
#include "startup/levels/LevelUtility.h"

namespace QuorvaleGames::GameUtilities::Models {
namespace {

constexpr double kCheckInterval = 0.1;
// A held load gets no further than this and is not done until released, so the release depends on
// progress, not on completion.
constexpr float kActivationProgress = 0.9f;

struct Events {
    engine::Event<void(float)> loading;
    engine::Event<void(float)> unloading;
};

Events& Statics() {
    static Events events;
    static engine::ResetOnce reset([] {
        events.loading.Clear();
        events.unloading.Clear();
    });
    return events;
}

/// The newest loaded scene with that build index, or null.
engine::Scene* LoadedScene(int buildIndex) {
    engine::Scene* found = nullptr;
    // The search runs to the end so that the last match wins: with the same scene at positions 1
    // and 3, the one at 3 is returned.
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        auto* scene = engine::SceneManager::GetSceneAt(i);
        if (scene && scene->buildIndex() == buildIndex) found = scene;
    }
    return found;
}

}  // namespace

// The routines use this object's members, so they must not outlive it.
SceneLevelBase::~SceneLevelBase() {
    engine::Timing::Kill(loadRoutine_);
    engine::Timing::Kill(unloadRoutine_);
}

engine::Event<void(float)>& SceneLevelBase::LevelLoadingProgress() {
    return Statics().loading;
}

engine::Event<void(float)>& SceneLevelBase::LevelUnloadingProgress() {
    return Statics().unloading;
}

void SceneLevelBase::Load(Callback onLoaded, const Callback& onLoading) {
    LevelBase::Load(std::move(onLoaded), onLoading);
    engine::Timing::Kill(loadRoutine_);
    loadRoutine_ = engine::Timing::RunRoutine(LoadRoutine());
}

void SceneLevelBase::Unload(Callback unLoaded, const Callback& unLoading) {
    LevelBase::Unload(std::move(unLoaded), unLoading);
    // A load held at 0.9 would block every later scene operation, the unload
    // included: let it finish (without reporting Loaded), then unload.
    engine::Timing::Kill(loadRoutine_);
    // The load routine was stopped above and can no longer release the activation, so it is done
    // here; otherwise the unload routine would wait forever.
    if (loading_ && !loading_->isDone()) loading_->SetAllowSceneActivation(true);
    engine::Timing::Kill(unloadRoutine_);
    unloadRoutine_ = engine::Timing::RunRoutine(UnloadRoutine());
}

engine::Routine SceneLevelBase::LoadRoutine() {
    loading_ = engine::SceneManager::LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Additive);
    if (!loading_) {
        Utilities::LevelUtility::Logger().Error("Scene level " + std::to_string(sceneIndex) +
                                                " is not in the build list; it is not loaded.");
        co_return;
    }
    loading_->SetAllowSceneActivation(false);
    for (;;) {
        if (loading_->isDone()) {
            // Made active before the report, so the Loaded callback already runs with this scene
            // active.
            if (setAsActiveScene) engine::SceneManager::SetActiveScene(LoadedScene(sceneIndex));
            // Nothing of this level is touched after the report.
            Report(Loaded);
            co_return;
        }
        const float progress = loading_->progress();
        // A failing listener must not stall the load.
        engine::Guarded([progress] { LevelLoadingProgress().Invoke(progress); });
        // A check that reads 0.4 only publishes it; one that reads 0.9 publishes it and releases
        // the scene, and a later check finds the load done and reports.
        if (progress >= kActivationProgress) loading_->SetAllowSceneActivation(true);
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

engine::Routine SceneLevelBase::UnloadRoutine() {
    while (loading_ && !loading_->isDone()) co_await engine::WaitSeconds(kCheckInterval);
    // Dropped once finished, so a later Unload does not take this old load for one in progress.
    loading_.reset();
    auto* scene = LoadedScene(sceneIndex);
    auto operation = scene ? engine::SceneManager::UnloadSceneAsync(scene) : nullptr;
    if (!operation) {
        Utilities::LevelUtility::Logger().Warn("Scene level " + std::to_string(sceneIndex) +
                                               " is not loaded; nothing to unload.");
        // Reported even with nothing to unload, so a caller waiting for the level to end can go
        // on; a load that cannot start stays silent instead.
        Report(UnLoaded);
        co_return;
    }
    for (;;) {
        if (operation->isDone()) {
            Report(UnLoaded);
            co_return;
        }
        const float progress = operation->progress();
        // Guarded as in the load, so that a throwing listener cannot keep UnLoaded from being
        // reported.
        engine::Guarded([progress] { LevelUnloadingProgress().Invoke(progress); });
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

void SceneLevelBase::Describe(engine::Describer& d) {
    d.Field("sceneIndex", sceneIndex).Field("setAsActiveScene", setAsActiveScene);
}

}  // namespace QuorvaleGames::GameUtilities::Models
