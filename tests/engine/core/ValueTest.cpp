/*
 * Checks how the boxed Value prints, compares, hashes, casts and shares its contents, then the
 * enum name tables and the insertion-ordered map from the same engine code. Most cases build a
 * Value implicitly from a literal, so the C++ type of that literal picks the kind under test: 1,
 * 1LL and 1.0f are three different things here. Expected texts follow .NET formatting, down to
 * type names and exception messages. The closing test compares double formatting with the standard
 * library over seeded random decimals.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace game_test {
// The gap before 5 keeps a number from being mistaken for a table position: Shotgun is entry 1 but
// must read as 5, and 7 has no name at all.
enum class Weapon { Rifle, Shotgun = 5 };
// The argument's value is unused. Its type alone picks the overload, which argument-dependent
// lookup can find because it sits in the enum's own namespace.
constexpr auto EnumNames(Weapon) {
    return std::array{engine::EnumEntry<Weapon>{Weapon::Rifle, "Rifle"},
                      engine::EnumEntry<Weapon>{Weapon::Shotgun, "Shotgun"}};
}
// Shares both the name and the number 0 with Weapon::Rifle, so only the enum type can tell the two
// apart in the equality and cast tests.
enum class Other { Rifle };
constexpr auto EnumNames(Other) {
    return std::array{engine::EnumEntry<Other>{Other::Rifle, "Rifle"}};
}
}  // namespace game_test

namespace {

using engine::Culture;
using engine::Value;
using engine::ValueKind;
using game_test::Weapon;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
    Value value;
    const char* expected;
};

TEST(Value, ToStringGivesDotNetText) {
    // Doubles print with at most 15 significant digits and floats with 7: 0.1 + 0.2 is really
    // 0.30000000000000004 and rounds to 0.3, while 16777216.0f becomes 1.677722E+07. Doubles turn
    // to exponent form from 1e15 upward and below 0.0001. An enum number without a name prints as
    // the number.
    const TextCase cases[] = {
        {Value(), ""},
        {true, "True"},
        {false, "False"},
        {-42, "-42"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808"},
        {std::numeric_limits<unsigned long long>::max(), "18446744073709551615"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1e21, "1E+21"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345680.0, "1.23456789012346E+17"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-60.0, "-60"},
        {-0.0, "0"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {0.1f, "0.1"},
        {16777216.0f, "1.677722E+07"},
        {1e8f, "1E+08"},
        {3.4028235e38f, "3.402823E+38"},
        {"text", "text"},
        {engine::DateTime(2020, 1, 2, 3, 4, 5), "01/02/2020 03:04:05"},
        {engine::TimeSpan::FromSeconds(-90.5), "-00:01:30.5000000"},
        {Weapon::Shotgun, "Shotgun"},
        {static_cast<Weapon>(7), "7"},
        {Value::MakeList(), "System.Collections.Generic.List`1[System.Object]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected) << c.expected;
}

TEST(Value, ToStringUsesTheCultureGiven) {
    const Culture& tr = Culture::Get("tr-TR");
    // The culture supplies the decimal comma, in exponent form too.
    EXPECT_EQ(Value(1.5).ToString(tr), "1,5");
    EXPECT_EQ(Value(1.5e-7).ToString(tr), "1,5E-07");
    EXPECT_EQ(Value(engine::DateTime(2020, 1, 2, 13, 4, 5)).ToString(Culture::Get("en-US")),
              "1/2/2020 1:04:05 PM");
}

TEST(Value, EqualsFollowsDotNet) {
    struct Pair {
        Value a;
        Value b;
        bool equal;
    };
    const auto list = Value::MakeList({1, 2});
    // NaN equals NaN here, unlike with the C++ operator, so it can serve as a key. Numbers of
    // different kinds are unequal even when their values match, and a DateTime's kind takes no
    // part in the comparison.
    const Pair cases[] = {
        {kNaN, kNaN, true},
        {0.0, -0.0, true},
        {std::nanf(""), std::nanf(""), true},
        {1, 1, true},
        {1, 1LL, false},  // different boxed types
        {1.0f, 1.0, false},
        {"abc", std::string("abc"), true},
        {"abc", "abd", false},
        {Value(), Value(), true},
        {Value(), 0, false},
        {Weapon::Rifle, Weapon::Rifle, true},
        {Weapon::Rifle, game_test::Other::Rifle, false},
        {Weapon::Rifle, 0, false},
        {list, list, true},
        {list, Value::MakeList({1, 2}), false},  // references, not contents
        {engine::DateTime(2020, 1, 1, engine::DateTimeKind::Utc), engine::DateTime(2020, 1, 1),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.a.ToString() << " vs " << c.b.ToString();
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equal values must hash alike, which matters for 0.0 and -0.0 because their bits differ.
        // Unequal values may collide, so nothing is asked of them.
        if (c.equal) {
            EXPECT_EQ(c.a.Hash(), c.b.Hash()) << c.a.ToString();
        }
    }
}

TEST(Value, WorksAsAHashKey) {
    std::unordered_set<Value> set{kNaN, 0.0, "a", Weapon::Shotgun};
    EXPECT_TRUE(set.contains(-0.0));
    // This NaN may carry another payload than the stored one and must still be found.
    EXPECT_TRUE(set.contains(std::nan("1")));
    EXPECT_TRUE(set.contains(Weapon::Shotgun));
    // 5 is Shotgun's number, but an Int32 is not the enum.
    EXPECT_FALSE(set.contains(5));
}

TEST(Value, KindsOfEachConstructor) {
    EXPECT_EQ(Value(3).Kind(), ValueKind::Int32);
    // The width of long varies by platform; the kind must be Int64 regardless.
    EXPECT_EQ(Value(3L).Kind(), ValueKind::Int64);
    EXPECT_EQ(Value(3LL).Kind(), ValueKind::Int64);
    EXPECT_EQ(Value(3ULL).Kind(), ValueKind::UInt64);
    EXPECT_EQ(Value(3.0f).Kind(), ValueKind::Float);
    EXPECT_EQ(Value(std::string_view("x")).Kind(), ValueKind::String);
    // The cast gives the null a pointer type so that the string constructor is chosen. A null
    // string becomes the Null kind, not empty text, and an empty list pointer does the same.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).Kind(), ValueKind::Null);
    EXPECT_EQ(Value(engine::ListPtr()).Kind(), ValueKind::Null);
    EXPECT_EQ(Value(Weapon::Rifle).Kind(), ValueKind::Enum);
    EXPECT_EQ(Value(Weapon::Rifle).TypeName(), "Weapon");
}

TEST(Value, GetIsStrictUnboxing) {
    const Value v = 5;
    EXPECT_TRUE(v.Is<int>());
    EXPECT_FALSE(v.Is<long long>());
    EXPECT_EQ(v.Get<int>(), 5);
    // Caught by hand because the message is checked too; FAIL covers a cast that wrongly returns.
    try {
        (void)v.Get<std::string>();
        FAIL();
    } catch (const engine::InvalidCastException& e) {
        EXPECT_EQ(e.Message(),
                  "Unable to cast object of type 'System.Int32' to type 'System.String'.");
    }
    EXPECT_THROW((void)v.Get<double>(), engine::InvalidCastException);
    EXPECT_THROW((void)Value().Get<int>(), engine::InvalidCastException);
    EXPECT_THROW((void)Value(Weapon::Rifle).Get<game_test::Other>(), engine::InvalidCastException);
    EXPECT_EQ(Value(Weapon::Shotgun).Get<Weapon>(), Weapon::Shotgun);

    // TryGet reports a mismatch by returning false instead of throwing. It is as strict as Get: an
    // Int32 does not widen to double here, though AsDouble accepts it.
    double d = 0;
    EXPECT_FALSE(v.TryGet(d));
    std::string s;
    EXPECT_TRUE(Value("hi").TryGet(s));
    EXPECT_EQ(s, "hi");
}

TEST(Value, NumericWidening) {
    EXPECT_EQ(Value(5).AsDouble(), 5.0);
    EXPECT_EQ(Value(2.5f).AsDouble(), 2.5);
    EXPECT_EQ(Value(Weapon::Shotgun).AsInt64(), 5);
    EXPECT_EQ(Value(7ULL).AsInt64(), 7);
    // The largest unsigned value does not fit in a signed 64-bit integer, so it throws instead of
    // wrapping to -1. In the same way 1.5 is refused, not cut to 1.
    EXPECT_THROW((void)Value(std::numeric_limits<unsigned long long>::max()).AsInt64(),
                 engine::InvalidCastException);
    EXPECT_THROW((void)Value(1.5).AsInt64(), engine::InvalidCastException);
    EXPECT_THROW((void)Value("1").AsDouble(), engine::InvalidCastException);
    EXPECT_THROW((void)Value(true).AsDouble(), engine::InvalidCastException);
}

TEST(Value, ListsAndRecordsAreSharedLikeReferences) {
    Value list = Value::MakeList({1});
    // Copying the Value copies the reference, so the push through the copy shows up in the
    // original.
    Value copy = list;
    copy.Get<engine::ListPtr>()->push_back("two");
    EXPECT_EQ(list.Get<engine::ListPtr>()->size(), 2u);

    Value record = Value::MakeRecord({{"b", 1}, {"a", 2}});
    const auto& fields = *record.Get<engine::RecordPtr>();
    std::string order;
    for (const auto& [key, value] : fields) order += key;
    // Fields come back in the order they were given, not sorted by key.
    EXPECT_EQ(order, "ba");
    EXPECT_EQ(fields.at("a"), Value(2));
}

TEST(Enum, NameTablesParseAndPrint) {
    Weapon w = Weapon::Rifle;
    EXPECT_TRUE(engine::EnumTryParse(" Shotgun ", w));
    EXPECT_EQ(w, Weapon::Shotgun);
    EXPECT_TRUE(engine::EnumTryParse("0", w));
    EXPECT_EQ(w, Weapon::Rifle);
    // A number needs no matching name to parse, and it prints back as digits.
    EXPECT_TRUE(engine::EnumTryParse("12", w));
    EXPECT_EQ(engine::EnumToString(w), "12");
    // Names must match in full and in case. Resetting w each round shows that a failed parse
    // leaves the output untouched.
    for (const char* bad : {"", "shotgun", "1.5", "+-1", "Rifle2"}) {
        w = Weapon::Shotgun;
        EXPECT_FALSE(engine::EnumTryParse(bad, w)) << bad;
        EXPECT_EQ(w, Weapon::Shotgun);
    }
}

TEST(OrderedMap, KeepsInsertionOrderAcrossErasesAndCopies) {
    engine::OrderedMap<std::string, int> map;
    for (const char* k : {"c", "a", "d", "b"}) map.insert_or_assign(k, 1);
    map.insert_or_assign("a", 7);  // keeps its place
    EXPECT_EQ(map.erase("d"), 1u);
    EXPECT_EQ(map.erase("zz"), 0u);
    map["e"] = 3;
    auto copy = map;
    copy.insert_or_assign("f", 0);
    std::string order;
    for (const auto& [k, v] : map) order += k + std::to_string(v);
    // The erased d is gone, a has its new value in its old place, and e went to the end.
    EXPECT_EQ(order, "c1a7b1e3");
    EXPECT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy.at("a"), 7);  // the copy's index points into the copy
    copy.at("a") = 8;
    EXPECT_EQ(map.at("a"), 7);
    copy = map;  // copy assignment replaces contents and index
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_FALSE(copy.contains("f"));
    copy.at("a") = 9;
    EXPECT_EQ(map.at("a"), 7);
    // A string_view does not convert to std::string implicitly, so this needs a lookup that
    // accepts views.
    EXPECT_TRUE(map.contains(std::string_view("b")));
    try {
        (void)map.at("missing");
        FAIL();
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_EQ(e.Message(), "The given key 'missing' was not present in the dictionary.");
    }
}

// Doubles that are decimals of at most 15 significant digits take a quick path
// to their digits; their text is that decimal (the shortest form that reads
// back, and the value rounded to 15 digits alike), sign and exponent included.
TEST(Value, DoubleTextOfShortDecimals) {
    const std::pair<double, const char*> table[] = {
        {0.25, "0.25"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.001, "0.001"},
        {1e-7, "1E-07"},
        {1.5e-5, "1.5E-05"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {0.1, "0.1"},
        {1234.5678, "1234.5678"},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(engine::DoubleToString(value, Culture::Invariant()), text) << text;

    // Digits of `text` without sign, point, exponent or outer zeros.
    auto digitsOf = [](std::string_view text) {
        std::string digits;
        // Stopping at the exponent keeps its digits out: "1.5E-07" and "1.50000000000000e-07" both
        // give "15".
        for (char c : text.substr(0, text.find_first_of("Ee")))
            if (c >= '0' && c <= '9') digits += c;
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        return digits;
    };
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261227);
    for (int i = 0; i < 20000; ++i) {
        const int length = 1 + static_cast<int>(random() % 15);
        // At most 15 digits stays below 2^53, so the mantissa is exact. Powers of ten up to 10^21
        // also fit a double exactly, which leaves the division as the one rounding step.
        const double mantissa =
            static_cast<double>(random() % static_cast<std::uint64_t>(std::pow(10.0, length)));
        const double value = mantissa / std::pow(10.0, static_cast<double>(random() % 22));
        if (value == 0) continue;
        const std::string text = engine::DoubleToString(value, Culture::Invariant());
        char expected[32];
        // Fourteen digits after the point plus one before it make 15 significant digits. to_chars
        // writes no terminator, so end.ptr has to bound the text.
        const auto end = std::to_chars(expected, expected + sizeof expected, value,
                                       std::chars_format::scientific, 14);
        ASSERT_EQ(digitsOf(text), digitsOf(std::string_view(expected, end.ptr))) << text;
        // The digit comparison ignores the point and exponent; reading the text back catches a
        // wrong magnitude.
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

}  // namespace
