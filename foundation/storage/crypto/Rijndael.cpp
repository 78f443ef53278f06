/*
 * Implements the cipher on a small column-major byte state, with S-boxes computed at compile time
 * from the field arithmetic below. Create checks the sizes and the constructor expands the key
 * into roundKeys_, which the block methods then read without changing. EncryptCbc and DecryptCbc
 * chain single blocks over that schedule and add or strip the padding. The free functions at the
 * end build a cipher for one call. Wrong sizes throw when encrypting, while CBC decryption reports
 * them as nullopt.
 */
#include "foundation/storage/crypto/Rijndael.h"

#include <algorithm>
#include <string>

#include <openssl/crypto.h>

#include "engine/core/Exceptions.h"

namespace foundation::crypto {

namespace {

using Bytes = std::vector<std::uint8_t>;

// --- GF(2^8) arithmetic and the S-boxes, built at compile time ---------------

constexpr std::uint8_t XTime(std::uint8_t x) {
    // Doubles x modulo the polynomial 0x11b. The cast drops bit 8, so XOR with 0x1b finishes the
    // reduction: 0x80 becomes 0x1b, while 0x57 becomes 0xae without any reduction.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication: each set bit of b adds the matching doubling of a, so Multiply(a,
// 3) is a ^ XTime(a). The loop ends at the highest set bit of b, which is a constant at every call
// here.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t RotateLeft(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

struct SBoxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

// Multiplicative inverse through powers of the generator 3, then the affine map.
constexpr SBoxes BuildSBoxes() {
    // The powers 3^0 to 3^254 run through every non-zero byte once, so log gets an entry for each
    // of them. log[0] and power[255] are never filled and must not be relied on.
    std::array<std::uint8_t, 256> power{};
    std::array<std::uint8_t, 256> log{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[static_cast<std::size_t>(i)] = x;
        log[x] = static_cast<std::uint8_t>(i);
        x = Multiply(x, 3);
    }
    SBoxes boxes;
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        // The inverse of 3^k is 3^(255-k). The modulo serves value 1, whose log is 0: index 255
        // wraps to 0 and 1 is its own inverse. Zero has no inverse and maps to 0, which makes its
        // S-box entry 0x63.
        const std::uint8_t inv = value == 0 ? 0 : power[(255 - log[value]) % 255];
        const auto s = static_cast<std::uint8_t>(inv ^ RotateLeft(inv, 1) ^ RotateLeft(inv, 2) ^
                                                 RotateLeft(inv, 3) ^ RotateLeft(inv, 4) ^ 0x63);
        // The forward box is a permutation, so this one pass also writes every entry of the
        // inverse box.
        boxes.forward[value] = s;
        boxes.inverse[s] = value;
    }
    return boxes;
}

constexpr SBoxes kBoxes = BuildSBoxes();
// Known S-box values; a mistake in the field arithmetic or the affine map stops the build here.
static_assert(kBoxes.forward[0x00] == 0x63 && kBoxes.forward[0x53] == 0xed);
static_assert(kBoxes.inverse[0x63] == 0x00);

// --- round steps on a column-major state: byte (row r, column c) at r + 4c ----

using State = std::array<std::uint8_t, 32>;

// Left rotation of rows 1 to 3; the 256-bit block uses larger offsets.
constexpr std::array<std::size_t, 4> ShiftOffsets(std::size_t nb) {
    // These offsets are part of the cipher's definition. Others would still decrypt what this code
    // encrypted, but the result would no longer be Rijndael.
    if (nb == 8) return {0, 1, 3, 4};
    return {0, 1, 2, 3};
}

void SubBytes(State& s, std::size_t nb, const std::array<std::uint8_t, 256>& box) {
    // The state array has room for the largest block; with a smaller one, the bytes from 4 * nb on
    // are not used.
    for (std::size_t i = 0; i < 4 * nb; ++i) s[i] = box[s[i]];
}

void ShiftRows(State& s, std::size_t nb, bool inverse) {
    const auto offsets = ShiftOffsets(nb);
    for (std::size_t r = 1; r < 4; ++r) {
        // The row is copied first because writing in place would overwrite bytes that are still to
        // be read. With 8 columns and row 2, encryption fills column 0 from column 3, and the
        // inverse puts that byte back into column 3.
        std::array<std::uint8_t, 8> row{};
        for (std::size_t c = 0; c < nb; ++c) row[c] = s[r + 4 * c];
        for (std::size_t c = 0; c < nb; ++c) {
            const std::size_t shifted = (c + offsets[r]) % nb;
            if (inverse) {
                s[r + 4 * shifted] = row[c];
            } else {
                s[r + 4 * c] = row[shifted];
            }
        }
    }
}

// Multiplies each column by the matrix with first row 2 3 1 1, using one doubling per output byte.
// For col[0], a0 ^ all leaves a1 ^ a2 ^ a3, and XTime(a0 ^ a1) adds 2a0 ^ 2a1, which together is
// 2a0 ^ 3a1 ^ a2 ^ a3.
void MixColumns(State& s, std::size_t nb) {
    for (std::size_t c = 0; c < nb; ++c) {
        std::uint8_t* col = &s[4 * c];
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        const std::uint8_t all = a0 ^ a1 ^ a2 ^ a3;
        col[0] = static_cast<std::uint8_t>(a0 ^ all ^ XTime(a0 ^ a1));
        col[1] = static_cast<std::uint8_t>(a1 ^ all ^ XTime(a1 ^ a2));
        col[2] = static_cast<std::uint8_t>(a2 ^ all ^ XTime(a2 ^ a3));
        col[3] = static_cast<std::uint8_t>(a3 ^ all ^ XTime(a3 ^ a0));
    }
}

// The factors 14, 11, 13 and 9 form the inverse of the MixColumns matrix, each row being the one
// above rotated by one place.
void InvMixColumns(State& s, std::size_t nb) {
    for (std::size_t c = 0; c < nb; ++c) {
        std::uint8_t* col = &s[4 * c];
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9);
        col[1] = Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13);
        col[2] = Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11);
        col[3] = Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14);
    }
}

// XOR undoes itself, so encryption and decryption share this step.
void AddRoundKey(State& s, std::size_t nb, const std::uint8_t* roundKey) {
    for (std::size_t i = 0; i < 4 * nb; ++i) s[i] ^= roundKey[i];
}

void RequireSize(std::size_t actual, std::size_t expected, const char* what) {
    if (actual != expected) {
        throw engine::ArgumentException(std::string(what) + " must be " + std::to_string(expected) +
                                        " bytes, got " + std::to_string(actual));
    }
}

void XorInto(std::uint8_t* target, const std::uint8_t* other, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) target[i] ^= other[i];
}

}  // namespace

// --- Rijndael ------------------------------------------------------------------

std::optional<Rijndael> Rijndael::Create(std::span<const std::uint8_t> key,
                                         std::size_t blockBytes) {
    // The constructor does no checking of its own. This test guarantees that nb_ and nk_ are 4, 6
    // or 8, so that the schedule fits roundKeys_.
    if (!IsValidSize(key.size()) || !IsValidSize(blockBytes)) return std::nullopt;
    return Rijndael(key, blockBytes);
}

// The larger of block and key sets the round count: 16 and 16 bytes give 10 rounds, and 32 bytes
// in either gives 14. rounds_ reads nb_ and nk_, so it must stay declared after them.
Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes)
    : nb_(blockBytes / 4), nk_(key.size() / 4), rounds_(static_cast<int>(std::max(nb_, nk_)) + 6) {
    ExpandKey(key);
}

Rijndael::~Rijndael() {
    // OPENSSL_cleanse is used because a plain fill of an object about to die may be optimised
    // away. Each copy of a cipher wipes its own array.
    OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size());
}

void Rijndael::ExpandKey(std::span<const std::uint8_t> key) {
    // One round key for the initial addition and one per round. At most this is 8 * 15 = 120
    // words, exactly the 480 bytes of roundKeys_; a 16-byte block and key need 44 words.
    const std::size_t words = nb_ * static_cast<std::size_t>(rounds_ + 1);
    std::copy(key.begin(), key.end(), roundKeys_.begin());
    std::uint8_t rcon = 1;
    for (std::size_t i = nk_; i < words; ++i) {
        std::array<std::uint8_t, 4> temp{};
        std::copy_n(&roundKeys_[4 * (i - 1)], 4, temp.begin());
        // The first word of each key-length group is rotated, substituted and mixed with the round
        // constant. XTime advances the constant because it can pass 0x80, after which it continues
        // with 0x1b.
        if (i % nk_ == 0) {
            std::rotate(temp.begin(), temp.begin() + 1, temp.end());
            for (auto& b : temp) b = kBoxes.forward[b];
            temp[0] ^= rcon;
            rcon = XTime(rcon);
        } else if (nk_ > 6 && i % nk_ == 4) {
            // Keys of 8 words get an extra substitution in the middle of each group.
            for (auto& b : temp) b = kBoxes.forward[b];
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // Word i depends on words i - 1 and i - nk_, so the schedule has to be filled in
            // ascending order.
            roundKeys_[4 * i + j] = roundKeys_[4 * (i - nk_) + j] ^ temp[j];
        }
    }
}

// Works on a local state, so `in` and `out` may be the same buffer; EncryptCbc relies on that.
void Rijndael::EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    RequireSize(in.size(), BlockBytes(), "Rijndael input block");
    RequireSize(out.size(), BlockBytes(), "Rijndael output block");
    const std::size_t roundBytes = 4 * nb_;
    const auto rounds = static_cast<std::size_t>(rounds_);
    State s{};
    std::copy(in.begin(), in.end(), s.begin());
    AddRoundKey(s, nb_, &roundKeys_[0]);
    for (std::size_t round = 1; round < rounds; ++round) {
        SubBytes(s, nb_, kBoxes.forward);
        ShiftRows(s, nb_, false);
        MixColumns(s, nb_);
        AddRoundKey(s, nb_, &roundKeys_[round * roundBytes]);
    }
    // The last round leaves out MixColumns, which is why DecryptBlock begins without
    // InvMixColumns.
    SubBytes(s, nb_, kBoxes.forward);
    ShiftRows(s, nb_, false);
    AddRoundKey(s, nb_, &roundKeys_[rounds * roundBytes]);
    std::copy_n(s.begin(), roundBytes, out.begin());
}

void Rijndael::DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    RequireSize(in.size(), BlockBytes(), "Rijndael input block");
    RequireSize(out.size(), BlockBytes(), "Rijndael output block");
    const std::size_t roundBytes = 4 * nb_;
    const auto rounds = static_cast<std::size_t>(rounds_);
    State s{};
    std::copy(in.begin(), in.end(), s.begin());
    AddRoundKey(s, nb_, &roundKeys_[rounds * roundBytes]);
    for (std::size_t round = rounds - 1; round > 0; --round) {
        ShiftRows(s, nb_, true);
        SubBytes(s, nb_, kBoxes.inverse);
        // Encryption mixed the columns before adding the key, so the key must come off before the
        // mixing is undone. Swapping the two would need transformed round keys.
        AddRoundKey(s, nb_, &roundKeys_[round * roundBytes]);
        InvMixColumns(s, nb_);
    }
    ShiftRows(s, nb_, true);
    SubBytes(s, nb_, kBoxes.inverse);
    AddRoundKey(s, nb_, &roundKeys_[0]);
    std::copy_n(s.begin(), roundBytes, out.begin());
}

std::vector<std::uint8_t> Rijndael::EncryptCbc(std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> plaintext) const {
    const std::size_t block = BlockBytes();
    RequireSize(iv.size(), block, "CBC initialisation vector");
    // Between 1 and a whole block: with 32-byte blocks, 5 bytes of text get 27 bytes of value 27,
    // and 32 bytes get a further 32.
    const std::size_t padding = block - plaintext.size() % block;
    Bytes out(plaintext.size() + padding, static_cast<std::uint8_t>(padding));
    std::copy(plaintext.begin(), plaintext.end(), out.begin());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += block) {
        const std::span<std::uint8_t> current(&out[offset], block);
        XorInto(current.data(), previous, block);
        EncryptBlock(current, current);
        // Points into `out` at the cipher text just written, which the next block is XORed with.
        // `out` must not be resized inside the loop.
        previous = current.data();
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael::DecryptCbc(
    std::span<const std::uint8_t> iv, std::span<const std::uint8_t> ciphertext) const {
    const std::size_t block = BlockBytes();
    // These checks also give Unpad its precondition of at least one whole block.
    if (iv.size() != block || ciphertext.empty() || ciphertext.size() % block != 0) {
        return std::nullopt;
    }
    Bytes plain(ciphertext.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < ciphertext.size(); offset += block) {
        const std::span<std::uint8_t> current(&plain[offset], block);
        DecryptBlock(ciphertext.subspan(offset, block), current);
        XorInto(current.data(), previous, block);
        // The chain uses the cipher text input, not the decrypted output.
        previous = &ciphertext[offset];
    }
    if (!Unpad(plain)) {
        // Bytes decrypted before the padding failed are wiped, so that they do not stay behind in
        // freed memory.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

// Checks the whole last block without an early exit, so the time taken does
// not depend on where the padding goes wrong.
bool Rijndael::Unpad(std::vector<std::uint8_t>& plain) const {
    // `plain` must hold at least one whole block, as back() and the loop below read from its end.
    const std::size_t block = BlockBytes();
    const std::size_t padding = plain.back();
    // A count of 0 or above the block size is rejected. The loop is bounded by the block and not
    // by the count, so a last byte of 255 cannot lead it before the start of the buffer.
    unsigned bad = static_cast<unsigned>(padding == 0) | static_cast<unsigned>(padding > block);
    for (std::size_t i = 0; i < block; ++i) {
        const bool inPadding = i < padding;
        bad |= static_cast<unsigned>(inPadding && plain[plain.size() - 1 - i] != padding);
    }
    if (bad != 0) return false;
    plain.erase(plain.end() - static_cast<std::ptrdiff_t>(padding), plain.end());
    return true;
}

// --- one-shot helpers ------------------------------------------------------------

std::vector<std::uint8_t> EncryptCbc(std::span<const std::uint8_t> key,
                                     std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plaintext,
                                     std::size_t blockBytes) {
    // The temporary cipher wipes its expanded key when this function returns or throws.
    const auto cipher = Rijndael::Create(key, blockBytes);
    if (!cipher) {
        throw engine::ArgumentException("Rijndael key of " + std::to_string(key.size()) +
                                        " bytes or block of " + std::to_string(blockBytes) +
                                        " bytes is not 16, 24 or 32 bytes");
    }
    return cipher->EncryptCbc(iv, plaintext);
}

std::optional<std::vector<std::uint8_t>> DecryptCbc(std::span<const std::uint8_t> key,
                                                    std::span<const std::uint8_t> iv,
                                                    std::span<const std::uint8_t> ciphertext,
                                                    std::size_t blockBytes) {
    const auto cipher = Rijndael::Create(key, blockBytes);
    // A bad key or block size gives the caller the same nullopt as a bad IV, length or padding.
    if (!cipher) return std::nullopt;
    return cipher->DecryptCbc(iv, ciphertext);
}

}  // namespace foundation::crypto
