#pragma once
// The second ad platform's analytics back-end. It starts once that
// platform's bridge has started, within the shared start-up time-out
// ("InitializationContext"); a bridge that starts later leaves it failed.
// It sends nothing: a custom event waits for the start and is then only
// logged as unavailable. Main thread only.

#include <string>

#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

class AdmostAnalyticsService : public AnalyticsBackend<AdmostAnalyticsService>,
                               public IAdmostAnalyticsService {
public:
    AdmostAnalyticsService();
    using Service::Initialize;

    /// Held until started, then only logs that custom events are not available.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void OnTimeout();
    void OnBridgeInitialized();

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
};

}  // namespace QuorvaleGames::CountwiseModule
