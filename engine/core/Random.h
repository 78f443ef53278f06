#pragma once
// The one shared random generator of the engine (xorshift128), seeded from the
// device profile at launch so runs repeat. A class that needs its own sequence
// keeps a private generator instead. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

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
