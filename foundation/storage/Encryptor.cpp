#include "foundation/storage/Encryptor.h"

#include <string>

#include <openssl/crypto.h>

#include "foundation/storage/crypto/Crypto.h"
#include "foundation/storage/crypto/Rijndael.h"

namespace QuorvaleGames::HoardlyModule {

namespace crypto = foundation::crypto;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr const char* kErrorType = "CryptographicException: ";

/// The derived key, wiped when it goes out of scope.
class DerivedKey {
public:
    DerivedKey(const PassPhrase& phrase, std::span<const std::uint8_t> salt)
        : bytes_(crypto::Pbkdf2HmacSha1(phrase.Bytes(), salt, Encryptor::kIterations,
                                        Encryptor::kKeyBytes)) {}
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
    ~DerivedKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

Outcome<Bytes> Encryptor::Encrypt(std::span<const std::uint8_t> plain, const PassPhrase& phrase) {
    try {
        Bytes record = crypto::RandomBytes(kHeaderBytes);  // salt, then IV
        const auto salt = std::span<const std::uint8_t>(record).first(kSaltBytes);
        const DerivedKey key(phrase, salt);
        const Bytes iv(record.begin() + kSaltBytes, record.end());
        const Bytes cipher = crypto::EncryptCbc(key.Bytes(), iv, plain, kBlockBytes);
        record.insert(record.end(), cipher.begin(), cipher.end());
        return Outcome<Bytes>::Success(std::move(record));
    } catch (const std::exception& e) {
        return Outcome<Bytes>::Failure(kErrorType + std::string(e.what()));
    }
}

Outcome<Bytes> Encryptor::Decrypt(std::span<const std::uint8_t> record, const PassPhrase& phrase) {
    if (record.size() < kMinRecordBytes)
        return Outcome<Bytes>::Failure(kErrorType + std::string("the record is ") +
                                       std::to_string(record.size()) + " bytes long, at least " +
                                       std::to_string(kMinRecordBytes) + " expected");
    const auto salt = record.first(kSaltBytes);
    const auto iv = record.subspan(kSaltBytes, kIvBytes);
    const auto cipher = record.subspan(kHeaderBytes);
    if (cipher.size() % kBlockBytes != 0)
        return Outcome<Bytes>::Failure(kErrorType +
                                       std::string("the cipher text is not a whole number of "
                                                   "blocks (") +
                                       std::to_string(cipher.size()) + " bytes)");
    try {
        const DerivedKey key(phrase, salt);
        auto plain = crypto::DecryptCbc(key.Bytes(), iv, cipher, kBlockBytes);
        if (!plain)
            return Outcome<Bytes>::Failure(
                kErrorType + std::string("Padding is invalid and cannot be removed (another pass "
                                         "phrase, or a damaged record)."));
        plain->resize(cipher.size(), 0);
        return Outcome<Bytes>::Success(std::move(*plain));
    } catch (const std::exception& e) {
        return Outcome<Bytes>::Failure(kErrorType + std::string(e.what()));
    }
}

Bytes Encryptor::Generate256BitsOfRandomEntropy() {
    return crypto::RandomBytes(32);
}

}  // namespace QuorvaleGames::HoardlyModule
