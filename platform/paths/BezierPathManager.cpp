/*
 * Samples a path of cubic Bezier curves through waypoints and maps between waypoint and point
 * indices. SegmentsOf decides how many points each curve adds, and all three public queries build
 * on it, so their indices agree.
 */
#include "platform/paths/BezierPathManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace platform {

namespace {
// A missing handle counts as a zero offset, which puts the control point on its waypoint; with
// both missing, the curve is a straight line.
engine::Vector3 Handle(const std::vector<engine::Vector3>& handles, int index) {
    return index >= 0 && index < static_cast<int>(handles.size())
               ? handles[static_cast<std::size_t>(index)]
               : engine::Vector3::zero();
}
}  // namespace

int BezierPathManager::SegmentsOf(int waypoint) const {
    float detail = pathDetail;
    if (customDetail && waypoint >= 0 && waypoint < static_cast<int>(segmentDetail.size()))
        detail = segmentDetail[static_cast<std::size_t>(waypoint)];
    // Ten segments per unit of detail, rounded: 1.0 gives 10, 0.25 gives 3. The minimum of 1 keeps
    // the division in GetPathPoints valid and point indices strictly rising.
    return std::max(1, static_cast<int>(std::lround(detail * 10.0f)));
}

std::vector<engine::Vector3> BezierPathManager::GetPathPoints(bool local) const {
    const auto waypoints = GetWaypoints();
    std::vector<engine::Vector3> points;
    if (waypoints.empty()) return points;
    // Handles are world offsets: curve in world space, then convert each point.
    auto out = [&](engine::Vector3 p) { return local ? transform().InverseTransformPoint(p) : p; };
    points.push_back(out(waypoints.front()->position()));
    for (int i = 0; i + 1 < static_cast<int>(waypoints.size()); ++i) {
        const engine::Vector3 a = waypoints[static_cast<std::size_t>(i)]->position();
        const engine::Vector3 b = waypoints[static_cast<std::size_t>(i + 1)]->position();
        const engine::Vector3 c1 = a + Handle(outHandles, i);
        const engine::Vector3 c2 = b + Handle(inHandles, i + 1);
        const int segments = SegmentsOf(i);
        // Starts at 1 because t = 0 is the previous curve's end, already in the list. Three
        // waypoints at 10 segments each give 1 + 10 + 10 = 21 points.
        for (int k = 1; k <= segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segments);
            const float u = 1.0f - t;
            points.push_back(out(a * (u * u * u) + c1 * (3.0f * u * u * t) +
                                 c2 * (3.0f * u * t * t) + b * (t * t * t)));
        }
    }
    return points;
}

int BezierPathManager::GetPointIndex(int waypoint) const {
    const int count = GetWaypointCount();
    // The inner max keeps the upper bound at 0 for an empty path, as clamp needs low <= high.
    waypoint = std::clamp(waypoint, 0, std::max(0, count - 1));
    int point = 0;
    // Sums the curves before the waypoint: at 10 segments each, waypoint 2 is point 20.
    for (int i = 0; i < waypoint; ++i) point += SegmentsOf(i);
    return point;
}

// The reverse of GetPointIndex, giving -1 for a point between waypoints. At 10 segments each,
// point 10 is waypoint 1, while 15 is passed when the sum reaches 20.
int BezierPathManager::GetWaypointIndex(int pointIndex) const {
    const int count = GetWaypointCount();
    int point = 0;
    for (int i = 0; i < count; ++i) {
        if (point == pointIndex) return i;
        if (point > pointIndex) return -1;
        point += SegmentsOf(i);
    }
    return -1;
}

void BezierPathManager::Describe(engine::Describer& d) {
    d.Field("pathDetail", pathDetail);
    d.Field("customDetail", customDetail);
    d.Field("segmentDetail", segmentDetail);
    d.Field("inHandles", inHandles);
    d.Field("outHandles", outHandles);
}

}  // namespace platform
