#pragma once
// The cloud-analytics back-end over the cloud SDK's analytics. It starts once
// the cloud-SDK bridge has answered (bounded by the shared start-up time-out),
// then sets collection and ad personalisation from the stored consent and the
// user id from the attribution id. Unlike the other back-ends it sends every
// call at once; a call whose sending threw is retried after a successful
// start. Before consent allows sending, calls wait for the start instead.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "foundation/runtime/Logger.h"
#include "platform/cloud/CloudAnalytics.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

class FirebaseAnalyticsService : public AnalyticsBackend<FirebaseAnalyticsService>,
                                 public IFirebaseAnalyticsService {
public:
    static constexpr const char* Sdk = "firebase";
    using Parameter = platform::CloudAnalytics::Parameter;

    FirebaseAnalyticsService();
    using Service::Initialize;

    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;
    void SendAppOpen(const OptionalParameters& extraParameters) override;
    void SendAdImpression(double revenue, const std::string& networkName,
                          const std::string& adUnitId, const std::string& adFormat,
                          const std::string& sdkSource, const std::string& currency,
                          const OptionalParameters& extraParameters) override;
    void SendEarnVirtualCurrency(const std::string& currency, std::int64_t amount,
                                 const OptionalParameters& extraParameters) override;
    void SendEarnVirtualCurrency(const std::string& currency, double amount,
                                 const OptionalParameters& extraParameters) override;
    void SendLevelStart(const std::string& levelName,
                        const OptionalParameters& parameters) override;
    void SendLevelEnd(const std::string& levelName, bool success,
                      const OptionalParameters& parameters) override;
    void SendLevelUp(std::int64_t level, const OptionalParameters& parameters) override;
    void SendLevelUp(std::int64_t level, const std::string& character,
                     const OptionalParameters& parameters) override;
    void SendScreenView(const std::string& screenClass, const std::string& screenName,
                        const OptionalParameters& extraParameters) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                  std::int64_t amount,
                                  const OptionalParameters& extraParameters) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                  double amount,
                                  const OptionalParameters& extraParameters) override;
    void SendTutorialBegin(const OptionalParameters& extraParameters) override;
    void SendTutorialEnd(const OptionalParameters& extraParameters) override;

    /// Appends the extra parameters the SDK can carry to `parameterSet` and
    /// their log lines to `extraParametersString`. Whole numbers of any width
    /// pass unchanged while they fit 64 signed bits; a larger unsigned value
    /// goes as its decimal text (with a Warn); other kinds are skipped with an Error.
    void ValidateExtraParameters(std::vector<Parameter>& parameterSet,
                                 std::string& extraParametersString,
                                 const AnalyticsParameters& extraParameters) const;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// One event of an operation: its log name, SDK event, leading parameters.
    struct Event {
        std::string sender;
        std::string name;
        std::vector<Parameter> parameters;
        OptionalParameters extra;
        bool bareWithoutExtra = false;  ///< no map: the SDK's call without parameters
        std::string logName;            ///< the name in the Debug line (empty: `name`)
    };

    struct PendingCall {
        std::string methodName;
        std::string warning;
        Event event;
    };

    /// The send rule: at once; after a throw, once more after a successful
    /// start; before consent allows it, once the consent manager has answered.
    void Send(const std::string& methodName, const std::string& warning, Event event);
    void SendNow(const std::string& methodName, const std::string& warning, Event event);
    void Retry(const std::string& warning, const Event& event) const;
    void FlushAwaitingConsent();
    void BuildAndSend(const Event& event) const;
    void OnBridgeReady(Result result);
    void OnTimeout();
    void SetUserIdFromAttribution() const;

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
    std::vector<PendingCall> awaitingConsent_;
};

}  // namespace QuorvaleGames::CountwiseModule
