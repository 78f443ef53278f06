/*
 * Creates, composes, converts and blends rotations. Public angles are in degrees; trigonometry
 * runs on half angles in radians, largely in double, before narrowing to float. Operations that
 * multiply, compare or blend first pass their inputs through Unit, which lets the formulas assume
 * unit length. LookRotation builds an orthonormal basis for FromBasis and falls back to
 * FromToRotation when the basis collapses. RotateTowards and the clamped Slerp both end in
 * SlerpUnclamped, which hands small arcs to LerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Normalised rotation input: zero reads as identity; values already unit to float
// precision pass unchanged so stored rotations round-trip bit for bit.
Quaternion Unit(Quaternion q) {
    // Summing in double keeps the squares of very large or very small floats from overflowing or
    // vanishing.
    const double sqrNorm = static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                           static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w;
    if (std::abs(sqrNorm - 1.0) < 1e-7) return q;
    // The negated comparison also catches NaN, which is returned as it is, so a broken value stays
    // visible and does not turn into identity.
    if (!(sqrNorm > 0.0)) return sqrNorm == 0.0 ? Quaternion::identity() : q;
    const double inverse = 1.0 / std::sqrt(sqrNorm);
    return {static_cast<float>(q.x * inverse), static_cast<float>(q.y * inverse),
            static_cast<float>(q.z * inverse), static_cast<float>(q.w * inverse)};
}

// Rotation terms are products of two components, so flipping all four signs leaves the rotation
// unchanged and affects only dot products.
constexpr Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Rotation from an orthonormal basis given as the matrix columns right, up, forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    // For a unit quaternion the trace equals 4w² - 1. A positive trace therefore means |w| is
    // above one half, and s = 4w is a comfortable divisor. Identity has trace 3, s = 4 and w = 1.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // With w small, the largest diagonal entry picks the largest of x, y and z as divisor; the
        // next two branches do the same for y and z. A half turn about right has diagonal 1, -1,
        // -1, giving s = 4, x = 1 and w = 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Unit(q);
}

// Unit vector perpendicular to unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 perpendicular = Vector3::Cross(Vector3::right(), v);
    // The first cross product vanishes when v lies along the right axis. Up is then far from
    // parallel to v, so the second one has usable length.
    if (perpendicular.sqrMagnitude() < 1e-6f) perpendicular = Vector3::Cross(Vector3::up(), v);
    return perpendicular.normalized();
}

// Degrees folded into [0, 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input: 725 becomes 5, but -90 stays -90 and needs the added turn
    // to reach 270.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    // A tiny negative angle plus 360 can round up to exactly 360 as a float, which would break the
    // half-open range.
    if (result >= 360.0f || result == 0.0f) result = 0.0f;  // also turns -0 into 0
    return result;
}

// Shared by Slerp and Lerp: a moved to b's hemisphere, so results end on b's own sign.
Quaternion AlignedStart(Quaternion a, Quaternion b, float& cosine) {
    // Both inputs must be unit length. The cosine is that of half the angle between the rotations,
    // and it leaves here non-negative, which selects the shorter arc.
    cosine = Quaternion::Dot(a, b);
    if (cosine < 0.0f) {
        cosine = -cosine;
        return Negated(a);
    }
    return a;
}

}  // namespace

// Euler(90, 0, 0) has a half angle of 45 degrees and gives (0.70711, 0, 0, 0.70711). Angles are
// not wrapped: 360 about x yields w = -1, which turns nothing yet compares unequal to identity().
Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * static_cast<double>(Mathf::Deg2Rad) * 0.5;
    const double hy = y * static_cast<double>(Mathf::Deg2Rad) * 0.5;
    const double hz = z * static_cast<double>(Mathf::Deg2Rad) * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expansion of yaw * pitch * roll.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 unitAxis = axis.normalized();
    // Without this exit a zero axis would leave only w = cos(half), which is not unit length and
    // nears zero at 180 degrees.
    if (unitAxis == Vector3::zero()) return identity();
    const double half = angle * static_cast<double>(Mathf::Deg2Rad) * 0.5;
    const auto s = static_cast<float>(std::sin(half));
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // The operand order fixes handedness: up crossed with forward is right. Swapping it would
    // mirror the basis, which no quaternion can represent.
    Vector3 r = Vector3::Cross(upwards, f);
    // Covers a zero upwards as well as a parallel one; neither determines a right axis.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    // f and r are perpendicular unit vectors, so their cross product is already a unit up vector.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 from = fromDirection.normalized();
    const Vector3 to = toDirection.normalized();
    if (from == Vector3::zero() || to == Vector3::zero()) return identity();
    const float cosine = Vector3::Dot(from, to);
    // Directions within about 0.08 degrees of each other count as the same.
    if (cosine >= 1.0f - kEpsilon) return identity();
    // Opposite directions have no usable cross product, so a half turn about any perpendicular
    // axis serves; its w is cos(90) = 0.
    if (cosine <= -1.0f + kEpsilon) {
        const Vector3 axis = AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 axis = Vector3::Cross(from, to);
    // The cross product has length sin(angle) and 1 + cosine matches it, so normalising gives the
    // half-angle quaternion without trigonometry. Right to up gives (0, 0, 1, 1), then (0, 0,
    // 0.70711, 0.70711).
    return Unit({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Unit(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // The rotation matrix entries that Y * X * Z leaves separable.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // This is the absolute cosine of pitch, so pitch lands between -90 and 90 before wrapping.
    // Euler(100, 0, 0) therefore reads back as (80, 180, 180), the same rotation in other angles.
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX);
    double ey;
    double ez;
    if (cosX > 1e-5) {
        // Both arguments carry the same factor cosX, which cancels inside atan2 as long as it is
        // not close to zero.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all
        // in yaw.
        ey = std::atan2(-m20, m00);
        // At pitch 90 roll opposes yaw, so Euler(90, 30, 10) comes back as (90, 20, 0).
        ez = 0.0;
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ex * kToDegrees), WrapDegrees(ey * kToDegrees),
            WrapDegrees(ez * kToDegrees)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Unit(*this);
    // Keeps acos and the square root below within their domain. A negative w gives an angle above
    // 180: -0.70711 reads as 270.
    const double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = static_cast<float>(2.0 * std::acos(cw) * 180.0 / 3.14159265358979323846);
    const double s = std::sqrt(1.0 - cw * cw);
    // The sine of the half angle vanishes at both 0 and 360 degrees, where dividing by it would
    // give a meaningless axis.
    if (s < 1e-6) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3{static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                   static_cast<float>(q.z / s)}
               .normalized();
}

// Prints the stored components without normalising them, so drift shows in the text.
std::string Quaternion::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(z), static_cast<double>(w));
    return text;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    return Unit(q);
}

// Negating x, y and z inverts only a unit quaternion, hence the normalisation first.
Quaternion Quaternion::Inverse(Quaternion rotation) {
    const Quaternion q = Unit(rotation);
    return {-q.x, -q.y, -q.z, q.w};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation and caps the result at 180 degrees.
    const float cosine = Mathf::Min(Mathf::Abs(Dot(Unit(a), Unit(b))), 1.0f);
    // acos magnifies rounding noise near 1, so differences under about 0.16 degrees read as
    // exactly 0. RotateTowards relies on that zero.
    if (cosine > 1.0f - kEpsilon) return 0.0f;
    return std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const Quaternion end = Unit(b);
    if (t == 1.0f) return end;
    float cosine;
    const Quaternion start = AlignedStart(Unit(a), end, cosine);
    // Returns a with its own sign, not start, which may have been negated.
    if (t == 0.0f) return Unit(a);
    // The limit corresponds to rotations about 3.6 degrees apart, where the straight blend is
    // nearly identical.
    if (cosine > 0.9995f) return LerpUnclamped(start, end, t);  // sin(angle) too small to divide
    const double angle = std::acos(static_cast<double>(cosine));
    const double sine = std::sin(angle);
    // Halfway through a 90 degree turn, angle is 45 degrees and both weights are about 0.541,
    // which gives the 45 degree rotation.
    const auto wa = static_cast<float>(std::sin((1.0 - t) * angle) / sine);
    const auto wb = static_cast<float>(std::sin(t * angle) / sine);
    return Unit({start.x * wa + end.x * wb, start.y * wa + end.y * wb, start.z * wa + end.z * wb,
                 start.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const Quaternion end = Unit(b);
    float cosine;
    const Quaternion start = AlignedStart(Unit(a), end, cosine);
    // Mixing along the chord makes the turning speed uneven: a quarter of the way through a 90
    // degree turn this reaches about 21.6 degrees, where Slerp reaches 22.5.
    const Quaternion mixed{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                           start.z + (end.z - start.z) * t, start.w + (end.w - start.w) * t};
    // Halfway between q and -q is no rotation at all; the start is the honest answer.
    if (Dot(mixed, mixed) < 1e-12f) return start;
    return Unit(mixed);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below and lands on the target, including its sign.
    if (angle == 0.0f) return Unit(to);
    // A 90 degree gap with a limit of 30 gives t = 1/3. The cap at 1 prevents overshoot, and the
    // unclamped version lets a negative limit extrapolate backwards.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Order matters: Euler(0, 90, 0) * Euler(90, 0, 0) pitches first and then yaws, like Euler(90, 90,
// 0). The product is not renormalised, but the next product normalises its inputs, so error does
// not build up along a chain.
Quaternion operator*(Quaternion lhs, Quaternion rhs) {
    const Quaternion l = Unit(lhs);
    const Quaternion r = Unit(rhs);
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
            l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
            l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

// Applies the equivalent 3x3 matrix. For a half turn about up, (0, 1, 0, 0), yy is 2, so x and z
// are each multiplied by 1 - 2 = -1.
Vector3 operator*(Quaternion rotation, Vector3 point) {
    const Quaternion q = Unit(rotation);
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

// The new turn goes on the right, so it happens in the local frame of lhs.
Quaternion& operator*=(Quaternion& lhs, Quaternion rhs) {
    return lhs = lhs * rhs;
}

// The dot product keeps its sign, so q and -q differ here although Angle reports 0 between them.
bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(Unit(a), Unit(b)) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace engine
