#include "services/liveops/analytics/AdjustAnalyticsService.h"

#include "foundation/runtime/LogManager.h"
#include "platform/analytics/AnalyticsOutbox.h"

namespace QuorvaleGames::CountwiseModule {

AdjustAnalyticsService::AdjustAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Adjust")) {}

void AdjustAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "The attribution SDK is not started yet: no app token, store or conversion updates; "
        "events go to the local outbox only.");
    setResult(Rigwright::InitializationResult::Initialized);
}

void AdjustAnalyticsService::SendCustom(const std::string& eventName,
                                        const OptionalParameters& parameters) {
    WhenInitialized(
        [eventName, fields = parameters.value_or(AnalyticsParameters{})] {
            platform::AnalyticsOutbox::Append(Sdk, eventName, fields);
        },
        "SendCustom");
}

}  // namespace QuorvaleGames::CountwiseModule
