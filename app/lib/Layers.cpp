#include "app/lib/Layers.h"

#include "foundation/Foundation.h"
#include "game/Game.h"
#include "kits/vehicles/Vehicles.h"
#include "platform/Platform.h"
#include "services/Services.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "startup/Startup.h"

namespace app {

void RegisterLayerTypes(engine::TypeRegistry& types) {
    platform::RegisterPlatformTypes(types);
    foundation::RegisterFoundationTypes(types);
    services::RegisterServicesTypes(types);
    startup::RegisterStartupTypes(types);
    game::RegisterGameTypes(types);
    kits::RegisterKitTypes(types);
}

void RegisterLayers(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    RegisterLayerTypes(types);
    // One table of hooks, in the order the services expect to start.
    foundation::RegisterFoundationHooks(hooks);
    services::RegisterServicesEarlyHooks(hooks);
    services::RegisterServicesLateHooks(hooks);
    // The simulated device answers the region lookup from its profile: a run
    // never asks an outside host where the machine running it is.
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "DeviceRegionLookup", [] {
        QuorvaleGames::DataUsageConsent::DataUsageConsentManager::AnswerLookupFromDevice();
    });
}

}  // namespace app
