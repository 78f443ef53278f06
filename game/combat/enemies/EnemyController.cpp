/*
 * Feeds the wave manager with the spawn points of the current path and keeps its own tally of
 * spawners. Waking and choosing a path follow the same course: clear the manager's state, install
 * the list, open the first wave, then recount the spawners. The manager works on the vectors held
 * here and not on copies, so the order of clearing and installing matters.
 */
#include "game/combat/enemies/EnemyController.h"

#include "engine/core/StaticRegistry.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/player/CoverPathController.h"
#include "game/player/PathControllers.h"

namespace Controller {

engine::Ref<EnemyController>& EnemyController::enemy() {
    static engine::Ref<EnemyController> current;
    static engine::ResetOnce reset([] { current.Reset(); });
    return current;
}

void EnemyController::Awake() {
    const auto& waves = Managers::EnemyManager::Instance();
    // Reset empties whichever list the manager has installed, so it must come before
    // SelectEnemySpawnList; afterwards it would wipe this level's own spawn points.
    if (waves) waves->Reset();
    enemy() = engine::RefTo(this);
    SelectEnemySpawnList();
    if (waves) waves->EnemyCreate();
    GetSpawnerChildren();
}

void EnemyController::UpdateSelectedPath(int newPathId) {
    // Set first, because SelectedList and GetSpawnerChildren both read it.
    selectedPathId = newPathId;
    const auto& waves = Managers::EnemyManager::Instance();
    if (waves) {
        // closeAll works on the installed list, so it has to run while the old path's list is
        // still in place. ResetSelection is used instead of Reset because Reset would empty that
        // list, and GetSpawnerChildren still reads the common one.
        waves->closeAll();
        waves->ResetSelection();
    }
    SelectEnemySpawnList();
    if (waves) waves->EnemyCreate();
    GetSpawnerChildren();
}

// Moves enemies from one count to the other, so their sum stays the same: 5 and 0 become 4 and 1.
void EnemyController::EnemySpawnerCountUpdate(int enemyCount) {
    totalEnemyCount -= enemyCount;
    deadEnemyCount += enemyCount;
}

std::vector<engine::Ref<engine::GameObject>>& EnemyController::List(Lists which) {
    switch (which) {
        case Lists::PathA:
            return enemyPosListA;
        case Lists::PathB:
            return enemyPosListB;
        case Lists::Common:
            break;
    }
    return enemyPosList;
}

EnemyController::Lists EnemyController::SelectedList() const {
    return selectedPathId == 2 ? Lists::PathB : selectedPathId == 1 ? Lists::PathA : Lists::Common;
}

void EnemyController::SelectEnemySpawnList() {
    const auto& list = List(SelectedList());
    if (const auto& waves = Managers::EnemyManager::Instance()) {
        waves->InstallSpawnPoints(engine::RefTo(this), SelectedList());
        // Despite its name this counts waves: it starts at the number of spawn points and
        // CloseWave takes one off for each cleared wave.
        waves->currentLevel_enemyCounter = static_cast<int>(list.size());
    }
    const auto& markers = CoverPathController::Instance();
    if (!markers) return;
    markers->ClearPaths();
    const auto level = GetComponentInParent<LevelBehaviour>();
    // Old markers are always cleared, but a level with PPathA set gets new ones only after a
    // choice: with id 0 none are made, with id 1 and four points in list A four are.
    if (level && (!level->PPathA || selectedPathId > 0))
        markers->CreatePaths(static_cast<int>(list.size()));
}

void EnemyController::GetSpawnerChildren() {
    using Side = EnemySpawner::EnemySpawnerEnums;
    const Side side = selectedPathId == 1   ? Side::SelectionA
                      : selectedPathId == 2 ? Side::SelectionB
                                            : Side::BeforeSelection;
    deadEnemyCount = 0;
    ChildList.clear();
    // Replaced by the number of collected spawners as soon as one live point has been searched;
    // points holding 2, 0 and 1 matching spawners end at 3.
    totalEnemyCount = static_cast<int>(enemyPosList.size());
    for (const auto& point : enemyPosList) {
        if (!point) continue;
        for (const auto& spawner : point->GetComponentsInChildren<EnemySpawner>()) {
            if (spawner->EnemyTemplate && spawner->spawnerOwner == side)
                ChildList.push_back(spawner->gameObject());
        }
        totalEnemyCount = static_cast<int>(ChildList.size());
    }
}

void EnemyController::Describe(engine::Describer& d) {
    d.Field("enemyPosList", enemyPosList)
        .Field("enemyPosListA", enemyPosListA)
        .Field("enemyPosListB", enemyPosListB)
        .Field("selectedPathId", selectedPathId);
}

}  // namespace Controller
