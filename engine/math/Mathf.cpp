/*
 * Implements rounding, integer conversion, list extremes, damping and powers of two. The three
 * ToInt functions first make the value integral, then share SaturatingToInt for the range checks.
 * Nothing is stored between calls: the damping functions keep their motion in currentVelocity, so
 * a caller must pass the same variable back on each step.
 */
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine::Mathf {

namespace {

// Converts an already integral float to int without undefined behaviour.
int SaturatingToInt(float integral) {
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(integral)) return std::numeric_limits<int>::min();
    // 2^31 is exactly representable; anything at or above it does not fit.
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    // Strict, because -2^31 itself fits in an int.
    if (integral < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

template <typename T>
T Extreme(std::span<const T> values, bool wantMin) {
    // Dereferencing the end iterator of an empty list would be undefined.
    if (values.empty()) return T{};
    return wantMin ? *std::min_element(values.begin(), values.end())
                   : *std::max_element(values.begin(), values.end());
}

}  // namespace

float Round(float f) {
    // Independent of the floating-point environment's rounding mode.
    const float down = std::floor(f);
    const float diff = f - down;
    if (diff < 0.5f) return down;
    if (diff > 0.5f) return down + 1.0f;
    // Only exact halves of finite values need the parity test: -2.5 has floor -3, which is odd, so
    // the result is -2. Infinity and NaN also get here and come out unchanged.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}
int FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}

float Min(std::span<const float> values) {
    return Extreme(values, true);
}
int Min(std::span<const int> values) {
    return Extreme(values, true);
}
float Max(std::span<const float> values) {
    return Extreme(values, false);
}
int Max(std::span<const int> values) {
    return Extreme(values, false);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns early, leaving the velocity
    // untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Cheap approximation of exp(-omega * deltaTime), as the engine uses.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Kept because target is moved below when the distance is capped: from 0 to 10 with maxSpeed 5
    // and smoothTime 1, the working target becomes 5.
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // Must use the old velocity, before the next line replaces it. From rest at 0 towards 10, with
    // smoothTime 1, deltaTime 0.5 and an ample maxSpeed, decay is about 0.368, the output 2.63 and
    // the new velocity 7.37.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never pass the target: stop on it, at rest.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // The test covers both directions: when falling, both sides are false once the output is
        // at or below the target.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Re-expresses the target next to current, so 350 to 10 aims for 370. The result is not
    // wrapped back into 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    constexpr int kLargest = 1 << 30;
    // Without this cap, doubling past 2^30 would overflow int before reaching the value.
    if (value > kLargest) return kLargest;
    int power = 1;
    while (power < value) power <<= 1;
    return power;
}

int ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    const int next = NextPowerOfTwo(value);
    // Holds for exact powers of two and for values above 2^30, where next has saturated.
    if (next <= value) return next;
    const int previous = next >> 1;
    // 5 lies between 4 and 8 and gives 4; 6 is equally far from both and gives 8.
    return (next - value) <= (value - previous) ? next : previous;
}

}  // namespace engine::Mathf
