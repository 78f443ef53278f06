#pragma once
// The stores' encrypted record, the same for every backing:
//   bytes 0-31   salt, random bytes
//   bytes 32-63  initialisation vector, fresh random bytes for every record
//   bytes 64-    cipher text: Rijndael with a 256-bit block and key, CBC, PKCS7
// The key is the first 32 bytes of PBKDF2-HMAC-SHA1(pass phrase, salt, 1000
// iterations). A record is therefore at least 96 bytes, and its cipher text a
// multiple of 32.
//
// A reader takes the salt from each record, so records of one store may share
// a salt: a StoreKey derives the key once for a salt and keeps it, and every
// record it writes gets a fresh IV. Encryptor's own calls use a fresh salt per
// record (one derivation each).
//
// Encryptor is re-entrant; any thread. A StoreKey is one owner's (one thread at
// a time). Failures are outcomes, never throws.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/storage/Outcome.h"
#include "foundation/storage/PassPhrase.h"

namespace QuorvaleGames::HoardlyModule {

class Encryptor {
public:
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;
    static constexpr std::size_t kHeaderBytes = kSaltBytes + kIvBytes;
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kMinRecordBytes = kHeaderBytes + kBlockBytes;
    static constexpr int kIterations = 1000;

    /// The record of `plain` under a fresh salt and IV; fails only when the
    /// random generator or the key derivation fails.
    [[nodiscard]] static Outcome<std::vector<std::uint8_t>> Encrypt(
        std::span<const std::uint8_t> plain, const PassPhrase& phrase);
    /// The plain text of `record`, followed by zero bytes up to the cipher text's
    /// length. Fails on a record that is too short, of the wrong length, or
    /// whose padding does not check out (another pass phrase, damage).
    [[nodiscard]] static Outcome<std::vector<std::uint8_t>> Decrypt(
        std::span<const std::uint8_t> record, const PassPhrase& phrase);

    /// 32 bytes from the cryptographically secure generator; throws
    /// foundation::crypto::CryptoError when it cannot deliver them.
    [[nodiscard]] static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();
};

/// One store's key: derived once per salt and kept (wiped when replaced or
/// destroyed), so that a store pays the derivation once per session rather than
/// on every save. The salt kept is the one of the last record read, or a fresh
/// one made for the first record written.
class StoreKey {
public:
    explicit StoreKey(PassPhrase phrase);
    ~StoreKey();
    StoreKey(const StoreKey&) = delete;
    StoreKey& operator=(const StoreKey&) = delete;

    /// A record of `plain` under the kept salt and a fresh IV; as Encryptor::Encrypt.
    [[nodiscard]] Outcome<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plain);
    /// As Encryptor::Decrypt; derives anew only for a salt other than the kept
    /// one, and keeps the salt of a record that reads.
    [[nodiscard]] Outcome<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> record);

private:
    class Derived;

    PassPhrase phrase_;
    std::unique_ptr<Derived> derived_;
};

}  // namespace QuorvaleGames::HoardlyModule
