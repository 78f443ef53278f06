#pragma once
// Hashes, key derivation, secure random bytes and Base64 on OpenSSL libcrypto.
//
// Every function is re-entrant and may be called from any thread. Failures of
// the library are thrown as CryptoError (never returned as zeros or empty
// results); invalid arguments are thrown as engine::ArgumentException. Base64
// decoding is the exception: bad text is an expected input and gives nullopt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"

namespace foundation::crypto {

/// A failure inside the cryptographic library; the message carries its error text.
class CryptoError : public engine::Exception {
public:
    using engine::Exception::Exception;
    [[nodiscard]] std::string TypeName() const override { return "CryptographicException"; }
};

/// The bytes of a text, for the functions below.
[[nodiscard]] inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// --- key derivation and random bytes ---------------------------------------------

/// PBKDF2 (RFC 2898) with HMAC-SHA1. `iterations` and `outLength` must be at
/// least 1 (engine::ArgumentException otherwise).
[[nodiscard]] std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> passphrase,
                                                       std::span<const std::uint8_t> salt,
                                                       int iterations, std::size_t outLength);

/// `n` bytes from the cryptographically secure generator; CryptoError when it
/// cannot deliver them.
[[nodiscard]] std::vector<std::uint8_t> RandomBytes(std::size_t n);

// --- Base64 (standard alphabet, with padding, no line breaks) --------------------

[[nodiscard]] std::string Base64Encode(std::span<const std::uint8_t> bytes);
/// Strict: nullopt unless `text` is exactly what Base64Encode produces for some
/// bytes: a length that is a multiple of 4, only alphabet characters, "=" only
/// as the last one or two characters, unused bits of the last group zero, and
/// no white space. The empty text decodes to no bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// --- digests ----------------------------------------------------------------------

using Sha1Digest = std::array<std::uint8_t, 20>;
using Md5Digest = std::array<std::uint8_t, 16>;

[[nodiscard]] Sha1Digest Sha1(std::span<const std::uint8_t> bytes);
[[nodiscard]] Md5Digest Md5(std::span<const std::uint8_t> bytes);
/// MD5 as 32 lower-case hexadecimal digits.
[[nodiscard]] std::string Md5Hex(std::span<const std::uint8_t> bytes);

/// Lower-case hexadecimal digits of `bytes`, two per byte.
[[nodiscard]] std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace foundation::crypto
