#pragma once
// The engine vendor's analytics back-end: custom and level events. Its calls
// are held until it has started; the events go to the engine SDK's outbox.

#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

class EngineAnalyticsService : public AnalyticsBackend<EngineAnalyticsService>,
                               public IEngineAnalyticsService {
public:
    static constexpr const char* Sdk = "engine";

    EngineAnalyticsService();
    using Service::Initialize;

    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;
    void SendLevelStart(OptionalIndex levelIndex, const OptionalName& levelName,
                        const OptionalParameters& eventData) override;
    void SendLevelEnd(OptionalIndex levelIndex, const OptionalName& levelName,
                      const OptionalParameters& eventData) override;
    void SendLevelFail(OptionalIndex levelIndex, const OptionalName& levelName,
                       const OptionalParameters& eventData) override;
    void SendLevelUp(OptionalIndex levelIndex, const OptionalName& levelName,
                     const OptionalParameters& eventData) override;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// Held until started (logged under `methodName`), then written to the outbox.
    void Send(const std::string& methodName, const std::string& eventName, OptionalIndex levelIndex,
              const OptionalName& levelName, const OptionalParameters& eventData);

    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::CountwiseModule
