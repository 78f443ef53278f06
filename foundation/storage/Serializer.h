#pragma once
// Byte format of the stores' plain text: one boxed value (for a store, the record
// of all its keys) written with its kind, so that every value reads back as the
// kind it was written as (an int32 stays an int32, a float stays a float).
//
// Layout, all integers little-endian:
//   "HDLY", format version (1 byte), the root value, then nothing but zero bytes
//   (the decrypted buffer is zero-padded; anything else after the root is damage).
// A value is a tag byte followed by its payload:
//   Null, False, True: none            Int32, Float: 4 bytes
//   Int64, UInt64, Double, TimeSpan: 8  DateTime: 8 bytes of ticks, 1 byte of kind
//   String: u32 length, UTF-8 bytes     List: u32 count, values
//   Record: u32 count, then per field a string (without tag) and a value
// Tag 0 is never used, so zero padding can never be read as a value. Enum members
// are not stored (their type cannot be rebuilt from bytes); store the number.
//
// Reading is defensive: lengths and counts are checked against the bytes left
// before anything is allocated, nesting is limited, and any malformed input gives
// a failure outcome, never a throw or an out-of-bounds read. Writing fails the same
// way on what it cannot store (an enum, nesting too deep, which includes a list
// that contains itself). Re-entrant; any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Value.h"
#include "foundation/storage/Outcome.h"

namespace QuorvaleGames::HoardlyModule {

using Bytes = std::vector<std::uint8_t>;

class Serializer {
public:
    static constexpr std::uint8_t kVersion = 1;
    /// Lists and records nested deeper than this are refused, on both sides.
    static constexpr int kMaxDepth = 64;

    [[nodiscard]] static Outcome<Bytes> Serialize(const engine::Value& root);
    /// A record written as the root, without boxing it first.
    [[nodiscard]] static Outcome<Bytes> SerializeRecord(const engine::ValueRecord& root);

    [[nodiscard]] static Outcome<engine::Value> Deserialize(std::span<const std::uint8_t> bytes);
    /// As Deserialize, and the root must be a record.
    [[nodiscard]] static Outcome<engine::ValueRecord> DeserializeRecord(
        std::span<const std::uint8_t> bytes);
};

}  // namespace QuorvaleGames::HoardlyModule
