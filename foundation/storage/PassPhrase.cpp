/*
 * Holds the phrase in memory and hands it out only as bytes.
 */
#include "foundation/storage/PassPhrase.h"

#include <openssl/crypto.h>

#include "engine/core/Exceptions.h"
#include "foundation/storage/crypto/Crypto.h"

#ifndef SCOPELINE_STORE_PASSPHRASE
#error "SCOPELINE_STORE_PASSPHRASE must be defined by the build (see the CMake cache variable)"
#endif
// sizeof counts the terminating NUL, so an empty literal has size 1 and stops the build.
static_assert(sizeof(SCOPELINE_STORE_PASSPHRASE) > 1, "the store pass phrase must not be empty");

namespace QuorvaleGames::HoardlyModule {

PassPhrase::PassPhrase(std::string text) : text_(std::move(text)) {
    if (text_.empty()) throw engine::ArgumentException("The store pass phrase must not be empty.");
}

PassPhrase::~PassPhrase() {
    // OPENSSL_cleanse is used because a plain memset on dying memory may be optimised away.
    if (!text_.empty()) OPENSSL_cleanse(text_.data(), text_.size());
}

const PassPhrase& PassPhrase::Build() {
    // Constructed once, on the first call; concurrent first calls wait for it.
    static const PassPhrase phrase{std::string(SCOPELINE_STORE_PASSPHRASE)};
    return phrase;
}

std::span<const std::uint8_t> PassPhrase::Bytes() const {
    return foundation::crypto::AsBytes(text_);
}

}  // namespace QuorvaleGames::HoardlyModule
