/*
 * Fills the registry of analytics back-ends, starts them, and derives event names and tokens from
 * the current configuration. OnLoad fills the registry that StartServices, the debugger and
 * Service<T>() read, so it has to run before the module starts. Initialize waits for consent and
 * then for remote settings, so the back-ends start after both have answered. The name and token
 * helpers fetch the configuration on each call instead of keeping a copy, and the Describe methods
 * tie its fields to stored names and, where one is given, to a remote setting.
 */
#include "services/liveops/analytics/Countwise.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/text/Format.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/AdmostAnalyticsService.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/analytics/NullAnalyticsServices.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::CountwiseModule {

Countwise::Countwise() : logger_(&Utilities::LogManager::GetLogger("Countwise")) {}

void Countwise::RegisterService(IAnalyticsService& service) {
    auto& services = Instance().services_;
    const auto name = engine::DynamicTypeName(typeid(service));
    // Identity is the address, not the type: two different objects of one class would both be
    // listed.
    if (std::find(services.begin(), services.end(), &service) != services.end())
        return Instance().logger_->Warn(name + " is already added to Countwise");
    services.push_back(&service);
    Instance().logger_->Debug(name + " is registered to Countwise");
}

void Countwise::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Countwise", [] { OnLoad(); });
}

// The order here counts. Service<T>() returns the first match in registration order, and
// StartServices goes through the list in the same order. InitializeOnLoad stays last because it
// may start the module, which fails on an empty registry and should find its configuration already
// registered for remote settings.
void Countwise::OnLoad() {
    FirebaseAnalyticsService::Instance().RegisterToModule();
    EngineAnalyticsService::Instance().RegisterToModule();
    AdjustAnalyticsService::OnLoad();
    AdmostAnalyticsService::Instance().RegisterToModule();
    NullGameAnalyticsService::Register();
    NullFacebookAnalyticsService::Register();
    SkyvaneModule::Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

namespace {

/// Starts every registered back-end and reports once all have answered.
void StartServices(const Utilities::ILog& logger, const Rigwright::ResultSetter& setResult) {
    // A copy: the registry may grow while the back-ends answer.
    const auto services = Countwise::Services();
    // Without this branch an empty registry would never produce an answer, since below only a
    // back-end's callback reports.
    if (services.empty()) {
        logger.Error("There is no service registered!");
        setResult(Rigwright::InitializationResult::FailedToInitialize);
        return;
    }
    // Every back-end answers once; the module reports when the last has.
    auto answered = std::make_shared<std::size_t>(0);
    // Taken from the copy, so a back-end registered during the loop is neither started nor waited
    // for here.
    const auto total = services.size();
    for (auto* service : services) {
        const auto name = engine::DynamicTypeName(typeid(*service));
        logger.Info("Initializing " + name);
        service->StartService();
        // The callback may run after this function has returned, so it shares ownership of the
        // counter and copies the name and the setter. The logger is held by reference and must
        // outlive every callback; Initialize passes the module's own.
        service->WhenServiceReady([&logger, name, answered, total,
                                   setResult](Rigwright::InitializationResult result) {
            // Counted before the result is looked at: with three back-ends of which one fails, the
            // third answer still makes 3 / 3 and reports Initialized.
            ++*answered;
            logger.InfoFormat("Service {0} / {1}: \"{2}\" initialization result: {3}",
                              static_cast<std::int64_t>(*answered),
                              static_cast<std::int64_t>(total), name, engine::EnumToString(result));
            if (*answered >= total) setResult(Rigwright::InitializationResult::Initialized);
        });
    }
}

}  // namespace

void Countwise::Initialize(Rigwright::ResultSetter setResult) {
    // Consent comes first, then remote settings; either answer goes on.
    AfterRequired(DataUsageConsent::DataUsageConsentManager::Instance(),
                  [this, setResult](Rigwright::InitializationResult) {
                      // Nested, not side by side, so the wait for remote settings begins only
                      // after consent has answered. Each lambda copies setResult because it may
                      // run after Initialize has returned.
                      AfterRequired(SkyvaneModule::Skyvane::Instance(),
                                    [this, setResult](Rigwright::InitializationResult) {
                                        StartServices(*logger_, setResult);
                                    });
                  });
}

namespace {

/// `value` in a numeric format: empty gives the plain digits; a composite
/// format ("{0}") is applied as it stands; anything else is a numeric
/// pattern ("000", "D3"). A malformed one must not lose the event.
template <class T>
std::string FormatNumber(const std::string& formatter, T value) {
    if (formatter.empty()) return std::to_string(value);
    try {
        // A bare pattern is wrapped into a composite format: "000" becomes "{0:000}" and turns 7
        // into "007", while "L{0}" contains a brace, is used whole and gives "L7".
        const std::string format =
            formatter.find('{') != std::string::npos ? formatter : "{0:" + formatter + "}";
        return foundation::Format(format, value);
    } catch (const std::exception& e) {
        Countwise::Instance().Logger().Error("Bad number format \"" + formatter +
                                             "\": " + std::string(e.what()));
        // The fallback ignores the pattern altogether, so the event goes out under a name with
        // plain digits, such as 7 where "007" was wanted.
        return std::to_string(value);
    }
}

// Never gives null, so callers dereference the result without a check. When no configuration is
// set they work on a default one, with its built-in tags, empty formatters and an empty events
// map.
std::shared_ptr<CountwiseConfig> CurrentConfig() {
    auto config = Countwise::Config();
    return config ? config : std::make_shared<CountwiseConfig>();
}

// A template so that signed and unsigned levels are formatted in their own type; an unsigned level
// above the signed range keeps its value. With the default tag and the formatter "000", level 7
// and "start" give "level007_start"; with an empty formatter they give "level7_start".
template <class T>
std::string LevelEventName(T level, const std::string& eventType) {
    const auto config = CurrentConfig();
    return config->DefaultLevelEventTag + FormatNumber(config->DefaultLevelEventFormatter, level) +
           "_" + eventType;
}

}  // namespace

std::string CountwiseUtility::GetLevelEventName(std::int64_t level, const std::string& eventType) {
    return LevelEventName(level, eventType);
}

std::string CountwiseUtility::GetLevelEventName(std::uint64_t level, const std::string& eventType) {
    return LevelEventName(level, eventType);
}

// With the default tag and no formatter, 250 gives "ecpmGreaterThan250".
std::string CountwiseUtility::GetECPMEventName(int ecpm) {
    const auto config = CurrentConfig();
    return config->DefaultECPMEventTag + FormatNumber(config->DefaultECPMEventFormatter, ecpm);
}

// The cents go into the name unconverted: by default 500 gives "cumulativeRevenueGreaterThan500",
// not 5.
std::string CountwiseUtility::GetCumulativeRevenueEventName(int revenueInCents) {
    const auto config = CurrentConfig();
    return config->DefaultCumulativeRevenueEventTag +
           FormatNumber(config->DefaultCumulativeRevenueEventFormatter, revenueInCents);
}

// Has its own tag and formatter, so by default its name differs from the revenue event's at the
// same threshold.
std::string CountwiseUtility::GetCumulativeRevenueCountEventName(int revenueInCents) {
    const auto config = CurrentConfig();
    return config->DefaultCumulativeRevenueCountEventTag +
           FormatNumber(config->DefaultCumulativeRevenueCountEventFormatter, revenueInCents);
}

std::optional<std::string> CountwiseUtility::TokenOf(const std::string& eventName,
                                                     bool attribution) {
    // Settled before the lookup, so an empty name logs no warning. No value here differs from an
    // empty string, which means that the entry exists but its token is blank.
    if (eventName.empty()) return std::nullopt;
    if (const auto* entry = CurrentConfig()->FindEvent(eventName))
        return attribution ? entry->adjustToken() : entry->token;
    Countwise::Instance().Logger().Warn("Event " + eventName +
                                        " not found in Countwise.Config.events. Returning " +
                                        eventName + ".");
    return eventName;
}

// An unmapped name simply counts as no conversion; unlike TokenOf, this logs nothing.
bool CountwiseUtility::IsConversionEvent(const std::string& eventName) {
    const auto* entry = eventName.empty() ? nullptr : CurrentConfig()->FindEvent(eventName);
    return entry && entry->isConversionEvent;
}

// Zero is ambiguous: it is the answer for an unmapped name as well as for an entry whose value is
// 0.
int CountwiseUtility::ConversionValue(const std::string& eventName) {
    const auto* entry = eventName.empty() ? nullptr : CurrentConfig()->FindEvent(eventName);
    return entry ? entry->conversionValue : 0;
}

// The out-value is written even when the answer is false: an entry with value 5 that is not marked
// as a conversion gives 5 and false. Callers must test the return value, not the number.
bool CountwiseUtility::TryGetConversionValue(const std::string& eventName, int& conversionValue) {
    conversionValue = ConversionValue(eventName);
    return !eventName.empty() && IsConversionEvent(eventName);
}

// Rows are made for the back-ends registered at the time of this call. Each row's lambda keeps the
// service pointer and asks Ready() anew whenever it runs, which relies on back-ends living for the
// whole run.
void CountwiseDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    for (auto* service : Countwise::Services())
        AddRequiredView(
            engine::DynamicTypeName(typeid(*service)), [service] { return service->Ready(); },
            nullptr, std::numeric_limits<std::int32_t>::min() + 5);
}

// ---- configuration ----------------------------------------------------------------------

AnalyticsEvent::AnalyticsEvent(std::string eventToken, std::string adjustEventToken,
                               bool conversion, int conversionNumber,
                               bool overrideAdjustTokenForIos, std::string adjustTokenIOS)
    : token(std::move(eventToken)),
      _adjustToken(std::move(adjustEventToken)),
      _overrideAdjustTokenForIOS(overrideAdjustTokenForIos),
      _adjustTokenIOS(std::move(adjustTokenIOS)),
      isConversionEvent(conversion),
      conversionValue(conversionNumber) {}

// Once the override applies, its token is returned even if it is empty, with no fallback to the
// other two. Otherwise the legacy token is used only when _adjustToken is empty.
std::string AnalyticsEvent::adjustToken() const {
    if (_overrideAdjustTokenForIOS && engine::Application::platform() != "Android")
        return _adjustTokenIOS;
    return _adjustToken.empty() ? legacyAdjustToken_ : _adjustToken;
}

void AnalyticsEvent::Describe(engine::Describer& d) {
    d.Field("token", token);
    d.Field("_adjustToken", _adjustToken);
    d.Field("_overrideAdjustTokenForIOS", _overrideAdjustTokenForIOS);
    d.Field("_adjustTokenIOS", _adjustTokenIOS);
    d.Field("isConversionEvent", isConversionEvent);
    d.Field("conversionValue", conversionValue);
    // The older name has a field of its own, so reading it cannot overwrite a value stored under
    // "_adjustToken".
    d.Field("adjustToken", legacyAdjustToken_);
}

void AnalyticsEventEntry::Describe(engine::Describer& d) {
    d.Field("key", key);
    d.Field("value", value);
}

// A linear search with an exact, case-sensitive match. The result points into `events`, so it
// holds only while this configuration lives and the vector is not changed.
const AnalyticsEvent* CountwiseConfig::FindEvent(const std::string& name) const {
    for (const auto& entry : events)
        if (entry.key == name) return &entry.value;  // the first of duplicates wins
    return nullptr;
}

void CountwiseConfig::Describe(engine::Describer& d) {
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled, SkyvaneModule::RemoteSetting("analyticsEnabled"));
    d.Field("UseDefaultTimeoutForServices", UseDefaultTimeoutForServices,
            SkyvaneModule::RemoteSetting("analyticsUseDefaultTimeoutForServices"));
    d.Field("CustomTimeoutForServices", CustomTimeoutForServices,
            SkyvaneModule::RemoteSetting("analyticsCustomTimeoutForServices"));
    // The events map has no remote setting, unlike the fields around it.
    d.Field("events", events);
    d.Field("DefaultECPMEventTag", DefaultECPMEventTag,
            SkyvaneModule::RemoteSetting("analyticsDefaultECPMEventTag"));
    d.Field("DefaultECPMEventFormatter", DefaultECPMEventFormatter,
            SkyvaneModule::RemoteSetting("analyticsDefaultECPMEventFormatter"));
    d.Field("DefaultCumulativeRevenueEventTag", DefaultCumulativeRevenueEventTag,
            SkyvaneModule::RemoteSetting("analyticsDefaultCumulativeRevenueEventTag"));
    d.Field("DefaultCumulativeRevenueEventFormatter", DefaultCumulativeRevenueEventFormatter,
            SkyvaneModule::RemoteSetting("analyticsDefaultCumulativeRevenueEventFormatter"));
    d.Field("DefaultCumulativeRevenueCountEventTag", DefaultCumulativeRevenueCountEventTag,
            SkyvaneModule::RemoteSetting("analyticsDefaultCumulativeRevenueCountEventTag"));
    d.Field("DefaultCumulativeRevenueCountEventFormatter",
            DefaultCumulativeRevenueCountEventFormatter,
            SkyvaneModule::RemoteSetting("analyticsDefaultCumulativeRevenueCountEventFormatter"));
    d.Field("DefaultLevelEventTag", DefaultLevelEventTag,
            SkyvaneModule::RemoteSetting("analyticsDefaultLevelEventTag"));
    d.Field("DefaultLevelEventFormatter", DefaultLevelEventFormatter,
            SkyvaneModule::RemoteSetting("analyticsDefaultLevelEventFormatter"));
}

}  // namespace QuorvaleGames::CountwiseModule
