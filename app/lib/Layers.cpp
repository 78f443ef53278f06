#include "app/lib/Layers.h"

#include "foundation/Foundation.h"

namespace app {

void RegisterLayers(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    foundation::RegisterFoundationTypes(types);
    foundation::RegisterFoundationHooks(hooks);
}

}  // namespace app
