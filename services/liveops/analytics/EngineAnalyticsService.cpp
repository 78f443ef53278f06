#include "services/liveops/analytics/EngineAnalyticsService.h"

#include "foundation/runtime/LogManager.h"
#include "platform/analytics/AnalyticsOutbox.h"

namespace QuorvaleGames::CountwiseModule {

EngineAnalyticsService::EngineAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Engine")) {}

void EngineAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "The engine vendor's analytics SDK is not connected: events go to the local outbox "
        "only.");
    setResult(Rigwright::InitializationResult::Initialized);
}

void EngineAnalyticsService::Send(const std::string& methodName, const std::string& eventName,
                                  OptionalIndex levelIndex, const OptionalName& levelName,
                                  const OptionalParameters& eventData) {
    auto fields = eventData.value_or(AnalyticsParameters{});
    if (levelIndex) fields.insert_or_assign("levelIndex", engine::Value(*levelIndex));
    if (levelName) fields.insert_or_assign("levelName", engine::Value(*levelName));
    WhenInitialized(
        [eventName, fields = std::move(fields)] {
            platform::AnalyticsOutbox::Append(Sdk, eventName, fields);
        },
        methodName);
}

void EngineAnalyticsService::SendCustom(const std::string& eventName,
                                        const OptionalParameters& parameters) {
    Send("SendCustom", eventName, std::nullopt, std::nullopt, parameters);
}

void EngineAnalyticsService::SendLevelStart(OptionalIndex levelIndex, const OptionalName& levelName,
                                            const OptionalParameters& eventData) {
    Send("SendLevelStart", "levelStart", levelIndex, levelName, eventData);
}

void EngineAnalyticsService::SendLevelEnd(OptionalIndex levelIndex, const OptionalName& levelName,
                                          const OptionalParameters& eventData) {
    Send("SendLevelEnd", "levelComplete", levelIndex, levelName, eventData);
}

void EngineAnalyticsService::SendLevelFail(OptionalIndex levelIndex, const OptionalName& levelName,
                                           const OptionalParameters& eventData) {
    Send("SendLevelFail", "levelFail", levelIndex, levelName, eventData);
}

void EngineAnalyticsService::SendLevelUp(OptionalIndex levelIndex, const OptionalName& levelName,
                                         const OptionalParameters& eventData) {
    Send("SendLevelUp", "levelUp", levelIndex, levelName, eventData);
}

}  // namespace QuorvaleGames::CountwiseModule
