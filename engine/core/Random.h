#pragma once
// The one shared random generator of the engine (xorshift128), seeded from the
// device profile at launch so runs repeat. A class that needs its own sequence
// keeps a private generator instead: a RandomSequence draws exactly as the
// shared one does for the same seed, without moving the shared sequence.
// Main thread only (a RandomSequence: its owner's thread).

#include <cstddef>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A generator of its own, with the shared generator's algorithm and seeding.
class RandomSequence {
public:
    RandomSequence() = default;
    explicit RandomSequence(std::uint32_t seed) { Seed(seed); }
    void Seed(std::uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    /// [0, 1], both ends reachable.
    [[nodiscard]] float Unit();

private:
    std::uint32_t Next();

    std::uint32_t x_ = 123456789, y_ = 362436069, z_ = 521288629, w_ = 88675123;
};

class Random {
public:
    static void InitState(std::uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    /// A uniformly chosen index below `size` (0 when `size` is 0), from the same sequence as Range.
    [[nodiscard]] static std::size_t Index(std::size_t size) {
        return static_cast<std::size_t>(Range(0, static_cast<int>(size)));
    }
    /// A float in [minInclusive, maxInclusive].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    [[nodiscard]] static float value();
    [[nodiscard]] static Vector3 insideUnitSphere();
    [[nodiscard]] static Vector3 onUnitSphere();
    [[nodiscard]] static Vector2 insideUnitCircle();
    [[nodiscard]] static Quaternion rotation();
};

}  // namespace engine
