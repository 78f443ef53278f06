#pragma once
// The wave manager. A wave is a spawn point: an object whose child spawners
// each spawn one enemy when it is first activated. The manager holds the
// spawn points of the path the player is on, in wave order, with exactly one
// active at a time, and the live enemies of the open wave. It alerts the
// open wave at once (cover enemies run to their cover, the others shoot back
// after a short random delay), and when the last enemy of the wave dies it
// counts the wave once, lets the player walk on, and opens the next spawn
// point or reports the level won. Main thread only; delays are timed
// routines in game time.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/enemies/EnemyController.h"

namespace Managers {

class EnemyManager : public Utilities::SingletonBehaviour<EnemyManager> {
public:
    // ---- waves ----
    /// Activates the spawn point at `spawnOpenCounter` alone and colours the
    /// cover markers for it; nothing (with an error naming the level as
    /// faulty) when there is none.
    void EnemyCreate();
    /// Deactivates every spawn point.
    void closeAll();
    /// The spawn point at `spawnOpenCounter`; none past the list's end.
    [[nodiscard]] engine::Ref<engine::GameObject> OpenSpawnPoint() const;

    // ---- the installed spawn points ----
    /// The waves are now `lists`' list `which` (the path the player is on),
    /// referred to, not copied, for as long as that level's lists exist.
    void InstallSpawnPoints(const engine::Ref<Controller::EnemyController>& lists,
                            Controller::EnemyController::Lists which);
    /// The installed list; empty without one or once its level is gone.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& enemySpawnPos() const;
    /// The open wave may be cleared; `time` is the delay before the player walks on.
    void EnemyDead(float time);
    /// Empties the live list and the installed spawn-point list (the level's own),
    /// zeroes the counters, clears the alert.
    void Reset();
    /// Before switching to the other path's waves: the spawn points stay.
    void ResetSelection();

    // ---- alert ----
    /// Alerts every enemy of the open wave.
    void EnemiesRunCover(bool dontWait);
    /// `EnemiesRunCover` after `delay` seconds; run on the caller's host.
    engine::Routine DelayedEnemiesRunCover(bool dontWait, float delay);
    /// Scene events only: every enemy's outline on or off.
    void EnemyOutlineState(bool state);

    /// Drops the live list and the link to the level's lists with the manager.
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- fields ----
    std::vector<engine::Ref<engine::GameObject>> enemyList;
    int currentLevel_enemyCounter = 0;
    int spawnOpenCounter = 0;
    bool EnemiesAreAlerted = false;
    bool IsEnemyDetectionTriggered = false;
    int TriggeredEnemyHashCode = 0;

private:
    /// The installed list itself; null without one.
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>>* InstalledList() const;
    void RunToCover(engine::GameObject& enemy);
    void ReleaseHostage();
    /// Closes the open wave; false when a tied hostage keeps it open.
    bool CloseWave(float time);
    [[nodiscard]] bool HostageStillTied() const;
    /// The wave whose kill-mission count was taken (one count per wave).
    int countedWave_ = -1;
    engine::Ref<Controller::EnemyController> spawnLists_;
    Controller::EnemyController::Lists installed_ = Controller::EnemyController::Lists::Common;
};

}  // namespace Managers
