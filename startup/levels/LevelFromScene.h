#pragma once
// A level that is a scene of the build list, loaded additively. Load and
// Unload run routines on the timing service (so no scene change stops them)
// that check the engine's operation on their first step and every 0.1 s of
// scaled time: a load holds its activation until it reaches 0.9, then lets
// it through; progress goes out on the static events until the operation is
// done, then the level reports Loaded / UnLoaded. Main thread only.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "startup/levels/LevelBase.h"

namespace QuorvaleGames::GameUtilities::Models {

class SceneLevelBase : public LevelBase {
public:
    SceneLevelBase() = default;
    SceneLevelBase(const SceneLevelBase&) = delete;
    SceneLevelBase& operator=(const SceneLevelBase&) = delete;
    /// Stops this level's routines (a level dropped mid-load reports nothing).
    ~SceneLevelBase() override;

    /// Stores Loaded, calls `onLoading` and starts loading the scene. A scene
    /// index outside the build list logs an Error and never reports loaded.
    void Load(Callback onLoaded, const Callback& onLoading) override;
    /// Stores UnLoaded, calls `unLoading` and starts unloading the scene; a
    /// load still in progress is let through first. A scene that is not
    /// loaded reports unloaded at once.
    void Unload(Callback unLoaded, const Callback& unLoading) override;

    /// Load progress, 0 to 1, on each check of a load that is not done.
    static engine::Event<void(float)>& LevelLoadingProgress();
    /// Unload progress, 0 to 1, on each check of an unload that is not done.
    static engine::Event<void(float)>& LevelUnloadingProgress();

    void Describe(engine::Describer& d);

    int sceneIndex = 0;
    bool setAsActiveScene = false;

private:
    engine::Routine LoadRoutine();
    engine::Routine UnloadRoutine();

    std::shared_ptr<engine::AsyncOperation> loading_;
    engine::RoutineHandle loadRoutine_;
    engine::RoutineHandle unloadRoutine_;
};

}  // namespace QuorvaleGames::GameUtilities::Models
