#pragma once
// Turns a level's waypoint path into the player's route: the cover on each
// waypoint is wired into the path mover so that passing waypoint i fires the
// cover of waypoint i, then the mover starts on the path. A waypoint without
// a cover, or fewer cover templates than waypoints, is faulty level data: it
// is logged and the mover still starts with what exists. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Transform.h"
#include "game/combat/world/splineMove.h"
#include "game/player/Cover.h"
#include "platform/paths/PathManager.h"

namespace Behaviours {

class WPBehaviour : public engine::Component {
public:
    /// Wires every waypoint's cover into `wp_event` and starts it on `wpPathMan`.
    void ManageWaypoint();
    /// One waypoint (`wPparent` is not used).
    void CreateCover(const engine::Ref<engine::Transform>& wPparent, int wp_id);
    /// Event `id` of the mover becomes the cover's eventCover.
    void EventsAdd(const engine::Ref<Controller::Cover>& cover, int id);

    /// Drops its covers and mover (the player refers back to this path).
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<Controller::Cover>> CoverTemplateList;
    std::vector<engine::Ref<Controller::Cover>> coverIniList;
    std::vector<engine::Ref<Controller::Cover>> coverTempList;
    engine::Ref<gameplay::splineMove> wp_event;
    std::vector<std::shared_ptr<engine::SceneEvent<>>> playerEvents;
    std::vector<engine::Ref<engine::Transform>> waypointList;
    engine::Ref<platform::PathManager> wpPathMan;
};

}  // namespace Behaviours
