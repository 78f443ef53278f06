#pragma once
// A camera path: waypoints in the local space of its object, joined by
// straight segments, optionally looped. Tracked-dolly stages ride it. A
// position on the path is given in path units (waypoint index, fractional),
// in distance along the path, or normalised 0..1. Main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class PathUnits { PathUnits = 0, Distance = 1, Normalized = 2 };
constexpr auto EnumNames(PathUnits) {
    return std::array{EnumEntry<PathUnits>{PathUnits::PathUnits, "PathUnits"},
                      EnumEntry<PathUnits>{PathUnits::Distance, "Distance"},
                      EnumEntry<PathUnits>{PathUnits::Normalized, "Normalized"}};
}

class CameraPath final : public Component {
public:
    // ---- shape ----
    [[nodiscard]] const std::vector<Vector3>& Waypoints() const { return waypoints_; }
    void SetWaypoints(std::vector<Vector3> localPoints) { waypoints_ = std::move(localPoints); }
    [[nodiscard]] bool Looped() const { return looped_; }
    void SetLooped(bool looped) { looped_ = looped; }

    // ---- queries (world space) ----
    /// Highest path-unit position (number of segments); 0 with fewer than two points.
    [[nodiscard]] float MaxUnit() const;
    [[nodiscard]] float PathLength() const;
    /// Clamps (or wraps, when looped) a position in `units`.
    [[nodiscard]] float StandardizeUnit(float position, PathUnits units) const;
    [[nodiscard]] Vector3 EvaluatePosition(float position,
                                           PathUnits units = PathUnits::PathUnits) const;
    /// Unit direction of travel at a position (forward with fewer than two points).
    [[nodiscard]] Vector3 EvaluateTangent(float position,
                                          PathUnits units = PathUnits::PathUnits) const;
    /// Looks along the tangent with world up.
    [[nodiscard]] Quaternion EvaluateOrientation(float position,
                                                 PathUnits units = PathUnits::PathUnits) const;
    /// Position on the path nearest to a world point, in `units`.
    [[nodiscard]] float FindClosestPoint(Vector3 worldPoint,
                                         PathUnits units = PathUnits::PathUnits) const;
    /// Converts between unit kinds.
    [[nodiscard]] float ToPathUnits(float position, PathUnits units) const;
    [[nodiscard]] float FromPathUnits(float pathUnits, PathUnits units) const;

    void Describe(Describer& d) override;

private:
    [[nodiscard]] std::size_t SegmentCount() const;
    [[nodiscard]] Vector3 WorldPoint(std::size_t index) const;
    [[nodiscard]] float SegmentLength(std::size_t segment) const;

    std::vector<Vector3> waypoints_;
    bool looped_ = false;
};

}  // namespace engine
