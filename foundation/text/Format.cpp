/*
 * Turns values into text by .NET-style format strings. Format copies the literal parts of a
 * template and passes each item's argument to FormatValue, which chooses by the stored type.
 * Numbers become a NumericSource, whose decimal digits are rounded first and then written by a
 * standard letter format or a custom pattern. Culture data supplies signs, separators, symbols and
 * sign patterns. Malformed templates, indexes without an argument and invalid specifiers throw
 * engine::FormatException. The functions share no mutable state.
 */
#include "foundation/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Exceptions.h"

namespace foundation {
namespace {

using engine::Culture;
using engine::NumberFormat;
using engine::Value;
using engine::ValueKind;

// kBadInput reports a malformed template, and kBadIndex a readable item number that has no
// argument.
const char* const kBadInput = "Input string was not in a correct format.";
const char* const kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";
const char* const kBadSpecifier = "Format specifier was invalid.";

/// A decimal number as digits: value = 0.d1d2d3... * 10^scale. No leading or trailing
/// zeros; zero has no digits, scale 0 and no sign.
struct Number {
    // 1234.5 is "12345" with scale 4, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// The scale counts from the first digit, so dropping zeros at the end leaves it alone. It is reset
// only when nothing remains.
void StripTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

Number FromUnsigned(std::uint64_t magnitude, bool negative) {
    Number n;
    n.negative = negative;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        // The scale is taken before the zeros are stripped, because afterwards the length no
        // longer tells the magnitude.
        n.scale = static_cast<int>(n.digits.size());
        StripTrailingZeros(n);
    }
    return n;
}

Number FromSigned(std::int64_t v) {
    // Negation is done in unsigned arithmetic, since negating the smallest int64 would overflow;
    // here it correctly becomes 2^63.
    const auto magnitude =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

/// `significant` digits of finite `value`, rounded half away from zero.
Number FromDouble(double value, int significant) {
    engine::DecimalDigits d = engine::RoundedDigits(value, significant);
    Number n;
    n.digits = std::move(d.digits);
    n.scale = d.scale;
    // Negative zero is not below 0, so it gets no sign, and neither does a value whose digits are
    // empty.
    n.negative = value < 0 && !n.digits.empty();
    return n;
}

/// Keeps `pos` digits, rounding half away from zero on the digits held. A number that rounds
/// to zero loses its sign, as in the engine runtime ("0.00", not "-0.00").
void Round(Number& n, int pos) {
    // `pos` may be zero or negative. For no decimals, 0.7 has pos 0 and its first digit still
    // rounds it up to 1, while 0.04 has pos -1, matches no digit and becomes zero.
    int i = 0;
    const int count = static_cast<int>(n.digits.size());
    while (i < pos && i < count) ++i;
    // A carry runs back over nines. 9.96 to one decimal holds "996" with scale 1 and pos 2: the 6
    // rounds up and both nines are passed.
    if (i == pos && i < count && n.digits[static_cast<size_t>(i)] >= '5') {
        while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++n.digits[static_cast<size_t>(i - 1)];
        } else {
            // All kept digits were nines, so the number becomes a single 1 one place higher: 9.96
            // turns into "1" with scale 2, which is 10.
            ++n.scale;
            n.digits = "1";
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[static_cast<size_t>(i - 1)] == '0') --i;
    }
    // Cuts the rounded-off digits together with the trailing zeros or nines passed above, which
    // restores the rule that no zero stands at the end.
    n.digits.resize(static_cast<size_t>(i));
    if (i == 0) {
        n.negative = false;
        n.scale = 0;
    }
}

// Trailing zeros are not stored, so a position past the end reads as '0'.
char DigitAt(const Number& n, size_t i) {
    return i < n.digits.size() ? n.digits[i] : '0';
}

// The padding differs by format: with at least 3 digits an exponent of 4 is written E+004, with at
// least 2 it is E+04. A negative exponent gets its sign even when `positiveSign` is false.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign,
                    const NumberFormat& nf) {
    out += expChar;
    if (exponent < 0) {
        out += nf.negativeSign;
    } else if (positiveSign) {
        out += nf.positiveSign;
    }
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

/// Integer part (optionally grouped), then `decimals` fraction digits.
void AppendFixed(std::string& out, const Number& n, int decimals, const std::string* group,
                 int groupSize, const std::string& decimal) {
    // Writes neither a sign nor any rounding: callers must round to `decimals` first, as further
    // digits are simply not written.
    int digPos = n.scale;
    size_t next = 0;
    if (digPos > 0) {
        std::string whole;
        for (int k = 0; k < digPos; ++k) whole += DigitAt(n, next++);
        if (group != nullptr && groupSize > 0) {
            const auto size = static_cast<size_t>(groupSize);
            for (size_t k = 0; k < whole.size(); ++k) {
                // A separator goes where the digits still to come are a multiple of the group
                // size: 1234567 is split before 6 and before 3 remaining digits, giving 1,234,567.
                if (k != 0 && (whole.size() - k) % size == 0) out += *group;
                out += whole[k];
            }
        } else {
            out += whole;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += decimal;
        if (digPos < 0) {
            // Zeros between the point and the first digit. For 0.05 with two decimals the scale of
            // -1 gives one zero and leaves one place for the 5. The minimum keeps very small
            // numbers within the requested decimals.
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += DigitAt(n, next++);
    }
}

// One digit goes before the point, so the exponent is the scale less one: 1234.5 rounded to three
// digits gives 1.23E+003. Zero is handled apart, since its scale of 0 would give an exponent of
// -1.
void AppendScientific(std::string& out, const Number& n, int decimals, char expChar,
                      const NumberFormat& nf) {
    size_t next = 0;
    out += n.digits.empty() ? '0' : DigitAt(n, next++);
    if (decimals > 0) {
        out += nf.decimalSeparator;
        for (; decimals > 0; --decimals) out += DigitAt(n, next++);
    }
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true, nf);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar,
                   const NumberFormat& nf) {
    int digPos = n.scale;
    // Scientific form starts when the integer part needs more than maxDigits digits or more than
    // three zeros follow the point: 0.0001 has scale -3 and stays as it is, 0.00001 has scale -4
    // and becomes 1E-05.
    const bool scientific = digPos > maxDigits || digPos < -3;
    // In scientific form one digit stands before the point; the real magnitude goes into the
    // exponent at the end.
    if (scientific) digPos = 1;
    size_t next = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out += DigitAt(n, next++);
    } else {
        out += '0';
    }
    // Without digits left or zeros to insert, no separator is written, so 5 stays "5".
    if (next < n.digits.size() || digPos < 0) {
        out += nf.decimalSeparator;
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, std::min(next, n.digits.size()));
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true, nf);
}

/// Fills a .NET pattern: '#' is the number, '-' the negative sign, '$' or '%' the symbol.
std::string ApplyPattern(std::string_view pattern, const std::string& number,
                         const std::string& symbol, const NumberFormat& nf) {
    // `number` must come without a sign, because the pattern places it: "($#)" turns 1.50 into
    // ($1.50) with no minus at all.
    std::string out;
    for (char c : pattern) {
        switch (c) {
            case '#':
                out += number;
                break;
            case '-':
                out += nf.negativeSign;
                break;
            case '$':
                out += symbol;
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// The position in each table is the pattern number stored in NumberFormat, following .NET's
// numbering. Reordering entries would change the output of cultures.
constexpr std::string_view kPercentPositive[] = {"# $", "#$", "$#", "$ #"};
constexpr std::string_view kPercentNegative[] = {"-# $", "-#$",  "-$#",  "$-#",  "$#-",  "#-$",
                                                 "#$-",  "-$ #", "# $-", "$ #-", "$ -#", "#- $"};
constexpr std::string_view kCurrencyPositive[] = {"$#", "#$", "$ #", "# $"};
constexpr std::string_view kCurrencyNegative[] = {"($#)", "-$#",  "$-#",   "$#-",   "(#$)", "-#$",
                                                  "#-$",  "#$-",  "-# $",  "-$ #",  "# $-", "$ #-",
                                                  "$ -#", "#- $", "($ #)", "(# $)", "$- #"};

// A pattern number outside the table takes the nearest end instead of reading past the array.
template <size_t N>
std::string_view PatternAt(const std::string_view (&patterns)[N], int index) {
    return patterns[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

/// Parses "X" or "X<digits>"; false for a custom format.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) {
        letter = 'G';
        // A precision of -1 means none was given, so that each letter can apply its own default.
        precision = -1;
        return true;
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (format.size() == 1) {
        letter = c;
        precision = -1;
        return true;
    }
    // A letter with at most nine digits keeps the precision below one billion, which fits an int.
    // Longer text is treated as a custom format.
    if (format.size() > 10) return false;
    int p = 0;
    for (char d : format.substr(1)) {
        if (d < '0' || d > '9') return false;
        p = p * 10 + (d - '0');
    }
    letter = c;
    precision = p;
    return true;
}

// --- Custom numeric formats ---------------------------------------------------------------

size_t FindSection(std::string_view format, int section) {
    // Returns the offset where a section starts. In "0;-0;zero", section 1 starts at 2 and section
    // 2 at 5. A result of 0 also means that the section is absent or empty, so the caller falls
    // back to the first one.
    if (section == 0) return 0;
    size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        switch (ch) {
            case '\'':
            case '"':
                // Semicolons inside quotes or after a backslash are literal text and do not end a
                // section.
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) ++src;
                break;
            case ';':
                if (--section != 0) break;
                // In "0;;z" section 1 is empty, so negative numbers use section 0.
                if (src < format.size() && format[src] != ';') return src;
                return 0;
            default:
                break;
        }
    }
    return 0;
}

// Works in two passes over one section: the first counts placeholders and finds scaling, grouping
// and exponent, the second writes the text. `number` is taken by value because it is scaled and
// rounded on the way.
std::string FormatCustomNumber(Number number, std::string_view format, const NumberFormat& nf) {
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool scientific = false, thousandSeps = false;
    size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    // Runs a second time when rounding leaves zero and a different section applies to zero. The
    // digits are empty by then, so the number is not scaled twice and the loop ends.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scaleAdjust = 0;
        size_t src = section;
        while (src < format.size() && format[src] != ';') {
            const char ch = format[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the index of the first '0' and lastDigit the count up to the
                    // last one. A '#' between the two therefore also shows a zero.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a digit placeholder and before the point;
                    // elsewhere it is ignored.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            // Commas next to each other add up, while a comma at a new place shows
                            // that the earlier one stood between digits and meant grouping.
                            // "#,##0,," thus sets thousandSeps and ends with a thousandCount of 2.
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    // A percent sign multiplies by 100 by moving the decimal point, so no digits
                    // are lost.
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < format.size() && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < format.size()) ++src;
                    break;
                case 'E':
                case 'e':
                    // E marks an exponent only before a zero, or before a sign and a zero;
                    // otherwise it is literal text.
                    if ((src < format.size() && format[src] == '0') ||
                        (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0')) {
                        while (++src < format.size() && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    // The per-mille sign (U+2030 in UTF-8) scales by 1000.
                    if (ch == '\xE2' && src + 1 < format.size() && format[src] == '\x80' &&
                        format[src + 1] == '\xB0') {
                        scaleAdjust += 3;
                        src += 2;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                // Each comma directly before the point divides by 1000. With "#,##0,,", 1234567890
                // loses six places and becomes 1,235.
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            // Digits to keep: the integer digits plus the placeholders after the point. 3.14159
            // with "0.00" keeps 1 + 3 - 1 = 3 digits, giving 3.14. In scientific form the number
            // of placeholders decides alone.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            Round(number, pos);
            if (number.digits.empty()) {
                // FindSection gives 0 when there is no zero section, so a negative number that
                // rounds to zero in its own section starts again in the first.
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // Both values now change from indexes to places relative to the point: firstDigit is the
    // number of integer places that must be filled, lastDigit minus the number of required
    // decimals. "000.0#" gives 3 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit, with 1 for the units. A positive adjust counts
        // integer digits beyond the placeholders, a negative one placeholders without a digit:
        // 1234 with "0.0" gives 4 and 3, 5 with "000" gives 3 and -2.
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        adjust = number.scale - decimalPos;
    }

    // Positions (counted in digits left of the point) after which a group separator goes.
    std::vector<int> separatorAfter;
    if (thousandSeps && !nf.groupSeparator.empty() && nf.groupSize > 0) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        // Zeros forced by the pattern count as digits here, so they are grouped as well.
        const int numDigits = std::max(firstDigit, totalDigits);
        // Seven integer digits in groups of three give the positions 3 and 6; the writer uses them
        // from the largest down.
        for (int total = nf.groupSize; numDigits > total; total += nf.groupSize) {
            separatorAfter.push_back(total);
        }
    }
    int sepIndex = static_cast<int>(separatorAfter.size()) - 1;
    auto maybeGroup = [&](std::string& out) {
        // Must run after a digit is written and before digPos is lowered: the digit at place 4 is
        // followed by a separator because three more come after it.
        if (sepIndex >= 0 && digPos > 1 &&
            digPos == separatorAfter[static_cast<size_t>(sepIndex)] + 1) {
            out += nf.groupSeparator;
            --sepIndex;
        }
    };

    std::string out;
    size_t cur = 0;
    bool decimalWritten = false;
    size_t src = section;
    auto hasDigit = [&] { return cur < number.digits.size(); };
    while (src < format.size() && format[src] != ';') {
        char ch = format[src++];
        // Surplus integer digits are all written at the first placeholder or point. 1234 with
        // "0-00" writes 1 early, then 2 for its own placeholder, and gives 12-34.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out += hasDigit() ? number.digits[cur++] : '0';
                maybeGroup(out);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit = '\0';
                if (adjust < 0) {
                    ++adjust;
                    // The number has no digit for this place, so it shows a zero inside the
                    // required width and nothing outside it: 5 with "#00" skips the first place
                    // and gives 05.
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Once the digits run out, zeros continue up to the last '0' of the pattern. 1
                    // with "0.0#" gives 1.0, as the '#' adds nothing.
                    digit = hasDigit() ? number.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (digit != '\0') {
                    out += digit;
                    maybeGroup(out);
                }
                --digPos;
                break;
            }
            case '.':
                // Only the first point reached at the units boundary is written.
                if (digPos != 0 || decimalWritten) break;
                // The separator needs something after it, either required decimals or digits left
                // over, so 5 with "#.##" stays 5.
                if (lastDigit < 0 || (decimalPos < digitCount && hasDigit())) {
                    out += nf.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += nf.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) out += format[src++];
                // Skips the closing quote. A quote that is never closed takes the rest of the
                // format as literal text.
                if (src < format.size()) ++src;
                break;
            case '\\':
                if (src < format.size()) out += format[src++];
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int zeros = 0;
                if (scientific) {
                    if (src < format.size() && format[src] == '0') {
                        ++zeros;
                    } else if (src + 1 < format.size() && format[src] == '+' &&
                               format[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < format.size() && format[src] == '-' &&
                               format[src + 1] == '0') {
                    } else {
                        out += ch;
                        break;
                    }
                    while (++src < format.size() && format[src] == '0') ++zeros;
                    zeros = std::min(zeros, 10);
                    // The placeholders before the point decide how many digits stand there. 1234.5
                    // with "0.0E+0" is rounded to "12" with scale 4, so the exponent is 4 - 1 and
                    // the result 1.2E+3.
                    const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
                    AppendExponent(out, exponent, ch, zeros, positiveSign, nf);
                    // The exponent is written once; any later E in the section comes out as
                    // literal text with its sign and zeros.
                    scientific = false;
                } else {
                    out += ch;
                    if (src < format.size() && (format[src] == '+' || format[src] == '-')) {
                        out += format[src++];
                    }
                    while (src < format.size() && format[src] == '0') out += format[src++];
                }
                break;
            }
            default:
                if (ch == '\xE2' && src + 1 < format.size() && format[src] == '\x80' &&
                    format[src + 1] == '\xB0') {
                    out += nf.perMilleSymbol;
                    src += 2;
                } else {
                    out += ch;
                }
                break;
        }
    }
    // Only the first section gets the sign added, as the others carry their own: -5 gives -5 with
    // "0" and (5) with "0;(0)".
    if (number.negative && section == 0 && (number.scale != 0 || !out.empty())) {
        out.insert(0, nf.negativeSign);
    }
    return out;
}

// --- Standard numeric formats -------------------------------------------------------------

/// What a value formats from. Integers keep every digit. Floating point keeps the runtime's
/// precision, 15 significant digits of a double and 7 of a float, which every format starts
/// from; only E and G asking for more digits reach further, up to 17 and 9.
struct NumericSource {
    Number number;
    bool isInteger = true;  // D and X apply
    // The integer's bits sign-extended to 64, which the X format cuts down to byteSize.
    std::uint64_t twosComplement = 0;
    int byteSize = 8;
    // The original value, needed for NaN, the infinities and digits beyond those held in `number`.
    double floating = 0;
    bool isFloat = false;  // float rather than double

    [[nodiscard]] int Precision() const { return isFloat ? 7 : 15; }
    [[nodiscard]] int MaxDigits() const { return isFloat ? 9 : 17; }
};

/// `count` significant digits, for E and G with a precision.
Number Significant(const NumericSource& src, int count) {
    // Up to the runtime's precision, the digits already held are rounded again. Asking for 16
    // digits of a double starts over from 17, and places beyond the digits held are later filled
    // with zeros by DigitAt.
    if (src.isInteger || count <= src.Precision()) {
        Number n = src.number;
        Round(n, count);
        return n;
    }
    // Further digits come from the longest form the runtime holds, rounded again.
    Number n = FromDouble(src.floating, src.MaxDigits());
    Round(n, count);
    return n;
}

/// Whether the runtime's precision reads back as the same value.
bool ReadsBack(const NumericSource& src) {
    const Number& n = src.number;
    if (n.digits.empty()) return true;
    // Number stores a fraction below one, so "0." and the scale as exponent spell its value
    // exactly. The text has no sign, hence the comparison with the absolute value.
    const std::string text = "0." + n.digits + "e" + std::to_string(n.scale);
    const char* end = text.data() + text.size();
    // A float must be read back as a float: parsed as a double, the same text would usually differ
    // from the widened value.
    if (src.isFloat) {
        float back = 0;
        std::from_chars(text.data(), end, back);
        return back == std::abs(static_cast<float>(src.floating));
    }
    double back = 0;
    std::from_chars(text.data(), end, back);
    return back == std::abs(src.floating);
}

/// Default text ("G" without a precision) and "R": the runtime's precision, or for "R" 17
/// (float: 9) digits where that does not read back.
std::string FormatGeneralDefault(const NumericSource& src, bool roundTrip, char expChar,
                                 const NumberFormat& nf) {
    // For "R", 0.1 reads back from 15 digits and stays 0.1. The sum 0.1 + 0.2 would come out as
    // 0.3, which is a different double, so 17 digits give 0.30000000000000004.
    const bool full = roundTrip && !ReadsBack(src);
    const Number n = full ? FromDouble(src.floating, src.MaxDigits()) : src.number;
    std::string out;
    if (n.negative) out += nf.negativeSign;
    AppendGeneral(out, n, full ? src.MaxDigits() : src.Precision(), expChar, nf);
    return out;
}

std::string FormatHex(const NumericSource& src, bool upper, int precision) {
    std::uint64_t bits = src.twosComplement;
    // Removes the sign extension, so a 4-byte -1 gives eight f digits. Eight-byte values skip the
    // mask because a shift by 64 is undefined.
    if (src.byteSize < 8) bits &= (std::uint64_t{1} << (src.byteSize * 8)) - 1;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string digits(buf, r.ptr);
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    // An omitted precision is -1 and never pads.
    if (static_cast<int>(digits.size()) < precision) {
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    }
    return digits;
}

std::string FormatStandardNumber(const NumericSource& src, char letter, int precision,
                                 const NumberFormat& nf) {
    Number n = src.number;
    std::string out;
    switch (letter) {
        case 'C':
        case 'c': {
            if (precision < 0) precision = nf.currencyDecimalDigits;
            // Keeps the integer digits and `precision` decimals: 1234.567 with two decimals keeps
            // 4 + 2 digits. The sign is read afterwards, because a number rounded to zero loses
            // it.
            Round(n, n.scale + precision);
            std::string body;
            AppendFixed(body, n, precision, &nf.groupSeparator, nf.groupSize, nf.decimalSeparator);
            return ApplyPattern(n.negative
                                    ? PatternAt(kCurrencyNegative, nf.currencyNegativePattern)
                                    : PatternAt(kCurrencyPositive, nf.currencyPositivePattern),
                                body, nf.currencySymbol, nf);
        }
        case 'D':
        case 'd': {
            if (!src.isInteger) throw engine::FormatException(kBadSpecifier);
            std::string digits = n.digits;
            // Puts back the trailing zeros that Number does not store: 1200 is held as "12" with
            // scale 4 and gets two.
            digits.append(
                static_cast<size_t>(std::max(0, n.scale - static_cast<int>(digits.size()))), '0');
            if (digits.empty()) digits = "0";
            // The precision counts digits without the sign, so -5 with D3 becomes -005.
            if (static_cast<int>(digits.size()) < precision) {
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            }
            return n.negative ? nf.negativeSign + digits : digits;
        }
        case 'E':
        case 'e': {
            if (precision < 0) precision = 6;
            // One digit stands before the point, so `precision` decimals need one significant
            // digit more.
            n = Significant(src, precision + 1);
            if (n.negative) out += nf.negativeSign;
            AppendScientific(out, n, precision, letter, nf);
            return out;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (precision < 0) precision = nf.numberDecimalDigits;
            Round(n, n.scale + precision);
            if (n.negative) out += nf.negativeSign;
            const bool grouped = letter == 'N' || letter == 'n';
            AppendFixed(out, n, precision, grouped ? &nf.groupSeparator : nullptr, nf.groupSize,
                        nf.decimalSeparator);
            return out;
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            const bool roundTrip = letter == 'R' || letter == 'r';
            // G0 means the same as G, and R ignores its precision.
            if (roundTrip || precision <= 0) {
                if (!src.isInteger) {
                    return FormatGeneralDefault(src, roundTrip, letter == 'g' ? 'e' : 'E', nf);
                }
                // An integer's own digit count as precision shows every digit and keeps it out of
                // scientific form. Zero has scale 0 and still needs one digit.
                precision = std::max(1, n.scale);
            }
            n = Significant(src, precision);
            if (n.negative) out += nf.negativeSign;
            AppendGeneral(out, n, precision, letter == 'g' ? 'e' : 'E', nf);
            return out;
        }
        case 'P':
        case 'p': {
            if (precision < 0) precision = nf.percentDecimalDigits;
            // Raising the scale by two multiplies by 100 without touching the digits: 0.1234 with
            // P1 keeps three digits and shows 12.3. Zero must keep its scale of 0.
            if (!n.digits.empty()) n.scale += 2;
            Round(n, n.scale + precision);
            std::string body;
            AppendFixed(body, n, precision, &nf.groupSeparator, nf.groupSize, nf.decimalSeparator);
            return ApplyPattern(n.negative ? PatternAt(kPercentNegative, nf.percentNegativePattern)
                                           : PatternAt(kPercentPositive, nf.percentPositivePattern),
                                body, nf.percentSymbol, nf);
        }
        case 'X':
        case 'x':
            if (!src.isInteger) throw engine::FormatException(kBadSpecifier);
            return FormatHex(src, letter == 'X', precision);
        default:
            throw engine::FormatException(kBadSpecifier);
    }
}

std::string FormatNumeric(const NumericSource& src, std::string_view format,
                          const Culture& culture) {
    const NumberFormat& nf = culture.Number();
    if (!src.isInteger) {
        // NaN and the infinities hold no digits in `number` and would otherwise be written as
        // zero. They ignore the format altogether.
        if (std::isnan(src.floating)) return nf.nanSymbol;
        if (std::isinf(src.floating)) {
            return src.floating > 0 ? nf.positiveInfinity : nf.negativeInfinity;
        }
    }
    char letter = 'G';
    int precision = -1;
    if (ParseStandard(format, letter, precision)) {
        return FormatStandardNumber(src, letter, precision, nf);
    }
    return FormatCustomNumber(src.number, format, nf);
}

NumericSource SignedSource(std::int64_t v, int byteSize) {
    NumericSource s;
    s.number = FromSigned(v);
    s.twosComplement = static_cast<std::uint64_t>(v);
    s.byteSize = byteSize;
    return s;
}

NumericSource FloatingSource(double v, bool isFloat) {
    NumericSource s;
    s.isInteger = false;
    s.floating = v;
    s.isFloat = isFloat;
    // Digits are requested for finite values only; for others `number` stays empty and
    // FormatNumeric answers first.
    if (std::isfinite(v)) s.number = FromDouble(v, s.Precision());
    return s;
}

// Accepts single letters only, without a precision. F gives the same text as G, and X pads to the
// full width of the underlying type, so a 4-byte enum shows eight digits.
std::string FormatEnum(const engine::EnumValue& e, std::string_view format, const Culture&) {
    if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f") {
        return e.ToString();
    }
    if (format == "D" || format == "d") return std::to_string(e.number);
    if (format == "X" || format == "x") {
        NumericSource s = SignedSource(e.number, e.type->byteSize);
        return FormatHex(s, format == "X", e.type->byteSize * 2);
    }
    throw engine::FormatException(
        "Format string can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
}

/// Length in UTF-16 units, as alignment counts it: a character beyond the basic plane (a
/// four-byte UTF-8 sequence) is two. Stray bytes count one each.
size_t Utf16Length(std::string_view s) {
    // Continuation bytes add nothing, so a three-byte character counts one. A four-byte lead byte
    // meets both conditions and counts two.
    size_t units = 0;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) ++units;
        if ((b & 0xF8) == 0xF0) ++units;
    }
    return units;
}

}  // namespace

std::string FormatValue(const Value& value, std::string_view format, const Culture& culture) {
    // A number's default text is its ToString ("G"), which needs none of the digit
    // expansions the formats work on.
    if (format.empty() && value.IsNumeric()) return value.ToString(culture);
    // The stored type decides who reads the format: numbers go through FormatNumeric with their
    // byte width, which matters for X, while dates, time spans and enums interpret it themselves.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return FormatNumeric(SignedSource(v, 4), format, culture);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return FormatNumeric(SignedSource(v, 8), format, culture);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                // The defaults of NumericSource, an integer of eight bytes, already fit this type.
                NumericSource s;
                s.number = FromUnsigned(v, false);
                s.twosComplement = v;
                return FormatNumeric(s, format, culture);
            } else if constexpr (std::is_same_v<T, float>) {
                // The default text needs no digits beyond its own.
                if (format.empty()) return engine::SingleToString(v, culture);
                return FormatNumeric(FloatingSource(v, true), format, culture);
            } else if constexpr (std::is_same_v<T, double>) {
                if (format.empty()) return engine::DoubleToString(v, culture);
                return FormatNumeric(FloatingSource(v, false), format, culture);
            } else if constexpr (std::is_same_v<T, engine::DateTime> ||
                                 std::is_same_v<T, engine::TimeSpan>) {
                return v.ToString(format, culture);
            } else if constexpr (std::is_same_v<T, engine::EnumValue>) {
                return FormatEnum(v, format, culture);
            } else {
                // Any other type ignores the format and gives its default text.
                return value.ToString(culture);
            }
        },
        value.Data());
}

std::string Format(std::string_view format, std::span<const Value> args, const Culture& culture) {
    std::string out;
    // A rough guess of 16 characters per argument to save reallocations; it does not limit the
    // result.
    out.reserve(format.size() + 16 * args.size());
    const size_t len = format.size();
    size_t pos = 0;
    while (true) {
        while (pos < len) {
            // Literal text up to the next brace goes in one piece.
            size_t brace = pos;
            while (brace < len && format[brace] != '{' && format[brace] != '}') ++brace;
            out.append(format.substr(pos, brace - pos));
            pos = brace;
            if (pos == len) break;
            const char ch = format[pos++];
            // "}}" stands for one brace, which is added below. A single closing brace outside an
            // item is an error.
            if (ch == '}') {
                if (pos < len && format[pos] == '}') {
                    ++pos;
                } else {
                    throw engine::FormatException(kBadInput);
                }
            } else if (ch == '{') {
                if (pos < len && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back so that the item parser finds `pos` on its opening brace; at the
                    // end of the text `pos` equals `len` instead.
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos == len) break;
        ++pos;  // the '{'
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (pos == len || !isDigit(format[pos])) throw engine::FormatException(kBadInput);
        size_t index = 0;
        // Reading stops once the index reaches a million, which keeps long digit runs from
        // overflowing. A template that ends within the number is malformed.
        do {
            index = index * 10 + static_cast<size_t>(format[pos] - '0');
            if (++pos == len) throw engine::FormatException(kBadInput);
        } while (isDigit(format[pos]) && index < 1'000'000);
        // The index is checked before the rest of the item, so "{9,x}" with one argument reports
        // the index and not the bad width.
        if (index >= args.size()) throw engine::FormatException(kBadIndex);

        while (pos < len && format[pos] == ' ') ++pos;
        bool leftAlign = false;
        size_t width = 0;
        if (pos < len && format[pos] == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ') ++pos;
            if (pos == len) throw engine::FormatException(kBadInput);
            if (format[pos] == '-') {
                leftAlign = true;
                if (++pos == len) throw engine::FormatException(kBadInput);
            }
            if (!isDigit(format[pos])) throw engine::FormatException(kBadInput);
            // The width has the same limit as the index. Digits left over after it are neither a
            // colon nor a closing brace and fail below.
            do {
                width = width * 10 + static_cast<size_t>(format[pos] - '0');
                if (++pos == len) throw engine::FormatException(kBadInput);
            } while (isDigit(format[pos]) && width < 1'000'000);
        }
        while (pos < len && format[pos] == ' ') ++pos;
        if (pos == len) throw engine::FormatException(kBadInput);
        std::string_view itemFormat;
        if (format[pos] == ':') {
            const size_t start = ++pos;
            while (true) {
                // The first closing brace ends the item format and an opening one is refused, so
                // an item format cannot contain braces.
                if (pos == len || format[pos] == '{') throw engine::FormatException(kBadInput);
                if (format[pos] == '}') break;
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        } else if (format[pos] != '}') {
            throw engine::FormatException(kBadInput);
        }
        ++pos;  // the '}'

        // Strings are appended straight from the argument, without a temporary copy.
        if (width == 0 && itemFormat.empty()) {
            // The common item: the value's default text as it stands.
            if (const auto* text = std::get_if<std::string>(&args[index].Data()))
                out += *text;
            else
                out += FormatValue(args[index], {}, culture);
            continue;
        }
        const std::string text = FormatValue(args[index], itemFormat, culture);
        const size_t shown = Utf16Length(text);
        // Text longer than the width is kept whole. "ab" with a width of 5 gets three spaces in
        // front, or behind it for -5.
        const size_t pad = width > shown ? width - shown : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

// These overloads give text that does not depend on a culture, for example for data that is read
// back later.
std::string ToStringInvariant(double value) {
    return engine::DoubleToString(value, Culture::Invariant());
}

std::string ToStringInvariant(float value) {
    return engine::SingleToString(value, Culture::Invariant());
}

std::string ToStringInvariant(long long value) {
    // For integers std::to_string writes plain digits without grouping, so no culture is needed.
    return std::to_string(value);
}

}  // namespace foundation
