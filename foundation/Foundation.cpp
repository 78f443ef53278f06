#include "foundation/Foundation.h"

#include "foundation/runtime/LoggerConfig.h"

namespace foundation {

void RegisterFoundationTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::Utilities::LoggerConfig>();
}

void RegisterFoundationHooks(engine::LoadHooks& /*hooks*/) {}

}  // namespace foundation
