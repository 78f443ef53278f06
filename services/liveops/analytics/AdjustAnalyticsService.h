#pragma once
// The attribution back-end. Its calls are held until it has started; the
// events go to the attribution SDK's outbox.

#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

class AdjustAnalyticsService : public AnalyticsBackend<AdjustAnalyticsService>,
                               public IAdjustAnalyticsService {
public:
    static constexpr const char* Sdk = "adjust";

    AdjustAnalyticsService();
    using Service::Initialize;

    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::CountwiseModule
