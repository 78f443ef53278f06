#pragma once
// A typed saved key: one preference name, its default and how its value is
// stored, so a set of saved values is a table of keys instead of a getter and
// a setter written out for each. There is no cache: a get reads the store, a
// set writes it at once; a missing key reads as the default and a get writes
// nothing. Encodings:
//   Flag          int 1 or 0; true only when the stored int is exactly 1.
//   InvertedFlag  int 0 or 1 ("muted" keys); true when the stored int is 0.
//   Int, Float    the store's int and float.
//   Count         the store's int as a count (levels played, kills): read
//                 within 0..Preferences::kMaxCount (a tampered or very old
//                 save is clamped, with one warning), and Add saturates there.
//   Text          the store's string.
//   Date          the decimal text of the signed 64-bit binary date (a local
//                 time as its UTC ticks with the top bit set, converted with
//                 the clock's current UTC offset). No default: an unset key
//                 reads as none, and so does a damaged one (with a warning
//                 tagged with the key's owner; the saved text is kept).
// Main thread only, as Preferences.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"

namespace engine {

enum class KeyEncoding { Flag, InvertedFlag, Int, Count, Float, Text, Date };

/// How one encoding reads and writes: `Value` is what a get returns, `Default`
/// what a key declares, `Input` what a set takes.
template <KeyEncoding E>
struct KeyCodec;

template <KeyEncoding E>
class SavedKey {
public:
    using Codec = KeyCodec<E>;
    using Value = typename Codec::Value;
    using Default = typename Codec::Default;
    using Input = typename Codec::Input;

    /// `owner` tags the log line of a value that cannot be read.
    constexpr SavedKey(std::string_view name, Default defaultValue,
                       std::string_view owner = "Preferences")
        : name_(name), default_(defaultValue), owner_(owner) {}

    [[nodiscard]] Value Get() const { return Codec::Read(name_, default_, owner_); }
    void Set(Input value) const { Codec::Write(name_, value); }
    /// Counts: adds `amount`, staying within 0..Preferences::kMaxCount.
    void Add(int amount) const requires(E == KeyEncoding::Count) {
        Set(Preferences::SaturatingCount(Get(), amount));
    }
    [[nodiscard]] bool IsSet() const { return Preferences::HasKey(name_); }
    void Delete() const { Preferences::DeleteKey(name_); }

    [[nodiscard]] constexpr std::string_view Name() const { return name_; }
    [[nodiscard]] constexpr Default DefaultValue() const { return default_; }

private:
    std::string_view name_;
    Default default_;
    std::string_view owner_;
};

using FlagKey = SavedKey<KeyEncoding::Flag>;
using InvertedFlagKey = SavedKey<KeyEncoding::InvertedFlag>;
using IntKey = SavedKey<KeyEncoding::Int>;
using CountKey = SavedKey<KeyEncoding::Count>;
using FloatKey = SavedKey<KeyEncoding::Float>;
using TextKey = SavedKey<KeyEncoding::Text>;
using DateKey = SavedKey<KeyEncoding::Date>;

// ---- the encodings ------------------------------------------------------------------

template <>
struct KeyCodec<KeyEncoding::Flag> {
    using Value = bool;
    using Default = bool;
    using Input = bool;
    static bool Read(std::string_view key, bool defaultValue, std::string_view) {
        return Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    static void Write(std::string_view key, bool value) { Preferences::SetInt(key, value ? 1 : 0); }
};

template <>
struct KeyCodec<KeyEncoding::InvertedFlag> {
    using Value = bool;
    using Default = bool;
    using Input = bool;
    static bool Read(std::string_view key, bool defaultValue, std::string_view) {
        return Preferences::GetInt(key, defaultValue ? 0 : 1) == 0;
    }
    static void Write(std::string_view key, bool value) { Preferences::SetInt(key, value ? 0 : 1); }
};

template <>
struct KeyCodec<KeyEncoding::Int> {
    using Value = int;
    using Default = int;
    using Input = int;
    static int Read(std::string_view key, int defaultValue, std::string_view) {
        return Preferences::GetInt(key, defaultValue);
    }
    static void Write(std::string_view key, int value) { Preferences::SetInt(key, value); }
};

template <>
struct KeyCodec<KeyEncoding::Count> {
    using Value = int;
    using Default = int;
    using Input = int;
    static int Read(std::string_view key, int defaultValue, std::string_view) {
        return Preferences::GetCount(key, defaultValue);
    }
    static void Write(std::string_view key, int value) { Preferences::SetInt(key, value); }
};

template <>
struct KeyCodec<KeyEncoding::Float> {
    using Value = float;
    using Default = float;
    using Input = float;
    static float Read(std::string_view key, float defaultValue, std::string_view) {
        return Preferences::GetFloat(key, defaultValue);
    }
    static void Write(std::string_view key, float value) { Preferences::SetFloat(key, value); }
};

template <>
struct KeyCodec<KeyEncoding::Text> {
    using Value = std::string;
    using Default = std::string_view;
    using Input = std::string_view;
    static std::string Read(std::string_view key, std::string_view defaultValue, std::string_view) {
        return Preferences::GetString(key, defaultValue);
    }
    static void Write(std::string_view key, std::string_view value) {
        Preferences::SetString(key, value);
    }
};

template <>
struct KeyCodec<KeyEncoding::Date> {
    using Value = std::optional<DateTime>;
    using Default = std::nullopt_t;
    using Input = const DateTime&;
    static std::optional<DateTime> Read(std::string_view key, std::nullopt_t,
                                        std::string_view owner);
    static void Write(std::string_view key, const DateTime& value);
};

}  // namespace engine
