#include "services/liveops/analytics/FirebaseAnalyticsService.h"

#include <utility>

#include "foundation/runtime/LogManager.h"
#include "platform/analytics/AnalyticsOutbox.h"

namespace QuorvaleGames::CountwiseModule {

FirebaseAnalyticsService::FirebaseAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Firebase")) {}

void FirebaseAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "The cloud SDK's analytics is not called yet: events go to the local outbox only.");
    setResult(Rigwright::InitializationResult::Initialized);
}

void FirebaseAnalyticsService::Send(const std::string& eventName, AnalyticsParameters fields) {
    WhenInitialized(
        [eventName, fields = std::move(fields)] {
            platform::AnalyticsOutbox::Append(Sdk, eventName, fields);
        },
        "");
}

void FirebaseAnalyticsService::SendCustom(const std::string& eventName,
                                          const OptionalParameters& parameters) {
    Send(eventName, parameters.value_or(AnalyticsParameters{}));
}

void FirebaseAnalyticsService::SendLevelStart(const std::string& levelName,
                                              const OptionalParameters& parameters) {
    auto fields = parameters.value_or(AnalyticsParameters{});
    fields.insert_or_assign("level_name", engine::Value(levelName));
    Send("level_start", std::move(fields));
}

void FirebaseAnalyticsService::SendLevelEnd(const std::string& levelName, bool success,
                                            const OptionalParameters& parameters) {
    auto fields = parameters.value_or(AnalyticsParameters{});
    fields.insert_or_assign("level_name", engine::Value(levelName));
    fields.insert_or_assign("success", engine::Value(success));
    Send("level_end", std::move(fields));
}

void FirebaseAnalyticsService::SendAdImpression(double revenue, const std::string& networkName,
                                                const std::string& adUnitId,
                                                const std::string& adFormat,
                                                const std::string& sdkSource,
                                                const std::string& currency,
                                                const OptionalParameters& extraParameters) {
    AnalyticsParameters fields;
    fields.insert_or_assign(FirebaseParameters::AdPlatform, engine::Value(sdkSource));
    fields.insert_or_assign(FirebaseParameters::AdSource, engine::Value(networkName));
    fields.insert_or_assign(FirebaseParameters::AdUnitName, engine::Value(adUnitId));
    fields.insert_or_assign(FirebaseParameters::AdFormat, engine::Value(adFormat));
    fields.insert_or_assign(FirebaseParameters::Value, engine::Value(revenue));
    fields.insert_or_assign(FirebaseParameters::Currency, engine::Value(currency));
    if (extraParameters)
        for (const auto& [key, value] : *extraParameters) fields.insert_or_assign(key, value);
    Send("ad_impression", std::move(fields));
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level,
                                           const OptionalParameters& parameters) {
    auto fields = parameters.value_or(AnalyticsParameters{});
    fields.insert_or_assign("level", engine::Value(level));
    Send("level_up", std::move(fields));
}

}  // namespace QuorvaleGames::CountwiseModule
