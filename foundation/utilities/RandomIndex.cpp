/*
 * The upper bound is exclusive: a count of 3 gives 0, 1 or 2.
 */
#include "foundation/utilities/RandomIndex.h"

#include "engine/core/Random.h"

namespace Utilities {

int RandomIndex(int count) {
    if (count <= 0) return 0;
    return engine::Random::Range(0, count);
}

}  // namespace Utilities
