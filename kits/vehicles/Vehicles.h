#pragma once
// The vehicle AI kit: scene components for demonstration scenes of aircraft,
// helicopters and tanks with their weapons, projectiles, cameras and a level
// key. Nothing else in the game calls the kit; scenes name its types. It
// stands on the engine only (physics, navigation agents, terrain height, the
// immediate-mode GUI, input).

#include "engine/core/TypeRegistry.h"

namespace kits {

/// Registers every kit component with its scene name.
void RegisterKitTypes(engine::TypeRegistry& types);

}  // namespace kits
