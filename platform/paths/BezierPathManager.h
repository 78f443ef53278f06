#pragma once
// A curved path container: a cubic Bézier between each waypoint and the next,
// shaped by the waypoint's out-handle and the next waypoint's in-handle
// (offsets from the waypoint, in world units; a missing handle is zero, which
// gives a straight span). Each span is cut into `pathDetail` x 10 segments,
// or into that waypoint's own `segmentDetail` x 10 with `customDetail`.

#include <vector>

#include "platform/paths/PathManager.h"

namespace platform {

class BezierPathManager : public PathManager {
public:
    [[nodiscard]] std::vector<engine::Vector3> GetPathPoints(bool local = false) const override;
    [[nodiscard]] int GetWaypointIndex(int pointIndex) const override;
    [[nodiscard]] int GetPointIndex(int waypoint) const override;
    /// Path segments of the span that starts at waypoint `waypoint` (at least 1).
    [[nodiscard]] int SegmentsOf(int waypoint) const;

    void Describe(engine::Describer& d) override;

    float pathDetail = 1.0f;
    bool customDetail = false;
    std::vector<float> segmentDetail;         // per waypoint, with customDetail
    std::vector<engine::Vector3> inHandles;   // per waypoint
    std::vector<engine::Vector3> outHandles;  // per waypoint
};

}  // namespace platform
