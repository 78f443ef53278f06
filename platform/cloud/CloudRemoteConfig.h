#pragma once
// Stand-in of the cloud SDK's remote configuration: settings, defaults, fetch
// and activate are asynchronous operations that complete on a worker thread
// (awaiting them resumes on the main thread); a value read by key answers
// from the activated fetched values, else from the defaults, through typed
// views that throw when the value does not read as that type. The fetched
// values, the fetch's latency and failures come from the device profile:
//   "sdk": {"cloudRemoteConfig": {"values": {"minimumVersion": "1.2.0", ...},
//     "fetchDelaySeconds": 0.3,     real seconds from the fetch to its end
//     "failingStep": ""}}           SetConfigSettings, SetDefaults, Fetch or
//                                   Activate completes with an exception
// Main thread only, except the completions.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Task.h"
#include "engine/core/Value.h"

namespace platform {

class CloudRemoteConfig {
public:
    /// Where a read value came from.
    enum class Source { Static = 0, Default = 1, Remote = 2 };

    /// One value with its typed views. A key without a value reads as the
    /// SDK's static value: false, 0, 0.0 and "".
    class ConfigValue {
    public:
        ConfigValue();
        ConfigValue(std::shared_ptr<const nlohmann::json> value, Source source);
        /// "true"/"false" (any case), "1"/"0", a boolean or 0 and 1; else FormatException.
        [[nodiscard]] bool BooleanValue() const;
        /// A whole number (a number text too); FormatException for anything else.
        [[nodiscard]] std::int64_t LongValue() const;
        /// Any number (a number text too); FormatException for anything else.
        [[nodiscard]] double DoubleValue() const;
        /// The value as text.
        [[nodiscard]] std::string StringValue() const;
        [[nodiscard]] Source GetSource() const { return source_; }

    private:
        std::shared_ptr<const nlohmann::json> value_;
        Source source_ = Source::Static;
    };

    // ---- the SDK surface (main thread) ----
    [[nodiscard]] static engine::Task<> SetConfigSettingsAsync(
        std::uint64_t fetchTimeoutMs, std::uint64_t minimumFetchIntervalMs);
    [[nodiscard]] static engine::Task<> SetDefaultsAsync(
        const std::vector<std::pair<std::string, engine::Value>>& defaults);
    /// Fetches the profile's values; they take effect when activated.
    [[nodiscard]] static engine::Task<> FetchAsync(std::uint64_t cacheExpirationMs);
    /// Makes the last fetched values the active ones; true when they changed.
    [[nodiscard]] static engine::Task<bool> ActivateAsync();
    [[nodiscard]] static ConfigValue GetValue(const std::string& key);

    // ---- what the SDK was told (this launch) ----
    struct Record {
        std::uint64_t fetchTimeoutMs = 0, minimumFetchIntervalMs = 0, cacheExpirationMs = 0;
        int defaultsSet = 0, fetches = 0, activations = 0;
        bool fetched = false;  ///< a fetch has completed successfully
    };
    [[nodiscard]] static Record Told();
};

}  // namespace platform
