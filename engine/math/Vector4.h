/*
 * Provides a four-component vector whose w takes part in arithmetic, length and comparison just
 * like x, y and z. Vectors are built directly or from a Vector3 plus w, and explicit conversions
 * drop the extra components again. Normalisation and distance are defined at the end, after the
 * free operators they use.
 */
#pragma once
// Four-component float vector (homogeneous points, matrix rows and columns, shader
// parameters). Value type, aggregate; equality is approximate as for Vector3.

#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x;
    float y;
    float z;
    float w;

    // Serves both as the shortest length that normalises and as the distance below which two
    // vectors are equal.
    static constexpr float kEpsilon = 0.00001f;

    [[nodiscard]] static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// From a Vector3 and a chosen w (0 for directions, 1 for points).
    [[nodiscard]] static constexpr Vector4 From(Vector3 v, float w = 0.0f) {
        return {v.x, v.y, v.z, w};
    }

    // Counts w too, so the point (0, 0, 0, 1) has length 1, not 0.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    [[nodiscard]] float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    /// Component access by index 0..3 (asserts on others).
    [[nodiscard]] constexpr float operator[](int index) const {
        // With NDEBUG defined the assert disappears, and any index other than 0, 1 or 2 selects w.
        assert(index >= 0 && index < 4 && "Vector4 index out of range");
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    // The reference points into this vector, so it must not outlive it.
    [[nodiscard]] constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4 && "Vector4 index out of range");
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    /// Drops w.
    [[nodiscard]] explicit constexpr operator Vector3() const { return {x, y, z}; }
    /// Drops z and w.
    [[nodiscard]] explicit constexpr operator Vector2() const { return {x, y}; }

    // With a.w = 1 this adds b.w to the 3D dot product; with a.w = 0 it leaves b.w out.
    [[nodiscard]] static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // A t outside 0..1 extrapolates: from 2 to 4 with t = 1.5 gives 5.
    [[nodiscard]] static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    [[nodiscard]] static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static float Distance(Vector4 a, Vector4 b);
};

[[nodiscard]] constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points with w = 1 gives w = 0, a direction, while adding a direction to a point
// keeps w = 1.
[[nodiscard]] constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
[[nodiscard]] constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
[[nodiscard]] constexpr Vector4 operator*(Vector4 a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
[[nodiscard]] constexpr Vector4 operator*(float d, Vector4 a) {
    return a * d;
}
// Divides w as well, so dividing by a nonzero a.w brings w to 1.
[[nodiscard]] constexpr Vector4 operator/(Vector4 a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr Vector4& operator+=(Vector4& a, Vector4 b) {
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, Vector4 b) {
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& a, float d) {
    return a = a * d;
}
constexpr Vector4& operator/=(Vector4& a, float d) {
    return a = a / d;
}
// Not transitive: a may equal b and b equal c while a differs from c. A vector holding NaN or
// infinity does not even equal itself.
[[nodiscard]] constexpr bool operator==(Vector4 a, Vector4 b) {
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

// Needs inline because the header can be included by several source files.
inline Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}
inline float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

}  // namespace engine
