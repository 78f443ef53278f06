// A store's key is derived once per salt: the records it writes share the salt
// and take a fresh IV each, in the record layout every reader takes (the salt
// read from each record), and a record read adopts the salt for the next write.

#include "foundation/storage/Encryptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/storage/crypto/Crypto.h"
#include "foundation/storage/crypto/Rijndael.h"

namespace QuorvaleGames::HoardlyModule {
namespace {

namespace crypto = foundation::crypto;
using Bytes = std::vector<std::uint8_t>;

const PassPhrase& Phrase() {
    static const PassPhrase phrase{SCOPELINE_TEST_PASSPHRASE};
    return phrase;
}

Bytes Salt(const Bytes& record) {
    return {record.begin(), record.begin() + Encryptor::kSaltBytes};
}
Bytes Iv(const Bytes& record) {
    return {record.begin() + Encryptor::kSaltBytes, record.begin() + Encryptor::kHeaderBytes};
}
Bytes Plain(std::string_view text) {
    return {text.begin(), text.end()};
}

/// The plain text of `record` taken apart by hand: the key from the record's
/// salt, then the cipher text under the record's IV.
std::string ReadByHand(const Bytes& record) {
    const auto key = crypto::Pbkdf2HmacSha1(Phrase().Bytes(), Salt(record), Encryptor::kIterations,
                                            Encryptor::kKeyBytes);
    const auto plain = crypto::DecryptCbc(
        key, Iv(record), std::span<const std::uint8_t>(record).subspan(Encryptor::kHeaderBytes),
        Encryptor::kBlockBytes);
    return plain ? std::string(plain->begin(), plain->end()) : "(unreadable)";
}

TEST(StoreKeyTest, RecordsShareTheKeysSaltTakeAFreshIvEachAndReadAsAnyRecord) {
    StoreKey key(Phrase());
    const Bytes first = key.Encrypt(Plain("first")).value();
    const Bytes second = key.Encrypt(Plain("second")).value();
    EXPECT_EQ(Salt(first), Salt(second));
    EXPECT_NE(Iv(first), Iv(second));
    EXPECT_EQ(ReadByHand(first), "first");
    EXPECT_EQ(ReadByHand(second), "second");
    const Bytes read = Encryptor::Decrypt(second, Phrase()).value();
    EXPECT_EQ(std::string(read.begin(), read.begin() + 6), "second");

    StoreKey other(Phrase());
    EXPECT_NE(Salt(other.Encrypt(Plain("x")).value()), Salt(first)) << "each key starts afresh";
}

TEST(StoreKeyTest, ARecordReadLendsItsSaltToTheNextOneWrittenAndAnUnreadableOneDoesNot) {
    const Bytes old = Encryptor::Encrypt(Plain("old"), Phrase()).value();  // a fresh salt
    StoreKey key(Phrase());
    const Bytes read = key.Decrypt(old).value();
    EXPECT_EQ(std::string(read.begin(), read.begin() + 3), "old");
    const Bytes next = key.Encrypt(Plain("next")).value();
    EXPECT_EQ(Salt(next), Salt(old));
    EXPECT_EQ(ReadByHand(next), "next");

    const Bytes foreign =
        Encryptor::Encrypt(Plain("foreign"),
                           PassPhrase(std::string(SCOPELINE_TEST_PASSPHRASE) + "X"))
            .value();
    EXPECT_FALSE(key.Decrypt(foreign).ok());
    EXPECT_EQ(Salt(key.Encrypt(Plain("after")).value()), Salt(old));
    EXPECT_TRUE(key.Decrypt(next).ok()) << "the kept key still reads its own records";
}

}  // namespace
}  // namespace QuorvaleGames::HoardlyModule
