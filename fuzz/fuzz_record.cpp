// The stores' encrypted record, read as the game reads it. The first byte picks
// the entry point:
//   0  a record file's bytes: decrypt, then deserialise the dictionary;
//   1  a preference-backed store's Base64 text, opened through the real store;
//   2  plain serialised bytes, encrypted here so the reader gets past the cipher
//      (random bytes almost never carry valid padding), then opened.
// Properties: a store that read its record saves it and reads back the same
// dictionary; a store that could not read it keeps the text aside, unchanged.

#include <string>

#include "engine/core/Preferences.h"
#include "foundation/storage/Encryptor.h"
#include "foundation/storage/Hoardly.h"
#include "foundation/storage/Serializer.h"
#include "foundation/storage/crypto/Crypto.h"
#include "support/FuzzSupport.h"

namespace {

using namespace QuorvaleGames::HoardlyModule;
namespace crypto = foundation::crypto;

constexpr const char* kId = "fuzz-store";

const PassPhrase& Phrase() {
    static const PassPhrase phrase("fuzz-only-pass-phrase");
    return phrase;
}

Bytes Encoded(const StoredValues& values) {
    auto bytes = Serializer::SerializeRecord(values);
    fuzzing::Require(bytes.ok(), "a dictionary that was read cannot be written: " +
                                     (bytes.ok() ? std::string() : bytes.error()));
    return std::move(bytes).value();
}

void OpenFromPreferenceText(const std::string& text) {
    engine::Preferences::DeleteAll();
    engine::Preferences::SetString(kId, text);
    auto store = Hoardly::Preferences(kId, {}, false, Phrase());
    if (store->HoldsUnreadableRecord()) {
        store->Save();
        fuzzing::Require(engine::Preferences::GetString(store->CorruptKey()) == text,
                         "an unreadable record was not kept aside unchanged");
        return;
    }
    const Bytes before = Encoded(store->Values());
    store->Save();
    auto again = Hoardly::Preferences(kId, {}, false, Phrase());
    fuzzing::Require(!again->HoldsUnreadableRecord(), "a saved store cannot be read back");
    fuzzing::Require(Encoded(again->Values()) == before,
                     "a saved store reads back a different dictionary");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzzing::Bytes rest(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const auto plain = Encryptor::Decrypt(rest, Phrase());
            if (plain.ok()) (void)Serializer::DeserializeRecord(plain.value());
            break;
        }
        case 1:
            OpenFromPreferenceText(std::string(fuzzing::AsText(rest)));
            break;
        default: {
            const auto record = Encryptor::Encrypt(rest, Phrase());
            fuzzing::Require(record.ok(), "encryption failed");
            const auto plain = Encryptor::Decrypt(record.value(), Phrase());
            fuzzing::Require(plain.ok() && plain.value().size() >= rest.size() &&
                                 std::equal(rest.begin(), rest.end(), plain.value().begin()),
                             "a record does not decrypt to what was encrypted");
            OpenFromPreferenceText(crypto::Base64Encode(record.value()));
            break;
        }
    }
    return 0;
}
