/*
 * Adds a hook that logs a warning and then registers the service's single instance with the ads
 * module, before the first scene loads.
 */
#include "app/lib/SimulatedAds.h"

#ifdef SCOPELINE_DEV_KEYS

#include "services/ads/core/DummyMediationService.h"

namespace app {

void RegisterSimulatedAds(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "DummyMediationService", [] {
        using QuorvaleGames::AdhavenModule::DummyMediationService;
        // The hook borrows the shared instance and captures nothing.
        auto& service = DummyMediationService::Instance();
        service.Logger().Warn(
            "Simulated mediation service registered ahead of the network adapter: this run's "
            "ads are simulated.");
        service.RegisterToModule();
    });
}

}  // namespace app

#endif
