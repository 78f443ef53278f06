#pragma once
// Registration of the game library: its scene component types.

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types);

}  // namespace game
