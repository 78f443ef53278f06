#pragma once
// Scalar maths in the engine's conventions: angles in degrees unless a function
// says radians (the trigonometric wrappers take radians), rounding half to
// even, and the engine's guards around approximate comparison, damping and
// angle wrapping. All functions are pure and safe to call from any thread.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine::Mathf {

// --- Constants ---------------------------------------------------------------

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
/// Smallest positive float (the denormal minimum), as on desktop platforms.
inline constexpr float Epsilon = 1.401298e-45f;

// --- Elementary functions (thin wrappers; trigonometry in radians) ------------

[[nodiscard]] inline float Sin(float f) {
    return std::sin(f);
}
[[nodiscard]] inline float Cos(float f) {
    return std::cos(f);
}
[[nodiscard]] inline float Tan(float f) {
    return std::tan(f);
}
[[nodiscard]] inline float Asin(float f) {
    return std::asin(f);
}
[[nodiscard]] inline float Acos(float f) {
    return std::acos(f);
}
[[nodiscard]] inline float Atan(float f) {
    return std::atan(f);
}
[[nodiscard]] inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
[[nodiscard]] inline float Sqrt(float f) {
    return std::sqrt(f);
}
[[nodiscard]] inline float Pow(float f, float p) {
    return std::pow(f, p);
}
[[nodiscard]] inline float Exp(float power) {
    return std::exp(power);
}
[[nodiscard]] inline float Log(float f) {
    return std::log(f);
}
[[nodiscard]] inline float Log(float f, float p) {
    return std::log(f) / std::log(p);
}
[[nodiscard]] inline float Log10(float f) {
    return std::log10(f);
}
[[nodiscard]] inline float Floor(float f) {
    return std::floor(f);
}
[[nodiscard]] inline float Ceil(float f) {
    return std::ceil(f);
}
[[nodiscard]] constexpr float Abs(float f) {
    return f < 0.0f ? -f : f;
}
/// The most negative int has no positive counterpart; it saturates to the largest int.
[[nodiscard]] constexpr int Abs(int value) {
    if (value == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
    return value < 0 ? -value : value;
}

/// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
[[nodiscard]] float Round(float f);

/// Integer conversions. Values beyond the int range saturate; NaN gives INT_MIN, the
/// value the engine's platforms produce, instead of undefined behaviour.
[[nodiscard]] int RoundToInt(float f);
[[nodiscard]] int FloorToInt(float f);
[[nodiscard]] int CeilToInt(float f);

/// 1 for zero and positive values, -1 for negative ones.
[[nodiscard]] constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// --- Min, max, clamp -----------------------------------------------------------

[[nodiscard]] constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
[[nodiscard]] constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
[[nodiscard]] constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
[[nodiscard]] constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
/// Of a list; an empty list gives 0.
[[nodiscard]] float Min(std::span<const float> values);
[[nodiscard]] int Min(std::span<const int> values);
[[nodiscard]] float Max(std::span<const float> values);
[[nodiscard]] int Max(std::span<const int> values);
[[nodiscard]] inline float Min(std::initializer_list<float> v) {
    return Min(std::span(v));
}
[[nodiscard]] inline int Min(std::initializer_list<int> v) {
    return Min(std::span(v));
}
[[nodiscard]] inline float Max(std::initializer_list<float> v) {
    return Max(std::span(v));
}
[[nodiscard]] inline int Max(std::initializer_list<int> v) {
    return Max(std::span(v));
}

[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
[[nodiscard]] constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
[[nodiscard]] constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// --- Interpolation ---------------------------------------------------------------

/// t is clamped to [0, 1].
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
/// Hermite ease between from and to; t is clamped.
[[nodiscard]] constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// Moves current towards target by at most maxDelta without passing it; a negative
/// maxDelta moves away.
[[nodiscard]] constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// --- Angles (degrees) ----------------------------------------------------------

/// Loops t into [0, length]; length must be positive.
[[nodiscard]] inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Bounces t between 0 and length.
[[nodiscard]] inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
/// Shortest signed difference from current to target, in (-180, 180].
[[nodiscard]] inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
/// Lerp along the shortest way round; t is clamped.
[[nodiscard]] inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
/// MoveTowards along the shortest way round; lands exactly on target when within reach.
[[nodiscard]] inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// --- Damping --------------------------------------------------------------------

/// Critically damped spring towards target that never overshoots it. currentVelocity is
/// carried between calls by the caller; smoothTime is roughly the time to reach the
/// target (floored at 0.0001); the speed is capped at maxSpeed. deltaTime <= 0 leaves
/// current where it is.
[[nodiscard]] float SmoothDamp(float current, float target, float& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime);
/// SmoothDamp along the shortest way round, in degrees.
[[nodiscard]] float SmoothDampAngle(float current, float target, float& currentVelocity,
                                    float smoothTime, float maxSpeed, float deltaTime);

// --- Comparison and integers -----------------------------------------------------

/// Equal within a relative tolerance of 1e-6, with an absolute floor of 8 * Epsilon.
[[nodiscard]] constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}
/// True for 1, 2, 4, ...; false for zero and negative values.
[[nodiscard]] constexpr bool IsPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}
/// Smallest power of two >= value (1 for values below 1; saturates at 2^30).
[[nodiscard]] int NextPowerOfTwo(int value);
/// Nearest power of two; a tie between two goes to the larger one, values below 1 give 1.
[[nodiscard]] int ClosestPowerOfTwo(int value);

}  // namespace engine::Mathf
