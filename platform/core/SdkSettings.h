#pragma once
// The device profile's settings of one SDK stand-in: the object at
// "sdk" -> "<name>". A profile without it gives an empty section, so every
// setting keeps its default. Each stand-in reads how it answers (delay,
// failure, never) through ReadAnswer, under its own key names, so a bad
// value is reported the same way by all of them. Main thread, engine running.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/AnswerSettings.h"

namespace platform {

class SdkSettings {
public:
    explicit SdkSettings(std::string name);

    // ---- single values ----
    /// The raw value of `key`, owned by this object; null when absent.
    [[nodiscard]] const nlohmann::json* Find(const char* key) const;

    /// Reads `key` into `out` when present; a value of the wrong type (a
    /// boolean for a number among them) logs a warning naming
    /// "sdk.<name>.<key>" and keeps `out`. T is bool, int, float, double or
    /// std::string.
    template <class T>
    void Take(const char* key, T& out) const;

    /// Logs "Device profile: sdk.<name>.<key> <problem>" as a warning, once
    /// a launch per key: stand-ins read their settings on every call.
    void Warn(const char* key, const std::string& problem) const;

    // ---- how a request is answered ----
    /// The keys of one answer's settings in this section; a null key is a
    /// setting the stand-in does not have, which keeps its default.
    struct AnswerKeys {
        const char* delay = nullptr;         // seconds, a number
        const char* fails = nullptr;         // a boolean
        const char* neverAnswers = nullptr;  // a boolean
    };
    /// `defaults` with the values `keys` find, each read as Take reads it; a
    /// negative delay logs a warning and is 0.
    [[nodiscard]] AnswerSettings ReadAnswer(const AnswerKeys& keys, AnswerSettings defaults) const;

    // ---- nested sections ----
    /// The object at `key` -> `name` inside this section, named
    /// "<this name>.<key>.<name>" in warnings; empty when either is absent or
    /// not an object.
    [[nodiscard]] SdkSettings Inner(const char* key, const std::string& name) const;

private:
    SdkSettings(std::string name, std::shared_ptr<const nlohmann::json> section);

    std::string name_;
    std::shared_ptr<const nlohmann::json> section_;  // null: no section
};

}  // namespace platform
