#pragma once
// One enemy of a wave: a spawner on a spawn point's child instantiates its
// enemy template under itself when it starts (the spawn point's first
// activation) and adds it to the wave's live list 0.2 s later (game time),
// unless the enemy is gone by then. A spawner without a template (the spawn
// point's own record) spawns nothing. Walking the path and the waypoint
// stops come with the enemy behaviour. Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "platform/paths/PathManager.h"

namespace Controller {

class EnemySpawner : public QuorvaleGames::Rigwright::SingletonBehaviour<EnemySpawner> {
public:
    enum class EnemySpawnerEnums { BeforeSelection = 0, SelectionA = 1, SelectionB = 2 };

    void Start() override;
    void Describe(engine::Describer& d) override;

    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& spawnList() const {
        return spawnList_;
    }

    engine::Ref<platform::PathManager> pathContainer;
    engine::Ref<platform::PathManager> coverPath;
    engine::Ref<engine::GameObject> EnemyTemplate;
    EnemySpawnerEnums spawnerOwner = EnemySpawnerEnums::BeforeSelection;
    bool isFollow = false;
    /// The kill-follow path of this wave: 0 random, else the path number + 1.
    int _cameraFollowType = 0;
    bool isEnemyInHeli = false;

private:
    engine::Ref<engine::GameObject> enemyObj_;
    std::vector<engine::Ref<engine::GameObject>> spawnList_;
};

constexpr auto EnumNames(EnemySpawner::EnemySpawnerEnums) {
    using T = EnemySpawner::EnemySpawnerEnums;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::BeforeSelection, "BeforeSelection"}, E{T::SelectionA, "SelectionA"},
                      E{T::SelectionB, "SelectionB"}};
}

/// The level's per-path wave lists; installs the right one into the wave
/// manager and opens the first wave when the level wakes.
class EnemyController : public engine::Component {
public:
    [[nodiscard]] static engine::Ref<EnemyController>& enemy();

    void Awake() override;
    void Describe(engine::Describer& d) override;

    /// Gives the wave manager the chosen path's spawn points and sets up the markers.
    void SelectEnemySpawnList();

    std::vector<engine::Ref<engine::GameObject>> enemyPosList;
    std::vector<engine::Ref<engine::GameObject>> enemyPosListA;
    std::vector<engine::Ref<engine::GameObject>> enemyPosListB;
    int selectedPathId = 0;
};

}  // namespace Controller
