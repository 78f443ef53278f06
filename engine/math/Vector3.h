#pragma once
// Three-component float vector in the engine's left-handed, Y-up space: +x right,
// +y up, +z forward. Value type, aggregate. Equality is approximate, as in the
// engine: equal when the squared distance is below 1e-5 squared. Angles are in
// degrees except where a name says radians.

#include <cassert>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x;
    float y;
    float z;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    // --- Constants ---------------------------------------------------------------
    [[nodiscard]] static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    [[nodiscard]] static constexpr Vector3 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    [[nodiscard]] static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // --- Queries -------------------------------------------------------------------
    [[nodiscard]] float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    /// "(x.xx, y.yy, z.zz)", two decimals, invariant culture.
    [[nodiscard]] std::string ToString() const;

    /// Component access by index 0..2 (asserts on others).
    [[nodiscard]] constexpr float operator[](int index) const {
        assert(index >= 0 && index < 3 && "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 3 && "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }

    /// Drops z.
    [[nodiscard]] explicit constexpr operator Vector2() const { return {x, y}; }

    // --- Products and distances ------------------------------------------------------
    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// The usual formula; in this left-handed space Cross(up, forward) == right.
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b);
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    [[nodiscard]] static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    [[nodiscard]] static Vector3 ClampMagnitude(Vector3 vector, float maxLength);

    // --- Projection and reflection -----------------------------------------------------
    /// Zero when onNormal is zero.
    [[nodiscard]] static Vector3 Project(Vector3 vector, Vector3 onNormal);
    /// The vector itself when planeNormal is zero.
    [[nodiscard]] static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    [[nodiscard]] static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);

    // --- Angles ---------------------------------------------------------------------------
    /// Unsigned angle in degrees, 0..180; 0 when either vector is near zero.
    [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
    /// Angle in degrees, signed by which side of axis the turn from -> to lies (+ for zero).
    [[nodiscard]] static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

    // --- Interpolation and motion ----------------------------------------------------------
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Moves towards target by at most maxDistanceDelta, landing exactly on it when in reach.
    [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target,
                                             float maxDistanceDelta);
    /// Spherical interpolation of direction with linear interpolation of length; t clamped.
    [[nodiscard]] static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    [[nodiscard]] static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    /// Turns current towards target by at most maxRadiansDelta and changes its length by at
    /// most maxMagnitudeDelta.
    [[nodiscard]] static Vector3 RotateTowards(Vector3 current, Vector3 target,
                                               float maxRadiansDelta, float maxMagnitudeDelta);
    /// See Mathf::SmoothDamp; the speed cap applies to the vector's magnitude.
    [[nodiscard]] static Vector3 SmoothDamp(Vector3 current, Vector3 target,
                                            Vector3& currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime);
};

// --- Operators -----------------------------------------------------------------------
[[nodiscard]] constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[nodiscard]] constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[nodiscard]] constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
[[nodiscard]] constexpr Vector3 operator*(Vector3 a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
[[nodiscard]] constexpr Vector3 operator*(float d, Vector3 a) {
    return {a.x * d, a.y * d, a.z * d};
}
[[nodiscard]] constexpr Vector3 operator/(Vector3 a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3& operator+=(Vector3& a, Vector3 b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, Vector3 b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& a, float d) {
    return a = a * d;
}
constexpr Vector3& operator/=(Vector3& a, float d) {
    return a = a / d;
}
[[nodiscard]] constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}

constexpr Vector2::operator Vector3() const {
    return {x, y, 0.0f};
}

}  // namespace engine
