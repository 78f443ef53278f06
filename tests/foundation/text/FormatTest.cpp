/*
 * Pins down the text that foundation::Format produces for composite format strings: item syntax,
 * alignment, culture separators, standard and custom numeric formats, dates, durations, enums, and
 * the exceptions for malformed input. Many tests are tables of rows with one argument each, run
 * through a shared helper under a named culture. The exponent test instead works out its expected
 * text from std::to_chars over generated doubles. The tests share only constants and helpers, so
 * they can run in any order.
 */
#include "foundation/text/Format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Exceptions.h"

namespace {

using engine::Culture;
using engine::Value;

// One check with a single argument. The culture is a name looked up through Culture::Get, and the
// expected text is compared in full, so non-ASCII results are spelled as UTF-8 escapes.
struct Case {
    const char* culture;
    const char* format;
    Value arg;
    const char* expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Uses EXPECT_EQ so that one wrong row does not hide the rows after it. The streamed text names
// culture, format and argument, because the failing source line is the same for every row.
void ExpectAll(std::span<const Case> cases) {
    for (const Case& c : cases) {
        const Value args[] = {c.arg};
        EXPECT_EQ(foundation::Format(c.format, args, Culture::Get(c.culture)), c.expected)
            << "[" << c.culture << "] " << c.format << " <- " << c.arg.ToString();
    }
}

TEST(Format, ItemsAlignmentAndCultureSeparators) {
    // A negative width pads on the right, a positive one on the left, counted in characters and
    // not bytes: the accented word has five bytes but three characters, so width 4 adds one space.
    // Text longer than the width is kept whole, as True in width 3 shows. Rounding can carry into
    // a new group: 999.5 without decimals gives 1,000.
    const Case cases[] = {
        // Items, alignment, escapes, null.
        Case{"", "{0,-5}|", "ab", "ab   |"},
        Case{"", "{0,5}|", "ab", "   ab|"},
        Case{"", "{0 , -4 }|", 7, "7   |"},
        Case{"", "{{{0}}}", 1, "{1}"},
        Case{"", "[{0}]", Value(), "[]"},
        Case{"", "{0,3}", true, "True"},
        Case{"", "{0,4}", "\xC3\xA9t\xC3\xA9", " \xC3\xA9t\xC3\xA9"},
        // Grouping by culture.
        Case{"en-US", "{0:n0}", 1234567, "1,234,567"},
        Case{"tr-TR", "{0:n0}", 1234567, "1.234.567"},
        Case{"de-DE", "{0:N2}", 1234.5, "1.234,50"},
        Case{"fr-FR", "{0:N0}", 1234567,
             "1\xE2\x80\xAF"
             "234\xE2\x80\xAF"
             "567"},
        Case{"en-US", "{0:N2}", -1234.567, "-1,234.57"},
        Case{"", "{0:N0}", 999.5, "1,000"},
        Case{"", "{0:N1}", 0.05, "0.1"},
    };
    ExpectAll(cases);
}

// Hexadecimal width follows the argument type: int -1 gives eight digits and long long -1 gives
// sixteen. Percent multiplies by 100 and takes the place of its sign from the culture, so 0.5 may
// print as 50% or %50.
TEST(Format, StandardNumericFormatsRoundHalfAwayFromZero) {
    // Rounding starts from the 15-digit decimal text and not from the stored binary value. The
    // double nearest 1.005 lies slightly below it, yet F2 gives 1.01 because the 15-digit text
    // ends in an exact 5. A result that rounds to zero loses its minus sign, so -0.001 gives 0.00.
    // F20 pads with zeros, while G17 asks for more digits and shows the binary tail of 0.1.
    const Case cases[] = {
        // Rounding: half away from zero on 15 significant digits.
        Case{"", "{0:F0}", 2.5, "3"},
        Case{"", "{0:F0}", -2.5, "-3"},
        Case{"", "{0:F0}", 0.5, "1"},
        Case{"", "{0:F2}", 0.125, "0.13"},
        Case{"", "{0:F2}", 1.005, "1.01"},
        Case{"", "{0:F1}", 0.25, "0.3"},
        Case{"", "{0:F2}", -0.001, "0.00"},
        Case{"", "{0:F3}", 12, "12.000"},
        Case{"", "{0:F20}", 0.1, "0.10000000000000000000"},
        Case{"", "{0:F}", 3.14159, "3.14"},
        Case{"tr-TR", "{0:F1}", 2.25, "2,3"},
        // D, X, E, G, R, P, C.
        Case{"", "{0:D3}", 7, "007"},
        Case{"", "{0:D3}", -7, "-007"},
        Case{"", "{0:D}", 1000, "1000"},
        Case{"", "{0:X8}", 255, "000000FF"},
        Case{"", "{0:x}", -1, "ffffffff"},
        Case{"", "{0:X}", -1LL, "FFFFFFFFFFFFFFFF"},
        Case{"", "{0:E}", 1234.5678, "1.234568E+003"},
        Case{"", "{0:e2}", 0.000123, "1.23e-004"},
        Case{"", "{0:G}", 0.1, "0.1"},
        Case{"", "{0:G3}", 12345, "1.23E+04"},
        Case{"", "{0:G17}", 0.1, "0.10000000000000001"},
        Case{"", "{0:R}", 1e21, "1E+21"},
        Case{"", "{0:G}", 1.5e-7, "1.5E-07"},
        Case{"", "{0:g4}", 0.00001234, "1.234e-05"},
        Case{"", "{0:P0}", 0.5, "50 %"},
        Case{"en-US", "{0:P0}", 0.5, "50%"},
        Case{"en-US", "{0:P1}", -0.1234, "-12.3%"},
        Case{"tr-TR", "{0:P0}", 0.5, "%50"},
        Case{"de-DE", "{0:P2}", 0.12345, "12,35 %"},
        Case{"en-US", "{0:C}", 1234.5, "$1,234.50"},
        Case{"en-US", "{0:C0}", -5, "-$5"},
        Case{"de-DE", "{0:C}", 3.5, "3,50 \xE2\x82\xAC"},
    };
    ExpectAll(cases);
}

TEST(Format, NonFiniteValuesIgnoreTheFormat) {
    // These values have no digits to lay out, so they are paired with a standard format, a custom
    // pattern and no format at all.
    const Case cases[] = {
        // Non-finite values ignore the format.
        Case{"", "{0:N2}", kNaN, "NaN"},
        Case{"", "{0:0.00}", -kInf, "-Infinity"},
        Case{"", "{0}", kInf, "Infinity"},
    };
    ExpectAll(cases);
}

TEST(Format, CustomNumericFormats) {
    // Sections split by semicolons serve positive, negative and zero values, and the rounded value
    // counts: 0.01 under 0.0 rounds to zero and prints the third section. The negative section
    // brings its own marks, so -5 gives (5) without a minus. A comma after the last digit place
    // divides by 1000: 1234567 becomes 1234.567 and prints as 1,235. A quoted % is plain text and
    // does not scale the value. With only # places zero leaves no digits, so the result can be
    // empty.
    const Case cases[] = {
        // Custom numeric formats.
        Case{"", "{0:0}", 2.5, "3"},
        Case{"", "{0:0.00}", 1.005, "1.01"},
        Case{"", "{0:0.##}", 1.5, "1.5"},
        Case{"", "{0:0.##}", 2.0, "2"},
        Case{"", "{0:0.##}", 0.125, "0.13"},
        Case{"", "{0:#,0}", 1234567, "1,234,567"},
        Case{"", "{0:#,##0.00}", 1234.5, "1,234.50"},
        Case{"tr-TR", "{0:#,##0.00}", 1234.5, "1.234,50"},
        Case{"", "{0:00}", 5, "05"},
        Case{"", "{0:00}", 123, "123"},
        Case{"", "{0:0%}", 0.25, "25%"},
        Case{"", "{0:0.0'%'}", 12.34, "12.3%"},
        Case{"", "{0:#,0,}", 1234567, "1,235"},
        Case{"", "{0:0;(0);zero}", -5, "(5)"},
        Case{"", "{0:0;(0);zero}", 0, "zero"},
        Case{"", "{0:0.0;(0.0);zero}", 0.01, "zero"},
        Case{"", "{0:#}", 0, ""},
        Case{"", "{0:0}", -0.4, "0"},
        Case{"", "{0:\\#0}", 5, "#5"},
        Case{"", "{0:0.00E+00}", 12345.0, "1.23E+04"},
        Case{"", "{0:000.0}", -1.25, "-001.3"},
        Case{"", "{0:#.##}", 0.001, ""},
        Case{"", "{0:x: 0}", 3, "x: 3"},
    };
    ExpectAll(cases);
}

// A malformed format paired with the whole message its exception must carry.
struct ErrorCase {
    const char* format;
    const char* message;
};

const char* const kInput = "Input string was not in a correct format.";
const char* const kIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";

TEST(Format, MalformedItemsThrowDotNetMessages) {
    // Index errors are kept apart from syntax errors. {2} is well formed but points past the
    // arguments, so it gets kIndex, while {-1} already fails at the minus sign and gets kInput.
    const ErrorCase cases[] = {ErrorCase{"{2}", kIndex},
                               ErrorCase{"{0} {5}", kIndex},
                               ErrorCase{"{", kInput},
                               ErrorCase{"}", kInput},
                               ErrorCase{"{0", kInput},
                               ErrorCase{"{-1}", kInput},
                               ErrorCase{"{a}", kInput},
                               ErrorCase{"{0,}", kInput},
                               ErrorCase{"{0:N{}", kInput},
                               ErrorCase{"{0;x}", kInput},
                               ErrorCase{"{0:Q}", "Format specifier was invalid."},
                               ErrorCase{"a}b", kInput}};
    // With two arguments, 2 is the first index out of range, and {0} {5} fails only at its second
    // item.
    const Value args[] = {1, 2};
    for (const auto& c : cases) {
        try {
            (void)foundation::Format(c.format, args);
            // Reached only when Format returns normally. The loop then goes on, whereas an
            // exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "no exception for " << c.format;
        } catch (const engine::FormatException& e) {
            EXPECT_EQ(e.Message(), c.message) << c.format;
        }
    }
}

TEST(Format, VariadicBoxesEachArgumentAndKeepsOrder) {
    // Index 1 is used twice and index 0 once, so arguments are picked by number and not consumed
    // in turn.
    EXPECT_EQ(foundation::Format("{1} {0} {1}", "a", 2.5), "2.5 a 2.5");
    EXPECT_EQ(foundation::Format("no items"), "no items");
    // The culture also reaches items without a format: plain {0} prints 1.5 as 1,5.
    EXPECT_EQ(foundation::Format(Culture::Get("tr-TR"), "{0} {1:n0}", 1.5, 10000), "1,5 10.000");
}

TEST(Format, DatesAndDurationsUseTheirOwnFormats) {
    const engine::DateTime when(2021, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc);
    EXPECT_EQ(foundation::Format("{0:yyyy-MM-dd HH:mm}", when), "2021-03-04 05:06");
    EXPECT_EQ(foundation::Format("{0:o}", when), "2021-03-04T05:06:07.0000000Z");
    EXPECT_EQ(foundation::Format(Culture::Get("en-US"), "{0:d}", when), "3/4/2021");
    EXPECT_EQ(foundation::Format("{0}", when), "03/04/2021 05:06:07");
    // Zero days, 1 hour, 2 minutes and 3 seconds. The backslash in the next format keeps the colon
    // as literal text, and g drops the leading zero of the hours.
    const auto span = engine::TimeSpan(0, 1, 2, 3);
    EXPECT_EQ(foundation::Format("{0:mm\\:ss} {0} {0:g}", span), "02:03 01:02:03 1:02:03");
}

enum class Difficulty { Easy = 1, Hard = 3 };
// Pairs each enumerator with its printed name. A value without an entry, such as 9 in the test
// below, is expected as its number.
constexpr auto EnumNames(Difficulty) {
    return std::array{engine::EnumEntry<Difficulty>{Difficulty::Easy, "Easy"},
                      engine::EnumEntry<Difficulty>{Difficulty::Hard, "Hard"}};
}

TEST(Format, EnumsPrintByNameOrNumber) {
    EXPECT_EQ(
        foundation::Format("{0} {0:D} {0:X} {1}", Difficulty::Hard, static_cast<Difficulty>(9)),
        "Hard 3 00000003 9");
    EXPECT_THROW((void)foundation::Format("{0:N}", Difficulty::Easy), engine::FormatException);
}

TEST(Format, DAndXRejectFloatingPoint) {
    // 1.0 has no fraction, so the refusal comes from the argument's type and not from its value.
    EXPECT_THROW((void)foundation::Format("{0:D2}", 1.0), engine::FormatException);
    EXPECT_THROW((void)foundation::Format("{0:X}", 1.0f), engine::FormatException);
}

TEST(Format, LongExponentFormatsKeepSeventeenDigitsAcrossMagnitudes) {
    // Away from exact ties, half-away-from-zero and correct rounding agree digit for digit;
    // past 17 significant digits the runtime pads with zeros.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    // The seed is fixed and unsigned arithmetic wraps, so each run checks the same 3000 values and
    // a failing index can be reproduced.
    for (int i = 0; i < 3000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0 + 0.5;
        // The mantissa lies between 0.5 and 1.5 and the power between -1000 and 999, which keeps
        // each value a normal, finite, positive double.
        const double value = std::ldexp(mantissa, static_cast<int>(state % 2000) - 1000);
        char buf[64];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
        std::string expected(buf, r.ptr);
        // Precision 16 gives 17 significant digits; four more zeros bring the decimals to the 20
        // that E20 asks for. The insertion moves the exponent mark, so it is searched for again
        // below.
        expected.insert(expected.find('e'), "0000");
        const size_t e = expected.find('e');
        const int exponent = std::stoi(expected.substr(e + 1));
        std::string exp = std::to_string(std::abs(exponent));
        // to_chars writes at least two exponent digits but the expected form has at least three,
        // so e-07 becomes E-007. The sign is added separately because abs removed it.
        expected = expected.substr(0, e) + (exponent < 0 ? "E-" : "E+") +
                   std::string(exp.size() < 3 ? 3 - exp.size() : 0, '0') + exp;
        ASSERT_EQ(foundation::Format("{0:E20}", value), expected) << i;
    }
}

TEST(Format, ToStringInvariantKeepsTheRuntimePrecision) {
    // The sum is stored as 0.30000000000000004, and 15 digits reduce it to 0.3. The float needs
    // its own shorter precision: widened to double, it would show 0.100000001490116.
    EXPECT_EQ(foundation::ToStringInvariant(0.1 + 0.2), "0.3");
    EXPECT_EQ(foundation::ToStringInvariant(0.1f), "0.1");
    EXPECT_EQ(foundation::ToStringInvariant(-42LL), "-42");
}

}  // namespace
