#pragma once
// The uniform random index the list and engine extensions draw. It comes from
// one generator seeded by the device profile's random seed at each launch.

namespace Utilities {

/// A uniformly random index in 0..count-1; 0 when count <= 0.
[[nodiscard]] int RandomIndex(int count);

}  // namespace Utilities
