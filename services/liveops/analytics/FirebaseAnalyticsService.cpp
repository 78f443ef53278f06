/*
 * Builds Firebase Analytics events from game calls and sends them once consent or a finished start
 * allows it. The operations fill an Event and hand it to Send, which either goes on to SendNow or
 * queues it until the consent manager answers. BuildAndSend does the logging, and an exception in
 * SendNow parks the event for Retry after the start. The start waits for the Firebase bridge, with
 * a timeout beside it, and applies the stored consent before reporting success. These paths share
 * the queue awaitingConsent_ and the setter setResult_.
 */
#include "services/liveops/analytics/FirebaseAnalyticsService.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/Delegate.h"
#include "foundation/runtime/LogExtensions.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/AnalyticsConsent.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

using Cloud = platform::CloudAnalytics;
using Rigwright::TimeoutManager;

// Wraps the held alternative in an engine Value to reuse its ToString, so numbers and strings need
// no formatting code of their own here.
std::string Text(const FirebaseAnalyticsService::Parameter& p) {
    return std::visit([](const auto& v) { return engine::Value(v).ToString(); }, p.value);
}

// Built at the time of the call and carried with the event, so a failure much later still names
// the operation it came from.
std::string WarningOf(const std::string& internalName) {
    return internalName + " produced an exception, sending WhenInitialized";
}

}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Firebase")) {}

// ---- start ------------------------------------------------------------------------------

void FirebaseAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    // Kept in a member because the answer can come later, from the bridge or from the timeout.
    setResult_ = std::move(setResult);
    auto& bridge = Rigwright::QVFirebaseBridge::Instance();
    logger_->Debug(std::string("Firebase ready: ") + (bridge.Ready() ? "True" : "False"));
    // The timeout is armed before WhenReady is called, so a bridge that answers at once finds a
    // timeout to stop; arming it afterwards could leave it running. Without a TimeoutManager the
    // start waits on the bridge alone.
    if (!bridge.Ready()) {
        logger_->Debug("Firebase not ready, waiting...");
        if (auto timeouts = TimeoutManager::Instance())
            timeouts->StartListeningForTimeout(
                TimeoutManager::InitializationContext,
                engine::Delegate<void()>(this, &FirebaseAnalyticsService::OnTimeout));
    }
    bridge.WhenReady([this](Result result) { OnBridgeReady(result); });
}

void FirebaseAnalyticsService::OnTimeout() {
    logger_->Info("Initialization timeout!");
    setResult_(Result::FailedToInitialize);
}

// Stops the timeout first, whatever the result, so it can't report a failure after the bridge has
// answered. The context and the object and method pair are the same as in Initialize and must be
// changed together.
void FirebaseAnalyticsService::OnBridgeReady(Result result) {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &FirebaseAnalyticsService::OnTimeout));
    // A failed bridge ends the start before consent settings or the user id are touched.
    if (result != Result::Initialized) return setResult_(Result::FailedToInitialize);
    // Success is reported after the settings, so an exception from one of them leads to
    // FailedToInitialize instead.
    try {
        // The player's stored answer decides, not a fixed "true".
        Cloud::SetUserProperty(Cloud::UserPropertyAllowAdPersonalizationSignals,
                               AnalyticsConsent::AllowsAdPersonalization() ? "true" : "false");
        // A refusal doesn't fail the start: the service becomes ready with collection switched
        // off. Set before success is reported, so that events held for the start go out under the
        // stored answer.
        Cloud::SetAnalyticsCollectionEnabled(AnalyticsConsent::AllowsSending());
        // The id comes from a service with its own start, so it is set when that one is ready, and
        // the result below doesn't wait for it.
        AdjustAnalyticsService::Instance().WhenInitialized([this] { SetUserIdFromAttribution(); },
                                                           "");
        setResult_(Result::Initialized);
    } catch (const std::exception& e) {
        Utilities::Extensions::Log(e, "Error occurred while initializing firebase");
        setResult_(Result::FailedToInitialize);
    }
}

void FirebaseAnalyticsService::SetUserIdFromAttribution() const {
    const auto id = AdjustAnalyticsService::AdjustID();
    // With no id to use, the current user id stays as it is and isn't overwritten with an empty
    // one.
    if (id.empty()) return;
    Cloud::SetUserId(id);
    logger_->Debug("Firebase user id set to: " + id);
}

// ---- sending ----------------------------------------------------------------------------

void FirebaseAnalyticsService::Send(const std::string& methodName, const std::string& warning,
                                    Event event) {
    // Nothing leaves before consent allows it; calls made until the consent
    // manager answers wait for it, in order, and later calls queue behind them.
    if (!Ready() && (!awaitingConsent_.empty() || !AnalyticsConsent::AllowsSending())) {
        // Queued before the callback is registered, so a callback that runs at once still finds
        // this event.
        awaitingConsent_.push_back({methodName, warning, std::move(event)});
        // One callback serves the whole queue: three early calls bring the size to 1, 2 and 3, and
        // the first alone registers. The flush empties the queue, so the next held call registers
        // again.
        if (awaitingConsent_.size() == 1)
            DataUsageConsent::DataUsageConsentManager::Instance().WhenReady(
                [this](Result) { FlushAwaitingConsent(); });
        return;
    }
    // Reached when the service is ready, or when consent allows sending and nothing is waiting.
    // Once ready, consent isn't asked here again, since the start has passed it to the collection
    // setting.
    SendNow(methodName, warning, std::move(event));
}

void FirebaseAnalyticsService::FlushAwaitingConsent() {
    // Taken into a local, so that a Send made during the loop can add to awaitingConsent_ without
    // disturbing the iteration.
    auto waiting = std::move(awaitingConsent_);
    // A moved-from vector is valid but its contents are unspecified. Send relies on empty() and on
    // a size of 1, so the queue is cleared explicitly.
    awaitingConsent_.clear();
    for (auto& call : waiting) {
        // Asked anew for each call, so a start or a consent change during the loop counts for the
        // events that follow.
        if (Ready() || AnalyticsConsent::AllowsSending()) {
            SendNow(call.methodName, call.warning, std::move(call.event));
        } else {
            // Still no consent: the start sets collection from the stored answer.
            WhenInitialized([this, call] { Retry(call.warning, call.event); }, call.methodName);
        }
    }
}

// First attempt for events that needn't wait. methodName is used just when the event has to be
// held for the start.
void FirebaseAnalyticsService::SendNow(const std::string& methodName, const std::string& warning,
                                       Event event) {
    try {
        // Takes the event by const reference, so it is still whole in the catch and can be copied
        // into the retry.
        BuildAndSend(event);
    } catch (const std::exception& e) {
        logger_->Warn(warning + "\n" + e.what());
        WhenInitialized([this, warning, event] { Retry(warning, event); }, methodName);
    }
}

// Last attempt, run once the service has started. For a call parked by FlushAwaitingConsent it is
// also the first one. Exceptions end here and don't reach the code that runs the held action.
void FirebaseAnalyticsService::Retry(const std::string& warning, const Event& event) const {
    try {
        BuildAndSend(event);
    } catch (const std::exception& e) {
        logger_->Warn(warning + "\n" + e.what());  // dropped after its one retry
    }
}

void FirebaseAnalyticsService::BuildAndSend(const Event& event) const {
    // A custom event is sent under its token but logged under the name the caller gave; the other
    // operations leave logName empty and so show the sent name.
    const std::string& shown = event.logName.empty() ? event.name : event.logName;
    // App open and the two tutorial events use this short form. The test is whether extras are
    // present: an empty but present set takes the longer path below.
    if (event.bareWithoutExtra && !event.extra) {
        Cloud::LogEvent(event.name);
        logger_->Debug(event.sender + " (" + event.name + ")");
        return;
    }
    // Copied because extras are appended to it. Adding them to the event itself would send them
    // twice if a retry followed.
    auto parameters = event.parameters;
    std::string text = "Parameters:\n";
    for (const auto& p : parameters) text += p.name + ": " + Text(p) + "\n";
    if (event.extra) ValidateExtraParameters(parameters, text, *event.extra);
    Cloud::LogEvent(event.name, parameters);
    // Written after LogEvent, so an event that threw leaves a warning but no Debug line that looks
    // like a sent one.
    logger_->Debug(event.sender + " (" + shown + "\n" + text + ")");
}

// Converts extras to the three forms used here, 64-bit integer, double and string, and adds each
// to the parameters and to the log text. It appends without comparing keys, so an extra doesn't
// replace a standard parameter of the same name. One unsupported value drops that value, not the
// event.
void FirebaseAnalyticsService::ValidateExtraParameters(
    std::vector<Parameter>& parameterSet, std::string& extraParametersString,
    const AnalyticsParameters& extraParameters) const {
    for (const auto& [key, value] : extraParameters) {
        // The zero is a starting value: each kept case overwrites it, and the default case leaves
        // before it could be added.
        Parameter parameter{key, std::int64_t{0}};
        switch (value.Kind()) {
            case engine::ValueKind::Int32:
            case engine::ValueKind::Int64:
                parameter.value = value.AsInt64();
                break;
            case engine::ValueKind::UInt64: {
                // Unsigned values (32-bit ones are held widened) keep their
                // number; only one past the signed range travels as text.
                const auto number = value.Get<std::uint64_t>();
                // The limit is cast to unsigned so that both sides compare as the same type.
                // 9223372036854775807 still goes as an integer; 9223372036854775808 goes as text,
                // where a cast would have turned it negative.
                if (number <=
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    parameter.value = static_cast<std::int64_t>(number);
                } else {
                    logger_->Warn("Parameter " + key +
                                  " is ulong beyond the long range. Sent as text");
                    parameter.value = std::to_string(number);
                }
                break;
            }
            case engine::ValueKind::Float:
            case engine::ValueKind::Double:
                // Floats are widened to double: 1.5 stays 1.5, but a float 0.1 becomes about
                // 0.100000001.
                parameter.value = value.AsDouble();
                break;
            case engine::ValueKind::String:
                parameter.value = value.Get<std::string>();
                break;
            default:
                logger_->Error("Parameter " + key +
                               " isn't int, float, long, double or string. Thus it won't be sent");
                // Inside the switch, continue acts on the for loop, so both lines after the switch
                // are skipped; a break here would send the starting zero.
                continue;
        }
        // Uses the original value, not the converted one, in a bracketed form that sets extras
        // apart from standard parameters: coins = 3 gives "[coins, 3]".
        extraParametersString += "[" + key + ", " + value.ToString() + "]\n";
        parameterSet.push_back(std::move(parameter));
    }
}

// ---- operations -------------------------------------------------------------------------

void FirebaseAnalyticsService::SendCustom(const std::string& eventName,
                                          const OptionalParameters& parameters) {
    // Checked at the call, so an empty name is reported at once and never enters the consent
    // queue.
    if (eventName.empty()) return logger_->Error("EventName is invalid: Empty");
    // The token is looked up now, so an event that waits keeps the name found at the call. Absent
    // parameters become an empty set, so the Debug text still has its heading. The values are
    // positional and must follow the member order of Event.
    Event event{
        "SendCustom",
        CountwiseUtility::GetToken<IFirebaseAnalyticsService>(eventName).value_or(eventName),
        {},
        parameters.value_or(AnalyticsParameters{}),
        false,
        eventName};
    Send("SendCustom", WarningOf("SendCustom (" + eventName + ")"), std::move(event));
}

// Without extras the event is logged by name alone, because bareWithoutExtra is true.
void FirebaseAnalyticsService::SendAppOpen(const OptionalParameters& extraParameters) {
    Send("SendAppOpen", WarningOf("SendAppOpen"),
         {"SendAppOpen", Cloud::EventAppOpen, {}, extraParameters, true, {}});
}

// The argument names differ from Firebase's: sdkSource goes out as the ad platform, networkName as
// the ad source and adUnitId as the ad unit name. revenue isn't checked or rounded.
void FirebaseAnalyticsService::SendAdImpression(double revenue, const std::string& networkName,
                                                const std::string& adUnitId,
                                                const std::string& adFormat,
                                                const std::string& sdkSource,
                                                const std::string& currency,
                                                const OptionalParameters& extraParameters) {
    Send("SendAdImpression", WarningOf("SendAdImpressionInternal"),
         {"SendAdImpression",
          Cloud::EventAdImpression,
          {{Cloud::ParameterAdPlatform, sdkSource},
           {Cloud::ParameterAdSource, networkName},
           {Cloud::ParameterAdUnitName, adUnitId},
           {Cloud::ParameterAdFormat, adFormat},
           {Cloud::ParameterValue, revenue},
           {Cloud::ParameterCurrency, currency}},
          extraParameters,
          false,
          {}});
}

// This overload keeps whole amounts as integers and the next one sends doubles. Between the two a
// plain int is ambiguous, since both conversions rank equally, so callers need an std::int64_t or
// a double.
void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency,
                                                       std::int64_t amount,
                                                       const OptionalParameters& extraParameters) {
    Send("SendEarnVirtualCurrency", WarningOf("SendEarnVirtualCurrencyInternal"),
         {"SendEarnVirtualCurrency",
          Cloud::EventEarnVirtualCurrency,
          {{Cloud::ParameterVirtualCurrencyName, currency}, {Cloud::ParameterValue, amount}},
          extraParameters,
          false,
          {}});
}

void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency, double amount,
                                                       const OptionalParameters& extraParameters) {
    Send("SendEarnVirtualCurrency", WarningOf("SendEarnVirtualCurrencyInternal"),
         {"SendEarnVirtualCurrency",
          Cloud::EventEarnVirtualCurrency,
          {{Cloud::ParameterVirtualCurrencyName, currency}, {Cloud::ParameterValue, amount}},
          extraParameters,
          false,
          {}});
}

void FirebaseAnalyticsService::SendLevelStart(const std::string& levelName,
                                              const OptionalParameters& parameters) {
    Send("SendLevelStart", WarningOf("SendLevelStartInternal"),
         {"SendLevelStart",
          Cloud::EventLevelStart,
          {{Cloud::ParameterLevelName, levelName}},
          parameters,
          false,
          {}});
}

// The outcome travels as the text "True" or "False"; extras have no case for a bool either, so a
// caller adding one must pass it as text or a number.
void FirebaseAnalyticsService::SendLevelEnd(const std::string& levelName, bool success,
                                            const OptionalParameters& parameters) {
    Send("SendLevelEnd", WarningOf("SendLevelEndInternal"),
         {"SendLevelEnd",
          Cloud::EventLevelEnd,
          {{Cloud::ParameterLevelName, levelName},
           {Cloud::ParameterSuccess, std::string(success ? "True" : "False")}},
          parameters,
          false,
          {}});
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level,
                                           const OptionalParameters& parameters) {
    Send("SendLevelUp", WarningOf("SendLevelUpInternal"),
         {"SendLevelUp",
          Cloud::EventLevelUp,
          {{Cloud::ParameterLevel, level}},
          parameters,
          false,
          {}});
}

// Differs from the overload above by the character parameter alone; an empty character is still
// sent as a parameter.
void FirebaseAnalyticsService::SendLevelUp(std::int64_t level, const std::string& character,
                                           const OptionalParameters& parameters) {
    Send("SendLevelUp", WarningOf("SendLevelUpInternal"),
         {"SendLevelUp",
          Cloud::EventLevelUp,
          {{Cloud::ParameterLevel, level}, {Cloud::ParameterCharacter, character}},
          parameters,
          false,
          {}});
}

// The class comes first and the name second, while the parameters below list them the other way
// round. Both are strings, so swapped arguments compile.
void FirebaseAnalyticsService::SendScreenView(const std::string& screenClass,
                                              const std::string& screenName,
                                              const OptionalParameters& extraParameters) {
    Send("SendScreenView", WarningOf("SendScreenViewInternal"),
         {"SendScreenView",
          Cloud::EventScreenView,
          {{Cloud::ParameterScreenName, screenName}, {Cloud::ParameterScreenClass, screenClass}},
          extraParameters,
          false,
          {}});
}

// currency comes before itemName, the reverse of the parameter list below. As with earning, the
// integer and double overloads keep the amount's type, and it is sent with the sign the caller
// gives.
void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency,
                                                        const std::string& itemName,
                                                        std::int64_t amount,
                                                        const OptionalParameters& extraParameters) {
    Send("SendSpendVirtualCurrency", WarningOf("SendSpendVirtualCurrencyInternal"),
         {"SendSpendVirtualCurrency",
          Cloud::EventSpendVirtualCurrency,
          {{Cloud::ParameterItemName, itemName},
           {Cloud::ParameterVirtualCurrencyName, currency},
           {Cloud::ParameterValue, amount}},
          extraParameters,
          false,
          {}});
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency,
                                                        const std::string& itemName, double amount,
                                                        const OptionalParameters& extraParameters) {
    Send("SendSpendVirtualCurrency", WarningOf("SendSpendVirtualCurrencyInternal"),
         {"SendSpendVirtualCurrency",
          Cloud::EventSpendVirtualCurrency,
          {{Cloud::ParameterItemName, itemName},
           {Cloud::ParameterVirtualCurrencyName, currency},
           {Cloud::ParameterValue, amount}},
          extraParameters,
          false,
          {}});
}

void FirebaseAnalyticsService::SendTutorialBegin(const OptionalParameters& extraParameters) {
    Send("SendTutorialBegin", WarningOf("SendTutorialBeginInternal"),
         {"SendTutorialBegin", Cloud::EventTutorialBegin, {}, extraParameters, true, {}});
}

// Recorded as Firebase's tutorial complete event, so a tutorial that was left early shouldn't be
// reported through it.
void FirebaseAnalyticsService::SendTutorialEnd(const OptionalParameters& extraParameters) {
    Send("SendTutorialEnd", WarningOf("SendTutorialEndInternal"),
         {"SendTutorialEnd", Cloud::EventTutorialComplete, {}, extraParameters, true, {}});
}

}  // namespace QuorvaleGames::CountwiseModule
