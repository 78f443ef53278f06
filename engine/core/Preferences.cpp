#include "engine/core/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/DataFiles.h"
#include "engine/core/DurableWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using Entry = Preferences::SavedValue;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Entry, std::less<>> values;
    bool dirty = false;
    bool checkpoint = false;  // a write is asked for at this frame's end
    bool urgent = false;      // ... and it does not wait for a hold
    bool committing = false;  // a write handed to the engine's writer has no outcome yet
    // Real time until which checkpoints wait (a sequence written as one); none: no hold.
    std::optional<double> heldUntil;
    bool open = false;
    // After a failed write the end-of-frame save waits for the next change or
    // an explicit save, and the failure is logged once until a write succeeds.
    bool heldAfterFailure = false;
    bool failureLogged = false;
    // A damaged file that could not be kept aside is never written over.
    bool keepsDamagedFile = false;
    // Keys already warned about in this run (a value read as another kind, a
    // count out of range), so a value read every frame is named once.
    std::set<std::string, std::less<>> warned;
};

Store& TheStore() {
    static Store store;
    static ResetOnce reset([] { store = Store{}; });
    return store;
}

void MarkDirty(Store& s) {
    s.dirty = true;
    s.heldAfterFailure = false;
}

// Floats compare by bits, so that setting NaN again is no change.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

template <class T>
void Set(std::string_view key, T value) {
    auto& s = TheStore();
    auto it = s.values.find(key);
    if (it != s.values.end() && std::holds_alternative<T>(it->second) &&
        Same(std::get<T>(it->second), value))
        return;
    s.values.insert_or_assign(std::string(key), Entry(std::move(value)));
    MarkDirty(s);
}

/// Logs `text` as a warning the first time in this run that `key` calls for one.
void WarnOnce(Store& s, std::string_view key, const std::string& text) {
    if (!s.warned.insert(std::string(key)).second) return;
    LogWarning(text);
}

template <class T>
constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, int>)
        return "an int";
    else if constexpr (std::is_same_v<T, float>)
        return "a float";
    else
        return "a string";
}

const char* KindName(const Entry& e) {
    return std::visit([](const auto& v) { return KindName<std::decay_t<decltype(v)>>(); }, e);
}

/// The value of `key` when it is saved as a T. A value saved as another kind
/// reads as absent, with one warning naming the file and key (a tampered or
/// older save: the caller's default holds until the key is set again).
template <class T>
const T* Get(std::string_view key) {
    auto& s = TheStore();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    if (!value)
        WarnOnce(s, key,
                 "Preferences: '" + s.file.string() + "' holds \"" + std::string(key) + "\" as " +
                     KindName(it->second) + " where " + KindName<T>() +
                     " is read; using the default until it is set again.");
    return value;
}

// JSON has no infinities or NaN (a number writer puts null, which no reader
// takes back), so a float that is not finite is written as one of these words.
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";
constexpr const char* kNaN = "NaN";

nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f > 0 ? kInfinity : kNegativeInfinity;
    return f;
}

/// A number, or one of the words above; a number beyond float's range reads
/// as the infinity of its sign, as a float parser gives.
std::optional<float> FloatFromJson(const nlohmann::json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return d > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    }
    if (!v.is_string()) return std::nullopt;
    const auto& word = v.get_ref<const std::string&>();
    if (word == kInfinity) return std::numeric_limits<float>::infinity();
    if (word == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
    if (word == kNaN) return std::numeric_limits<float>::quiet_NaN();
    return std::nullopt;
}

nlohmann::json ToJson(const Store& s) {
    auto out = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v))
            out[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            out[k] = {{"float", FloatToJson(*f)}};
        else
            out[k] = {{"string", std::get<std::string>(v)}};
    }
    return out;
}

bool FromJson(const nlohmann::json& j, Store& s) {
    if (!j.is_object()) return false;
    for (const auto& [k, v] : j.items()) {
        if (!v.is_object() || v.size() != 1) return false;
        if (v.contains("int") && v["int"].is_number_integer())
            s.values[k] = v["int"].get<int>();
        else if (const auto f = v.contains("float") ? FloatFromJson(v["float"]) : std::nullopt)
            s.values[k] = *f;
        else if (v.contains("string") && v["string"].is_string())
            s.values[k] = v["string"].get<std::string>();
        else
            return false;
    }
    return true;
}

/// Copies a damaged file to "<file>.corrupt" for inspection and starts empty.
/// When no whole copy could be made the file is the only one left: it is
/// never saved over in this run.
void KeepDamagedFileAside(Store& s) {
    const std::filesystem::path aside = s.file.string() + ".corrupt";
    const std::string asideName = aside.filename().string();
    std::error_code ec;
    std::string failure;
    std::filesystem::copy_file(s.file, aside, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
        failure = ec.message();
    } else {
        const auto size = std::filesystem::file_size(s.file, ec);
        const auto copied = ec ? 0 : std::filesystem::file_size(aside, ec);
        if (ec)
            failure = ec.message();
        else if (copied != size)
            failure = "the copy holds " + std::to_string(copied) + " of " + std::to_string(size) +
                      " bytes";
        std::filesystem::permissions(
            aside, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    }
    if (failure.empty()) {
        LogError("Preferences: '" + s.file.string() + "' is damaged; kept aside as '" + asideName +
                 "', starting with empty preferences.");
        return;
    }
    s.keepsDamagedFile = true;
    LogError("Preferences: '" + s.file.string() + "' is damaged and could not be kept aside as '" +
             asideName + "' (" + failure +
             "); starting with empty preferences, which will not be saved over it.");
}

/// The engine's writer, which commits the file off the main thread; none
/// without a running engine (the file is then committed in the call).
DurableWriter* Writer() {
    return Engine::IsRunning() ? &Engine::Get().Writer() : nullptr;
}

/// Takes in whether a write landed: a landed one clears a logged failure, a
/// failed one leaves the values unsaved until the next write tries again.
void Landed(Store& s, bool landed) {
    s.committing = false;
    if (landed) {
        if (s.failureLogged) LogInfo("Preferences: '" + s.file.string() + "' written again.");
        s.heldAfterFailure = s.failureLogged = false;
        return;
    }
    s.dirty = s.heldAfterFailure = true;
    if (s.failureLogged) return;
    s.failureLogged = true;
    LogError("Preferences: could not write '" + s.file.string() +
             "'; will retry at the next save.");
}

/// Takes in the outcome of a write under way, once it has one (`wait`: waits for it).
void TakeOutcome(Store& s, bool wait) {
    if (!s.committing) return;
    auto* writer = Writer();
    if (!writer) {  // its engine waited for it when it stopped
        s.committing = false;
        return;
    }
    if (const auto landed = wait ? writer->WaitFor(s.file) : writer->TakeOutcome(s.file))
        Landed(s, *landed);
}

/// Writes the file if anything changed; `wait`: returns once the write has landed.
void Write(Store& s, bool wait) {
    s.checkpoint = s.urgent = false;
    TakeOutcome(s, wait);
    if (!s.dirty || !s.open) return;
    if (s.keepsDamagedFile) {
        s.heldAfterFailure = true;  // told at open; Close names what is lost
        return;
    }
    auto bytes = ToJson(s).dump(1);
    s.dirty = false;
    auto* writer = Writer();
    if (!writer) return Landed(s, WriteFileAtomically(s.file, bytes));
    writer->Commit(s.file, std::move(bytes));
    s.committing = true;
    TakeOutcome(s, wait);
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* v = Get<int>(key);
    return v ? *v : defaultValue;
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
int Preferences::GetCount(std::string_view key, int defaultValue) {
    const int saved = GetInt(key, defaultValue);
    const int count = std::clamp(saved, 0, kMaxCount);
    if (count != saved && HasKey(key))
        WarnOnce(TheStore(), key,
                 "Preferences: '" + TheStore().file.string() + "' holds \"" + std::string(key) +
                     "\" as " + std::to_string(saved) + ", beyond the counts of 0 to " +
                     std::to_string(kMaxCount) + "; reading " + std::to_string(count) + ".");
    return count;
}
void Preferences::AddToCount(std::string_view key, int amount) {
    SetInt(key, SaturatingCount(GetCount(key), amount));
}
void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
std::optional<Preferences::SavedValue> Preferences::GetSaved(std::string_view key) {
    const auto& values = TheStore().values;
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}
void Preferences::SetSaved(std::string_view key, SavedValue value) {
    std::visit([key](auto&& v) { Set(key, std::move(v)); }, std::move(value));
}
std::vector<std::string> Preferences::Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : TheStore().values) keys.push_back(entry.first);
    return keys;
}
bool Preferences::HasKey(std::string_view key) {
    return TheStore().values.contains(key);
}
void Preferences::DeleteKey(std::string_view key) {
    auto& s = TheStore();
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        MarkDirty(s);
    }
}
void Preferences::DeleteAll() {
    auto& s = TheStore();
    if (!s.values.empty()) MarkDirty(s);
    s.values.clear();
}

void Preferences::Save() {
    Write(TheStore(), true);
}

void Preferences::SaveInBackground() {
    Write(TheStore(), false);
}

void Preferences::WaitForWrites() {
    TakeOutcome(TheStore(), true);
}

void Preferences::Open(const std::filesystem::path& dataDir) {
    auto& s = TheStore();
    s = Store{};
    s.file = dataDir / "prefs.json";
    s.open = true;
    std::error_code ec;
    const auto status = std::filesystem::status(s.file, ec);
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        s.keepsDamagedFile = true;
        LogError("Preferences: '" + s.file.string() +
                 "' is not a regular file; starting with empty preferences, which will not be "
                 "saved.");
        return;
    }
    Store read;
    bool ok = false;
    if (std::ifstream in(s.file, std::ios::binary); in) {
        try {
            ok = FromJson(nlohmann::json::parse(in), read);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok) {
        s.values = std::move(read.values);
        return;
    }
    KeepDamagedFileAside(s);
}

void Preferences::Close() {
    Save();
    if (const auto& s = TheStore(); s.dirty && s.open)
        LogError("Preferences: the changes since the last write to '" + s.file.string() +
                 "' could not be saved.");
    TheStore() = Store{};
}

void Preferences::Checkpoint() {
    TheStore().checkpoint = true;
}

void Preferences::UrgentCheckpoint() {
    auto& s = TheStore();
    s.checkpoint = s.urgent = true;
}

void Preferences::HoldCheckpoints(double seconds) {
    TheStore().heldUntil = Time::realtimeSinceStartupAsDouble() + seconds;
}

void Preferences::ReleaseCheckpoints() {
    TheStore().heldUntil.reset();
}

bool Preferences::CheckpointsHeld() {
    const auto& held = TheStore().heldUntil;
    return held && Time::realtimeSinceStartupAsDouble() < *held;
}

bool Preferences::CheckpointDue() {
    const auto& s = TheStore();
    return s.checkpoint && s.dirty && (s.urgent || !CheckpointsHeld());
}

bool Preferences::IsDirty() {
    const auto& s = TheStore();
    return s.dirty && !s.heldAfterFailure;
}
std::filesystem::path Preferences::FilePath() {
    return TheStore().file;
}

}  // namespace engine
