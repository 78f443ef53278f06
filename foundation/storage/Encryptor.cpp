/*
 * Turns plain bytes into encrypted records and back under a key derived from a pass phrase. A
 * StoreKey holds at most one Derived, a salt with its key: Encrypt makes one if there is none, and
 * Decrypt replaces it once a record under another salt has decrypted. Encryptor's static calls run
 * the same code on a temporary StoreKey, so they keep no key between calls. Exceptions thrown
 * while encrypting or decrypting end up as failed outcomes.
 */
#include "foundation/storage/Encryptor.h"

#include <algorithm>
#include <string>

#include <openssl/crypto.h>

#include "foundation/storage/crypto/Crypto.h"
#include "foundation/storage/crypto/Rijndael.h"

namespace QuorvaleGames::HoardlyModule {

namespace crypto = foundation::crypto;
using Bytes = std::vector<std::uint8_t>;

namespace {
constexpr const char* kErrorType = "CryptographicException: ";
}  // namespace

/// A salt and the key derived from it, the key wiped when it goes.
class StoreKey::Derived {
public:
    Derived(const PassPhrase& phrase, std::span<const std::uint8_t> salt)
        : salt_(salt.begin(), salt.end()),
          key_(crypto::Pbkdf2HmacSha1(phrase.Bytes(), salt, Encryptor::kIterations,
                                      Encryptor::kKeyBytes)) {}
    Derived(const Derived&) = delete;
    Derived& operator=(const Derived&) = delete;
    // A plain memset just before the memory is freed may be optimised away; OPENSSL_cleanse is
    // not.
    ~Derived() { OPENSSL_cleanse(key_.data(), key_.size()); }

    [[nodiscard]] const Bytes& Salt() const { return salt_; }
    [[nodiscard]] std::span<const std::uint8_t> Key() const { return key_; }
    [[nodiscard]] bool IsFor(std::span<const std::uint8_t> salt) const {
        // The four-iterator form also compares lengths, so a salt of another size is simply
        // unequal.
        return std::equal(salt.begin(), salt.end(), salt_.begin(), salt_.end());
    }

private:
    Bytes salt_;
    Bytes key_;
};

StoreKey::StoreKey(PassPhrase phrase) : phrase_(std::move(phrase)) {}

StoreKey::~StoreKey() = default;

Outcome<Bytes> StoreKey::Encrypt(std::span<const std::uint8_t> plain) {
    try {
        // Skipped after a successful Decrypt, whose salt and key are then used for the new record.
        if (!derived_)
            derived_ =
                std::make_unique<Derived>(phrase_, crypto::RandomBytes(Encryptor::kSaltBytes));
        Bytes record = derived_->Salt();
        // The key is shared between records, so without a new IV equal plain texts would give
        // equal cipher texts.
        const Bytes iv = crypto::RandomBytes(Encryptor::kIvBytes);
        record.insert(record.end(), iv.begin(), iv.end());
        // Padding adds 1 to 32 bytes: 40 plain bytes become 64 of cipher text and a record of 128,
        // and empty input still gives 96.
        const Bytes cipher = crypto::EncryptCbc(derived_->Key(), iv, plain, Encryptor::kBlockBytes);
        record.insert(record.end(), cipher.begin(), cipher.end());
        return Outcome<Bytes>::Success(std::move(record));
    } catch (const std::exception& e) {
        return Outcome<Bytes>::Failure(kErrorType + std::string(e.what()));
    }
}

Outcome<Bytes> StoreKey::Decrypt(std::span<const std::uint8_t> record) {
    // Has to precede the slicing below, because first and subspan are undefined beyond the end of
    // the span.
    if (record.size() < Encryptor::kMinRecordBytes)
        return Outcome<Bytes>::Failure(kErrorType + std::string("the record is ") +
                                       std::to_string(record.size()) + " bytes long, at least " +
                                       std::to_string(Encryptor::kMinRecordBytes) + " expected");
    const auto salt = record.first(Encryptor::kSaltBytes);
    const auto iv = record.subspan(Encryptor::kSaltBytes, Encryptor::kIvBytes);
    const auto cipher = record.subspan(Encryptor::kHeaderBytes);
    // A record of 100 bytes passes the length check but leaves 36 bytes of cipher text, 4 over a
    // block, and is refused here.
    if (cipher.size() % Encryptor::kBlockBytes != 0)
        return Outcome<Bytes>::Failure(kErrorType +
                                       std::string("the cipher text is not a whole number of "
                                                   "blocks (") +
                                       std::to_string(cipher.size()) + " bytes)");
    try {
        // Held locally until the padding checks out, so a record that fails leaves the kept key as
        // it was.
        std::unique_ptr<Derived> fresh;
        if (!derived_ || !derived_->IsFor(salt)) fresh = std::make_unique<Derived>(phrase_, salt);
        const Derived& key = fresh ? *fresh : *derived_;
        auto plain = crypto::DecryptCbc(key.Key(), iv, cipher, Encryptor::kBlockBytes);
        if (!plain)
            return Outcome<Bytes>::Failure(
                kErrorType + std::string("Padding is invalid and cannot be removed (another pass "
                                         "phrase, or a damaged record)."));
        // Fills up with zeros where the padding was: 40 plain bytes from 64 of cipher text come
        // back with 24 zeros behind them, which the reader has to tolerate.
        plain->resize(cipher.size(), 0);
        if (fresh) derived_ = std::move(fresh);
        return Outcome<Bytes>::Success(std::move(*plain));
    } catch (const std::exception& e) {
        return Outcome<Bytes>::Failure(kErrorType + std::string(e.what()));
    }
}

Outcome<Bytes> Encryptor::Encrypt(std::span<const std::uint8_t> plain, const PassPhrase& phrase) {
    // The temporary has no key yet, so every call derives one for a fresh salt.
    return StoreKey(phrase).Encrypt(plain);
}

Outcome<Bytes> Encryptor::Decrypt(std::span<const std::uint8_t> record, const PassPhrase& phrase) {
    return StoreKey(phrase).Decrypt(record);
}

Bytes Encryptor::Generate256BitsOfRandomEntropy() {
    return crypto::RandomBytes(32);
}

}  // namespace QuorvaleGames::HoardlyModule
