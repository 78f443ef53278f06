/*
 * Keeps three sets of remote configuration values: defaults, fetched and active. FetchAsync fills
 * the fetched set, ActivateAsync copies it over the active one, and GetValue looks in the active
 * set before the defaults. The asynchronous operations go through Answer, which either runs their
 * work on a worker or fails the task, as the profile says. Workers and callers share the data, so
 * access to it is made under Lock.
 */
#include "platform/cloud/CloudRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

using Json = nlohmann::json;

struct Data {
    Json defaults = Json::object();
    // Kept apart from active so that a finished fetch changes no value read by GetValue until it
    // is activated.
    Json fetched = Json::object();
    Json active = Json::object();
    CloudRemoteConfig::Record told;
};

// Guards the data: fetch and activation complete on workers.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

Data& TheState() {
    return engine::ResetOnce::Static<Data>();
}

std::string FailingStep() {
    std::string step;
    SdkSettings("cloudRemoteConfig").Take("failingStep", step);
    return step;
}

/// Completes on a worker after `delay` real seconds: with an exception when
/// the profile fails `step`, else after running `work` there.
template <class T = void, class Work>
engine::Task<T> Answer(const std::string& step, double delay, Work work) {
    engine::TaskCompletionSource<T> source;
    // Decided when the operation is called, not when it completes. A failing step never runs its
    // work, so the data stays as it was.
    const bool fails = FailingStep() == step;
    WorkerAnswers::ScheduleAfter(
        {.delaySeconds = delay}, [source, fails, step, work = std::move(work)]() mutable {
            if (fails)
                return (void)source.TrySetException(std::make_exception_ptr(
                    engine::InvalidOperationException(step + " failed in the cloud SDK.")));
            if constexpr (std::is_void_v<T>) {
                work();
                source.TrySetResult();
            } else {
                source.TrySetResult(work());
            }
        });
    return source.GetTask();
}

Json ToJson(const engine::Value& value) {
    switch (value.Kind()) {
        case engine::ValueKind::Null:
            return nullptr;
        case engine::ValueKind::Bool:
            return value.Get<bool>();
        case engine::ValueKind::Int32:
        case engine::ValueKind::Int64:
        case engine::ValueKind::Enum:
            return value.AsInt64();
        // Kept apart from the signed kinds, because values above INT64_MAX would not survive
        // AsInt64.
        case engine::ValueKind::UInt64:
            return value.Get<std::uint64_t>();
        case engine::ValueKind::Float:
        case engine::ValueKind::Double:
            return value.AsDouble();
        default:
            return value.ToString();
    }
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so bytes are passed as
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

[[noreturn]] void Unreadable(const std::string& text, const char* type) {
    throw engine::FormatException("Remote config value '" + text + "' is not a valid " + type +
                                  ".");
}

}  // namespace

// ---- values -----------------------------------------------------------------------------

CloudRemoteConfig::ConfigValue::ConfigValue() = default;

CloudRemoteConfig::ConfigValue::ConfigValue(std::shared_ptr<const Json> value, Source source)
    : value_(std::move(value)), source_(source) {}

// A missing value is false, but a stored JSON null reads as empty text and throws. The number 1 is
// true; 2 and 1.0 fall through to the text comparison as "2" and "1.0" and throw.
bool CloudRemoteConfig::ConfigValue::BooleanValue() const {
    if (!value_) return false;
    if (value_->is_boolean()) return value_->get<bool>();
    if (value_->is_number_integer()) {
        const auto n = value_->get<std::int64_t>();
        if (n == 0 || n == 1) return n == 1;
    }
    const auto text = Lower(StringValue());
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    Unreadable(StringValue(), "boolean");
}

std::int64_t CloudRemoteConfig::ConfigValue::LongValue() const {
    if (!value_) return 0;
    // is_number_integer also holds for unsigned numbers, so without this test 9223372036854775808
    // would wrap to a negative result.
    if (value_->is_number_unsigned() &&
        value_->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        Unreadable(StringValue(), "64-bit integer");
    if (value_->is_number_integer()) return value_->get<std::int64_t>();
    const auto text = value_->is_string() ? value_->get<std::string>() : StringValue();
    std::int64_t number = 0;
    // from_chars skips no blanks and takes no plus sign, and the end test rejects leftovers: "42"
    // gives 42, while " 42", "+42" and "42.0" throw. Text out of the 64-bit range sets error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        Unreadable(text, "64-bit integer");
    return number;
}

double CloudRemoteConfig::ConfigValue::DoubleValue() const {
    if (!value_) return 0;
    if (value_->is_number()) return value_->get<double>();
    const auto text = StringValue();
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "1.5x" gives used 3 of 4 and is
        // rejected. It also reads "inf" and "nan", which isfinite turns away.
        if (used == text.size() && std::isfinite(number)) return number;
    } catch (const std::exception&) {
    }
    Unreadable(text, "number");
}

std::string CloudRemoteConfig::ConfigValue::StringValue() const {
    if (!value_ || value_->is_null()) return {};
    if (value_->is_string()) return value_->get<std::string>();
    // Other kinds become their JSON text, such as true or 1.5; the typed views parse this text
    // when the stored kind does not fit.
    return value_->dump();
}

// ---- operations -------------------------------------------------------------------------

engine::Task<> CloudRemoteConfig::SetConfigSettingsAsync(std::uint64_t fetchTimeoutMs,
                                                         std::uint64_t minimumFetchIntervalMs) {
    return Answer("SetConfigSettings", 0, [fetchTimeoutMs, minimumFetchIntervalMs] {
        std::lock_guard lock(Lock());
        auto& told = TheState().told;
        told.fetchTimeoutMs = fetchTimeoutMs;
        told.minimumFetchIntervalMs = minimumFetchIntervalMs;
    });
}

engine::Task<> CloudRemoteConfig::SetDefaultsAsync(
    const std::vector<std::pair<std::string, engine::Value>>& defaults) {
    auto values = Json::object();
    // Converted before scheduling, so the worker never reads the caller's vector. A repeated key
    // keeps its last value.
    for (const auto& [key, value] : defaults) values[key] = ToJson(value);
    return Answer("SetDefaults", 0, [values = std::move(values)] {
        std::lock_guard lock(Lock());
        // Replaces the whole set: a key left out of this call loses its earlier default.
        TheState().defaults = values;
        ++TheState().told.defaultsSet;
    });
}

engine::Task<> CloudRemoteConfig::FetchAsync(std::uint64_t cacheExpirationMs) {
    const SdkSettings profile("cloudRemoteConfig");
    const double delay =
        profile.ReadAnswer({.delay = "fetchDelaySeconds"}, {.delaySeconds = 0.3}).delaySeconds;
    // Stays an empty object when the profile's values are absent or malformed. That fetch can
    // still succeed, and activating it then clears the active values.
    auto values = Json::object();
    if (const auto* v = profile.Find("values")) {
        if (v->is_object())
            values = *v;
        else
            profile.Warn("values", "is not an object; nothing is fetched.");
    }
    {
        std::lock_guard lock(Lock());
        // Counted at the call, so a failing fetch raises fetches too, while told.fetched is set
        // only on success.
        ++TheState().told.fetches;
        TheState().told.cacheExpirationMs = cacheExpirationMs;
    }
    return Answer("Fetch", delay, [values = std::move(values)] {
        std::lock_guard lock(Lock());
        TheState().fetched = values;
        TheState().told.fetched = true;
    });
}

engine::Task<bool> CloudRemoteConfig::ActivateAsync() {
    return Answer<bool>("Activate", 0, [] {
        std::lock_guard lock(Lock());
        auto& data = TheState();
        ++data.told.activations;
        // Compared before the copy, which would make both sets equal. After fetching {"a": 1} the
        // first activation returns true and a second one false; activating before any fetch
        // compares two empty objects and returns false.
        const bool changed = data.active != data.fetched;
        data.active = data.fetched;
        return changed;
    });
}

CloudRemoteConfig::ConfigValue CloudRemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(Lock());
    const auto& data = TheState();
    // Presence decides, not content: an active null still answers as Remote and hides the default.
    // The value is copied into its own shared pointer, so a ConfigValue stays readable without the
    // lock after a later activation.
    if (const auto found = data.active.find(key); found != data.active.end())
        return {std::make_shared<const Json>(*found), Source::Remote};
    if (const auto found = data.defaults.find(key); found != data.defaults.end())
        return {std::make_shared<const Json>(*found), Source::Default};
    return {};
}

CloudRemoteConfig::Record CloudRemoteConfig::Told() {
    std::lock_guard lock(Lock());
    // Returns a copy made under the lock, since workers update these counts.
    return TheState().told;
}

}  // namespace platform
