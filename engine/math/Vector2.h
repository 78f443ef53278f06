#pragma once
// Two-component float vector (screen points, UI sizes, touch deltas). Value type,
// aggregate; equality is approximate, as in the engine: two vectors are equal when
// the squared distance between them is below 1e-5 squared.

#include <cassert>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector3;

struct Vector2 {
    float x;
    float y;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    // --- Constants ---------------------------------------------------------------
    [[nodiscard]] static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    [[nodiscard]] static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity};
    }
    [[nodiscard]] static constexpr Vector2 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // --- Queries -------------------------------------------------------------------
    [[nodiscard]] float magnitude() const { return Mathf::Sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    /// "(x.xx, y.yy)", two decimals, invariant culture.
    [[nodiscard]] std::string ToString() const;
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    /// Component access by index 0..1 (asserts on others).
    [[nodiscard]] constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2 && "Vector2 index out of range");
        return index == 0 ? x : y;
    }
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 2 && "Vector2 index out of range");
        return index == 0 ? x : y;
    }

    /// Drops nothing: z becomes 0. Defined in Vector3.h.
    [[nodiscard]] explicit constexpr operator Vector3() const;

    // --- Statics -------------------------------------------------------------------
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b);
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    [[nodiscard]] static Vector2 MoveTowards(Vector2 current, Vector2 target,
                                             float maxDistanceDelta);
    [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) {
        return {a.x * b.x, a.y * b.y};
    }
    [[nodiscard]] static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    [[nodiscard]] static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    [[nodiscard]] static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    /// Rotated 90 degrees counter-clockwise.
    [[nodiscard]] static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    /// Unsigned angle in degrees, 0..180; 0 when either vector is near zero.
    [[nodiscard]] static float Angle(Vector2 from, Vector2 to);
    /// Angle in degrees, positive counter-clockwise.
    [[nodiscard]] static float SignedAngle(Vector2 from, Vector2 to);
    [[nodiscard]] static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    /// See Mathf::SmoothDamp; the speed cap applies to the vector's magnitude.
    [[nodiscard]] static Vector2 SmoothDamp(Vector2 current, Vector2 target,
                                            Vector2& currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime);
};

// --- Operators -----------------------------------------------------------------------
[[nodiscard]] constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
[[nodiscard]] constexpr Vector2 operator*(Vector2 a, float d) {
    return {a.x * d, a.y * d};
}
[[nodiscard]] constexpr Vector2 operator*(float d, Vector2 a) {
    return {a.x * d, a.y * d};
}
/// Component-wise product, as the engine offers for 2D vectors.
[[nodiscard]] constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
[[nodiscard]] constexpr Vector2 operator/(Vector2 a, float d) {
    return {a.x / d, a.y / d};
}
[[nodiscard]] constexpr Vector2 operator/(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
constexpr Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}
[[nodiscard]] constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}

}  // namespace engine

// The conversion to Vector3 needs Vector3 complete; including it here lets
// either header be included first.
#include "engine/math/Vector3.h"
