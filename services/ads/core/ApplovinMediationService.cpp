/*
 * Registers its single instance with the ads module and reports a successful start, writing debug
 * lines where SDK work would be.
 */
#include "services/ads/core/ApplovinMediationService.h"

#include "foundation/runtime/LogManager.h"

namespace QuorvaleGames::AdhavenModule {

ApplovinMediationService::ApplovinMediationService()
    : logger_(&Utilities::LogManager::GetLogger("Adhaven-Applovin")) {}

// Static, so it reaches the registration through the single instance.
void ApplovinMediationService::Inject() {
    Instance().RegisterToModule();
}

void ApplovinMediationService::RegisterToModule() {
    Adhaven::RegisterService(Instance());
}

void ApplovinMediationService::Initialize(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "The ad-mediation SDK is not started yet: its work arrives with the ads network adapter; "
        "no ad unit is made.");
    // Reported before the call returns, with no condition that could fail.
    setResult(Result::Initialized);
}

void ApplovinMediationService::OpenDebugMenu() {
    logger_->Debug("The ad-mediation SDK's debug menu is not available yet.");
}

}  // namespace QuorvaleGames::AdhavenModule
