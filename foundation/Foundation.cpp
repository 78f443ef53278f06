#include "foundation/Foundation.h"

namespace foundation {

void RegisterFoundationTypes(engine::TypeRegistry& /*types*/) {}

void RegisterFoundationHooks(engine::LoadHooks& /*hooks*/) {}

}  // namespace foundation
