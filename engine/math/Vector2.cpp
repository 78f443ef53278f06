/*
 * Computes 2D lengths, angles, reflections and stepwise motion towards a target. Each function
 * works on copies of its arguments and keeps nothing between calls; SmoothDamp alone carries
 * state, in the velocity its caller passes back every step.
 */
#include "engine/math/Vector2.h"

#include <cstdio>

namespace engine {

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}

std::string Vector2::ToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(x),
                  static_cast<double>(y));
    return text;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The zero test comes first so the division below never divides by zero. The sign check
    // matters because squaring loses it: a delta of -5 would otherwise count as a reach of 5, when
    // it should move away.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Assumes a unit normal: (1, -1) off (0, 1) gives factor 2 and the result (1, 1).
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1, where Acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign: (1, 0) to (0, 1) gives +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it; x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector2 originalTarget = target;
    Vector2 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (change.sqrMagnitude() > maxChange * maxChange) {
        change = change / change.magnitude() * maxChange;
    }
    target = current - change;

    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;

    // Never pass the target: stop on it, at rest.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

}  // namespace engine
