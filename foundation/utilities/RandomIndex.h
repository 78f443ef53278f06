#pragma once
// The uniform random index the list and engine extensions draw, from the
// engine's shared generator (seeded by the device profile at each launch).

namespace Utilities {

/// A uniformly random index in 0..count-1; 0 when count <= 0.
[[nodiscard]] int RandomIndex(int count);

}  // namespace Utilities
