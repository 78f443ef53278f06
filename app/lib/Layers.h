#pragma once
// The game's layer registration: every layer's types and the one table of
// load hooks, in the order the services expect to start.

#include "engine/core/LoadHooks.h"
#include "engine/core/TypeRegistry.h"

namespace app {

void RegisterLayers(engine::TypeRegistry& types, engine::LoadHooks& hooks);
/// Every layer's types, without the hooks (scene runs, tools).
void RegisterLayerTypes(engine::TypeRegistry& types);

}  // namespace app
