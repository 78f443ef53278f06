#pragma once
// Registration of the third-party package stand-ins the fighting code uses:
// IK and rigging, ragdoll and hit reaction, the projectile action camera, the
// first-person motor and the vehicle kit.

#include "engine/core/TypeRegistry.h"

namespace platform {

void RegisterPlatformStandIns(engine::TypeRegistry& types);

}  // namespace platform
