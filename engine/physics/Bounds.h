/*
 * Stores a box as centre and half extents and derives the corners on demand; the overlap tests and
 * Encapsulate work on those corners.
 */
#pragma once
// Bounds: an axis-aligned box in world space (centre and half extents), as
// colliders report them.

#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    // Expects min <= max on each axis; swapped corners give negative extents, and Contains then
    // rejects every point.
    [[nodiscard]] static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    [[nodiscard]] bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    [[nodiscard]] bool Intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
    // A default Bounds is a point at the origin, so growing one keeps the origin inside; start
    // from a first point instead.
    void Encapsulate(const Vector3& p) {
        *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
};

}  // namespace engine
