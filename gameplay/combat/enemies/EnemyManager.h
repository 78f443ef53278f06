#pragma once
// The wave manager: the spawn points of the path the player is on (one per
// wave, exactly one active at a time), the live enemies of the open wave,
// and whether the group has been alerted. This issue needs opening a wave,
// closing every spawn point, resetting, and the alert flag; clearing a wave
// and the enemies' reactions to an alert come with the enemy behaviour.
// Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

class EnemyManager : public Utilities::SingletonBehaviour<EnemyManager> {
public:
    /// Activates the spawn point at `spawnOpenCounter` alone and colours the
    /// cover markers for it; nothing (with an error) when there is none.
    void EnemyCreate();
    /// Deactivates every spawn point.
    void closeAll();
    /// Alerts the open wave.
    void EnemiesRunCover(bool dontWait);
    void Reset();

    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<engine::GameObject>> enemyList;
    std::vector<engine::Ref<engine::GameObject>> enemySpawnPos;
    int currentLevel_enemyCounter = 0;
    int spawnOpenCounter = 0;
    bool EnemiesAreAlerted = false;
    bool IsEnemyDetectionTriggered = false;
    int TriggeredEnemyHashCode = 0;
};

}  // namespace Managers
