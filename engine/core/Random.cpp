#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

struct Xorshift128 {
    std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;

    void Seed(std::uint32_t seed) {
        // Spread the seed over the state (a linear congruential step per word).
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    std::uint32_t Next() {
        const std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    /// [0, 1], both ends reachable.
    float Unit() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }
};

Xorshift128& Generator() {
    static Xorshift128 generator;
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Generator().Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Generator().Unit();
}

float Random::value() {
    return Generator().Unit();
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake's method).
    const float u1 = value(), u2 = value() * 6.2831853f, u3 = value() * 6.2831853f;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .normalized();
}

}  // namespace engine
