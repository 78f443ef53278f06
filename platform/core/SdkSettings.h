#pragma once
// The device profile's settings of one SDK stand-in: the object at
// "sdk" -> "<name>". A profile without it gives an empty section, so every
// setting keeps its default. Main thread, engine running.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SdkSettings {
public:
    explicit SdkSettings(std::string name);

    /// The raw value of `key`, owned by this object; null when absent.
    [[nodiscard]] const nlohmann::json* Find(const char* key) const;

    /// Reads `key` into `out` when present; a value of the wrong type logs a
    /// warning naming "sdk.<name>.<key>" and keeps `out`. T is bool, int,
    /// float, double or std::string.
    template <class T>
    void Take(const char* key, T& out) const;

    /// Logs "Device profile: sdk.<name>.<key> <problem>" as a warning.
    void Warn(const char* key, const std::string& problem) const;

private:
    std::string name_;
    std::shared_ptr<const nlohmann::json> section_;  // null: no section
};

}  // namespace platform
