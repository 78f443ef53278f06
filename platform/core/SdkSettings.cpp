/*
 * Looks up one named object under the profile's "sdk" and reads typed values from it, leaving the
 * caller's defaults where nothing usable is found. Lookups go through Find, which treats a missing
 * section like a missing key. Take adds the conversion, and ReadAnswer builds on Take. Bad values
 * are reported through Warn, which remembers the names it has logged.
 */
#include "platform/core/SdkSettings.h"

#include <exception>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace platform {
namespace {

constexpr const char* kWrongType = "has the wrong type; keeping the default.";

/// The object at `key` in `object`, sharing its owner; null when absent or no object.
std::shared_ptr<const nlohmann::json> ObjectAt(const std::shared_ptr<const nlohmann::json>& object,
                                               const std::string& key) {
    if (!object || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    if (it == object->end() || !it->is_object()) return nullptr;
    // This shared_ptr points at the child but shares ownership of the whole parent, so nothing is
    // copied and the child cannot outlive its storage.
    return {object, &*it};
}

}  // namespace

SdkSettings::SdkSettings(std::string name) : name_(std::move(name)) {
    const auto& raw = engine::Engine::Get().Device().raw;
    if (!raw) return;
    const auto sdk = raw->find("sdk");
    if (sdk == raw->end() || !sdk->is_object()) return;
    const auto section = sdk->find(name_);
    // The section is copied, so pointers from Find do not depend on the profile's own JSON staying
    // alive.
    if (section != sdk->end() && section->is_object())
        section_ = std::make_shared<const nlohmann::json>(*section);
}

SdkSettings::SdkSettings(std::string name, std::shared_ptr<const nlohmann::json> section)
    : name_(std::move(name)), section_(std::move(section)) {}

const nlohmann::json* SdkSettings::Find(const char* key) const {
    if (!section_) return nullptr;
    const auto it = section_->find(key);
    return it == section_->end() ? nullptr : &*it;
}

template <class T>
void SdkSettings::Take(const char* key, T& out) const {
    const auto* value = Find(key);
    if (!value) return;
    // The JSON library would turn a boolean into a number without complaint.
    constexpr bool number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
    // Only numeric types need this test: for bool and std::string a mismatch makes get throw, and
    // the catch below gives the same warning.
    if (number && !value->is_number()) return Warn(key, kWrongType);
    try {
        out = value->get<T>();
    } catch (const std::exception&) {
        Warn(key, kWrongType);
    }
}

// The template's body lives in this source file, so other files can link only against these
// instantiations. A new T needs its own line here.
template void SdkSettings::Take(const char*, bool&) const;
template void SdkSettings::Take(const char*, int&) const;
template void SdkSettings::Take(const char*, float&) const;
template void SdkSettings::Take(const char*, double&) const;
template void SdkSettings::Take(const char*, std::string&) const;

void SdkSettings::Warn(const char* key, const std::string& problem) const {
    // Stand-ins read their settings on every call: each key is named once a launch.
    struct Warned {
        std::set<std::string> keys;
    };
    static std::mutex lock;
    const std::string name = "sdk." + name_ + "." + key;
    {
        // The lock covers just the set of names and is released before logging.
        std::lock_guard guard(lock);
        if (!engine::ResetOnce::Static<Warned>().keys.insert(name).second) return;
    }
    engine::LogWarning("Device profile: " + name + " " + problem);
}

AnswerSettings SdkSettings::ReadAnswer(const AnswerKeys& keys, AnswerSettings defaults) const {
    AnswerSettings answer = defaults;
    if (keys.delay) {
        Take(keys.delay, answer.delaySeconds);
        // A negative delay becomes 0, not the default: with a default of 0.2, a profile value of
        // -1 gives 0.
        if (answer.delaySeconds < 0) {
            Warn(keys.delay, "is negative; using 0.");
            answer.delaySeconds = 0;
        }
    }
    if (keys.fails) Take(keys.fails, answer.fails);
    if (keys.neverAnswers) Take(keys.neverAnswers, answer.neverAnswers);
    return answer;
}

// ObjectAt accepts null, so a missing outer object passes through the second lookup and yields
// settings without a section.
SdkSettings SdkSettings::Inner(const char* key, const std::string& name) const {
    return {name_ + "." + key + "." + name, ObjectAt(ObjectAt(section_, key), name)};
}

}  // namespace platform
