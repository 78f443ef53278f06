/*
 * Starts a level's first wave and fills the list of live enemies. On waking, the controller resets
 * the wave manager, hands it the selected path's spawn points and opens index 0. A spawner creates
 * its enemy when it starts and registers it after a short delay. Both skip the wave manager's
 * steps when no instance exists.
 */
#include "gameplay/combat/enemies/EnemySpawner.h"

#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/flow/level/LevelBehaviour.h"
#include "gameplay/combat/enemies/EnemyManager.h"
#include "gameplay/player/CoverPathController.h"
#include "gameplay/player/PathControllers.h"

namespace Controller {

void EnemySpawner::Start() {
    if (!EnemyTemplate) return;
    enemyObj_ = engine::Instantiate(EnemyTemplate, &transform());
    enemyObj_->SetActive(true);
    // The callback runs after this method has returned, so it holds a checked `Ref` instead of
    // `this`; the spawner may be gone by then.
    const auto self = engine::RefTo(this);
    WaitUtils::Instance()->WaitAndDo(false, 0.2f, [self] {
        // An enemy killed or removed in its first 0.2 s must not count as alive.
        if (!self || !self->enemyObj_ || !self->enemyObj_->activeInHierarchy()) return;
        self->spawnList_.push_back(self->enemyObj_);
        if (const auto& waves = Managers::EnemyManager::Instance())
            waves->enemyList.push_back(self->enemyObj_);
    });
}

void EnemySpawner::Describe(engine::Describer& d) {
    d.Field("pathContainer", pathContainer)
        .Field("coverPath", coverPath)
        .Field("EnemyTemplate", EnemyTemplate)
        .Field("spawnerOwner", spawnerOwner)
        .Field("isFollow", isFollow)
        .Field("_cameraFollowType", _cameraFollowType)
        .Field("isEnemyInHeli", isEnemyInHeli);
}

engine::Ref<EnemyController>& EnemyController::enemy() {
    static engine::Ref<EnemyController> current;
    static engine::ResetOnce reset([] { current.Reset(); });
    return current;
}

// `Reset` comes first because it clears the spawn list that `SelectEnemySpawnList` installs;
// `EnemyCreate` comes last because it reads that list.
void EnemyController::Awake() {
    const auto& waves = Managers::EnemyManager::Instance();
    if (waves) waves->Reset();
    enemy() = engine::RefTo(this);
    SelectEnemySpawnList();
    if (waves) waves->EnemyCreate();
}

void EnemyController::SelectEnemySpawnList() {
    // Path 2 takes list B and path 1 list A; any other id, such as the default 0, takes
    // `enemyPosList`.
    const auto& list = selectedPathId == 2   ? enemyPosListB
                       : selectedPathId == 1 ? enemyPosListA
                                             : enemyPosList;
    if (const auto& waves = Managers::EnemyManager::Instance()) {
        waves->enemySpawnPos = list;
        waves->currentLevel_enemyCounter = static_cast<int>(list.size());
    }
    const auto& markers = CoverPathController::Instance();
    if (!markers) return;
    markers->ClearPaths();
    const auto level = GetComponentInParent<LevelBehaviour>();
    // A level with `PPathA` gets no new markers while the id is 0, only once a path above 0 is
    // selected. The old ones are cleared either way.
    if (level && (!level->PPathA || selectedPathId > 0))
        markers->CreatePaths(static_cast<int>(list.size()));
}

void EnemyController::Describe(engine::Describer& d) {
    d.Field("enemyPosList", enemyPosList)
        .Field("enemyPosListA", enemyPosListA)
        .Field("enemyPosListB", enemyPosListB)
        .Field("selectedPathId", selectedPathId);
}

}  // namespace Controller
