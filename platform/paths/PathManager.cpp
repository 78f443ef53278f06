/*
 * Reads the child transforms afresh on each call and keeps no copy, so an index holds only until
 * the children change. Here path points and waypoints share one numbering, which reduces the two
 * index mappings to a range check and a clamp; a subclass that computes extra points has to
 * override both along with GetPathPoints.
 */
#include "platform/paths/PathManager.h"

#include <algorithm>

namespace platform {

std::vector<engine::Ref<engine::Transform>> PathManager::GetWaypoints() const {
    std::vector<engine::Ref<engine::Transform>> result;
    for (engine::Transform* child : transform().children()) result.push_back(engine::RefTo(child));
    return result;
}

int PathManager::GetWaypointCount() const {
    return transform().childCount();
}

engine::Ref<engine::Transform> PathManager::GetWaypoint(int index) const {
    if (index < 0 || index >= GetWaypointCount()) return {};
    return engine::RefTo(&transform().GetChild(index));
}

std::vector<engine::Vector3> PathManager::GetPathPoints(bool local) const {
    std::vector<engine::Vector3> points;
    for (engine::Transform* child : transform().children())
        points.push_back(PositionOf(*child, local));
    return points;
}

int PathManager::GetWaypointIndex(int pointIndex) const {
    return pointIndex >= 0 && pointIndex < GetWaypointCount() ? pointIndex : -1;
}

int PathManager::GetPointIndex(int waypoint) const {
    // The inner max keeps the upper bound at 0 when there are no children, because std::clamp
    // needs low <= high. With 3 waypoints, 7 gives 2 and -1 gives 0; an empty path also gives 0,
    // although it has no point there.
    return std::clamp(waypoint, 0, std::max(0, GetWaypointCount() - 1));
}

engine::Vector3 PathManager::PositionOf(const engine::Transform& waypoint, bool local) const {
    return local ? transform().InverseTransformPoint(waypoint.position()) : waypoint.position();
}

}  // namespace platform
