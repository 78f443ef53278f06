#pragma once
// Registration of the platform layer's serialisable component types.

#include "engine/core/TypeRegistry.h"

namespace platform {

void RegisterPlatformTypes(engine::TypeRegistry& types);

}  // namespace platform
