#pragma once
// The level's per-path wave lists: the common waves and, at a path choice,
// the waves of path A and of path B, each in wave order. When the level
// wakes it resets the wave manager, installs the common list and opens the
// first wave; a path choice closes every spawn point, installs the chosen
// path's list and opens its first wave. It also counts the spawners of the
// chosen side and their deaths. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Controller {

class EnemyController : public engine::Component {
public:
    /// The level's three lists of spawn points.
    enum class Lists { Common, PathA, PathB };

    /// The level's lists (the one woken last).
    [[nodiscard]] static engine::Ref<EnemyController>& enemy();
    /// One of the lists itself.
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>>& List(Lists which);
    /// The list of the chosen path (the common one before a choice).
    [[nodiscard]] Lists SelectedList() const;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    /// The path choice: 1 path A, 2 path B.
    void UpdateSelectedPath(int newPathId);
    /// One enemy of the current spawner died (the damage component passes 1).
    void EnemySpawnerCountUpdate(int enemyCount);
    /// Gives the wave manager the chosen path's spawn points and sets up the markers.
    void SelectEnemySpawnList();
    /// Collects the chosen side's spawners from the common spawn points.
    void GetSpawnerChildren();

    std::vector<engine::Ref<engine::GameObject>> enemyPosList;
    std::vector<engine::Ref<engine::GameObject>> enemyPosListA;
    std::vector<engine::Ref<engine::GameObject>> enemyPosListB;
    int selectedPathId = 0;
    std::vector<engine::Ref<engine::GameObject>> ChildList;
    int totalEnemyCount = 0;
    int deadEnemyCount = 0;
};

}  // namespace Controller
