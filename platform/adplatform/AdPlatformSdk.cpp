/*
 * Records how the SDK was started and answers from the device profile. Start reads its answer
 * settings, stores the configuration under the lock and schedules the callback; the typed getters
 * share RemoteValue, which looks a key up and checks its shape before they convert it. The
 * recorded state sits behind one mutex, while the getters build a fresh SdkSettings on each call
 * and touch no recorded state.
 */
#include "platform/adplatform/AdPlatformSdk.h"

#include <cstdint>

#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Data {
    std::optional<AdPlatformStartConfig> last;
    int starts = 0;
    std::string attributionUserId;
};

/// The profile's remote value of `key`; null when it holds none, and (named
/// once) when it is not of the shape `fits` accepts: the SDK then answers the
/// default, as the real one does.
const nlohmann::json* RemoteValue(const SdkSettings& profile, const std::string& key,
                                  bool (*fits)(const nlohmann::json&), const char* shape) {
    // The returned pointer comes from this profile, so callers keep the profile alive until they
    // have copied the value out. A missing section or key gives null silently; only a value of the
    // wrong shape is warned about.
    const auto* values = profile.Find("remoteConfig");
    if (!values) return nullptr;
    if (!values->is_object()) {
        profile.Warn("remoteConfig", "is not an object of remote values; answering the defaults.");
        return nullptr;
    }
    const auto found = values->find(key);
    if (found == values->end()) return nullptr;
    if (fits(*found)) return &*found;
    profile.Warn(("remoteConfig." + key).c_str(),
                 std::string("is not ") + shape + "; answering the default.");
    return nullptr;
}

// The JSON library also counts unsigned values as integers, so those are compared with the signed
// maximum before get<std::int64_t>() could wrap them. 9223372036854775807 passes,
// 9223372036854775808 is refused, and 3.0 is refused because it is stored as a float.
bool IsLong(const nlohmann::json& v) {
    return v.is_number_integer() &&
           !(v.is_number_unsigned() &&
             v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX));
}
bool IsBool(const nlohmann::json& v) {
    return v.is_boolean();
}
bool IsNumber(const nlohmann::json& v) {
    // Whole numbers count too, so a stored 3 is read by GetRemoteConfigDouble as 3.0.
    return v.is_number();
}
bool IsAny(const nlohmann::json&) {
    return true;
}

// Guards the data, which resets between launches (no worker runs then).
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

Data& TheState() {
    return engine::ResetOnce::Static<Data>();
}

}  // namespace

void AdPlatformSdk::Start(const AdPlatformStartConfig& config,
                          std::function<void(bool, const std::string&)> didInit) {
    const SdkSettings profile("adplatform");
    const auto init = profile.ReadAnswer(
        {.delay = "initDelaySeconds", .neverAnswers = "neverAnswers"}, {.delaySeconds = 0.3});
    // Read before scheduling and captured by value, so the worker needs no access to the profile.
    // An empty error means success.
    std::string error;
    profile.Take("initError", error);
    {
        auto& state = TheState();
        std::lock_guard lock(Lock());
        // Every call overwrites the last configuration and raises the count, with or without a
        // callback.
        state.last = config;
        ++state.starts;
    }
    if (!didInit) return;
    // Scheduled after the lock is released, so the callback can call LastStart or StartCalls
    // without blocking on it.
    WorkerAnswers::ScheduleAfter(
        init, [error, done = std::move(didInit)] { done(error.empty(), error); });
}

std::int64_t AdPlatformSdk::GetRemoteConfigLong(const std::string& key, std::int64_t defaultValue) {
    const SdkSettings profile("adplatform");
    const auto* v = RemoteValue(profile, key, IsLong, "a whole number within 64 bits");
    return v ? v->get<std::int64_t>() : defaultValue;
}

bool AdPlatformSdk::GetRemoteConfigBool(const std::string& key, bool defaultValue) {
    const SdkSettings profile("adplatform");
    const auto* v = RemoteValue(profile, key, IsBool, "true or false");
    return v ? v->get<bool>() : defaultValue;
}

double AdPlatformSdk::GetRemoteConfigDouble(const std::string& key, double defaultValue) {
    const SdkSettings profile("adplatform");
    const auto* v = RemoteValue(profile, key, IsNumber, "a number");
    return v ? v->get<double>() : defaultValue;
}

std::string AdPlatformSdk::GetRemoteConfigString(const std::string& key,
                                                 const std::string& defaultValue) {
    const SdkSettings profile("adplatform");
    const auto* v = RemoteValue(profile, key, IsAny, "a value");
    if (!v) return defaultValue;
    // Any kind of value is accepted here. Texts are returned as they are, since dump() would wrap
    // them in quotes; the rest become JSON text, so 5 gives "5" and true gives "true".
    return v->is_string() ? v->get<std::string>() : v->dump();
}

void AdPlatformSdk::SetAttributionUserId(const std::string& id) {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    state.attributionUserId = id;
}

std::string AdPlatformSdk::AttributionUserId() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.attributionUserId;
}

std::optional<AdPlatformStartConfig> AdPlatformSdk::LastStart() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.last;
}

int AdPlatformSdk::StartCalls() {
    auto& state = TheState();
    std::lock_guard lock(Lock());
    return state.starts;
}

}  // namespace platform
