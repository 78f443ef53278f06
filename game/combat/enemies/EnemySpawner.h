#pragma once
// One enemy of a wave. A spawner on a spawn point's child instantiates its
// enemy template under itself when it starts (the spawn point's first
// activation), puts it on its waypoint path, and adds it to the wave's live
// list 0.2 s later (game time) if it is still alive then. Each waypoint's
// cover decides what the enemy does there: a plain stop halts it for good,
// anything else pauses it for the waypoint's time and walks it on at the
// waypoint's speed. A spawner without a template (the spawn point's own
// record) spawns nothing; it may hold the wave's hostage. Main thread only.

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakHandle.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/combat/enemies/EnemyController.h"  // the lists of spawn points
#include "game/combat/enemies/EnemyEnums.h"
#include "game/combat/world/splineMove.h"
#include "platform/paths/PathManager.h"

namespace Controller {

class EnemySpawner : public QuorvaleGames::Rigwright::SingletonBehaviour<EnemySpawner> {
public:
    enum class EnemySpawnerEnums { BeforeSelection = 0, SelectionA = 1, SelectionB = 2 };

    void Start() override;
    void Describe(engine::Describer& d) override;

    // ---- waypoint orders ----
    /// The enemy idles and its path mover stops.
    void Stop();
    /// 1 idles the enemy, 2 walks it.
    void CoverStopAnim(int states);
    /// Idles and pauses the enemy for `pauseTime`, waits out a kill camera and
    /// a "GetUp" clip, then walks it on at `speed`.
    engine::Routine PauseWalk(float pauseTime, float speed);
    /// No caller: starts PauseWalk.
    void Pause(float pause, float speed) { StartRoutine(PauseWalk(pause, speed)); }
    /// The wave's hostage, when this record holds one, cowers ("AllyTerrified").
    void TerrifyAlly();

    // ---- queries ----
    /// The enemies this spawner added (live ones; the hierarchy owns them).
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> spawnList() const;
    [[nodiscard]] engine::Ref<engine::GameObject> enemyObj() const { return enemyObj_.Lock(); }

    // ---- fields ----
    engine::Ref<platform::PathManager> pathContainer;
    engine::Ref<platform::PathManager> coverPath;
    gameplay::LoopType pathMoveMode = gameplay::LoopType::random;
    engine::Ref<engine::GameObject> EnemyTemplate;
    /// One event per waypoint of `pathContainer`; becomes the enemy mover's list.
    std::vector<std::shared_ptr<gameplay::WaypointEvent>> events;
    bool allyAdd = false;
    /// The hostage's animator (the hostage's own hit reaction comes with its Part).
    engine::Ref<engine::Animator> allyHuman;
    EnemySpawnerEnums spawnerOwner = EnemySpawnerEnums::BeforeSelection;
    TakeCoverType TakeCover = TakeCoverType::HighRight;
    CoverMovementType CoverMovement = CoverMovementType::Run;
    bool isFollow = false;
    /// The kill-follow path of this wave: 0 random, else the path number + 1.
    int _cameraFollowType = 0;
    bool isEnemyInHeli = false;

private:
    void AddWhenAlive();
    void WireWaypoints();
    [[nodiscard]] engine::Ref<class EnemyAdvancedContoller> Ai() const;

    // Held weakly: the enemy is a child of this spawner.
    engine::WeakHandle<engine::GameObject> enemyObj_;
    std::vector<engine::WeakHandle<engine::GameObject>> spawnList_;
};

constexpr auto EnumNames(EnemySpawner::EnemySpawnerEnums) {
    using T = EnemySpawner::EnemySpawnerEnums;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::BeforeSelection, "BeforeSelection"}, E{T::SelectionA, "SelectionA"},
                      E{T::SelectionB, "SelectionB"}};
}

}  // namespace Controller
