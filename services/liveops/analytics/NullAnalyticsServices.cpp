#include "services/liveops/analytics/NullAnalyticsServices.h"

#include <memory>

#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/Countwise.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

/// The one instance of each per launch; the module keeps them by reference.
struct Instances {
    // Null until the first Register call for this back-end.
    std::unique_ptr<NullGameAnalyticsService> game;
    std::unique_ptr<NullFacebookAnalyticsService> facebook;
};

}  // namespace

// Runs the callback before returning, so the caller must have everything the callback uses in
// place beforehand. An empty callback is skipped, as calling it would throw.
void NeverReadyAnalyticsService::WhenServiceReady(Rigwright::ResultCallback callback) {
    if (callback) callback(Rigwright::InitializationResult::FailedToInitialize);
}

// Looks the logger up by name on every call. With the Warn level off, the call leaves no trace.
void NeverReadyAnalyticsService::DefaultWarning() const {
    auto& logger = Utilities::LogManager::GetLogger(loggerName_);
    if (logger.IsWarnEnabled()) logger.Warn(warning_);
}

NullGameAnalyticsService::NullGameAnalyticsService()
    : NeverReadyAnalyticsService(
          "NullGameAnalyticsService",
          "You are using game analytics service without importing it! Is this intentional?") {}

void NullGameAnalyticsService::Register() {
    auto& held = engine::ResetOnce::Static<Instances>().game;
    // A repeated Register keeps the existing object, so references to it stay valid, yet still
    // passes it to RegisterService again.
    if (!held) held = std::make_unique<NullGameAnalyticsService>();
    Countwise::RegisterService(*held);
}

NullFacebookAnalyticsService::NullFacebookAnalyticsService()
    : NeverReadyAnalyticsService(
          "NullFacebookAnalyticsService",
          "You are using facebook analytics service without importing it! Is this intentional?") {}

void NullFacebookAnalyticsService::Register() {
    auto& held = engine::ResetOnce::Static<Instances>().facebook;
    if (!held) held = std::make_unique<NullFacebookAnalyticsService>();
    Countwise::RegisterService(*held);
}

}  // namespace QuorvaleGames::CountwiseModule
