/*
 * Wraps OpenSSL's key derivation, random generator and digests, and converts bytes to Base64 and
 * hex text. The functions are independent and keep no state of their own. An OpenSSL failure goes
 * through ThrowCryptoError and ends as a CryptoError; unusable PBKDF2 arguments throw
 * engine::ArgumentException, while malformed Base64 is an expected result and gives nullopt.
 * OpenSSL objects sit in unique_ptrs, so they are freed on the throwing paths too.
 */
#include "foundation/storage/crypto/Crypto.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace foundation::crypto {

namespace {

// OpenSSL treats a null buffer as "absent" in places; empty inputs point here.
constexpr std::uint8_t kNoBytes[1] = {0};

const std::uint8_t* DataOrEmpty(std::span<const std::uint8_t> bytes) {
    return bytes.empty() ? kNoBytes : bytes.data();
}

// Drains the thread's OpenSSL error queue into the message of a CryptoError.
[[noreturn]] void ThrowCryptoError(const std::string& what) {
    std::string message = what;
    // ERR_get_error removes each entry it returns, so the loop ends at 0 and leaves no old errors
    // to appear in a later message.
    while (const unsigned long code = ERR_get_error()) {
        std::array<char, 256> text{};
        ERR_error_string_n(code, text.data(), text.size());
        message += "; ";
        message += text.data();
    }
    throw CryptoError(message);
}

struct KdfDeleter {
    void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
    void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
};
struct MdDeleter {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

// N is the digest size the caller expects in bytes; a different size from the algorithm is an
// error, never a truncated result.
template <std::size_t N>
std::array<std::uint8_t, N> Digest(const char* algorithm, std::span<const std::uint8_t> bytes) {
    const std::unique_ptr<EVP_MD, MdDeleter> md(EVP_MD_fetch(nullptr, algorithm, nullptr));
    if (!md) ThrowCryptoError(std::string("digest ") + algorithm + " is not available");
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    // The size is compared first because EVP_Digest writes the algorithm's full length into `out`;
    // the short circuit keeps a longer digest from overrunning the N bytes.
    if (EVP_MD_get_size(md.get()) != static_cast<int>(N) ||
        EVP_Digest(DataOrEmpty(bytes), bytes.size(), out.data(), &length, md.get(), nullptr) != 1 ||
        length != N) {
        ThrowCryptoError(std::string("digest ") + algorithm + " failed");
    }
    return out;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xff;

// Inverts the alphabet at compile time, so decoding is one lookup per character: 'A' gives 0, '/'
// gives 63, and other bytes, '=' included, give kNotBase64.
constexpr std::array<std::uint8_t, 256> BuildBase64Values() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotBase64);
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> kBase64Values = BuildBase64Values();

}  // namespace

// --- key derivation and random bytes ---------------------------------------------

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> passphrase,
                                         std::span<const std::uint8_t> salt, int iterations,
                                         std::size_t outLength) {
    // Has to precede the cast to unsigned below, which would turn -1 into more than four billion
    // iterations.
    if (iterations < 1) throw engine::ArgumentException("PBKDF2 needs at least one iteration");
    if (outLength < 1)
        throw engine::ArgumentException("PBKDF2 needs an output length of 1 or more");

    const std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
    if (!kdf) ThrowCryptoError("PBKDF2 is not available");
    const std::unique_ptr<EVP_KDF_CTX, KdfDeleter> ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx) ThrowCryptoError("PBKDF2 context could not be created");

    char digest[] = "SHA1";
    auto iter = static_cast<unsigned int>(iterations);
    // The parameters hold pointers to `iter`, `digest` and the caller's buffers, not copies, so
    // these must stay alive until EVP_KDF_derive returns. The length 0 for the digest name makes
    // OpenSSL measure the string itself.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD,
                                          const_cast<std::uint8_t*>(DataOrEmpty(passphrase)),
                                          passphrase.size()),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(DataOrEmpty(salt)), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    std::vector<std::uint8_t> key(outLength);
    if (EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) != 1) {
        ThrowCryptoError("PBKDF2-HMAC-SHA1 derivation failed");
    }
    return key;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t offset = 0; offset < n;) {
        // RAND_bytes takes its length as an int, so larger requests are filled in pieces; for n =
        // 0 the loop is skipped and the result is empty.
        const std::size_t chunk = std::min<std::size_t>(n - offset, INT_MAX);
        if (RAND_bytes(&bytes[offset], static_cast<int>(chunk)) != 1) {
            ThrowCryptoError("secure random generator failed");
        }
        offset += chunk;
    }
    return bytes;
}

// --- Base64 -------------------------------------------------------------------------

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Encodes straight into the result, in whole groups of three per call so no
    // chunk but the last is padded. Each call also writes a terminating NUL: inside
    // the text the next chunk overwrites it, after the last it lands on the
    // string's own terminator.
    constexpr std::size_t kChunk = 3 * 1024 * 1024;
    // Rounds up to whole groups of three bytes, four characters each: 4 bytes give (4 + 2) / 3 * 4
    // = 8 characters.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    auto* out = reinterpret_cast<unsigned char*>(text.data());
    for (std::size_t offset = 0; offset < bytes.size(); offset += kChunk) {
        const std::size_t chunk = std::min(kChunk, bytes.size() - offset);
        const int written = EVP_EncodeBlock(out, &bytes[offset], static_cast<int>(chunk));
        if (written < 0) ThrowCryptoError("Base64 encoding failed");
        // The returned count leaves out the terminating NUL, so the next chunk starts right on top
        // of it.
        out += written;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // Padding is mandatory, so unpadded text is refused. This also makes the look at the
    // second-to-last character below valid, as non-empty text has at least four.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::uint8_t value = kBase64Values[static_cast<unsigned char>(text[i])];
        if (value == kNotBase64) return std::nullopt;  // also catches "=" before the end
        // Each character adds six bits, so four fill 24 bits, which are split into three bytes,
        // highest first.
        group = (group << 6) | value;
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The last group holds 2 or 3 characters: 12 or 18 bits for 1 or 2 bytes.
    if (padding == 1) {
        // Three characters carry 18 bits and the lowest two must be 0, so that each byte sequence
        // has just one accepted spelling. "TWE=" gives 79236: shifted by 10 it is 77, shifted by 2
        // its low byte is 97, hence "Ma"; "TWF=" leaves a 1 and is refused.
        if ((group & 0x3) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    } else if (padding == 2) {
        // Same rule for the four spare bits of two characters: "TQ==" gives 1232, and 1232 >> 4 =
        // 77 is "M".
        if ((group & 0xf) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    }
    return bytes;
}

// --- digests ----------------------------------------------------------------------

Sha1Digest Sha1(std::span<const std::uint8_t> bytes) {
    return Digest<20>("SHA1", bytes);
}

Md5Digest Md5(std::span<const std::uint8_t> bytes) {
    return Digest<16>("MD5", bytes);
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    return ToHex(Md5(bytes));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::uint8_t b : bytes) {
        // High half first, so 0x3f becomes "3f" and a small byte keeps its leading zero.
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0xf]);
    }
    return hex;
}

}  // namespace foundation::crypto
