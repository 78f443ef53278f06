#pragma once
// Helpers of the stores: typed serialisation over Serializer, and the file
// backing's path and whole-file read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"
#include "foundation/storage/Outcome.h"
#include "foundation/storage/Serializer.h"

namespace QuorvaleGames::HoardlyModule {

/// A store's dictionary: insertion-ordered, string keys, boxed values.
using StoredValues = engine::ValueRecord;

class HoardlyUtils {
public:
    /// Serialises `value` (a StoredValues record, an engine::Value, or anything
    /// engine::Value boxes).
    template <class T>
    [[nodiscard]] static Outcome<Bytes> Serialize(const T& value);
    /// Reads a T back; a root of another kind is a failure.
    template <class T>
    [[nodiscard]] static Outcome<T> Deserialize(std::span<const std::uint8_t> bytes);

    /// "{0}{1}{2}.hoardly": the app's persistent data folder, the platform's
    /// directory separator, `id`. Needs a running engine.
    [[nodiscard]] static std::filesystem::path GetPersistentPath(std::string_view id);
    /// The file's bytes; empty when the file does not exist; nullopt when it
    /// exists but cannot be read (so that it is not taken for a missing save).
    [[nodiscard]] static std::optional<Bytes> ReadFromDisk(const std::filesystem::path& path);
};

// ---------------------------------------------------------------------------------------

template <class T>
Outcome<Bytes> HoardlyUtils::Serialize(const T& value) {
    if constexpr (std::is_same_v<T, StoredValues>) {
        return Serializer::SerializeRecord(value);
    } else if constexpr (std::is_same_v<T, engine::Value>) {
        return Serializer::Serialize(value);
    } else {
        return Serializer::Serialize(engine::Value(value));
    }
}

template <class T>
Outcome<T> HoardlyUtils::Deserialize(std::span<const std::uint8_t> bytes) {
    if constexpr (std::is_same_v<T, StoredValues>) {
        return Serializer::DeserializeRecord(bytes);
    } else {
        auto read = Serializer::Deserialize(bytes);
        if (!read.ok()) return Outcome<T>::Failure(read.error());
        if constexpr (std::is_same_v<T, engine::Value>) {
            return read;
        } else {
            const engine::Value& root = read.value();
            if (!root.Is<T>())
                return Outcome<T>::Failure("SerializationException: the data holds a " +
                                           root.TypeName() + ", not the type asked for");
            return Outcome<T>::Success(T(root.Get<T>()));
        }
    }
}

}  // namespace QuorvaleGames::HoardlyModule
