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
    void SendECPMEvent(const std::string& eventName, double revenue,
                       const std::string& currency) override;
    /// Written as the event "ad_revenue".
    void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                       const std::string& placement, const std::string& sdkSource,
                       const std::string& currency) override;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// Held until started, then written to the outbox.
    void Send(const std::string& eventName, AnalyticsParameters fields, const char* methodName);

    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::CountwiseModule
