#pragma once
// Registration of the start-up library: its serialisable types.

#include "engine/core/TypeRegistry.h"

namespace startup {

void RegisterStartupTypes(engine::TypeRegistry& types);

}  // namespace startup
