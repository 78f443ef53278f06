/*
 * Plays the part of an ad mediation SDK: it records what it is told, and answers initialise, load
 * and show calls through listeners. A load that fills puts an entry in the ready map, and a show
 * takes that entry out again, so each show needs a load before it. All state lives in one SdkState
 * reached through WithState, which holds the mutex only for the change itself. Listeners are
 * copied out first and called with the mutex free, usually on a worker thread, so they may call
 * back into the SDK.
 */
#include "platform/ads/MediationSdk.h"

#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "platform/ads/MediationSdkUnits.h"
#include "platform/core/RecentCalls.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {

namespace {

using mediation::ReadUnit;

// The SDK's own state: set on the main thread, read by its worker answers.
struct SdkState {
    // Guards all the fields below. It is not recursive, so code that holds it must not call
    // another function that takes it.
    std::mutex lock;
    MediationSdk::Switches switches;
    std::vector<MediationSdk::InitializedHandler> initializedHandlers;
    bool initialized = false;
    std::string countryCode;
    std::map<FullScreenKind, std::vector<FullScreenListeners>> listeners;
    /// Loaded, not yet shown ads by kind and unit id.
    std::map<std::pair<FullScreenKind, std::string>, MediationAdInfo> ready;
    // Counts load requests, not fills: a load that ends in "No fill" is counted as well.
    std::map<std::pair<FullScreenKind, std::string>, int> loads;
    RecentCalls<FullScreenShow> shows;
};

SdkState& State() {
    static SdkState state;
    // Fields are cleared one by one because a std::mutex cannot be assigned, and the mutex must
    // stay the same object for whoever holds a reference to the state. A field added to SdkState
    // needs its own line here, or its value survives the reset.
    static engine::ResetOnce reset([] {
        const std::lock_guard guard(state.lock);
        state.switches = {};
        state.initializedHandlers.clear();
        state.initialized = false;
        state.countryCode.clear();
        state.listeners.clear();
        state.ready.clear();
        state.loads.clear();
        state.shows.Clear();
    });
    return state;
}

/// The SDK's own verbose log of what it was told (never the key).
void SdkLog(std::string text) {
    engine::Log(engine::LogType::Log, std::move(text), "MediationSdk");
}
const char* OnOff(bool value) {
    return value ? "true" : "false";
}

// Runs `change` with the mutex held. `change` must stay short and must not call listeners,
// handlers or other functions that use WithState, since locking the mutex twice on one thread is
// undefined behaviour. Results leave through captured variables.
template <class F>
void WithState(F&& change) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    change(state);
}

void RaiseInitialized(const MediationSdkConfiguration& configuration) {
    std::vector<MediationSdk::InitializedHandler> handlers;
    WithState([&](SdkState& s) {
        // The state is stored before the handlers run, so a handler that asks IsInitialized or
        // CountryCode sees the new values. On a failed start the flag is false, yet the handlers
        // are still called.
        s.initialized = configuration.isSuccessfullyInitialized;
        s.countryCode = configuration.countryCode;
        // A handler subscribed during this round goes into the stored list, not this copy, and
        // waits for the next initialise answer.
        handlers = s.initializedHandlers;
    });
    // Outside the lock: a handler may call back into the SDK.
    for (const auto& handler : handlers) handler(configuration);
}

const char* FormatOf(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "INTER";
        case FullScreenKind::Rewarded:
            return "REWARDED";
        case FullScreenKind::AppOpen:
            return "APPOPEN";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::vector<FullScreenListeners> ListenersOf(FullScreenKind kind) {
    std::vector<FullScreenListeners> copy;
    // Indexing creates an empty list for a kind nobody has subscribed to, so the caller gets an
    // empty copy and raises nothing.
    WithState([&](SdkState& s) { copy = s.listeners[kind]; });
    return copy;
}

/// Calls `member` of every listener of `kind` that has one, outside the lock.
template <class Member, class... Args>
void Raise(FullScreenKind kind, Member member, const Args&... args) {
    // The list is copied anew for each event, so a listener added while one event is raised takes
    // part from the next. Members left unset are skipped, which lets a subscriber fill in only the
    // events it wants.
    for (const auto& l : ListenersOf(kind))
        if (l.*member) (l.*member)(args...);
}

}  // namespace

std::string MediationAdInfo::ToString() const {
    std::ostringstream out;
    // The stream prints revenue with its default six significant digits, so 0.0123456789 appears
    // as 0.0123457.
    out << "[MediationAdInfo adUnitIdentifier: " << adUnitIdentifier << ", adFormat: " << adFormat
        << ", networkName: " << networkName << ", networkPlacement: " << networkPlacement
        << ", placement: " << placement << ", creativeIdentifier: " << creativeIdentifier
        << ", revenue: " << revenue << ", latencyMillis: " << latencyMillis << "]";
    return out.str();
}

std::string MediationErrorInfo::ToString() const {
    return "[MediationErrorInfo code: " + std::to_string(code) + ", message: " + message + "]";
}

std::string MediationReward::ToString() const {
    return "Reward: " + std::to_string(amount) + " " + label;
}

void MediationSdk::SubscribeFullScreen(FullScreenKind kind, FullScreenListeners listeners) {
    WithState([&](SdkState& s) { s.listeners[kind].push_back(std::move(listeners)); });
}

void MediationSdk::LoadFullScreen(FullScreenKind kind, const std::string& adUnitId) {
    WithState([&](SdkState& s) { ++s.loads[{kind, adUnitId}]; });
    // The unit's behaviour is read once, at the call, and captured; the worker's answer does not
    // depend on later changes. A load is answered whether or not Initialize has run.
    const auto unit = ReadUnit(adUnitId);
    WorkerAnswers::ScheduleAfter(unit.load, [kind, adUnitId, unit] {
        if (!unit.fills) {
            const MediationErrorInfo error{unit.errorCode, "No fill"};
            return Raise(kind, &FullScreenListeners::loadFailed, adUnitId, error);
        }
        // The latency is the configured delay in whole milliseconds, so 0.5 seconds gives 500. The
        // placement is not known yet; ShowFullScreen writes it into its own copy.
        MediationAdInfo info{adUnitId,     FormatOf(kind),
                             unit.network, unit.network + "-placement",
                             "",           "creative-" + adUnitId,
                             unit.revenue, static_cast<long long>(unit.load.delaySeconds * 1000)};
        // Stored before the loaded event, so a listener that at once asks IsFullScreenReady or
        // shows the ad finds it. A second load of the same kind and unit replaces the entry: two
        // loads without a show between them still allow one show.
        WithState([&](SdkState& s) { s.ready[{kind, adUnitId}] = info; });
        Raise(kind, &FullScreenListeners::loaded, adUnitId, info);
    });
}

bool MediationSdk::IsFullScreenReady(FullScreenKind kind, const std::string& adUnitId) {
    bool ready = false;
    WithState([&](SdkState& s) { ready = s.ready.count({kind, adUnitId}) > 0; });
    return ready;
}

void MediationSdk::ShowFullScreen(FullScreenKind kind, const std::string& adUnitId,
                                  const std::string& placement, const std::string& customData) {
    std::optional<MediationAdInfo> shown;
    WithState([&](SdkState& s) {
        // Recorded before the ready check, so Shows() also lists requests that end in
        // displayFailed.
        s.shows.Add({kind, adUnitId, placement, customData});
        const auto it = s.ready.find({kind, adUnitId});
        if (it == s.ready.end()) return;
        // Looking up and erasing happen under one lock, so two shows cannot both use the same
        // loaded ad. The return above leaves only the lambda and keeps `shown` empty.
        shown = it->second;
        s.ready.erase(it);
    });
    if (!shown) {
        const MediationErrorInfo error{-23, "Ad not ready"};
        // The failure goes through the worker queue too, so displayFailed is not raised from
        // inside this call.
        return WorkerAnswers::ScheduleAfter({}, [kind, adUnitId, error] {
            Raise(kind, &FullScreenListeners::displayFailed, adUnitId, error,
                  MediationAdInfo{adUnitId, FormatOf(kind)});
        });
    }
    shown->placement = placement;
    // Read at show time, separately from the load, so it follows the unit's settings as they are
    // now.
    const bool rewards = ReadUnit(adUnitId).rewards;
    // The events come in a fixed order: displayed, revenuePaid, rewardReceived when it applies,
    // then hidden. Every listener gets one event before any gets the next, and the reward comes
    // before hidden, so code that settles up on hidden already knows about it.
    WorkerAnswers::ScheduleAfter({.delaySeconds = 0.1}, [kind, adUnitId, info = *shown, rewards] {
        Raise(kind, &FullScreenListeners::displayed, adUnitId, info);
        Raise(kind, &FullScreenListeners::revenuePaid, adUnitId, info);
        if (kind == FullScreenKind::Rewarded && rewards)
            Raise(kind, &FullScreenListeners::rewardReceived, adUnitId, MediationReward{"coins", 1},
                  info);
        Raise(kind, &FullScreenListeners::hidden, adUnitId, info);
    });
}

int MediationSdk::LoadCount(FullScreenKind kind, const std::string& adUnitId) {
    int count = 0;
    WithState([&](SdkState& s) {
        // Uses find rather than indexing, so asking about a unit that was never loaded gives 0
        // without adding an entry.
        const auto it = s.loads.find({kind, adUnitId});
        count = it == s.loads.end() ? 0 : it->second;
    });
    return count;
}

std::vector<FullScreenShow> MediationSdk::Shows() {
    std::vector<FullScreenShow> copy;
    WithState([&](SdkState& s) { copy = s.shows.Calls(); });
    return copy;
}

MediationSdk::Settings MediationSdk::ReadSettings() {
    Settings settings;
    const SdkSettings profile("mediation");
    // The defaults in Settings are passed as the fallback, so they stay defined in one place.
    settings.init = profile.ReadAnswer(
        {.delay = "initDelaySeconds", .neverAnswers = "neverAnswers"}, settings.init);
    profile.Take("initSucceeds", settings.initSucceeds);
    profile.Take("consentDialogState", settings.consentDialogState);
    profile.Take("countryCode", settings.countryCode);
    profile.Take("answersOnCallingThread", settings.answersOnCallingThread);
    return settings;
}

void MediationSdk::SetSdkKey(const std::string& key) {
    WithState([&](SdkState& s) { s.switches.sdkKey = key; });
}
void MediationSdk::SetVerboseLogging(bool enabled) {
    WithState([&](SdkState& s) { s.switches.verboseLogging = enabled; });
}
void MediationSdk::SetUserId(const std::string& userId) {
    WithState([&](SdkState& s) { s.switches.userId = userId; });
    SdkLog("User id: " + userId);
}
void MediationSdk::SubscribeInitialized(InitializedHandler handler) {
    // RaiseInitialized calls its handlers without checking them, so empty ones are kept out here.
    // A handler added after the answer has been raised is not called for it.
    if (!handler) return;
    WithState([&](SdkState& s) { s.initializedHandlers.push_back(std::move(handler)); });
}

void MediationSdk::Initialize() {
    const auto settings = ReadSettings();
    std::string key;
    WithState([&](SdkState& s) {
        // Counted before the key check, so attempts without a key show up in Recorded() as well.
        // The key is copied out to let the check and the logging run without the lock.
        ++s.switches.initializeCalls;
        key = s.switches.sdkKey;
    });
    if (key.empty()) {
        // As the real SDK does: it refuses to start without a key and never answers.
        engine::LogError("Mediation SDK: initialise called without an SDK key.");
        return;
    }
    SdkLog("Initializing with no ad unit ids");
    // The attempt is counted and logged, but no handler runs and IsInitialized keeps its earlier
    // value.
    if (settings.init.neverAnswers) return;
    MediationSdkConfiguration configuration{settings.initSucceeds, settings.consentDialogState,
                                            settings.countryCode};
    // Here the handlers finish before Initialize returns, on the caller's own thread; otherwise
    // they run later on a worker. Callers should therefore subscribe before they initialise.
    if (settings.answersOnCallingThread) return RaiseInitialized(configuration);
    WorkerAnswers::ScheduleAfter(settings.init,
                                 [configuration] { RaiseInitialized(configuration); });
}

// Like the switches below, this stores the value under the lock and logs once it is released.
// LoadFullScreen and ShowFullScreen do not consult these switches; they are kept for Recorded().
void MediationSdk::SetAgeRestrictedUser(bool value) {
    WithState([&](SdkState& s) { s.switches.ageRestrictedUser = value; });
    SdkLog(std::string("Age-restricted user: ") + OnOff(value));
}
void MediationSdk::SetMuted(bool value) {
    WithState([&](SdkState& s) { s.switches.muted = value; });
    SdkLog(std::string("Muted: ") + OnOff(value));
}
void MediationSdk::SetCreativeDebuggerEnabled(bool value) {
    WithState([&](SdkState& s) { s.switches.creativeDebugger = value; });
    SdkLog(std::string("Creative debugger: ") + OnOff(value));
}
void MediationSdk::SetHasUserConsent(bool value) {
    WithState([&](SdkState& s) { s.switches.hasUserConsent = value; });
    SdkLog(std::string("Has user consent: ") + OnOff(value));
}
void MediationSdk::ShowMediationDebugger() {
    WithState([](SdkState& s) { ++s.switches.debuggerOpenings; });
    SdkLog("Mediation debugger opened");
}

bool MediationSdk::IsInitialized() {
    bool initialized = false;
    // True only after a successful answer has been raised, not as soon as Initialize is called.
    WithState([&](SdkState& s) { initialized = s.initialized; });
    return initialized;
}
std::string MediationSdk::CountryCode() {
    std::string code;
    WithState([&](SdkState& s) { code = s.countryCode; });
    return code;
}
std::string MediationSdk::Version() {
    return "12.6.1-standin";
}

MediationSdk::Switches MediationSdk::Recorded() {
    Switches copy;
    // A snapshot taken under the lock; later setter calls do not change the copy.
    WithState([&](SdkState& s) { copy = s.switches; });
    return copy;
}

}  // namespace platform
