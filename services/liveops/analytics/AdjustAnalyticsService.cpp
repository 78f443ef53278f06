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
    Send(eventName, parameters.value_or(AnalyticsParameters{}), "SendCustom");
}

void AdjustAnalyticsService::SendECPMEvent(const std::string& eventName, double revenue,
                                           const std::string& currency) {
    AnalyticsParameters fields;
    fields.insert_or_assign("revenue", engine::Value(revenue));
    fields.insert_or_assign("currency", engine::Value(currency));
    Send(eventName, std::move(fields), "SendECPMEvent");
}

void AdjustAnalyticsService::SendAdRevenue(double revenue, const std::string& networkName,
                                           const std::string& adUnitId,
                                           const std::string& placement,
                                           const std::string& sdkSource,
                                           const std::string& currency) {
    AnalyticsParameters fields;
    fields.insert_or_assign("revenue", engine::Value(revenue));
    fields.insert_or_assign("network", engine::Value(networkName));
    fields.insert_or_assign("ad_unit", engine::Value(adUnitId));
    fields.insert_or_assign("placement", engine::Value(placement));
    fields.insert_or_assign("source", engine::Value(sdkSource));
    fields.insert_or_assign("currency", engine::Value(currency));
    Send("ad_revenue", std::move(fields), "SendAdRevenue");
}

void AdjustAnalyticsService::Send(const std::string& eventName, AnalyticsParameters fields,
                                  const char* methodName) {
    WhenInitialized(
        [eventName, fields = std::move(fields)] {
            platform::AnalyticsOutbox::Append(Sdk, eventName, fields);
        },
        methodName);
}

}  // namespace QuorvaleGames::CountwiseModule
