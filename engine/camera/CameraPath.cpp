/*
 * Turns a position on a polyline of waypoints into a world point, direction or orientation, and
 * finds the position nearest to a world point. Queries standardise the position to the path's
 * range, convert it to path units, and split that into a segment index and a fraction within it.
 * Nothing is cached: lengths and points are recomputed from the waypoints and the object's
 * transform on each call, so moving the object moves the path.
 */
#include "engine/camera/CameraPath.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

// A loop adds a closing segment: four waypoints give three segments when open and four when
// looped.
std::size_t CameraPath::SegmentCount() const {
    if (waypoints_.size() < 2) return 0;
    return looped_ ? waypoints_.size() : waypoints_.size() - 1;
}

// The modulo leads the closing segment's end back to waypoint 0. The list must not be empty, or
// this would be a modulo by zero.
Vector3 CameraPath::WorldPoint(std::size_t index) const {
    return transform().TransformPoint(waypoints_[index % waypoints_.size()]);
}

float CameraPath::SegmentLength(std::size_t segment) const {
    return Vector3::Distance(WorldPoint(segment), WorldPoint(segment + 1));
}

float CameraPath::MaxUnit() const {
    return static_cast<float>(SegmentCount());
}

float CameraPath::PathLength() const {
    float length = 0.0f;
    for (std::size_t s = 0; s < SegmentCount(); ++s) length += SegmentLength(s);
    return length;
}

float CameraPath::StandardizeUnit(float position, PathUnits units) const {
    const float max = units == PathUnits::PathUnits  ? MaxUnit()
                      : units == PathUnits::Distance ? PathLength()
                                                     : 1.0f;
    // Covers paths without segments and, for distances, waypoints that all coincide, so nothing
    // wraps over a zero range.
    if (max <= 0.0f) return 0.0f;
    // On a loop of length 10, distance 12 becomes 2; an open path would stop at 10.
    if (looped_) return Mathf::Repeat(position, max);
    return Mathf::Clamp(position, 0.0f, max);
}

float CameraPath::ToPathUnits(float position, PathUnits units) const {
    switch (units) {
        case PathUnits::PathUnits:
            return StandardizeUnit(position, units);
        case PathUnits::Normalized:
            // Normalised positions are spread evenly over segments, not over length: with segments
            // of 2 and 6, 0.5 gives path unit 1, which is only 2 of 8 along.
            return StandardizeUnit(position, units) * MaxUnit();
        case PathUnits::Distance: {
            // Walks the segments, using up the distance. With lengths 2 and 6, distance 5 leaves 3
            // for segment 1, giving 1 + 3/6 = 1.5.
            float remaining = StandardizeUnit(position, units);
            for (std::size_t s = 0; s < SegmentCount(); ++s) {
                const float length = SegmentLength(s);
                // The last segment accepts whatever remains, so rounding in the subtractions
                // cannot run past the end.
                if (remaining <= length || s + 1 == SegmentCount())
                    return static_cast<float>(s) +
                           (length > 0.0f ? Mathf::Clamp01(remaining / length) : 0.0f);
                remaining -= length;
            }
            return 0.0f;
        }
    }
    return 0.0f;
}

// Inverse of ToPathUnits: with lengths 2 and 6, path unit 1.5 gives distance 2 + 6 * 0.5 = 5.
float CameraPath::FromPathUnits(float pathUnits, PathUnits units) const {
    const float p = StandardizeUnit(pathUnits, PathUnits::PathUnits);
    switch (units) {
        case PathUnits::PathUnits:
            return p;
        case PathUnits::Normalized:
            return MaxUnit() > 0.0f ? p / MaxUnit() : 0.0f;
        case PathUnits::Distance: {
            float distance = 0.0f;
            const auto whole = static_cast<std::size_t>(std::floor(p));
            for (std::size_t s = 0; s < whole && s < SegmentCount(); ++s)
                distance += SegmentLength(s);
            // At the end of an open path whole equals the segment count, and the loop has already
            // added everything.
            if (whole < SegmentCount())
                distance += SegmentLength(whole) * (p - static_cast<float>(whole));
            return distance;
        }
    }
    return p;
}

Vector3 CameraPath::EvaluatePosition(float position, PathUnits units) const {
    if (waypoints_.empty()) return transform().position();
    if (SegmentCount() == 0) return WorldPoint(0);
    const float p = ToPathUnits(position, units);
    auto segment = static_cast<std::size_t>(std::floor(p));
    // The end of an open path belongs to the last segment: with three segments, 3.0 becomes
    // segment 2 with t = 1, exactly the last waypoint.
    if (segment >= SegmentCount()) segment = SegmentCount() - 1;
    const float t = p - static_cast<float>(segment);
    return Vector3::LerpUnclamped(WorldPoint(segment), WorldPoint(segment + 1), t);
}

Vector3 CameraPath::EvaluateTangent(float position, PathUnits units) const {
    if (SegmentCount() == 0) return transform().forward();
    const float p = ToPathUnits(position, units);
    auto segment = static_cast<std::size_t>(std::floor(p));
    if (segment >= SegmentCount()) segment = SegmentCount() - 1;
    const Vector3 d = WorldPoint(segment + 1) - WorldPoint(segment);
    // Coincident waypoints have no direction, so the object's forward stands in.
    return d.sqrMagnitude() > 0.0f ? d.normalized() : transform().forward();
}

Quaternion CameraPath::EvaluateOrientation(float position, PathUnits units) const {
    return Quaternion::LookRotation(EvaluateTangent(position, units), Vector3::up());
}

float CameraPath::FindClosestPoint(Vector3 worldPoint, PathUnits units) const {
    if (SegmentCount() == 0) return 0.0f;
    float best = 0.0f;
    float bestDistance = Mathf::Infinity;
    // Projects the point onto each segment and keeps the nearest result. For a segment from
    // (0,0,0) to (4,0,0) and the point (1,2,0), t is 4/16 = 0.25.
    for (std::size_t s = 0; s < SegmentCount(); ++s) {
        const Vector3 a = WorldPoint(s);
        const Vector3 ab = WorldPoint(s + 1) - a;
        const float lengthSq = ab.sqrMagnitude();
        const float t =
            lengthSq > 0.0f ? Mathf::Clamp01(Vector3::Dot(worldPoint - a, ab) / lengthSq) : 0.0f;
        const float distance = (a + ab * t - worldPoint).sqrMagnitude();
        // Squared distances are enough for comparing, and the strict test keeps the earliest
        // segment on a tie, such as at a shared waypoint.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<float>(s) + t;
        }
    }
    // A hit at the very end of a loop equals MaxUnit and wraps to 0 here, which is the same point.
    return FromPathUnits(best, units);
}

void CameraPath::Describe(Describer& d) {
    d.Field("Waypoints", waypoints_).Field("Looped", looped_);
}

}  // namespace engine
