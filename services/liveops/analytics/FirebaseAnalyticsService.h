#pragma once
// The cloud-analytics back-end: custom and level events. Calls before it has
// started are held quietly; the events go to the cloud SDK's outbox.

#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

class FirebaseAnalyticsService : public AnalyticsBackend<FirebaseAnalyticsService>,
                                 public IFirebaseAnalyticsService {
public:
    static constexpr const char* Sdk = "firebase";

    FirebaseAnalyticsService();
    using Service::Initialize;

    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;
    void SendLevelStart(const std::string& levelName,
                        const OptionalParameters& parameters) override;
    void SendLevelEnd(const std::string& levelName, bool success,
                      const OptionalParameters& parameters) override;
    void SendLevelUp(std::int64_t level, const OptionalParameters& parameters) override;
    void SendAdImpression(double revenue, const std::string& networkName,
                          const std::string& adUnitId, const std::string& adFormat,
                          const std::string& sdkSource, const std::string& currency,
                          const OptionalParameters& extraParameters) override;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// Held until started, then written to the outbox.
    void Send(const std::string& eventName, AnalyticsParameters fields);

    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::CountwiseModule
