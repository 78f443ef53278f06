#pragma once
// A half-line from an origin along a unit direction (screen-point rays,
// physics queries). Value type. The direction is normalised on construction;
// a zero direction stays zero.

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Ray() = default;
    Ray(Vector3 rayOrigin, Vector3 rayDirection)
        : origin(rayOrigin), direction(rayDirection.normalized()) {}

    /// The point `distance` units along the ray.
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin = Vector3::zero();
    Vector3 direction = Vector3::forward();
};

}  // namespace engine
