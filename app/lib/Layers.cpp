#include "app/lib/Layers.h"

#include "foundation/Foundation.h"
#include "foundation/startup/Startup.h"
#include "game/Game.h"
#include "platform/Platform.h"
#include "services/Services.h"

namespace app {

void RegisterLayers(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    platform::RegisterPlatformTypes(types);
    foundation::RegisterFoundationTypes(types);
    services::RegisterServicesTypes(types);
    startup::RegisterStartupTypes(types);
    game::RegisterGameTypes(types);
    // One table of hooks, in the order the services expect to start.
    foundation::RegisterFoundationHooks(hooks);
    services::RegisterServicesEarlyHooks(hooks);
    services::RegisterServicesLateHooks(hooks);
}

}  // namespace app
