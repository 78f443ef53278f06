/*
 * Turns calls to two absent analytics services into log warnings. Register makes a back-end's
 * single instance and hands it to the module, which gets an immediate failure when it asks for the
 * start result. Each send method drops its arguments and calls DefaultWarning, which logs a fixed
 * text under the logger name given at construction. The concrete classes join this shared
 * behaviour with a service interface over one virtual IAnalyticsService base.
 */
#pragma once
// Back-ends for a progression-analytics service and a social-network
// analytics service this game does not ship. They register like the others
// but never become ready: every call only warns, so a forgotten call shows in
// the log instead of vanishing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "services/liveops/analytics/IAnalyticsService.h"

namespace QuorvaleGames::CountwiseModule {

namespace Services::GameAnalytics {
// In this and the following enums Undefined is zero, so a value-initialised variable reads as
// undefined and not as a real choice.
enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7
};
// Three states stay distinct in SendAdEvent: no reason given (std::nullopt), Undefined, and
// Unknown.
enum class AdError {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6
};
// Apart from Undefined, the numbers rise with severity, from Debug at 1 to Critical at 5.
enum class ErrorSeverity {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5
};
enum class ResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
}  // namespace Services::GameAnalytics

/// A progression-analytics service. The source's overloads are folded into
/// optional arguments.
class IGameAnalyticsService : public virtual IAnalyticsService {
public:
    // An absent eventValue differs from 0.0f: the first means that the event has no value, the
    // second that its value is zero.
    virtual void SendDesignEvent(const std::string& eventName, std::optional<float> eventValue,
                                 const OptionalParameters& customFields) = 0;
    virtual void SendErrorEvent(Services::GameAnalytics::ErrorSeverity severity,
                                const std::string& message,
                                const OptionalParameters& customFields) = 0;
    // The direction comes from flowType, Source or Sink. The amount is a float and so loses
    // whole-number precision above 16,777,216.
    virtual void SendResourceEvent(Services::GameAnalytics::ResourceFlowType flowType,
                                   const std::string& currency, float amount,
                                   const std::string& itemType, const std::string& itemId,
                                   const OptionalParameters& customFields) = 0;
    // Duration and noAdReason are independent optionals, so a caller passes std::nullopt for
    // whichever does not apply, for example no error reason on a shown ad.
    virtual void SendAdEvent(Services::GameAnalytics::AdAction adAction,
                             Services::GameAnalytics::AdType adType, const std::string& adSdkName,
                             const std::string& adPlacement, std::optional<std::int64_t> duration,
                             std::optional<Services::GameAnalytics::AdError> noAdReason,
                             const OptionalParameters& customFields) = 0;
    // Only the first progression level is required. The types do not stop a caller from giving
    // progression03 without progression02. A score of 0 is a real score, while std::nullopt means
    // none.
    virtual void SendProgressionEvent(Services::GameAnalytics::ProgressionStatus status,
                                      const std::string& progression01,
                                      const std::optional<std::string>& progression02,
                                      const std::optional<std::string>& progression03,
                                      std::optional<int> score,
                                      const OptionalParameters& customFields) = 0;
    // The one send call of this interface without custom fields. Nine of its ten arguments are
    // strings, split by the revenue after creativeId, so the order needs care at the call site.
    virtual void SendImpressionEvent(const std::string& adUnitId, const std::string& adUnitFormat,
                                     const std::string& networkName, const std::string& placement,
                                     const std::string& creativeId, double revenue,
                                     const std::string& countryCode, const std::string& sdkName,
                                     const std::string& sdkVersion, const std::string& rawData) = 0;
};

/// A social-network analytics service.
class IFacebookAnalyticsService : public virtual IAnalyticsService {
public:
    // Declaring this three-argument form would hide the inherited two-argument SendCustom from
    // callers of this interface; the using-declaration below brings it back.
    virtual void SendCustom(const std::string& eventName, std::optional<float> valueToSum,
                            const OptionalParameters& parameters) = 0;
    using IAnalyticsService::SendCustom;
    // This and the remaining calls take no parameter map, so extra data has to go through
    // SendCustom.
    virtual void SendAchievedLevel(const std::string& level) = 0;
    virtual void SendCompletedRegistration(const std::string& registrationMethod) = 0;
    virtual void SendCompletedTutorial(const std::string& contentId, bool success) = 0;
    virtual void SendSpentCredits(const std::string& contentId, const std::string& contentType,
                                  double totalValue) = 0;
    virtual void SendUnlockedAchievement(const std::string& description) = 0;
};

/// Shared part: never started, answers FailedToInitialize at once, warns on every call.
class NeverReadyAnalyticsService : public virtual IAnalyticsService {
public:
    // A constant, since no start can change it. Code that waits for Ready to turn true would wait
    // forever.
    [[nodiscard]] bool Ready() const override { return false; }
    // Empty because there is nothing to start; the result comes from WhenServiceReady, whether or
    // not this was called.
    void StartService() override {}
    void WhenServiceReady(Rigwright::ResultCallback callback) override;
    // Overrides the pure virtual of the shared virtual base, so it also serves calls made through
    // the service interfaces.
    void SendCustom(const std::string&, const OptionalParameters&) override { DefaultWarning(); }

protected:
    // Only the pointers are kept, so both texts must outlive the object. The derived constructors
    // pass string literals, which last for the whole program.
    NeverReadyAnalyticsService(const char* loggerName, const char* warning)
        : loggerName_(loggerName), warning_(warning) {}
    void DefaultWarning() const;

private:
    const char* loggerName_;
    const char* warning_;
};

// Compiles as a concrete class only because both bases share one IAnalyticsService: the overrides
// of Ready, StartService and WhenServiceReady in the first base then count for the second.
class NullGameAnalyticsService final : public NeverReadyAnalyticsService,
                                       public IGameAnalyticsService {
public:
    // Public because std::make_unique, which Register uses, constructs the object from outside the
    // class.
    NullGameAnalyticsService();
    /// Makes the one instance of the launch and registers it with the module.
    static void Register();

    using NeverReadyAnalyticsService::SendCustom;
    // The parameters are unnamed because their values are dropped. The event name does not reach
    // the log, so the warning tells which service was called but not which event.
    void SendDesignEvent(const std::string&, std::optional<float>,
                         const OptionalParameters&) override {
        DefaultWarning();
    }
    void SendErrorEvent(Services::GameAnalytics::ErrorSeverity, const std::string&,
                        const OptionalParameters&) override {
        DefaultWarning();
    }
    void SendResourceEvent(Services::GameAnalytics::ResourceFlowType, const std::string&, float,
                           const std::string&, const std::string&,
                           const OptionalParameters&) override {
        DefaultWarning();
    }
    // The parameter types must match the interface exactly; `override` turns a mismatch into a
    // compile error when the interface changes.
    void SendAdEvent(Services::GameAnalytics::AdAction, Services::GameAnalytics::AdType,
                     const std::string&, const std::string&, std::optional<std::int64_t>,
                     std::optional<Services::GameAnalytics::AdError>,
                     const OptionalParameters&) override {
        DefaultWarning();
    }
    void SendProgressionEvent(Services::GameAnalytics::ProgressionStatus, const std::string&,
                              const std::optional<std::string>&, const std::optional<std::string>&,
                              std::optional<int>, const OptionalParameters&) override {
        DefaultWarning();
    }
    void SendImpressionEvent(const std::string&, const std::string&, const std::string&,
                             const std::string&, const std::string&, double, const std::string&,
                             const std::string&, const std::string&, const std::string&) override {
        DefaultWarning();
    }
};

// Built like the game variant, but its interface brings a second SendCustom form that must be
// overridden as well.
class NullFacebookAnalyticsService final : public NeverReadyAnalyticsService,
                                           public IFacebookAnalyticsService {
public:
    NullFacebookAnalyticsService();
    // Works on its own instance, so either back-end can be registered without the other.
    static void Register();

    using NeverReadyAnalyticsService::SendCustom;
    // Both SendCustom forms end in the same warning. This declaration would hide the two-argument
    // one on the concrete type without the using-declaration above.
    void SendCustom(const std::string&, std::optional<float>, const OptionalParameters&) override {
        DefaultWarning();
    }
    void SendAchievedLevel(const std::string&) override { DefaultWarning(); }
    void SendCompletedRegistration(const std::string&) override { DefaultWarning(); }
    void SendCompletedTutorial(const std::string&, bool) override { DefaultWarning(); }
    void SendSpentCredits(const std::string&, const std::string&, double) override {
        DefaultWarning();
    }
    void SendUnlockedAchievement(const std::string&) override { DefaultWarning(); }
};

}  // namespace QuorvaleGames::CountwiseModule
