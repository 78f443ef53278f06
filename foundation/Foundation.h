#pragma once
// Registration of the foundation layer: its serialisable types and its load hooks.

#include "engine/core/LoadHooks.h"
#include "engine/core/TypeRegistry.h"

namespace foundation {

void RegisterFoundationTypes(engine::TypeRegistry& types);
void RegisterFoundationHooks(engine::LoadHooks& hooks);

}  // namespace foundation
