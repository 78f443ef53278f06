/*
 * Implements the 3D vector operations that need roots, trigonometry, guards against degenerate
 * input or text output. Slerp and RotateTowards split vectors into length and unit direction, turn
 * the direction through the shared TurnTowards helper, then scale it by a separately computed
 * length. When a direction is missing they fall back to straight-line movement. SmoothDamp keeps
 * its progress in the caller's velocity, which must be handed back unchanged on the next step.
 */
#include "engine/math/Vector3.h"

#include <cstdio>

namespace engine {

namespace {

// Unit vector perpendicular to unit vector v, for turning when the two directions
// give no plane (parallel or opposite).
Vector3 AnyPerpendicular(Vector3 v) {
    // The cross product vanishes when v lies along the x axis, so up serves as the second choice.
    // Forward yields up here; right yields zero first and then forward.
    Vector3 perpendicular = Vector3::Cross(v, Vector3::right());
    if (perpendicular.sqrMagnitude() < 1e-6f) perpendicular = Vector3::Cross(v, Vector3::up());
    return perpendicular.normalized();
}

// Turns unit vector from by angle radians in the plane towards unit vector to.
Vector3 TurnTowards(Vector3 from, Vector3 to, float cosine, float angle) {
    // Removing the part of to that lies along from leaves a vector at right angles to from, in the
    // plane of the turn. Its length is the sine of the angle between them, so it nears zero for
    // parallel or opposite inputs and cannot be normalised reliably.
    Vector3 perpendicular = to - from * cosine;
    perpendicular =
        perpendicular.sqrMagnitude() < 1e-12f ? AnyPerpendicular(from) : perpendicular.normalized();
    // Both axes are unit length and perpendicular, so the result stays unit length for any angle,
    // including negative ones.
    return from * Mathf::Cos(angle) + perpendicular * Mathf::Sin(angle);
}

}  // namespace

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}

std::string Vector3::ToString() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(z));
    return text;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) scales by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // The normal must be unit length; one of length 2 would make the correction four times too
    // large.
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Forward to right about up gives +90, because Cross(forward, right) is up. The axis decides
    // only the sign, so its length does not matter.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From the origin towards (3, 4, 0) with a delta of 2, the distance is 5 and the result (1.2,
    // 1.6, 0).
    return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float magA = a.magnitude();
    const float magB = b.magnitude();
    // Without two directions there is no arc to follow.
    if (magA < kEpsilon || magB < kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / magA;
    const Vector3 dirB = b / magB;
    const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float angle = Mathf::Acos(cosine);
    const float length = Mathf::LerpUnclamped(magA, magB, t);
    // Halfway from (2, 0, 0) to (0, 4, 0) is a 45 degree turn at length 3, about (2.12, 2.12, 0).
    return TurnTowards(dirA, dirB, cosine, angle * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float magCurrent = current.magnitude();
    const float magTarget = target.magnitude();
    // A near-zero vector has no direction to turn, so only the magnitude limit applies here.
    if (magCurrent < kEpsilon || magTarget < kEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 dirCurrent = current / magCurrent;
    const Vector3 dirTarget = target / magTarget;
    const float cosine = Mathf::Clamp(Dot(dirCurrent, dirTarget), -1.0f, 1.0f);
    // For directions at right angles, the turn below may range from -PI/2 to PI/2.
    const float angle = Mathf::Acos(cosine);
    // A negative delta turns away, but never past the opposite direction.
    const float turn = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    const float length = Mathf::MoveTowards(magCurrent, magTarget, maxMagnitudeDelta);
    return TurnTowards(dirCurrent, dirTarget, cosine, turn) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step also returns early, leaving the velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 originalTarget = target;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (change.sqrMagnitude() > maxChange * maxChange) {
        // Scaling the whole vector keeps its direction; capping each axis separately would bend
        // the path.
        change = change / change.magnitude() * maxChange;
    }
    target = current - change;

    // Must be computed before the velocity is overwritten, since both the new velocity and the
    // output depend on the old one.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;

    // Never pass the target: stop on it, at rest.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace engine
