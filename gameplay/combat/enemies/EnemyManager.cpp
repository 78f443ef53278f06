/*
 * Opens one wave at a time by switching spawn-point objects on and off. `spawnOpenCounter` picks
 * the entry of `enemySpawnPos`, so both must be set before `EnemyCreate` runs, and nothing here
 * advances the counter. `Reset` empties the lists and returns to index 0, after which the spawn
 * points must be supplied again.
 */
#include "gameplay/combat/enemies/EnemyManager.h"

#include "engine/core/Log.h"
#include "gameplay/player/CoverPathController.h"

namespace Managers {

void EnemyManager::EnemyCreate() {
    // A level without this spawn point is faulty data: report it and open nothing.
    if (spawnOpenCounter < 0 || spawnOpenCounter >= static_cast<int>(enemySpawnPos.size())) {
        engine::LogError("EnemyManager: no spawn point " + std::to_string(spawnOpenCounter) +
                         " in this level; no wave opened.");
        return;
    }
    const auto& open = enemySpawnPos[static_cast<std::size_t>(spawnOpenCounter)];
    if (open) open->SetActive(true);
    if (auto markers = Controller::CoverPathController::Instance())
        markers->UpdatePaths(spawnOpenCounter);
    // `closeAll` also switches off the point just opened, so the second activation is needed;
    // without it no wave would stay open.
    closeAll();
    if (open) open->SetActive(true);
}

void EnemyManager::closeAll() {
    for (const auto& point : enemySpawnPos)
        if (point) point->SetActive(false);
}

void EnemyManager::EnemiesRunCover(bool /*dontWait*/) {
    engine::LogWarning("ENEMIES RUNNING COVER");
    EnemiesAreAlerted = true;
}

void EnemyManager::Reset() {
    enemyList.clear();
    enemySpawnPos.clear();
    currentLevel_enemyCounter = 0;
    spawnOpenCounter = 0;
    EnemiesAreAlerted = false;
}

void EnemyManager::Describe(engine::Describer& d) {
    d.Field("enemyList", enemyList)
        .Field("enemySpawnPos", enemySpawnPos)
        .Field("currentLevel_enemyCounter", currentLevel_enemyCounter)
        .Field("spawnOpenCounter", spawnOpenCounter)
        .Field("EnemiesAreAlerted", EnemiesAreAlerted);
}

}  // namespace Managers
