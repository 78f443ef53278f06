/*
 * Tests a Rijndael cipher with blocks and keys of 16, 24 or 32 bytes, both through cipher objects
 * and through one-shot CBC functions. Blocks of 32 bytes are compared with vectors from a JSON
 * file, blocks of 16 with OpenSSL's AES, and the other combinations through round trips. Padding
 * tests need plain text that the normal encryption would never produce, so they build CBC by hand
 * from single-block encryption. Failures follow one split: creation and decryption return an empty
 * optional, encryption throws.
 */
#include "foundation/storage/crypto/Rijndael.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "foundation/storage/crypto/Crypto.h"
#include "support/SourceTree.h"

namespace foundation::crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes two digits at a time, so "0c60" becomes 0x0c and 0x60. A single digit left at the end is
// dropped, and stoi throws when a pair does not begin with a number.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Deterministic filler: equal arguments give equal bytes, which lets a test rebuild its input.
// Values wrap at 256, so seed 0xa0 gives a0, a7, ae and so on.
Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return bytes;
}

Bytes RandomData(std::mt19937& rng, std::size_t n) {
    // The standard does not allow a byte type as the result of this distribution, so it draws an
    // int from 0 to 255 and narrows it.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(rng));
    return bytes;
}

// The block size defaults to 32 bytes, which the single-block vector test relies on for its
// 32-byte output buffer.
Rijndael Make(const Bytes& key, std::size_t blockBytes = 32) {
    auto cipher = Rijndael::Create(key, blockBytes);
    EXPECT_TRUE(cipher.has_value());
    return *cipher;
}

// --- independent Rijndael-256 vectors ----------------------------------------------

// The vectors ship with the tests so that a fresh clone can run them.
nlohmann::json LoadVectors() {
    const std::string path = std::string(SCOPELINE_SOURCE_DIR) + "/tests/data/rijndael256.json";
    std::ifstream in(path);
    if (!in) {
        // Marks the test as failed but lets it run on. The null JSON value returned next contains
        // no keys, so the first ASSERT in the caller ends the test.
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    return nlohmann::json::parse(in);
}

TEST(RijndaelTest, MatchesIndependentVectorsForSingleBlocks) {
    const auto vectors = LoadVectors();
    // These two checks come before the loop for a reason: indexing a const JSON object needs an
    // existing key, and an empty array would let the test pass without comparing anything.
    ASSERT_TRUE(vectors.contains("ecb"));
    ASSERT_FALSE(vectors["ecb"].empty());
    for (const auto& v : vectors["ecb"]) {
        const Bytes key = FromHex(v["key"].get<std::string>());
        const Bytes plain = FromHex(v["plaintext"].get<std::string>());
        const Bytes expected = FromHex(v["ciphertext"].get<std::string>());
        SCOPED_TRACE(v["key"].get<std::string>() + " / " + v["plaintext"].get<std::string>());
        const Rijndael cipher = Make(key);
        Bytes out(32);
        cipher.EncryptBlock(plain, out);
        EXPECT_EQ(ToHex(out), ToHex(expected));
        // Decrypts the vector's cipher text and not the result from above, so an error that
        // encryption and decryption share cannot cancel out.
        cipher.DecryptBlock(expected, out);
        EXPECT_EQ(ToHex(out), ToHex(plain));
    }
}

TEST(RijndaelTest, MatchesIndependentVectorsForCbcWithPadding) {
    const auto vectors = LoadVectors();
    ASSERT_TRUE(vectors.contains("cbc_pkcs7"));
    ASSERT_FALSE(vectors["cbc_pkcs7"].empty());
    for (const auto& v : vectors["cbc_pkcs7"]) {
        const Bytes key = FromHex(v["key"].get<std::string>());
        const Bytes iv = FromHex(v["iv"].get<std::string>());
        const std::string text = v["plaintext_ascii"].get<std::string>();
        const Bytes plain(text.begin(), text.end());
        const Bytes expected = FromHex(v["ciphertext"].get<std::string>());
        SCOPED_TRACE("plain text \"" + text + "\"");
        EXPECT_EQ(ToHex(EncryptCbc(key, iv, plain)), ToHex(expected));
        // Starts from the expected bytes as well, which checks the padding removal separately from
        // the padding written by the line above.
        const auto decrypted = DecryptCbc(key, iv, expected);
        ASSERT_TRUE(decrypted.has_value());
        EXPECT_EQ(*decrypted, plain);
    }
}

// --- 128-bit block against OpenSSL's AES ------------------------------------------

struct EvpCtxDeleter {
    // Lets unique_ptr release the context on each way out of the function.
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Bytes OpenSslAes(const char* mode, const Bytes& key, const Bytes& iv, const Bytes& plain,
                 bool pad) {
    // Builds the name from the key length: 32 bytes and "CBC" give "AES-256-CBC".
    const std::string name = "AES-" + std::to_string(key.size() * 8) + "-" + mode;
    const EVP_CIPHER* cipher = EVP_get_cipherbyname(name.c_str());
    EXPECT_NE(cipher, nullptr) << name;
    const std::unique_ptr<EVP_CIPHER_CTX, EvpCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    // ECB takes no IV, so an empty vector is passed on as a null pointer.
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(),
                                 iv.empty() ? nullptr : iv.data()),
              1);
    // With padding off, the plain text must be a multiple of 16 bytes or the final step fails; the
    // ECB caller passes exactly one block.
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    // Padding adds at most one block: 16 bytes of plain text become 32. The final step writes
    // behind what the update produced, and the buffer is then cut to the sum of both counts.
    Bytes out(plain.size() + 16);
    int written = 0;
    int final = 0;
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &written, plain.data(),
                                static_cast<int>(plain.size())),
              1);
    EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &final), 1);
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

class RijndaelAesTest : public ::testing::TestWithParam<std::size_t> {
protected:
    // Seeded with the key size, so runs are repeatable. The framework builds a new fixture for
    // each test, so each one starts at the beginning of the sequence.
    std::mt19937 rng_{static_cast<unsigned>(GetParam())};
};

TEST_P(RijndaelAesTest, SingleBlocksEqualAesEcb) {
    for (int trial = 0; trial < 50; ++trial) {
        const Bytes key = RandomData(rng_, GetParam());
        const Bytes plain = RandomData(rng_, 16);
        const Rijndael cipher = Make(key, 16);
        // With a 16-byte block the key decides the rounds: 16, 24 and 32 bytes give 10, 12 and 14.
        EXPECT_EQ(cipher.Rounds(), static_cast<int>(GetParam() / 4) + 6);
        Bytes out(16);
        cipher.EncryptBlock(plain, out);
        ASSERT_EQ(ToHex(out), ToHex(OpenSslAes("ECB", key, {}, plain, false))) << ToHex(key);
        // Input and output are the same buffer here, so decrypting a block has to work in place.
        cipher.DecryptBlock(out, out);
        EXPECT_EQ(out, plain);
    }
}

TEST_P(RijndaelAesTest, CbcEqualsAesCbcWithPkcs7ForEveryLength) {
    const Bytes key = RandomData(rng_, GetParam());
    const Bytes iv = RandomData(rng_, 16);
    const Rijndael cipher = Make(key, 16);
    // Covers each remainder modulo 16, including exact multiples, where a whole block of padding
    // is added.
    for (std::size_t n = 0; n <= 100; ++n) {
        const Bytes plain = RandomData(rng_, n);
        const Bytes expected = OpenSslAes("CBC", key, iv, plain, true);
        ASSERT_EQ(ToHex(cipher.EncryptCbc(iv, plain)), ToHex(expected)) << "length " << n;
        EXPECT_EQ(cipher.DecryptCbc(iv, expected), plain) << "length " << n;
    }
}

// Names the instances by bits: Key128, Key192 and Key256.
INSTANTIATE_TEST_SUITE_P(KeySizes, RijndaelAesTest, ::testing::Values(16, 24, 32),
                         [](const auto& param) { return "Key" + std::to_string(param.param * 8); });

// --- CBC contracts for every block size --------------------------------------------

class RijndaelBlockSizeTest : public ::testing::TestWithParam<std::size_t> {
protected:
    // Members are initialised in the order of their declaration: iv_ needs block_, and cipher_
    // needs both key_ and block_. Moving a line would read a member before it has a value.
    std::size_t block_ = GetParam();
    Bytes key_ = Pattern(32, 0x11);
    Bytes iv_ = Pattern(block_, 0xa0);
    Rijndael cipher_ = Make(key_, block_);

    // One CBC block whose plain text is `lastBlock` verbatim, so the padding
    // can be chosen freely.
    [[nodiscard]] Bytes EncryptRawBlock(Bytes lastBlock) const {
        // CBC combines the first block with the IV before encrypting it, so doing that by hand
        // yields what DecryptCbc undoes, without any padding being added. The argument is a copy
        // and must hold exactly one block.
        for (std::size_t i = 0; i < block_; ++i) lastBlock[i] ^= iv_[i];
        Bytes out(block_);
        cipher_.EncryptBlock(lastBlock, out);
        return out;
    }
};

TEST_P(RijndaelBlockSizeTest, RoundTripsEveryLengthUpTo100) {
    EXPECT_EQ(cipher_.BlockBytes(), block_);
    for (std::size_t n = 0; n <= 100; ++n) {
        const Bytes plain = Pattern(n, static_cast<std::uint8_t>(n));
        const Bytes encrypted = cipher_.EncryptCbc(iv_, plain);
        // There is always at least one byte of padding. With a 16-byte block, 15 bytes fill one
        // block, but 16 bytes need two.
        EXPECT_EQ(encrypted.size(), (n / block_ + 1) * block_) << "length " << n;
        EXPECT_EQ(cipher_.DecryptCbc(iv_, encrypted), plain) << "length " << n;
    }
}

TEST_P(RijndaelBlockSizeTest, RejectsInvalidPadding) {
    // Each case writes a broken padding into the end of a block of plain text.
    using Breaker = void (*)(Bytes & block);
    // Valid padding ends in a byte p between 1 and the block size, with the last p bytes all equal
    // to p. Each case breaks one part of that rule.
    const std::pair<const char*, Breaker> cases[] = {
        {"pad byte zero", [](Bytes& b) { b.back() = 0; }},
        {"pad one longer than the block",
         [](Bytes& b) { b.back() = static_cast<std::uint8_t>(b.size() + 1); }},
        {"pad 0xff", [](Bytes& b) { b.back() = 0xff; }},
        {"pad 4 with one byte of 5",
         [](Bytes& b) {
             // Leaves the block ending in 4 5 4 4, so the last byte alone looks right and the
             // fault shows only when all four are compared.
             std::fill(b.end() - 4, b.end(), 4);
             b[b.size() - 3] = 5;
         }},
        {"pad 2 over a byte of 1",
         [](Bytes& b) {
             b[b.size() - 2] = 1;
             b.back() = 2;
         }},
        {"full-block pad with its first byte wrong",
         [](Bytes& b) {
             // Every byte first becomes the block size, which would be a valid block of pure
             // padding. Changing the first byte, from 0x10 to 0x11 for 16-byte blocks, is found
             // only if the check reaches back over the whole block.
             std::fill(b.begin(), b.end(), static_cast<std::uint8_t>(b.size()));
             b.front() ^= 0x01;
         }},
    };
    for (const auto& [name, breakPadding] : cases) {
        SCOPED_TRACE(name);
        Bytes plain = Pattern(block_, 0x40);
        breakPadding(plain);
        EXPECT_FALSE(cipher_.DecryptCbc(iv_, EncryptRawBlock(plain)).has_value());
        // The same broken block after a valid first block.
        Bytes twoBlocks = cipher_.EncryptCbc(iv_, Pattern(block_ - 1, 0));
        // One byte less than a block leaves room for a single padding byte, so the valid part is
        // exactly one block and the broken one becomes the last.
        ASSERT_EQ(twoBlocks.size(), block_);
        // The second block must be chained to the first block's cipher text, but EncryptRawBlock
        // mixes in the IV. Mixing the IV in here as well cancels that out and leaves only the
        // chaining value.
        for (std::size_t i = 0; i < block_; ++i) plain[i] ^= twoBlocks[i] ^ iv_[i];
        const Bytes second = EncryptRawBlock(plain);
        twoBlocks.insert(twoBlocks.end(), second.begin(), second.end());
        EXPECT_FALSE(cipher_.DecryptCbc(iv_, twoBlocks).has_value());
    }
}

TEST_P(RijndaelBlockSizeTest, AcceptsEveryValidPaddingLength) {
    // The upper end is a block of padding alone, which must decrypt to an empty result that still
    // counts as a success.
    for (std::size_t pad = 1; pad <= block_; ++pad) {
        Bytes plain = Pattern(block_, 0x40);
        for (std::size_t i = 0; i < pad; ++i)
            plain[block_ - 1 - i] = static_cast<std::uint8_t>(pad);
        const auto decrypted = cipher_.DecryptCbc(iv_, EncryptRawBlock(plain));
        ASSERT_TRUE(decrypted.has_value()) << "pad " << pad;
        EXPECT_EQ(*decrypted, Bytes(plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(pad)));
    }
}

TEST_P(RijndaelBlockSizeTest, RejectsCipherTextOfWrongLengthOrWrongIv) {
    const Bytes good = cipher_.EncryptCbc(iv_, Pattern(block_ + 5, 1));
    ASSERT_EQ(good.size(), 2 * block_);
    // None of these lengths is a positive multiple of the block. For 16-byte blocks they are 0, 1,
    // 15, 17, 31 and 35.
    for (const std::size_t n :
         {std::size_t{0}, std::size_t{1}, block_ - 1, block_ + 1, 2 * block_ - 1, 2 * block_ + 3}) {
        const Bytes bad = Pattern(n, 3);
        EXPECT_FALSE(cipher_.DecryptCbc(iv_, bad).has_value()) << "length " << n;
    }
    const Bytes truncated(good.begin(), good.end() - 1);
    EXPECT_FALSE(cipher_.DecryptCbc(iv_, truncated).has_value());
    EXPECT_FALSE(cipher_.DecryptCbc(Pattern(block_ - 1, 0), good).has_value());
    EXPECT_FALSE(cipher_.DecryptCbc({}, good).has_value());
    // A wrong IV length throws on encryption, whereas the decryptions above report it through an
    // empty optional.
    EXPECT_THROW((void)cipher_.EncryptCbc(Pattern(block_ + 1, 0), good), engine::ArgumentException);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, RijndaelBlockSizeTest, ::testing::Values(16, 24, 32),
                         [](const auto& param) {
                             return "Block" + std::to_string(param.param * 8);
                         });

// --- construction and one-shot helpers ---------------------------------------------

TEST(RijndaelTest, RefusesInvalidKeyAndBlockSizes) {
    // The Rijndael design also defines sizes of 20 and 28 bytes, but this class refuses them along
    // with the plainly wrong ones.
    for (const std::size_t size : {0, 8, 15, 17, 20, 28, 33, 64}) {
        EXPECT_FALSE(Rijndael::Create(Pattern(size, 0), 32).has_value()) << "key " << size;
        EXPECT_FALSE(Rijndael::Create(Pattern(32, 0), size).has_value()) << "block " << size;
        EXPECT_FALSE(DecryptCbc(Pattern(size, 0), Pattern(32, 0), Pattern(32, 0)).has_value());
        EXPECT_THROW((void)EncryptCbc(Pattern(size, 0), Pattern(32, 0), Pattern(3, 0)),
                     engine::ArgumentException);
    }
    Bytes out(32);
    // The key and the block size are valid here; what is refused is a 16-byte input for a 32-byte
    // block.
    EXPECT_THROW(Make(Pattern(32, 0)).EncryptBlock(Pattern(16, 0), out), engine::ArgumentException);
}

TEST(RijndaelTest, EveryBlockAndKeySizeCombinationRoundTripsSingleBlocks) {
    for (const std::size_t block : {16, 24, 32}) {
        for (const std::size_t keySize : {16, 24, 32}) {
            const Rijndael cipher = Make(Pattern(keySize, 9), block);
            // The larger of block and key sets the rounds: a 32-byte block with a 16-byte key
            // takes 14, a 16-byte block with a 24-byte key takes 12.
            EXPECT_EQ(cipher.Rounds(), static_cast<int>(std::max(block, keySize) / 4) + 6);
            const Bytes plain = Pattern(block, 5);
            Bytes encrypted(block);
            cipher.EncryptBlock(plain, encrypted);
            // Catches a cipher that merely copies its input, which the round trip below would
            // accept.
            EXPECT_NE(encrypted, plain);
            Bytes decrypted(block);
            cipher.DecryptBlock(encrypted, decrypted);
            EXPECT_EQ(decrypted, plain) << "block " << block << " key " << keySize;
        }
    }
}

// Decryption keeps no shared buffers: concurrent records decrypt independently.
TEST(RijndaelTest, ConcurrentDecryptionsDoNotInterfere) {
    constexpr int kThreads = 4;
    // Filled completely before the first thread starts and only read afterwards, so the threads
    // can share them without a lock. The plain texts are 200 to 203 bytes long, so the records
    // differ in padding too.
    std::vector<Bytes> keys, ivs, plains, records;
    for (int t = 0; t < kThreads; ++t) {
        keys.push_back(Pattern(32, static_cast<std::uint8_t>(t)));
        ivs.push_back(Pattern(32, static_cast<std::uint8_t>(100 + t)));
        plains.push_back(Pattern(200 + static_cast<std::size_t>(t), static_cast<std::uint8_t>(t)));
        records.push_back(EncryptCbc(keys.back(), ivs.back(), plains.back()));
    }
    // Each thread counts in its own element, which needs no lock. A vector of bool would pack
    // several flags into one word and make the threads collide.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable is captured by value because it changes while the threads run.
        // Everything else is captured by reference and must outlive them.
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            for (int round = 0; round < 100; ++round) {
                if (DecryptCbc(keys[i], ivs[i], records[i]) != plains[i]) ++mismatches[i];
            }
        });
    }
    // Joining comes before the counts are read, so that all writes are visible, and before the
    // vectors go out of scope. Destroying a thread that was not joined would end the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace foundation::crypto
