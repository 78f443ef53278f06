/*
 * Checks key derivation, random bytes, Base64 and the digests against published vectors, and
 * against properties that must hold for other input. Expected keys and digests are written as
 * lower-case hex, so raw results pass through ToHex before they are compared. Bad arguments to key
 * derivation must throw, while bad Base64 text must give an empty optional.
 */
#include "foundation/storage/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/core/Exceptions.h"

namespace foundation::crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

// AsBytes gives a view of the characters; copying it into a vector gives a value that owns its
// bytes and can be compared with a decoded result.
Bytes BytesOf(std::string_view text) {
    const auto span = AsBytes(text);
    return {span.begin(), span.end()};
}

// --- PBKDF2-HMAC-SHA1 ---------------------------------------------------------------

TEST(CryptoTest, Pbkdf2MatchesRfc6070) {
    // The length field is the number of key bytes asked for. SHA-1 yields 20 bytes, so 25 needs a
    // second block of which five bytes are used, and 16 cuts the first one short. The last vector
    // uses sv literals because a plain literal would end at its first zero byte, leaving "pass"
    // instead of nine bytes.
    struct Vector {
        std::string_view password;
        std::string_view salt;
        int iterations;
        std::size_t length;
        std::string_view key;
    };
    // The 16777216-iteration vector is left out: it takes far too long for a unit test.
    const Vector vectors[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(std::string(v.password) + " / " + std::to_string(v.iterations));
        EXPECT_EQ(
            ToHex(Pbkdf2HmacSha1(AsBytes(v.password), AsBytes(v.salt), v.iterations, v.length)),
            v.key);
    }
}

// The stores take 32 bytes, more than one SHA-1 block: the first 20 are the
// one-block result.
TEST(CryptoTest, Pbkdf2LongerOutputExtendsTheShorterOne) {
    // The salt is new on each run, so the prefix rule is checked for arbitrary salts. The 32 bytes
    // are one whole block of 20 and 12 bytes of the next.
    const Bytes salt = RandomBytes(32);
    const Bytes key32 = Pbkdf2HmacSha1(AsBytes("pass phrase"), salt, 1000, 32);
    const Bytes key20 = Pbkdf2HmacSha1(AsBytes("pass phrase"), salt, 1000, 20);
    ASSERT_EQ(key32.size(), 32u);
    EXPECT_EQ(Bytes(key32.begin(), key32.begin() + 20), key20);
    EXPECT_NE(Pbkdf2HmacSha1(AsBytes("pass phrase"), RandomBytes(32), 1000, 32), key32);
    // An empty password and an empty salt are valid input, unlike the zero counts refused in the
    // next test.
    EXPECT_EQ(Pbkdf2HmacSha1({}, {}, 1, 20).size(), 20u);
}

// An iteration count below one and an output length of zero both count as caller errors and throw,
// so no key comes back from a derivation that did no work.
TEST(CryptoTest, Pbkdf2RejectsInvalidArguments) {
    EXPECT_THROW((void)Pbkdf2HmacSha1(AsBytes("p"), AsBytes("salt"), 0, 32),
                 engine::ArgumentException);
    EXPECT_THROW((void)Pbkdf2HmacSha1(AsBytes("p"), AsBytes("salt"), -5, 32),
                 engine::ArgumentException);
    EXPECT_THROW((void)Pbkdf2HmacSha1(AsBytes("p"), AsBytes("salt"), 1, 0),
                 engine::ArgumentException);
}

// --- random bytes ------------------------------------------------------------------

TEST(CryptoTest, RandomBytesHaveTheLengthAndDiffer) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const Bytes a = RandomBytes(32);
    const Bytes b = RandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    // Two honest 32-byte draws match with a chance of 1 in 2^256, so a failure here means a broken
    // source. The comparison with zeros below catches a buffer that was never filled.
    EXPECT_NE(a, b);
    EXPECT_NE(a, Bytes(32, 0));
    EXPECT_EQ(RandomBytes(100000).size(), 100000u);
}

// --- Base64 -------------------------------------------------------------------------

TEST(CryptoTest, Base64MatchesRfc4648) {
    // The lengths run from 0 to 6 and so pass twice through the padding cases: one byte left over
    // gives two padding characters, two bytes give one, and three give none.
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), BytesOf(plain)) << encoded;
    }
    // These 24 bits split into the six-bit values 62, 63, 62 and 63, which are the two symbols
    // that differ in the URL-safe alphabet.
    EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(CryptoTest, Base64RoundTripsBinaryOfEveryLength) {
    Bytes all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(255 - i);
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        const std::string text = Base64Encode(part);
        // The integer division rounds up to whole groups of three bytes: n = 4 gives 6 / 3 * 4 = 8
        // characters. The order of the operations matters for that.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64Decode(text), part) << "length " << n;
    }
}

// Large inputs are encoded in pieces: the seams must not show in the text.
TEST(CryptoTest, Base64IsSeamlessAcrossLargeInputs) {
    // A multiple of three, so a piece of this size encodes to whole groups without padding, here
    // 4194304 characters. The sizes below end at a seam, one and two bytes after it, and three
    // bytes past a second one.
    constexpr std::size_t kPiece = 3 * 1024 * 1024;
    for (const std::size_t n : {kPiece, kPiece + 1, kPiece + 2, 2 * kPiece + 3}) {
        Bytes bytes(n);
        // The i / 251 term shifts the pattern slowly. Without it the bytes would repeat every 256
        // positions, and a swapped or repeated stretch could go unnoticed.
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        const std::string text = Base64Encode(bytes);
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4) << "length " << n;
        // Padding may appear only in the last two characters. Without any, find returns npos, the
        // largest size value, and the check still holds.
        EXPECT_GE(text.find('='), text.size() - 2) << "length " << n;
        EXPECT_EQ(text.substr(0, kPiece / 3 * 4), Base64Encode(std::span(bytes).first(kPiece)))
            << "length " << n;
        EXPECT_EQ(Base64Decode(text), bytes) << "length " << n;
    }
}

TEST(CryptoTest, Base64DecodeRejectsAnythingButCanonicalText) {
    // Canonical means that each byte string has exactly one accepted text. In "Zh==" the h stands
    // for 33, binary 100001, but only its top two bits carry data and the other four must be zero,
    // as in "Zg==". In "Zm9=" the 9 is 61, binary 111101, whose two lowest bits must be zero.
    const std::pair<std::string_view, const char*> invalid[] = {
        {"Zg=", "length not a multiple of four"},
        {"Zg", "missing padding"},
        {"Zm9vY", "dangling character"},
        {"Z===", "three padding characters"},
        {"====", "padding only"},
        {"=Zg=", "padding at the start"},
        {"Zm=v", "padding inside a group"},
        {"Zg==Zg==", "padding before the end"},
        {"Zh==", "unused bits set after one byte"},
        {"Zm9=", "unused bits set after two bytes"},
        {"Zm9v\n", "line break"},
        {"Zm9v YmFy", "space"},
        {" Zm9v", "leading space"},
        {"Zm9v\r\n", "carriage return"},
        {"Zm8-", "URL-safe minus"},
        {"Zm8_", "URL-safe underscore"},
        {"Zm9!", "punctuation"},
        {"Zm9\0"sv, "NUL byte"},
        {"Zm9\xc3"sv, "non-ASCII byte"},
    };
    for (const auto& [text, why] : invalid) {
        EXPECT_FALSE(Base64Decode(text).has_value()) << why;
    }
    // Empty text is valid and gives an optional holding no bytes, which is different from the
    // empty optional of a refusal.
    EXPECT_EQ(Base64Decode(""), Bytes{});
}

// --- digests -----------------------------------------------------------------------

TEST(CryptoTest, DigestsMatchPublishedVectors) {
    const std::pair<std::string_view, std::string_view> md5[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& [text, hex] : md5) EXPECT_EQ(Md5Hex(AsBytes(text)), hex) << text;

    // The longest message has 56 bytes. With the marker byte and the eight length bytes that SHA-1
    // appends, it comes to 65 and spills into a second 64-byte block.
    const std::pair<std::string_view, std::string_view> sha1[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& [text, hex] : sha1) EXPECT_EQ(ToHex(Sha1(AsBytes(text))), hex) << text;
}

}  // namespace
}  // namespace foundation::crypto
