#include "engine/core/Preferences.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace engine {
namespace {

using Entry = std::variant<int, float, std::string>;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Entry, std::less<>> values;
    bool dirty = false;
    bool open = false;
    // After a failed write the end-of-frame save waits for the next change or
    // an explicit save, and the failure is logged once until a write succeeds.
    bool heldAfterFailure = false;
    bool failureLogged = false;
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

template <class T>
const T* Get(std::string_view key) {
    auto& s = TheStore();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    return std::get_if<T>(&it->second);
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

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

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
void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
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
    auto& s = TheStore();
    if (!s.dirty || !s.open) return;
    if (WriteFileAtomically(s.file, ToJson(s).dump(1))) {
        if (s.failureLogged) LogInfo("Preferences: '" + s.file.string() + "' written again.");
        s.dirty = s.heldAfterFailure = s.failureLogged = false;
        return;
    }
    s.heldAfterFailure = true;
    if (s.failureLogged) return;
    s.failureLogged = true;
    LogError("Preferences: could not write '" + s.file.string() +
             "'; will retry at the next save.");
}

void Preferences::Open(const std::filesystem::path& dataDir) {
    auto& s = TheStore();
    s = Store{};
    s.file = dataDir / "prefs.json";
    s.open = true;
    std::ifstream in(s.file, std::ios::binary);
    if (!in) return;
    Store read;
    bool ok = false;
    try {
        ok = FromJson(nlohmann::json::parse(in), read);
    } catch (const std::exception&) {
        ok = false;
    }
    in.close();
    if (ok) {
        s.values = std::move(read.values);
        return;
    }
    // Keep the damaged file for inspection; start empty.
    std::error_code ec;
    std::filesystem::copy_file(s.file, s.file.string() + ".corrupt",
                               std::filesystem::copy_options::overwrite_existing, ec);
    LogError("Preferences: '" + s.file.string() + "' is damaged; kept aside as '" +
             s.file.filename().string() + ".corrupt', starting with empty preferences.");
}

void Preferences::Close() {
    Save();
    if (const auto& s = TheStore(); s.dirty && s.open)
        LogError("Preferences: the changes since the last write to '" + s.file.string() +
                 "' could not be saved.");
    TheStore() = Store{};
}

bool Preferences::IsDirty() {
    const auto& s = TheStore();
    return s.dirty && !s.heldAfterFailure;
}
std::filesystem::path Preferences::FilePath() {
    return TheStore().file;
}

}  // namespace engine
