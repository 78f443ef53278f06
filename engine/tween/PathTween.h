#pragma once
// Path tweens: a position moved along a polyline or curve through given
// points, at a constant speed along the arc (the ease bends time, not space).
// Curves are sampled `resolution` times per span and measured by arc length.
// When the start position read at start differs from the first point, it is
// prepended as waypoint 0, so waypoint indexes count from where the tween
// starts. Waypoint callbacks fire with that index as each waypoint is passed
// (waypoint 0 on the first advance), in order, several per frame if need be;
// a closing point of a closed loop is not reported (waypoint 0 is, on the next
// loop). Speed-based tweens learn their duration when they start (ForceInit).
// Main thread only, like every tween.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class PathType { Linear = 0, CatmullRom = 1, CubicBezier = 2 };
/// How the look-ahead orientation is computed.
enum class PathMode { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };
/// Axis set for locks (bit flags; W is accepted and has no effect).
enum AxisConstraint : int { AxisNone = 0, AxisX = 2, AxisY = 4, AxisZ = 8, AxisW = 16 };

constexpr auto EnumNames(PathType) {
    return std::array{EnumEntry<PathType>{PathType::Linear, "Linear"},
                      EnumEntry<PathType>{PathType::CatmullRom, "CatmullRom"},
                      EnumEntry<PathType>{PathType::CubicBezier, "CubicBezier"}};
}
constexpr auto EnumNames(PathMode) {
    return std::array{EnumEntry<PathMode>{PathMode::Ignore, "Ignore"},
                      EnumEntry<PathMode>{PathMode::Full3D, "Full3D"},
                      EnumEntry<PathMode>{PathMode::TopDown2D, "TopDown2D"},
                      EnumEntry<PathMode>{PathMode::Sidescroller2D, "Sidescroller2D"}};
}

class PathTween final : public Tween {
public:
    using PositionGetter = std::function<Vector3()>;
    using PositionSetter = std::function<void(const Vector3&)>;
    using RotationGetter = std::function<Quaternion()>;
    using RotationSetter = std::function<void(const Quaternion&)>;

    /// `points`: the waypoints (for CubicBezier: anchor, then control, control,
    /// anchor per span). `durationOrSpeed` is seconds, or units per second
    /// with `speedBased`. `resolution`: samples per curved span (at least 1).
    PathTween(std::vector<Vector3> points, float durationOrSpeed, bool speedBased, PathType type,
              PathMode mode, int resolution, PositionGetter getter, PositionSetter setter);

    // ---- settings (before the tween starts) ----
    PathTween& SetCloseLoop(bool close = true);
    /// Axes (AxisConstraint bits) on which the position keeps its start value.
    PathTween& SetLockPosition(int axes);
    /// Axes about which the look-ahead orientation does not turn.
    PathTween& SetLockRotation(int axes);
    /// Orientation along the path: look `lookAhead` (fraction of the path,
    /// 0..1) ahead; 0 or PathMode::Ignore leaves the rotation alone.
    PathTween& SetLookAhead(float lookAhead, RotationGetter getter, RotationSetter setter);
    /// Fires with the waypoint index as each waypoint is passed.
    PathTween& OnWaypointChange(std::function<void(int)> callback);

    // ---- control ----
    /// Reads the start position and builds the path now (otherwise done on the first advance).
    void ForceInit();
    /// Jumps to waypoint `index` (clamped), firing only that waypoint's
    /// callback (none without `report`).
    void GoToWaypoint(int index, bool andPlay = false, bool report = true);
    /// Goto without reporting the waypoints between here and there.
    void GotoQuietly(float position, bool andPlay = false);

    // ---- queries ----
    [[nodiscard]] bool IsInitialized() const { return HasStarted(); }
    /// Arc length of the whole path (0 before initialisation).
    [[nodiscard]] float PathLength() const { return length_; }
    /// Waypoints of the built path (the prepended start included).
    [[nodiscard]] int WaypointCount() const { return static_cast<int>(waypointDistance_.size()); }
    /// Arc length from the start to waypoint `index` (clamped).
    [[nodiscard]] float WaypointDistance(int index) const;
    /// Point at arc length `distance` (clamped to the path).
    [[nodiscard]] Vector3 PointAtDistance(float distance) const;
    /// Waypoint last reported (-1 before the first).
    [[nodiscard]] int CurrentWaypoint() const { return lastWaypoint_; }

private:
    void Startup() override;
    bool Apply(int prevLoop, float prevPosition, int loop, float position, bool entering) override;
    void Rewind() override;

    void Build(const Vector3& start);
    void AddSpan(const std::vector<Vector3>& span);
    [[nodiscard]] int WaypointAt(float distance) const;
    void StepWaypoints(int to);
    void Orient(const Vector3& position, float distance);
    [[nodiscard]] float TimeForDistance(float distance) const;

    std::vector<Vector3> points_;
    float durationOrSpeed_;
    bool speedBased_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    PositionGetter getter_;
    PositionSetter setter_;
    bool closeLoop_ = false;
    int lockPosition_ = AxisNone;
    int lockRotation_ = AxisNone;
    float lookAhead_ = 0.0f;
    RotationGetter rotationGetter_;
    RotationSetter rotationSetter_;
    std::function<void(int)> onWaypoint_;

    // built path
    std::vector<Vector3> samples_;
    std::vector<float> sampleDistance_;
    std::vector<float> waypointDistance_;  // reported waypoints only
    float length_ = 0.0f;
    Vector3 startPosition_;
    Quaternion startRotation_;
    int lastWaypoint_ = -1;
    int jumpTo_ = -1;      // a jump's target: only it is reported
    bool silent_ = false;  // building ahead of play: nothing is reported
};

using PathTweenPtr = std::shared_ptr<PathTween>;

/// Makes a path tween that plays from the next tween phase.
PathTweenPtr TweenPath(std::vector<Vector3> points, float durationOrSpeed, bool speedBased,
                       PathType type, PathMode mode, int resolution,
                       PathTween::PositionGetter getter, PathTween::PositionSetter setter);

}  // namespace engine
