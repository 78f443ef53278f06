#include "platform/ads/MediationSdk.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {

namespace {

// The SDK's own state: set on the main thread, read by its worker answers.
struct SdkState {
    std::mutex lock;
    MediationSdk::Switches switches;
    std::vector<MediationSdk::InitializedHandler> initializedHandlers;
    bool initialized = false;
    std::string countryCode;
};

SdkState& State() {
    static SdkState state;
    static engine::ResetOnce reset([] {
        const std::lock_guard guard(state.lock);
        state.switches = {};
        state.initializedHandlers.clear();
        state.initialized = false;
        state.countryCode.clear();
    });
    return state;
}

template <class F>
void WithState(F&& change) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    change(state);
}

void RaiseInitialized(const MediationSdkConfiguration& configuration) {
    std::vector<MediationSdk::InitializedHandler> handlers;
    WithState([&](SdkState& s) {
        s.initialized = configuration.isSuccessfullyInitialized;
        s.countryCode = configuration.countryCode;
        handlers = s.initializedHandlers;
    });
    // Outside the lock: a handler may call back into the SDK.
    for (const auto& handler : handlers) handler(configuration);
}

}  // namespace

MediationSdk::Settings MediationSdk::ReadSettings() {
    Settings settings;
    const SdkSettings profile("mediation");
    profile.Take("initDelaySeconds", settings.initDelaySeconds);
    profile.Take("initSucceeds", settings.initSucceeds);
    profile.Take("consentDialogState", settings.consentDialogState);
    profile.Take("countryCode", settings.countryCode);
    profile.Take("neverAnswers", settings.neverAnswers);
    profile.Take("answersOnCallingThread", settings.answersOnCallingThread);
    if (settings.initDelaySeconds < 0) {
        profile.Warn("initDelaySeconds", "is negative; using 0.");
        settings.initDelaySeconds = 0;
    }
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
}
void MediationSdk::SubscribeInitialized(InitializedHandler handler) {
    if (!handler) return;
    WithState([&](SdkState& s) { s.initializedHandlers.push_back(std::move(handler)); });
}

void MediationSdk::Initialize() {
    const auto settings = ReadSettings();
    std::string key;
    WithState([&](SdkState& s) {
        ++s.switches.initializeCalls;
        key = s.switches.sdkKey;
    });
    if (key.empty()) {
        // As the real SDK does: it refuses to start without a key and never answers.
        engine::LogError("Mediation SDK: initialise called without an SDK key.");
        return;
    }
    if (settings.neverAnswers) return;
    MediationSdkConfiguration configuration{settings.initSucceeds, settings.consentDialogState,
                                            settings.countryCode};
    if (settings.answersOnCallingThread) return RaiseInitialized(configuration);
    WorkerAnswers::Schedule(engine::Time::realtimeSinceStartupAsDouble() + settings.initDelaySeconds,
                            [configuration] { RaiseInitialized(configuration); });
}

void MediationSdk::SetAgeRestrictedUser(bool value) {
    WithState([&](SdkState& s) { s.switches.ageRestrictedUser = value; });
}
void MediationSdk::SetMuted(bool value) {
    WithState([&](SdkState& s) { s.switches.muted = value; });
}
void MediationSdk::SetCreativeDebuggerEnabled(bool value) {
    WithState([&](SdkState& s) { s.switches.creativeDebugger = value; });
}
void MediationSdk::SetHasUserConsent(bool value) {
    WithState([&](SdkState& s) { s.switches.hasUserConsent = value; });
}
void MediationSdk::ShowMediationDebugger() {
    WithState([](SdkState& s) { ++s.switches.debuggerOpenings; });
}

bool MediationSdk::IsInitialized() {
    bool initialized = false;
    WithState([&](SdkState& s) { initialized = s.initialized; });
    return initialized;
}
std::string MediationSdk::CountryCode() {
    std::string code;
    WithState([&](SdkState& s) { code = s.countryCode; });
    return code;
}
std::string MediationSdk::Version() { return "12.6.1-standin"; }

MediationSdk::Switches MediationSdk::Recorded() {
    Switches copy;
    WithState([&](SdkState& s) { copy = s.switches; });
    return copy;
}

}  // namespace platform
