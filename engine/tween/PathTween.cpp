/*
 * Moves a position along a path measured by arc length. Startup reads the start position, and
 * Build turns the waypoints into samples with a running distance for each. Apply then maps time
 * through the ease to a distance, looks up the point there, hands it to the setter, turns the
 * rotation and reports the waypoints crossed. No path exists until the tween has started, so a
 * jump to a waypoint forces the start first. The flags silent_ and jumpTo_ are set around a Goto
 * call and tell Apply what to report.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

constexpr float kReachSlack = 1e-4f;  // arc-length slack when testing a waypoint as passed

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend it, the tangent at p1 being
// half of p2 - p0.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Starts at a and ends at b, while c1 and c2 pull the curve without lying on it in general. At t =
// 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
Vector3 CubicBezier(const Vector3& a, const Vector3& c1, const Vector3& c2, const Vector3& b,
                    float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + b * (t * t * t);
}

// Returns false when f threw. The two reference exceptions are swallowed without a log entry,
// other standard exceptions are logged. Apply ends the tween on false; Orient ignores the result.
template <class F>
bool Guard(F&& f) {
    try {
        f();
        return true;
    } catch (const MissingReferenceException&) {
        return false;
    } catch (const NullReferenceException&) {
        return false;
    } catch (const std::exception& e) {
        detail::LogSetterFailure(e);
        return false;
    }
}

}  // namespace

// A speed-based tween has duration 0 until Startup knows the path length. The resolution is at
// least 1 because Build divides by it.
PathTween::PathTween(std::vector<Vector3> points, float durationOrSpeed, bool speedBased,
                     PathType type, PathMode mode, int resolution, PositionGetter getter,
                     PositionSetter setter)
    : Tween(speedBased ? 0.0f : durationOrSpeed),
      points_(std::move(points)),
      durationOrSpeed_(durationOrSpeed),
      speedBased_(speedBased),
      type_(type),
      mode_(mode),
      resolution_(std::max(1, resolution)),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {}

// Ignored after the start, because Build has by then laid out the spans with or without the
// closing one.
PathTween& PathTween::SetCloseLoop(bool close) {
    if (!HasStarted()) closeLoop_ = close;
    return *this;
}

PathTween& PathTween::SetLockPosition(int axes) {
    lockPosition_ = axes;
    return *this;
}

PathTween& PathTween::SetLockRotation(int axes) {
    lockRotation_ = axes;
    return *this;
}

// The getter is called once, in Startup, to learn the angles that locked rotation axes keep.
PathTween& PathTween::SetLookAhead(float lookAhead, RotationGetter getter, RotationSetter setter) {
    lookAhead_ = Mathf::Clamp01(lookAhead);
    rotationGetter_ = std::move(getter);
    rotationSetter_ = std::move(setter);
    return *this;
}

PathTween& PathTween::OnWaypointChange(std::function<void(int)> callback) {
    onWaypoint_ = std::move(callback);
    return *this;
}

// ---- control -------------------------------------------------------------------------

void PathTween::ForceInit() {
    if (HasStarted() || !IsActive()) return;
    silent_ = true;
    // Going to time 0 makes the base class run Startup, which builds the path, and applies the
    // first position. Passing IsPlaying() leaves a paused tween paused.
    Goto(0.0f, IsPlaying());
    silent_ = false;
    lastWaypoint_ = -1;  // waypoint 0 is still reported on the first advance
}

void PathTween::GoToWaypoint(int index, bool andPlay, bool report) {
    if (!IsActive()) return;
    ForceInit();  // the jump reports the waypoint reached, not waypoint 0
    // A nested tween ignores Goto, so its path may still be unbuilt here.
    if (waypointDistance_.empty()) return;
    index = std::clamp(index, 0, WaypointCount() - 1);
    const float at = TimeForDistance(waypointDistance_[static_cast<std::size_t>(index)]);
    if (!report) {
        GotoQuietly(at, andPlay);
        return;
    }
    // Apply sets lastWaypoint_ to one below this index, so the stepping makes a single report: for
    // a jump to 3 it goes from 2 to 3, whatever lay between.
    jumpTo_ = index;
    Goto(at, andPlay);
    jumpTo_ = -1;
}

void PathTween::GotoQuietly(float position, bool andPlay) {
    if (!IsActive()) return;
    // The earlier value is put back, so a quiet jump made inside another quiet jump does not end
    // the outer one's silence.
    const bool wasSilent = silent_;
    silent_ = true;
    Goto(position, andPlay);
    silent_ = wasSilent;
}

// ---- queries -------------------------------------------------------------------------

float PathTween::WaypointDistance(int index) const {
    if (waypointDistance_.empty()) return 0.0f;
    index = std::clamp(index, 0, WaypointCount() - 1);
    return waypointDistance_[static_cast<std::size_t>(index)];
}

Vector3 PathTween::PointAtDistance(float distance) const {
    if (samples_.empty()) return startPosition_;
    if (distance <= 0.0f || samples_.size() == 1) return samples_.front();
    if (distance >= length_) return samples_.back();
    // Finds the first sample beyond the distance and blends from the one before it. With sample
    // distances 0, 2, 5 and distance 3, i is 2 and f is (3 - 2) / 3. The early returns above keep
    // i within 1 .. n-1. Repeated points share a distance and are stepped over.
    const auto it = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), distance);
    const auto i = static_cast<std::size_t>(it - sampleDistance_.begin());  // 1 .. n-1
    const float a = sampleDistance_[i - 1];
    const float span = sampleDistance_[i] - a;
    const float f = span > 0.0f ? (distance - a) / span : 0.0f;
    return Vector3::LerpUnclamped(samples_[i - 1], samples_[i], f);
}

// ---- building ------------------------------------------------------------------------

void PathTween::Startup() {
    // Without a getter the path starts on its first point, so Build prepends nothing.
    startPosition_ = getter_ ? getter_() : (points_.empty() ? Vector3::zero() : points_.front());
    startRotation_ = rotationGetter_ ? rotationGetter_() : Quaternion::identity();
    Build(startPosition_);
    // 12 units at 4 units per second take 3 seconds. GotoFull calls Startup before it reads the
    // duration, so the value is in place for the first step.
    if (speedBased_) duration_ = durationOrSpeed_ > 0.0f ? length_ / durationOrSpeed_ : 0.0f;
}

void PathTween::Build(const Vector3& start) {
    samples_.clear();
    sampleDistance_.clear();
    waypointDistance_.clear();
    length_ = 0.0f;

    std::vector<Vector3> anchors;   // reported waypoints, start first
    std::vector<Vector3> controls;  // Bézier: two per span after the start
    const bool bezier = type_ == PathType::CubicBezier;
    // With no points the start alone is the path, so anchors is never empty below.
    if (points_.empty() || Vector3::Distance(start, points_.front()) > Vector3::kEpsilon) {
        anchors.push_back(start);
        // The lead-in needs its own pair of controls, or the pairs of the later spans would no
        // longer line up with index 2 * s.
        if (bezier && !points_.empty()) {
            controls.push_back(start);  // a straight lead-in
            controls.push_back(points_.front());
        }
    }
    if (bezier) {
        // Anchors sit at every third index: 7 points give anchors 0, 3, 6 and controls 1, 2, 4, 5.
        // Controls are taken only when an anchor follows them, so a trailing one or two points are
        // dropped.
        for (std::size_t i = 0; i < points_.size(); i += 3) {
            anchors.push_back(points_[i]);
            if (i + 2 < points_.size() && i + 3 < points_.size()) {
                controls.push_back(points_[i + 1]);
                controls.push_back(points_[i + 2]);
            }
        }
    } else {
        anchors.insert(anchors.end(), points_.begin(), points_.end());
    }

    samples_.push_back(anchors.front());
    sampleDistance_.push_back(0.0f);
    waypointDistance_.push_back(0.0f);
    const int n = static_cast<int>(anchors.size());
    // Closing adds a span from the last anchor back to the first: 4 anchors give 4 spans instead
    // of 3. A single anchor has none.
    const int spans = closeLoop_ && n > 1 ? n : n - 1;
    // Neighbour lookup that accepts indexes outside the list. A closed path wraps, and the added n
    // corrects the negative remainder: with n = 4, -1 becomes 3. An open path repeats its end
    // anchor.
    auto at = [&](int i) {
        if (closeLoop_) return anchors[static_cast<std::size_t>(((i % n) + n) % n)];
        return anchors[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    for (int s = 0; s < spans; ++s) {
        std::vector<Vector3> span;
        const Vector3 a = at(s);
        const Vector3 b = at(s + 1);
        // The closing span of a Bézier path has no controls and is drawn straight.
        const bool hasControls = bezier && static_cast<std::size_t>(2 * s + 1) < controls.size();
        if (type_ == PathType::Linear || (bezier && !hasControls)) {
            span.push_back(b);
        } else {
            // Starts at 1 because the span's first point is already the last sample.
            for (int k = 1; k <= resolution_; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(resolution_);
                span.push_back(hasControls
                                   ? CubicBezier(a, controls[2 * s], controls[2 * s + 1], b, t)
                                   : CatmullRom(at(s - 1), a, b, at(s + 2), t));
            }
            span.back() = b;  // a curve ends on its anchor, not a float's width beside it
        }
        AddSpan(span);
        // The closing span ends on waypoint 0 again, so it adds length but no waypoint.
        if (s + 1 < n) waypointDistance_.push_back(length_);
    }
}

// Adds up straight distances between neighbouring samples, starting from the last one stored, so
// samples_ must already hold the first point.
void PathTween::AddSpan(const std::vector<Vector3>& span) {
    for (const auto& p : span) {
        length_ += Vector3::Distance(samples_.back(), p);
        samples_.push_back(p);
        sampleDistance_.push_back(length_);
    }
}

// ---- playing -------------------------------------------------------------------------

bool PathTween::Apply(int prevLoop, float, int loop, float position, bool entering) {
    // A path without duration counts as being at its end.
    float t = duration_ > 0.0f ? position / duration_ : 1.0f;
    const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
    // Time is mirrored before the ease is applied, so the way back retraces the way out.
    if (backwards) t = 1.0f - t;
    // A finished path rests on its last point (its first where a yoyo ends coming back).
    const float distance = IsComplete() ? (backwards ? 0.0f : length_) : EaseAt(t) * length_;
    // An ease may leave 0..1; the lookup clamps, so a distance of 11 on a path of 10 rests on the
    // last point.
    const Vector3 onPath = PointAtDistance(distance);
    Vector3 p = onPath;
    for (int axis = 0; axis < 3; ++axis)
        if (lockPosition_ & (AxisX << axis)) p[axis] = startPosition_[axis];
    if (setter_ && !Guard([&] { setter_(p); })) return false;
    // Faces along the path itself, whatever position axes are locked.
    if (lookAhead_ > 0.0f && mode_ != PathMode::Ignore && rotationSetter_) Orient(onPath, distance);

    if (silent_) {
        // The place is still recorded, so later steps count from here instead of reporting what
        // was skipped.
        lastWaypoint_ = WaypointAt(distance);
        return true;
    }
    // On the first step, or the first after a rewind, counting starts before waypoint 0 so that it
    // is reported too.
    if (entering && jumpTo_ < 0) lastWaypoint_ = -1;
    if (jumpTo_ >= 0) lastWaypoint_ = jumpTo_ - 1;
    // A restarted loop first finishes the pass it left.
    if (loop != prevLoop && loopType_ != LoopType::Yoyo && !entering && jumpTo_ < 0) {
        // With 4 waypoints, a step from waypoint 2 to waypoint 1 of the next loop reports 3, then
        // 0 and 1.
        StepWaypoints(WaypointCount() - 1);
        lastWaypoint_ = -1;
    }
    StepWaypoints(WaypointAt(distance));
    return true;
}

void PathTween::Rewind() {
    lastWaypoint_ = -1;
    Tween::Rewind();
}

// Index of the last waypoint at or before the distance. With waypoints at 0, 5 and 9, distance 5
// gives 1. The slack lets a position that rounding left just short of a waypoint count as there.
int PathTween::WaypointAt(float distance) const {
    const auto it = std::upper_bound(waypointDistance_.begin(), waypointDistance_.end(),
                                     distance + kReachSlack);
    return static_cast<int>(it - waypointDistance_.begin()) - 1;
}

// Walks one waypoint at a time in either direction: from 3 to 1 it reports 2, then 1. The index is
// updated before the callback runs, so CurrentWaypoint agrees with the report, and a callback that
// kills the tween stops the walk.
void PathTween::StepWaypoints(int to) {
    while (lastWaypoint_ != to && IsActive()) {
        lastWaypoint_ += to > lastWaypoint_ ? 1 : -1;
        if (onWaypoint_) {
            const int index = lastWaypoint_;
            Fire([this, index] { onWaypoint_(index); });
        }
    }
}

void PathTween::Orient(const Vector3& position, float distance) {
    const float ahead = lookAhead_ * length_;
    float target = distance + ahead;
    if (closeLoop_ && target > length_) target -= length_;
    Vector3 dir = PointAtDistance(target) - position;
    // At the end of an open path the point ahead is the position itself, so the direction is taken
    // from a point at least 0.01 units behind.
    if (dir.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon)
        dir = position - PointAtDistance(std::max(0.0f, distance - std::max(ahead, 0.01f)));
    // No direction can be found, so the rotation stays as it was.
    if (dir.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
    Quaternion q;
    switch (mode_) {
        case PathMode::TopDown2D:
            // Turns about z only, measured from the x axis: a direction of (0, 1) gives 90
            // degrees.
            q = Quaternion::Euler(0.0f, 0.0f, Mathf::Atan2(dir.y, dir.x) * Mathf::Rad2Deg);
            break;
        case PathMode::Sidescroller2D:
            dir.z = 0.0f;
            // Checked again because a direction along z alone has just become zero.
            if (dir.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
            q = Quaternion::LookRotation(dir);
            break;
        default:
            q = Quaternion::LookRotation(dir);
            break;
    }
    // Locked axes take their Euler angle from the start rotation, which is the identity when no
    // getter was given.
    if (lockRotation_ & (AxisX | AxisY | AxisZ)) {
        Vector3 e = q.eulerAngles();
        const Vector3 s = startRotation_.eulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            if (lockRotation_ & (AxisX << axis)) e[axis] = s[axis];
        q = Quaternion::Euler(e);
    }
    // A failing rotation setter does not end the tween, unlike a failing position setter.
    Guard([&] { rotationSetter_(q); });
}

// Inverts the ease by bisection to find when the distance is reached. With a linear ease, length
// 20 and duration 4, distance 5 gives 1 second.
float PathTween::TimeForDistance(float distance) const {
    if (length_ <= 0.0f || duration_ <= 0.0f) return 0.0f;
    const float goal = Mathf::Clamp01(distance / length_);
    float lo = 0.0f, hi = 1.0f;  // eases are taken as rising where it matters
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (EaseAt(mid) < goal ? lo : hi) = mid;
    }
    // The upper bound is returned because the ease has reached the goal there, or it is the end of
    // the path.
    return hi * duration_;
}

PathTweenPtr TweenPath(std::vector<Vector3> points, float durationOrSpeed, bool speedBased,
                       PathType type, PathMode mode, int resolution,
                       PathTween::PositionGetter getter, PathTween::PositionSetter setter) {
    // Goto and Complete call shared_from_this, so the tween has to be owned by a shared_ptr.
    auto tween =
        std::make_shared<PathTween>(std::move(points), durationOrSpeed, speedBased, type, mode,
                                    resolution, std::move(getter), std::move(setter));
    TweenManager::Instance().Add(tween);
    return tween;
}

}  // namespace engine
