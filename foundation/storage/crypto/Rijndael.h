#pragma once
// Rijndael block cipher with 128-, 192- and 256-bit blocks and keys. A 128-bit
// block is AES; the encrypted stores use a 256-bit block with a 256-bit key,
// which common libraries do not offer, hence our own implementation.
//
// A Rijndael object holds the expanded key of one key and block size and is
// immutable after construction: every operation is const and re-entrant, so one
// object may be used from several threads at once. CBC mode pads with PKCS7 to
// the block size. The S-box lookups are table based and therefore not
// constant-time; the stores encrypt local data, so cache timing is not a threat
// we defend against here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace foundation::crypto {

class Rijndael {
public:
    /// Default block size of the stores: 256 bits.
    static constexpr std::size_t kDefaultBlockBytes = 32;

    /// True for 16, 24 and 32 bytes (valid for keys and blocks alike).
    [[nodiscard]] static constexpr bool IsValidSize(std::size_t bytes) {
        return bytes == 16 || bytes == 24 || bytes == 32;
    }

    /// Expands `key` for blocks of `blockBytes`; nullopt when either size is invalid.
    [[nodiscard]] static std::optional<Rijndael> Create(
        std::span<const std::uint8_t> key, std::size_t blockBytes = kDefaultBlockBytes);

    Rijndael(const Rijndael&) = default;
    Rijndael& operator=(const Rijndael&) = default;
    /// Wipes the expanded key.
    ~Rijndael();

    [[nodiscard]] std::size_t BlockBytes() const { return 4 * nb_; }
    [[nodiscard]] std::size_t KeyBytes() const { return 4 * nk_; }
    [[nodiscard]] int Rounds() const { return rounds_; }

    // --- single blocks ---------------------------------------------------------
    // `in` and `out` must both be BlockBytes() long (they may be the same
    // buffer); otherwise engine::ArgumentException is thrown.
    void EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;
    void DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;

    // --- CBC with PKCS7 padding ------------------------------------------------
    /// Cipher text of `plaintext`, always a non-zero multiple of the block size
    /// (a full padding block is added when the plain text fills its last block).
    /// Throws engine::ArgumentException when `iv` is not BlockBytes() long.
    [[nodiscard]] std::vector<std::uint8_t> EncryptCbc(
        std::span<const std::uint8_t> iv, std::span<const std::uint8_t> plaintext) const;
    /// Plain text of `ciphertext`; nullopt (never a throw) when the IV or the
    /// cipher text length is wrong (empty or not a multiple of the block) or
    /// the padding is invalid.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> DecryptCbc(
        std::span<const std::uint8_t> iv, std::span<const std::uint8_t> ciphertext) const;

private:
    static constexpr std::size_t kMaxRoundKeyBytes = 4 * 8 * 15;  // Nb = 8, 14 rounds

    Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes);
    void ExpandKey(std::span<const std::uint8_t> key);
    [[nodiscard]] bool Unpad(std::vector<std::uint8_t>& plain) const;

    std::size_t nb_ = 0;  // block length in 32-bit columns
    std::size_t nk_ = 0;  // key length in 32-bit words
    int rounds_ = 0;
    std::array<std::uint8_t, kMaxRoundKeyBytes> roundKeys_{};
};

// One-shot helpers for callers that use a key once (the stores derive a fresh
// key for every record). Same contracts as the members above; EncryptCbc also
// throws engine::ArgumentException on an invalid key or block size, DecryptCbc
// returns nullopt instead.
[[nodiscard]] std::vector<std::uint8_t> EncryptCbc(
    std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
    std::span<const std::uint8_t> plaintext, std::size_t blockBytes = Rijndael::kDefaultBlockBytes);
[[nodiscard]] std::optional<std::vector<std::uint8_t>> DecryptCbc(
    std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
    std::span<const std::uint8_t> ciphertext,
    std::size_t blockBytes = Rijndael::kDefaultBlockBytes);

}  // namespace foundation::crypto
