#pragma once
// Rotations as unit quaternions (x, y, z, w) in the engine's left-handed, Y-up space,
// with angles in degrees. Euler angles apply Z first, then X, then Y (roll, pitch,
// yaw): Euler(90, 0, 0) turns forward to down, Euler(0, 90, 0) turns forward to right.
//
// Every rotation operation reads the all-zero quaternion (a default-initialised
// value) as identity and normalises its input, so a drifting or unset value never
// scales or collapses a vector. Equality is the engine's: two quaternions are equal
// when their dot product exceeds 1 - 1e-6 (q and -q, the same rotation, compare unequal,
// so interpolation lands on the target's own sign).

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x;
    float y;
    float z;
    float w;

    static constexpr float kEpsilon = 0.000001f;

    [[nodiscard]] static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // --- Construction --------------------------------------------------------------
    /// Rotation by z degrees about forward, then x about right, then y about up.
    [[nodiscard]] static Quaternion Euler(float x, float y, float z);
    [[nodiscard]] static Quaternion Euler(Vector3 euler) {
        return Euler(euler.x, euler.y, euler.z);
    }
    /// Rotation by angle degrees about axis (normalised here); identity for a zero axis.
    [[nodiscard]] static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Rotation whose forward is forward and whose up is as close to upwards as it can be.
    /// Identity for a zero forward; when upwards is parallel to forward, the shortest turn
    /// from the world forward.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    /// Shortest rotation turning fromDirection to toDirection; identity if either is zero.
    [[nodiscard]] static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);

    // --- Queries ---------------------------------------------------------------------
    /// Euler angles in degrees, each in [0, 360); Euler(eulerAngles()) gives the same rotation.
    [[nodiscard]] Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }
    /// Unit quaternion; identity for the zero quaternion.
    [[nodiscard]] Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    /// Angle in degrees [0, 360] and unit axis; the axis is right() for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// "(x.xxxxx, y.yyyyy, z.zzzzz, w.wwwww)", invariant culture.
    [[nodiscard]] std::string ToString() const;

    // --- Statics -----------------------------------------------------------------------
    [[nodiscard]] static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static Quaternion Normalize(Quaternion q);
    [[nodiscard]] static Quaternion Inverse(Quaternion rotation);
    /// Angle in degrees, 0..180, between two rotations.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shorter arc; t clamped. Ends exactly on b at t = 1.
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc; t clamped.
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns from towards to by at most maxDegreesDelta (negative turns away).
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to,
                                                  float maxDegreesDelta);
};

/// Composition: rotates by rhs first, then by lhs.
[[nodiscard]] Quaternion operator*(Quaternion lhs, Quaternion rhs);
/// Rotates point by rotation.
[[nodiscard]] Vector3 operator*(Quaternion rotation, Vector3 point);
Quaternion& operator*=(Quaternion& lhs, Quaternion rhs);
[[nodiscard]] bool operator==(Quaternion a, Quaternion b);

}  // namespace engine
