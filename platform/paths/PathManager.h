#pragma once
// The waypoint path package: path containers holding ordered waypoints and
// giving the points a mover follows. A plain `PathManager` takes its child
// transforms, in sibling order, as the waypoints and its path points are
// their positions. A `BezierPathManager` puts a cubic curve between every two
// waypoints (handles per waypoint) and gives the computed points; it maps
// those points back to waypoints. Points are world positions, or positions in
// the container's own space with `local`. Waypoints are read when asked, so
// children added at run time count. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace platform {

class PathManager : public engine::Component {
public:
    /// The waypoint transforms in order.
    [[nodiscard]] std::vector<engine::Ref<engine::Transform>> GetWaypoints() const;
    [[nodiscard]] int GetWaypointCount() const;
    /// The waypoint at `index`; empty when out of range.
    [[nodiscard]] engine::Ref<engine::Transform> GetWaypoint(int index) const;

    /// The points to animate over.
    [[nodiscard]] virtual std::vector<engine::Vector3> GetPathPoints(bool local = false) const;
    /// The waypoint a path point stands for; -1 for a point between waypoints
    /// or out of range.
    [[nodiscard]] virtual int GetWaypointIndex(int pointIndex) const;
    /// The path point of waypoint `waypoint` (clamped to the waypoints).
    [[nodiscard]] virtual int GetPointIndex(int waypoint) const;

protected:
    /// A waypoint's position, world or local to this container.
    [[nodiscard]] engine::Vector3 PositionOf(const engine::Transform& waypoint, bool local) const;
};

}  // namespace platform
