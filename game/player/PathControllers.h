#pragma once
// The path registry and the waypoint controllers that bind a level's paths
// to the player's mover: WPController is the level's main path (it
// registers itself as the player's waypoint controller when created),
// SelectionWPController a branch after a fork (bound when chosen), and
// WayPointController a plain controller. Each sits on the object carrying
// its path container. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/combat/world/WPBehaviour.h"

namespace Controller {

class PathController : public engine::Component {
public:
    /// The path controller created last.
    [[nodiscard]] static engine::Ref<PathController>& pathController();

    void Awake() override { pathController() = engine::RefTo(this); }
    void Describe(engine::Describer& d) override {
        d.Field("pathList", pathList).Field("enemySpawn", enemySpawn);
    }

    std::vector<engine::Ref<engine::Transform>> pathList;
    std::vector<engine::Ref<engine::Transform>> enemySpawn;
};

class WPController : public Behaviours::WPBehaviour {
public:
    void Awake() override;
};

class SelectionWPController : public Behaviours::WPBehaviour {
public:
    /// Binds this branch to the player's mover (before ManageWaypoint).
    void SetAction();
    void Describe(engine::Describer& d) override;
};

class WayPointController : public Behaviours::WPBehaviour {};

}  // namespace Controller
