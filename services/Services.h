#pragma once
// Registration of the services layer (live-ops, ads): its types and load hooks.

#include "engine/core/LoadHooks.h"
#include "engine/core/TypeRegistry.h"

namespace services {

void RegisterServicesTypes(engine::TypeRegistry& types);
/// Hooks that run before the first scene.
void RegisterServicesEarlyHooks(engine::LoadHooks& hooks);
/// Hooks that run right after the first scene, after the foundation's (the SDK bridges last).
void RegisterServicesLateHooks(engine::LoadHooks& hooks);

}  // namespace services
