/*
 * Feeds the serializer values, hand-built bytes and damaged bytes, and checks what comes back.
 * Most tests start from one sample record: EveryKind builds it, Valid turns it into bytes, and the
 * test reads those bytes back whole, padded, cut short or partly overwritten. SameValue is the
 * strict comparison behind the round trips, while the malformed cases put chosen bytes behind
 * Header and look for a phrase in the error text. The tests share no state, since the helpers
 * build their data anew on each call.
 */
#include "foundation/storage/Serializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Value.h"

namespace QuorvaleGames::HoardlyModule {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::Value;
using engine::ValueKind;
using engine::ValueList;
using engine::ValueRecord;

enum class Colour { Red, Green };
// Supplies the text for each member. A new Colour needs its own entry here, since the array is
// written out by hand.
constexpr auto EnumNames(Colour) {
    return std::array{engine::EnumEntry<Colour>{Colour::Red, "Red"},
                      engine::EnumEntry<Colour>{Colour::Green, "Green"}};
}

// Same kind and the same value down to the bits: Value's own equality treats
// +0 and -0 alike, compares lists by identity and ignores a date's kind.
bool SameValue(const Value& a, const Value& b) {
    // Checked first so that the Get calls below read both sides as the same type. It also keeps an
    // int32 1 apart from an int64 1, which a purely numeric comparison could call equal.
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Float:
            // Comparing bits also lets a NaN match itself, which the == operator on floats never
            // does; the "float nan" case depends on this.
            return std::bit_cast<std::uint32_t>(a.Get<float>()) ==
                   std::bit_cast<std::uint32_t>(b.Get<float>());
        case ValueKind::Double:
            return std::bit_cast<std::uint64_t>(a.Get<double>()) ==
                   std::bit_cast<std::uint64_t>(b.Get<double>());
        case ValueKind::DateTime:
            return a.Get<DateTime>().Ticks() == b.Get<DateTime>().Ticks() &&
                   a.Get<DateTime>().Kind() == b.Get<DateTime>().Kind();
        case ValueKind::List: {
            // The pointers are followed and the items compared one by one, so two separately built
            // lists can match. The recursion has no depth limit or cycle check: only finite,
            // non-null lists may be passed in.
            const auto& x = *a.Get<engine::ListPtr>();
            const auto& y = *b.Get<engine::ListPtr>();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!SameValue(x[i], y[i])) return false;
            return true;
        }
        case ValueKind::Record: {
            const auto& x = *a.Get<engine::RecordPtr>();
            const auto& y = *b.Get<engine::RecordPtr>();
            if (x.size() != y.size()) return false;
            // Both records are walked in step with one iterator each. The size check above keeps
            // yi from running past the end of y, and comparing keys at each position means that a
            // different key order counts as a difference.
            auto yi = y.begin();
            for (const auto& [key, value] : x) {
                if (key != yi->first || !SameValue(value, yi->second)) return false;
                ++yi;
            }
            return true;
        }
        default:
            return a.Equals(b);
    }
}

// Mixes the container shapes a recursive reader can get wrong: records inside a list, an empty
// list, a null field, and a list in a list that holds a record followed by a plain bool. The bool
// after the inner record shows whether reading resumes at the right byte once a nested value ends.
Value Nested() {
    return Value::MakeRecord({
        {"items", Value::MakeList({Value::MakeRecord({{"itemId", "sword"}, {"quantity", 3}}),
                                   Value::MakeRecord({{"itemId", "shield"}, {"quantity", 0}})})},
        {"empty", Value::MakeList()},
        {"none", nullptr},
        {"deep", Value::MakeList({Value::MakeList({Value::MakeRecord({{"x", 1.5}}), true})})},
    });
}

// A record holding one value of every kind, as the stores write it.
ValueRecord EveryKind() {
    // The C++ type of each literal picks the kind that is stored: 3 is an int, 0.25 a double and
    // 0.5f a float, so dropping a suffix or a cast changes what is tested. The shift by 40 gives a
    // number that doesn't fit in 32 bits, and 29 February exists only in a leap year.
    return {{"FirstSession", true},
            {"Level", std::uint64_t{7}},
            {"AppVersion", "1.0"},
            {"Ratio", 0.25},
            {"Scale", 0.5f},
            {"Count", 3},
            {"Big", std::int64_t{1} << 40},
            {"When", DateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc)},
            {"Span", TimeSpan(1, 2, 3)},
            {"Nothing", nullptr},
            {"Payload", Nested()}};
}

// Calling value() assumes the sample can be written. If a kind in EveryKind stopped being
// writable, the tests built on these bytes would fail here rather than at their own checks.
Bytes Valid() {
    return Serializer::SerializeRecord(EveryKind()).value();
}

// --- round trips ----------------------------------------------------------------------

TEST(SerializerTest, EveryKindReadsBackAsTheSameKindAndValue) {
    // Pairs such as int32 1, int64 1 and uint64 1, or float 1 and double 1, hold the same number
    // in different kinds, so a format that stored only the number would fail. The rest sit at the
    // edges of their range or carry a detail that is easily lost, such as a zero byte inside a
    // string or the kind of a date.
    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"null", nullptr},
        {"false", false},
        {"true", true},
        {"int32 min", std::numeric_limits<std::int32_t>::min()},
        {"int32 -1", -1},
        {"int32 1", 1},
        {"int64 1", std::int64_t{1}},
        {"int64 min", std::numeric_limits<std::int64_t>::min()},
        {"uint64 1", std::uint64_t{1}},
        {"uint64 max", std::numeric_limits<std::uint64_t>::max()},
        {"float 1", 1.0f},
        {"float -0", -0.0f},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"double 1", 1.0},
        {"double 0.1", 0.1},
        {"double -0", -0.0},
        {"double -inf", -std::numeric_limits<double>::infinity()},
        {"double denormal", std::numeric_limits<double>::denorm_min()},
        {"string empty", ""},
        {"string utf-8", "EQU\xC4\xB0PPED"},
        {"string with zero", std::string("a\0b", 3)},
        {"date unspecified", DateTime(2020, 1, 2, 3, 4, 5)},
        {"date utc", DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc)},
        {"date local", DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Local)},
        {"date max", DateTime::MaxValue()},
        {"date min", DateTime::MinValue()},
        {"span negative", TimeSpan(-1)},
        {"span max", TimeSpan::MaxValue()},
        {"span min", TimeSpan::MinValue()},
        {"list empty", Value::MakeList()},
        {"list mixed", Value::MakeList({1, std::int64_t{1}, 1.0, 1.0f, "1", nullptr})},
        {"record nested", Nested()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = Serializer::Serialize(c.value);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        const auto read = Serializer::Deserialize(bytes.value());
        ASSERT_TRUE(read.ok()) << read.error();
        // Comparing type names first makes a wrong kind readable in the failure message; SameValue
        // would report only false.
        EXPECT_EQ(read.value().TypeName(), c.value.TypeName());
        EXPECT_TRUE(SameValue(read.value(), c.value)) << read.value().ToString();
    }
}

TEST(SerializerTest, RecordKeepsItsKeysInOrder) {
    // Valid builds and serializes a sample of its own, so this record shares no list or nested
    // record with the one read back, and a match must come from the bytes.
    const ValueRecord written = EveryKind();
    const auto read = Serializer::DeserializeRecord(Valid());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(SameValue(Value::MakeRecord(read.value()), Value::MakeRecord(written)));
    // A read record is a fresh copy, not shared with anything else.
    EXPECT_EQ(read.value().at("Payload").Get<engine::RecordPtr>().use_count(), 1);
}

TEST(SerializerTest, TrailingZeroPaddingIsIgnoredButOtherTrailingBytesAreDamage) {
    Bytes padded = Valid();
    // The 37 zeros follow a complete root value, and reading must still succeed with the same
    // number of fields.
    padded.resize(padded.size() + 37, 0);
    const auto read = Serializer::DeserializeRecord(padded);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().size(), EveryKind().size());

    // Only the very last byte changes, with 36 zeros still before it. A reader that looked at just
    // the first padding byte would miss it.
    padded.back() = 1;
    const auto damaged = Serializer::DeserializeRecord(padded);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().find("after the root"), std::string::npos) << damaged.error();
}

// --- malformed input ------------------------------------------------------------------

Bytes Header() {
    // Five bytes come before the root value: the four letters of the format mark, then the
    // version. A test that needs a body appends it to these.
    return {'H', 'D', 'L', 'Y', Serializer::kVersion};
}

Bytes With(Bytes bytes, std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
}

TEST(SerializerTest, MalformedInputFailsWithAReason) {
    // Each group of five bytes is tag 12 and a four-byte count of 1, which is a list whose single
    // item is the next group. With 100000 levels, a reader that recursed without a limit could
    // exhaust the stack, so the depth has to be checked on the way down.
    Bytes tooDeep = Header();
    for (int i = 0; i < 100000; ++i) tooDeep.insert(tooDeep.end(), {12, 1, 0, 0, 0});
    tooDeep.push_back(1);

    // Counts and lengths are little-endian: 00 00 01 00 is 65536, and FF FF FF 7F is 2147483647. A
    // field key has no tag, only its length and its bytes, so 1 0 0 0 'k' is the key "k". A date
    // is tag 10, eight bytes of ticks and a kind byte; eight times FF is -1 as a signed number,
    // just below the range. Zeros straight after the header are not padding, because no root value
    // has been read yet.
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "ends inside the format mark"},
        {"all zeros", Bytes(64, 0), "format mark"},
        {"other version", {'H', 'D', 'L', 'Y', 9, 1}, "version 9"},
        {"header only", Header(), "ends inside a value"},
        {"zero padding only", With(Header(), {0, 0, 0}), "unknown value tag 0"},
        {"unknown tag", With(Header(), {200}), "unknown value tag 200"},
        {"short int32", With(Header(), {4, 1, 2}), "ends inside an int32"},
        {"string longer than the data", With(Header(), {9, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
         "ends inside a string"},
        {"list longer than the data", With(Header(), {12, 0xFF, 0xFF, 0xFF, 0x7F, 1}),
         "claims 2147483647 items"},
        {"record longer than the data", With(Header(), {13, 0x00, 0x00, 0x01, 0x00}),
         "claims 65536 fields"},
        {"repeated key", With(Header(), {13, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 1, 1, 0, 0, 0, 'k', 1}),
         "repeats the key 'k'"},
        {"date before year 1",
         With(Header(), {10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}), "range"},
        {"date of unknown kind", With(Header(), {10, 0, 0, 0, 0, 0, 0, 0, 0, 3}), "kind 3"},
        {"nesting too deep", tooDeep, "deeper than 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Serializer::Deserialize(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
        // Searching backwards from position 0 can match only at the start of the text, so this
        // tests for a prefix, while the check above accepts the reason anywhere.
        EXPECT_EQ(read.error().rfind("SerializationException: ", 0), 0u) << read.error();
    }
}

TEST(SerializerTest, RecordReaderRefusesAnotherRoot) {
    // The bytes are well formed, so the refusal comes from the kind of the root and not from
    // damage.
    const auto list = Serializer::Serialize(Value::MakeList({1}));
    const auto read = Serializer::DeserializeRecord(list.value());
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("not a record"), std::string::npos) << read.error();
}

TEST(SerializerTest, WriterRefusesWhatItCannotReadBack) {
    // The list holds a shared pointer to itself, so its use count cannot reach zero by itself.
    // Clearing it at the end of the test is what releases it.
    auto cyclic = std::make_shared<ValueList>();
    cyclic->push_back(Value(cyclic));
    // Starts at a plain int and wraps it in one list per turn, giving exactly kMaxDepth lists
    // around the number. That depth must still work in both directions, and the last case below
    // adds one more list to cross the limit.
    Value deepest = 1;
    for (int i = 0; i < Serializer::kMaxDepth; ++i) deepest = Value::MakeList({deepest});

    EXPECT_TRUE(Serializer::Serialize(deepest).ok());
    EXPECT_TRUE(Serializer::Deserialize(Serializer::Serialize(deepest).value()).ok());

    const struct {
        const char* name;
        Value value;
        const char* reason;
    } cases[] = {
        {"enum", Value::MakeRecord({{"colour", Colour::Green}}), "enum member (Colour)"},
        {"list containing itself", Value(cyclic), "contains itself"},
        {"one level too deep", Value::MakeList({deepest}), "deeper than 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = Serializer::Serialize(c.value);
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.error().find(c.reason), std::string::npos) << bytes.error();
    }
    cyclic->clear();  // break the cycle so the list is freed
}

// --- robustness -----------------------------------------------------------------------

TEST(SerializerTest, EveryTruncationOfAValidRecordFails) {
    const Bytes valid = Valid();
    // Stops one short of the full size, because the complete bytes are valid. Each cut must fail
    // since the record carries no padding: even the last byte belongs to a value.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        const auto read = Serializer::Deserialize(std::span(valid).first(length));
        EXPECT_FALSE(read.ok()) << "cut at " << length;
    }
}

TEST(SerializerTest, DamagedAndRandomBytesNeverCrash) {
    const Bytes valid = Valid();
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20240229);
    int readBack = 0;
    for (int round = 0; round < 3000; ++round) {
        // Each round damages a fresh copy, so the damage does not add up. Between one and four
        // writes land on random positions, and two of them may hit the same byte.
        Bytes bytes = valid;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        const auto read = Serializer::Deserialize(bytes);
        if (read.ok()) {
            ++readBack;
            // Whatever was accepted is a well-formed value again.
            EXPECT_TRUE(Serializer::Serialize(read.value()).ok());
        }
    }
    // Here a correct header leads into 0 to 63 random bytes, so reading gets past the format mark
    // and into the value code. Success and failure are both acceptable, which is why the result is
    // dropped; the test only demands that the call returns.
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = Header();
        const std::size_t length = random() % 64;
        for (std::size_t i = 0; i < length; ++i)
            bytes.push_back(static_cast<std::uint8_t>(random() % 16));  // mostly valid tags
        (void)Serializer::Deserialize(bytes);
    }
    // Flips inside strings and numbers keep the shape; some rounds must survive.
    EXPECT_GT(readBack, 0);
}

}  // namespace
}  // namespace QuorvaleGames::HoardlyModule
