/*
 * Implements dates and durations as counts of 100-nanosecond ticks, a date counting from
 * 0001-01-01. Calendar fields are worked out from the tick count on demand, and arithmetic goes
 * back through range-checked ticks. Formatting and parsing walk the same kind of pattern: a
 * one-letter format is first expanded from the culture's conventions, then each token writes text
 * or fills a set of parsed fields, which are validated together before a date is built. The Try
 * methods report bad text by returning false, while constructors, arithmetic and formatting throw.
 * The offset between local time and UTC is passed in by the caller.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Culture.h"
#include "engine/core/Exceptions.h"

namespace engine {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
// The binary form keeps the ticks in the low 62 bits and the kind in the top two. The top bit
// alone marks a local time.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
// This is 2^62, one past the largest value the tick bits hold. Negative ticks are stored by adding
// it.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
// 1970-01-01 is 719162 days after 0001-01-01, and 719162 * 864,000,000,000 gives this count.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

// Entry m - 1 is the number of days before month m, so the difference of two neighbours is a
// month's length: 59 - 31 = 28 for February. The thirteenth entry closes December.
constexpr int kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

const char* const kBadFormat = "Input string was not in a correct format.";

[[noreturn]] void ThrowUnrepresentable() {
    throw ArgumentOutOfRangeException(
        "Year, Month, and Day parameters describe an un-representable DateTime.");
}
[[noreturn]] void ThrowAddOverflow() {
    throw ArgumentOutOfRangeException(
        "The added or subtracted value results in an un-representable DateTime. (Parameter "
        "'value')");
}
[[noreturn]] void ThrowTimeSpanOverflow() {
    throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
}

// Counts the days before the date, then scales to ticks. The day is checked against the real month
// length, so 29 February passes only in a leap year.
std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) ThrowUnrepresentable();
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) ThrowUnrepresentable();
    const std::int64_t y = year - 1;
    // Full years give 365 days each plus their leap days. For 2000-03-01, y is 1999: 729635 + 499
    // - 19 + 4 = 730119 days before the year, plus 60 before March, plus 1 - 1, gives 730179.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * kTicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
    // A leap second (second 60) is refused, as are negative parts and hour 24.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException(
            "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

// Shared by the From and Add methods that take a double. The product is cut towards zero to a
// whole tick, so 0.00015 milliseconds is 1 tick. Infinities fail the range test below and NaN has
// its own error.
TimeSpan Interval(double value, std::int64_t scale) {
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    }
    const double ticks = value * static_cast<double>(scale);
    // 2^63 is the first double past the int64 range.
    if (ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) ThrowTimeSpanOverflow();
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// --- Text helpers ------------------------------------------------------------------------

void AppendDigits(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// Length of the run of one character starting at pos, at least 1. Callers use it both as the
// token's width and as the distance to the next token.
int RepeatCount(std::string_view format, size_t pos) {
    const char c = format[pos];
    size_t end = pos + 1;
    while (end < format.size() && format[end] == c) ++end;
    return static_cast<int>(end - pos);
}

/// Copies a quoted literal starting at the quote `pos`; returns the characters consumed.
size_t AppendQuoted(std::string_view format, size_t pos, std::string& out) {
    const char quote = format[pos];
    size_t i = pos + 1;
    while (i < format.size() && format[i] != quote) {
        // Inside quotes a backslash makes the next character literal, so an escaped quote does not
        // end the text.
        if (format[i] == '\\' && i + 1 < format.size()) ++i;
        out += format[i++];
    }
    if (i >= format.size()) {
        throw FormatException(std::string("Cannot find a matching quote character for the "
                                          "character '") +
                              quote + "'.");
    }
    // The count includes both quotes, so 'GMT' returns 5 and the caller lands just after the
    // closing quote.
    return i + 1 - pos;
}

// Writes the sign and then the magnitude, so that division does not produce negative parts. An
// offset of 5.5 hours below UTC gives "-5" for width 1, "-05" for width 2 and "-05:30" for width 3
// or more.
void AppendOffset(std::string& out, TimeSpan offset, int tokenLen) {
    std::int64_t ticks = offset.Ticks();
    out += ticks < 0 ? '-' : '+';
    if (ticks < 0) ticks = -ticks;
    const std::int64_t hours = ticks / TimeSpan::TicksPerHour;
    const std::int64_t minutes = (ticks / TimeSpan::TicksPerMinute) % 60;
    AppendDigits(out, hours, tokenLen == 1 ? 1 : 2);
    if (tokenLen >= 3) {
        out += ':';
        AppendDigits(out, minutes, 2);
    }
}

// Turns a one-letter format into the custom pattern it stands for. The fixed patterns quote their
// separators, because a bare ':' or '/' would be replaced by the culture's own.
std::string ExpandStandard(char f, const DateFormat& df) {
    switch (f) {
        case 'd':
            return df.shortDatePattern;
        case 'D':
            return df.longDatePattern;
        case 'f':
            return df.longDatePattern + " " + df.shortTimePattern;
        case 'F':
            return df.fullDateTimePattern;
        case 'g':
            return df.shortDatePattern + " " + df.shortTimePattern;
        case 'G':
            return df.shortDatePattern + " " + df.longTimePattern;
        case 'm':
        case 'M':
            return df.monthDayPattern;
        case 't':
            return df.shortTimePattern;
        case 'T':
            return df.longTimePattern;
        case 'U':
            // The pattern equals that of 'F'; DateTime::ToString shifts the value to UTC before it
            // is formatted.
            return df.fullDateTimePattern;
        case 'y':
        case 'Y':
            return df.yearMonthPattern;
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // GMT here, like the Z of 'u', is literal text, and the value is not converted to UTC
            // for it.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        default:
            throw FormatException(kBadFormat);
    }
}

// These formats must read the same in every culture. The 'r' pattern needs it most, since its day
// and month names are taken from the DateFormat passed in.
bool UsesInvariant(char f) {
    return f == 'o' || f == 'O' || f == 'r' || f == 'R' || f == 's' || f == 'u';
}

// Writes dt by walking the pattern token by token. Each case sets len to the pattern characters it
// used, and the loop advances by that much. Characters with no special meaning are copied as they
// are.
std::string FormatCustom(const DateTime& dt, std::string_view format, const DateFormat& df,
                         TimeSpan localOffset) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int len = 1;
        switch (c) {
            case 'h': {
                len = RepeatCount(format, i);
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int h = dt.Hour() % 12;
                AppendDigits(out, h == 0 ? 12 : h, len >= 2 ? 2 : 1);
                break;
            }
            case 'H':
                len = RepeatCount(format, i);
                AppendDigits(out, dt.Hour(), len >= 2 ? 2 : 1);
                break;
            case 'm':
                len = RepeatCount(format, i);
                AppendDigits(out, dt.Minute(), len >= 2 ? 2 : 1);
                break;
            case 's':
                len = RepeatCount(format, i);
                AppendDigits(out, dt.Second(), len >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                len = RepeatCount(format, i);
                if (len > 7) throw FormatException(kBadFormat);
                // The part below one second is 0 to 9,999,999 ticks, thus seven digits. Each digit
                // not asked for is divided away without rounding: 1,234,567 with "fff" becomes
                // 123.
                std::int64_t fraction = dt.Ticks() % kTicksPerSecond;
                for (int k = len; k < 7; ++k) fraction /= 10;
                std::string digits;
                AppendDigits(digits, fraction, len);
                // 'F' drops trailing zeros. When nothing remains, the point just written goes too,
                // so "ss.FFF" on a whole second gives "05" and not "05.".
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                len = RepeatCount(format, i);
                const std::string& designator = dt.Hour() < 12 ? df.amDesignator : df.pmDesignator;
                if (len == 1) {
                    if (!designator.empty()) out += designator.front();
                } else {
                    out += designator;
                }
                break;
            }
            case 'd':
                len = RepeatCount(format, i);
                if (len <= 2) {
                    AppendDigits(out, dt.Day(), len);
                } else {
                    // The weekday serves directly as an index, which works because the name tables
                    // start at Sunday.
                    const auto dow = static_cast<size_t>(dt.DayOfWeek());
                    out += len == 3 ? df.abbreviatedDayNames[dow] : df.dayNames[dow];
                }
                break;
            case 'M': {
                len = RepeatCount(format, i);
                const auto month = static_cast<size_t>(dt.Month() - 1);
                if (len <= 2) {
                    AppendDigits(out, dt.Month(), len);
                } else {
                    out += len == 3 ? df.abbreviatedMonthNames[month] : df.monthNames[month];
                }
                break;
            }
            case 'y':
                len = RepeatCount(format, i);
                if (len <= 2) {
                    // One or two letters show the year within its century: 2007 is "7" for "y" and
                    // "07" for "yy". Longer runs write the whole year, padded to the run's length.
                    AppendDigits(out, dt.Year() % 100, len);
                } else {
                    AppendDigits(out, dt.Year(), len);
                }
                break;
            case 'g':
                len = RepeatCount(format, i);
                out += "A.D.";
                break;
            case 'z':
                len = RepeatCount(format, i);
                // A UTC value shows a zero offset. Local and unspecified values both show the
                // caller's offset.
                AppendOffset(out, dt.Kind() == DateTimeKind::Utc ? TimeSpan() : localOffset, len);
                break;
            case 'K':
                // 'K' writes Z for UTC, the offset for a local time and nothing for an unspecified
                // one, so the text preserves the kind.
                if (dt.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (dt.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, localOffset, 3);
                }
                break;
            case ':':
                out += df.timeSeparator;
                break;
            case '/':
                out += df.dateSeparator;
                break;
            case '\'':
            case '"':
                len = static_cast<int>(AppendQuoted(format, i, out));
                break;
            case '%':
                // "%d" formats one custom specifier on its own.
                if (i + 1 < format.size() && format[i + 1] != '%') {
                    // The single character is formatted by a nested call. In ToString a lone "d"
                    // would mean the short date, so "%d" is the way to get just the day number.
                    out += FormatCustom(dt, format.substr(i + 1, 1), df, localOffset);
                    len = 2;
                } else {
                    throw FormatException(kBadFormat);
                }
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatException(kBadFormat);
                out += format[i + 1];
                len = 2;
                break;
            default:
                out += c;
                break;
        }
        i += static_cast<size_t>(len);
    }
    return out;
}

// --- Parsing -----------------------------------------------------------------------------

class Cursor {
public:
    // A read position over text it does not own, so the text must outlive it. Copying a Cursor is
    // cheap and gives a probe that can be thrown away.
    explicit Cursor(std::string_view text) : text_(text) {}
    [[nodiscard]] bool AtEnd() const { return pos_ >= text_.size(); }
    // The end reads as a zero character, which lets callers test for a digit, sign or separator
    // without checking for the end first.
    [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Match(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Moves only when the whole of s matched. An empty s matches anywhere and moves nothing, which
    // callers with optional names must allow for.
    bool MatchText(std::string_view s, bool ignoreAsciiCase) {
        if (text_.size() - pos_ < s.size()) return false;
        for (size_t k = 0; k < s.size(); ++k) {
            char a = text_[pos_ + k];
            char b = s[k];
            if (ignoreAsciiCase) {
                a = Lower(a);
                b = Lower(b);
            }
            if (a != b) return false;
        }
        pos_ += s.size();
        return true;
    }
    /// Reads between `minDigits` and `maxDigits` decimal digits.
    bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
        int n = 0;
        value = 0;
        while (n < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        if (count != nullptr) *count = n;
        return n >= minDigits;
    }

private:
    // Folds A to Z only. Other bytes, including those of multi-byte UTF-8 letters, have to match
    // exactly.
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    std::string_view text_;
    size_t pos_ = 0;
};

// What a pattern collected from the text, not yet checked for range. The defaults stand in for
// fields the pattern lacks, so a time on its own falls on 0001-01-01.
struct ParsedFields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // ticks
    // Unset means that no AM or PM text was read; false is AM and true is PM.
    std::optional<bool> pm;
    bool hour12 = false;
    bool utc = false;
    std::optional<TimeSpan> offset;
};

template <size_t N>
bool MatchName(Cursor& in, const std::array<std::string, N>& names, int& index) {
    // Longest first, so "Pazartesi" is not read as "Pazar".
    int best = -1;
    size_t bestLen = 0;
    for (size_t k = 0; k < N; ++k) {
        Cursor probe = in;
        // The length test also skips empty names, since bestLen starts at 0. Trying on a copy
        // leaves the real cursor where it was until the best name is known.
        if (names[k].size() > bestLen && probe.MatchText(names[k], true)) {
            best = static_cast<int>(k);
            bestLen = names[k].size();
        }
    }
    if (best < 0) return false;
    in.MatchText(names[static_cast<size_t>(best)], true);
    index = best;
    return true;
}

// Reads Z, or a sign with hours and optional minutes: "+5", "+05", "+0530" and "+05:30" are all
// accepted. "+530" is not, because 53 is taken as the hours and a single digit is left over.
bool ParseOffset(Cursor& in, ParsedFields& f) {
    if (in.Match('Z')) {
        f.utc = true;
        return true;
    }
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') return false;
    in.Match(sign);
    int hours = 0;
    int minutes = 0;
    if (!in.Digits(1, 2, hours)) return false;
    if (in.Match(':')) {
        if (!in.Digits(2, 2, minutes)) return false;
    } else {
        int extra = 0;
        int count = 0;
        // Without a colon the minutes are optional, but they must be two digits when present.
        in.Digits(0, 2, extra, &count);
        if (count == 2)
            minutes = extra;
        else if (count != 0)
            return false;
    }
    if (hours > 14 || minutes > 59) return false;
    const TimeSpan offset(hours, minutes, 0);
    f.offset = sign == '-' ? -offset : offset;
    return true;
}

// The parsing counterpart of FormatCustom: walks the pattern and takes matching text, storing
// fields as it goes. On false, f may be partly filled. AppendQuoted can throw for an unclosed
// quote, which TryParseExact turns into false.
bool ParseFields(std::string_view text, std::string_view format, const DateFormat& df,
                 ParsedFields& f) {
    Cursor in(text);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int len = 1;
        int v = 0;
        switch (c) {
            case 'y':
                len = RepeatCount(format, i);
                if (len <= 2) {
                    if (!in.Digits(len, 2, v)) return false;
                    // Two-digit years fall in 1950..2049.
                    f.year = v < 50 ? 2000 + v : 1900 + v;
                } else {
                    // Three or more letters demand exactly that many digits, so "yyyy" refuses
                    // "24".
                    if (!in.Digits(len, len, f.year)) return false;
                }
                break;
            case 'M':
                len = RepeatCount(format, i);
                if (len <= 2) {
                    if (!in.Digits(len, 2, f.month)) return false;
                } else {
                    if (!MatchName(in, len == 3 ? df.abbreviatedMonthNames : df.monthNames, v))
                        return false;
                    f.month = v + 1;
                }
                break;
            case 'd':
                len = RepeatCount(format, i);
                if (len <= 2) {
                    // A numeric day is stored. A weekday name, read below, only moves the cursor,
                    // and the date comes from the numeric fields.
                    if (!in.Digits(len, 2, f.day)) return false;
                } else if (!MatchName(in, len == 3 ? df.abbreviatedDayNames : df.dayNames, v)) {
                    return false;
                }
                break;
            case 'H':
            case 'h':
                len = RepeatCount(format, i);
                if (!in.Digits(len >= 2 ? 2 : 1, 2, f.hour)) return false;
                // Stays set once any 'h' was seen, so BuildDateTime can limit the hour to 12 even
                // without AM or PM text.
                f.hour12 = f.hour12 || c == 'h';
                break;
            case 'm':
                len = RepeatCount(format, i);
                if (!in.Digits(len >= 2 ? 2 : 1, 2, f.minute)) return false;
                break;
            case 's':
                len = RepeatCount(format, i);
                if (!in.Digits(len >= 2 ? 2 : 1, 2, f.second)) return false;
                break;
            case 'f':
            case 'F': {
                len = RepeatCount(format, i);
                if (len > 7) return false;
                int count = 0;
                // 'f' needs every digit it names, while 'F' accepts fewer or none.
                if (!in.Digits(c == 'f' ? len : 0, len, v, &count)) return false;
                std::int64_t ticks = v;
                // Scales by the digits actually read: "25" has two, so five multiplications by ten
                // give 2,500,000 ticks, a quarter of a second.
                for (int k = count; k < 7; ++k) ticks *= 10;
                f.fraction = ticks;
                break;
            }
            case '.':
                // ".FFF" may be absent altogether.
                if (!in.Match('.')) {
                    if (i + 1 < format.size() && format[i + 1] == 'F') {
                        // When the point is missing, the run of F after it is skipped as well. So
                        // "ss.FFFFFFFK" reads "05Z": the seconds, no fraction, then K takes the Z.
                        len += RepeatCount(format, i + 1);
                    } else {
                        return false;
                    }
                }
                break;
            case 't': {
                len = RepeatCount(format, i);
                // An empty designator matches any text, so it has to be ruled out, or a culture
                // without an AM text would turn every time into AM.
                if (in.MatchText(df.amDesignator, true) && !df.amDesignator.empty()) {
                    f.pm = false;
                } else if (in.MatchText(df.pmDesignator, true) && !df.pmDesignator.empty()) {
                    f.pm = true;
                } else {
                    return false;
                }
                break;
            }
            case 'z':
                len = RepeatCount(format, i);
                // 'z' takes numeric offsets only; a Z in the text is accepted by 'K' alone.
                if (in.Peek() == 'Z' || !ParseOffset(in, f)) return false;
                break;
            case 'K':
                // The zone is optional for 'K'. Without one neither utc nor offset is set, and the
                // result is of unspecified kind.
                if (in.Peek() == 'Z' || in.Peek() == '+' || in.Peek() == '-') {
                    if (!ParseOffset(in, f)) return false;
                }
                break;
            case ':':
                if (!in.MatchText(df.timeSeparator, false)) return false;
                break;
            case '/':
                if (!in.MatchText(df.dateSeparator, false)) return false;
                break;
            case '\'':
            case '"': {
                std::string literal;
                len = static_cast<int>(AppendQuoted(format, i, literal));
                if (!in.MatchText(literal, false)) return false;
                break;
            }
            case '\\':
                if (i + 1 >= format.size() || !in.Match(format[i + 1])) return false;
                len = 2;
                break;
            case '%':
                // Only the percent sign is passed over; the next turn of the loop handles the
                // specifier after it.
                break;
            case ' ':
                // A space in the pattern takes one or more spaces in the text.
                if (!in.Match(' ')) return false;
                while (in.Match(' ')) {
                }
                break;
            default:
                if (!in.Match(c)) return false;
                break;
        }
        i += static_cast<size_t>(len);
    }
    // Text left over after the pattern ends means no match.
    return in.AtEnd();
}

// Turns the parsed fields into a date, or returns false and leaves result as it was. The ranges
// are tested here first because the helpers used below throw.
bool BuildDateTime(const ParsedFields& f, TimeSpan localOffset, DateTime& result) {
    int hour = f.hour;
    if (f.pm.has_value()) {
        if (hour > 12) return false;
        // Twelve becomes 0 before PM adds its 12 hours: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        if (hour == 12) hour = 0;
        if (*f.pm) hour += 12;
    } else if (f.hour12 && hour > 12) {
        return false;
    }
    // The month test has to precede DaysInMonth, which throws for a month outside 1 to 12.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DateTime::DaysInMonth(f.year, f.month) || hour > 23 || f.minute > 59 ||
        f.second > 59) {
        return false;
    }
    std::int64_t ticks =
        DateToTicks(f.year, f.month, f.day) + TimeToTicks(hour, f.minute, f.second) + f.fraction;
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (f.utc) {
        kind = DateTimeKind::Utc;
    } else if (f.offset.has_value()) {
        // Moves the clock time from the text's offset to the caller's. With a local offset of 5
        // hours, "12:00+02:00" becomes 15:00 local, both being 10:00 UTC.
        ticks += localOffset.Ticks() - f.offset->Ticks();
        kind = DateTimeKind::Local;
    }
    // An offset can push a date at either end of the calendar out of range, and the constructor
    // would throw for it.
    if (ticks < 0 || ticks > DateTime::MaxTicks) return false;
    result = DateTime(ticks, kind);
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// --- TimeSpan ----------------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

// Parts may be outside their usual range or of mixed sign, since they are simply summed: 1 hour
// and -30 minutes is half an hour.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // The whole seconds fit in int64 for any int parts; only the tick scaling can overflow.
    const std::int64_t totalSeconds = static_cast<std::int64_t>(days) * 86400 +
                                      static_cast<std::int64_t>(hours) * 3600 +
                                      static_cast<std::int64_t>(minutes) * 60 + seconds;
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(totalSeconds, TicksPerSecond, &ticks) ||
        __builtin_add_overflow(ticks, static_cast<std::int64_t>(milliseconds) * TicksPerMillisecond,
                               &ticks)) {
        ThrowTimeSpanOverflow();
    }
    ticks_ = ticks;
}

// The five From methods differ only in the scale given to Interval and share its truncation and
// errors. FromDays(0.5) is 12 hours.
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, TicksPerMillisecond);
}

TimeSpan TimeSpan::Duration() const {
    // The smallest int64 has no positive counterpart, so its magnitude cannot be represented.
    if (ticks_ == INT64_MIN) ThrowTimeSpanOverflow();
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) ThrowTimeSpanOverflow();
    return TimeSpan(-ticks_);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t r = 0;
    // The builtin reports the overflow instead of letting the signed addition run into undefined
    // behaviour.
    if (__builtin_add_overflow(a.ticks_, b.ticks_, &r)) ThrowTimeSpanOverflow();
    return TimeSpan(r);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a.ticks_, b.ticks_, &r)) ThrowTimeSpanOverflow();
    return TimeSpan(r);
}

std::string TimeSpan::ToString() const {
    return ToString("c", Culture::Invariant());
}

// Splits the duration into days and the remainder within a day, then writes one of three layouts
// or a custom pattern. The culture affects only the decimal separator of "g" and "G".
std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    // Work on the magnitude in unsigned form so MinValue needs no special case.
    const bool negative = ticks_ < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const auto days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto hours = static_cast<std::int64_t>(magnitude / TicksPerHour % 24);
    const auto minutes = static_cast<std::int64_t>(magnitude / TicksPerMinute % 60);
    const auto seconds = static_cast<std::int64_t>(magnitude / TicksPerSecond % 60);
    const auto fraction = static_cast<std::int64_t>(magnitude % TicksPerSecond);

    std::string out;
    // The constant form writes days only when there are some and the fraction only when it is
    // nonzero, then always with seven digits: 1.5 days is "1.12:00:00", and half a second is
    // "00:00:00.5000000".
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        if (negative) out += '-';
        if (days != 0) {
            out += std::to_string(days);
            out += '.';
        }
        AppendDigits(out, hours, 2);
        out += ':';
        AppendDigits(out, minutes, 2);
        out += ':';
        AppendDigits(out, seconds, 2);
        if (fraction != 0) {
            out += '.';
            AppendDigits(out, fraction, 7);
        }
        return out;
    }
    const std::string& decimal = culture.Number().decimalSeparator;
    if (format == "g" || format == "G") {
        // For 1 day, 2 hours, 3 minutes and 4.5 seconds with a point as separator, "g" gives
        // "1:2:03:04.5" and "G" gives "1:02:03:04.5000000". "G" writes the days even when they are
        // 0.
        const bool longForm = format == "G";
        if (negative) out += '-';
        if (longForm || days != 0) {
            out += std::to_string(days);
            out += ':';
        }
        AppendDigits(out, hours, longForm ? 2 : 1);
        out += ':';
        AppendDigits(out, minutes, 2);
        out += ':';
        AppendDigits(out, seconds, 2);
        if (longForm || fraction != 0) {
            std::string digits;
            AppendDigits(digits, fraction, 7);
            // The short form gets here only with a nonzero fraction, so stripping zeros stops
            // before the text is empty.
            if (!longForm) {
                while (digits.back() == '0') digits.pop_back();
            }
            out += decimal;
            out += digits;
        }
        return out;
    }
    // A lone letter is reserved for the standard formats above. A single custom specifier needs a
    // percent sign, as in "%d".
    if (format.size() == 1 && format[0] != '%' && format[0] != '\\') {
        throw FormatException(kBadFormat);
    }
    // Custom: the sign is never written (a format adds "\-" itself, as in .NET).
    size_t i = 0;
    // Stricter than the date patterns: a bare separator or other unknown character throws, so a
    // colon has to be quoted or escaped, as in "hh\:mm".
    while (i < format.size()) {
        const char c = format[i];
        int len = 1;
        switch (c) {
            case 'd':
                len = RepeatCount(format, i);
                if (len > 8) throw FormatException(kBadFormat);
                AppendDigits(out, days, len);
                break;
            case 'h':
            case 'm':
            case 's':
                len = RepeatCount(format, i);
                if (len > 2) throw FormatException(kBadFormat);
                // Hours here are those within the day, 0 to 23. Whole days show only through 'd'.
                AppendDigits(out, c == 'h' ? hours : c == 'm' ? minutes : seconds, len);
                break;
            case 'f':
            case 'F': {
                len = RepeatCount(format, i);
                if (len > 7) throw FormatException(kBadFormat);
                std::int64_t part = fraction;
                for (int k = len; k < 7; ++k) part /= 10;
                std::string digits;
                AppendDigits(digits, part, len);
                // Trailing zeros go, but unlike in FormatCustom a point written before them stays.
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                out += digits;
                break;
            }
            case '\'':
            case '"':
                len = static_cast<int>(AppendQuoted(format, i, out));
                break;
            case '\\':
                if (i + 1 >= format.size()) throw FormatException(kBadFormat);
                out += format[i + 1];
                len = 2;
                break;
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    throw FormatException(kBadFormat);
                }
                break;
            default:
                throw FormatException(kBadFormat);
        }
        i += static_cast<size_t>(len);
    }
    return out;
}

// Collects up to five numbers with the separators between them, then decides from the separators
// which number is which. The result is written only on success.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    Cursor in(Trim(text));
    const bool negative = in.Match('-');
    // Numbers separated by '.' or ':'; at most: days, hours, minutes, seconds, fraction.
    std::int64_t parts[5] = {};
    char separators[5] = {};
    int counts[5] = {};
    int n = 0;
    while (n < 5) {
        std::int64_t v = 0;
        int count = 0;
        // Eighteen digits stay below 10^18 and fit in int64. A further digit is then found where a
        // separator is expected, and the text is refused.
        while (!in.AtEnd() && in.Peek() >= '0' && in.Peek() <= '9' && count < 18) {
            v = v * 10 + (in.Peek() - '0');
            in.Match(in.Peek());
            ++count;
        }
        if (count == 0) return false;
        parts[n] = v;
        counts[n] = count;
        ++n;
        if (in.AtEnd()) break;
        // separators[i] holds the character after parts[i], so the later checks look at
        // separators[k - 1] for the one before parts[k].
        separators[n - 1] = in.Peek();
        if (!in.Match('.') && !in.Match(':')) return false;
    }
    if (!in.AtEnd()) return false;

    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fractionDigits = 0;
    int fractionCount = 0;
    const char s0 = separators[0];
    int k = 0;
    if (n == 1) {
        // A number on its own is days: "5" is five days.
        days = parts[0];
    } else {
        // A leading "d." or (with four or more numbers and ':') "d:" gives days.
        const bool leadingDays =
            (s0 == '.' && n >= 3) || (s0 == ':' && n >= 4 && separators[2] == ':');
        // "1.02:03:04" and "1:02:03:04" both begin with days. In "1:02:03.5" the third separator
        // is a point, so the first number is hours and the last a fraction.
        if (leadingDays) days = parts[k++];
        if (n - k < 2) return false;
        hours = parts[k++];
        if (separators[k - 1] != ':') return false;
        minutes = parts[k++];
        if (k < n) {
            if (separators[k - 1] != ':') return false;
            seconds = parts[k++];
        }
        if (k < n) {
            if (separators[k - 1] != '.') return false;
            fractionDigits = parts[k];
            fractionCount = counts[k++];
        }
        if (k != n) return false;
    }
    // Hours must stay below 24, so longer durations need a day part: "25:00" fails and "1.01:00"
    // is 25 hours.
    if (hours > 23 || minutes > 59 || seconds > 59 || fractionCount > 7) return false;
    // Scales the fraction to ticks by its digit count. ".5" and ".05" both hold the number 5 but
    // become 5,000,000 and 500,000.
    for (int d = fractionCount; d < 7; ++d) fractionDigits *= 10;
    // Accumulate the magnitude unsigned: MinValue's magnitude is one past INT64_MAX.
    std::uint64_t magnitude = 0;
    const auto rest = static_cast<std::uint64_t>(hours * TicksPerHour + minutes * TicksPerMinute +
                                                 seconds * TicksPerSecond + fractionDigits);
    // Days can have up to 18 digits, so this product can overflow even in 64 unsigned bits. The
    // rest is less than one day.
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(days),
                               static_cast<std::uint64_t>(TicksPerDay), &magnitude) ||
        __builtin_add_overflow(magnitude, rest, &magnitude)) {
        return false;
    }
    // A negative duration may reach 2^63, one more than a positive one.
    const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    const auto signedTicks = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    result = TimeSpan(signedTicks);
    return true;
}

// --- DateTime ----------------------------------------------------------------------------

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks. "
            "(Parameter 'ticks')");
    }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

// Milliseconds are added after the second-based constructor has run. At most 999 of them cannot
// carry past the second, so the upper limit of the calendar still holds.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException(
            "Valid values are between 0 and 999, inclusive. (Parameter 'millisecond')");
    }
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UnixEpoch() {
    return DateTime(kUnixEpochTicks, DateTimeKind::Utc);
}

// Counts from the epoch, with negative values lying before 1970. AddTicks preserves the kind, so
// the result is UTC.
DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    return UnixEpoch().AddTicks(milliseconds * TimeSpan::TicksPerMillisecond);
}

// Changes the label only; the clock reading is not shifted. The conversions between local time and
// UTC rely on this after they have moved the ticks.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    value.kind_ = kind;
    return value;
}

bool DateTime::IsLeapYear(int year) {
    // Century years count only when divisible by 400: 2000 is a leap year and 1900 is not.
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    }
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Splits the day number into cycles of 400, 100, 4 and 1 years, which have 146097, 36524, 1461 and
// 365 days, and then finds the month in the table for that year.
DateTime::Parts DateTime::DateParts() const {
    std::int64_t n = ticks_ / kTicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year cycle divides to 4 because the final century is one day longer.
    // 2000-12-31 leaves 146096 days here, and 146096 / 36524 is 4. Without the cap the date would
    // fall in the next year.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    // The same correction for the last day of a leap year: 1460 / 365 is 4, so the cap gives year
    // index 3 and day 365, counted from 0.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 gives the right month or an earlier one,
    // and the loop below only has to move forward. Day 59 of a leap year starts at month 2 and
    // stays there as 29 February.
    int month = static_cast<int>(n >> 5) + 1;
    while (n >= days[month]) ++month;
    return {year, month, static_cast<int>(n - days[month - 1] + 1), static_cast<int>(n + 1)};
}

// The year, month, day and day-of-year getters each repeat the whole DateParts split; AddMonths
// takes the Parts once instead.
int DateTime::Year() const {
    return DateParts().year;
}
int DateTime::Month() const {
    return DateParts().month;
}
int DateTime::Day() const {
    return DateParts().day;
}
int DateTime::DayOfYear() const {
    return DateParts().dayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}
// Gives 0 for Sunday through 6 for Saturday. The one added to the day number makes day 0 come out
// as Monday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}
// Cuts the time of day off and preserves the kind.
DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % kTicksPerDay);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    const std::int64_t ticks = ticks_ - kUnixEpochTicks;
    // Floor division, so instants before 1970 round towards the past as .NET does.
    std::int64_t ms = ticks / TimeSpan::TicksPerMillisecond;
    // Division truncates towards zero, so a negative remainder needs one step down: one tick
    // before the epoch gives 0 first and then -1.
    if (ticks % TimeSpan::TicksPerMillisecond < 0) --ms;
    return ms;
}

// The range check for Add, for subtracting a duration and for the Add methods that take a double.
// The kind carries over to the result.
DateTime DateTime::AddTicks(std::int64_t value) const {
    std::int64_t r = 0;
    if (__builtin_add_overflow(ticks_, value, &r) || r < 0 || r > MaxTicks) ThrowAddOverflow();
    return DateTime(r, kind_);
}

DateTime DateTime::Add(TimeSpan value) const {
    return AddTicks(value.Ticks());
}

DateTime DateTime::Subtract(TimeSpan value) const {
    // This value cannot be negated, and no date could take a step that large anyway.
    if (value.Ticks() == INT64_MIN) ThrowAddOverflow();
    return AddTicks(-value.Ticks());
}

// Both tick counts are within the calendar, so the difference cannot overflow. The kinds are not
// compared: subtracting a UTC time from a local one gives the plain difference of the clock
// readings.
TimeSpan DateTime::Subtract(DateTime other) const {
    return TimeSpan(ticks_ - other.ticks_);
}

// This and the next four methods go through Interval first, so NaN raises ArgumentException and
// fractions of a tick are lost before the date moves.
DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(Interval(value, TimeSpan::TicksPerMillisecond).Ticks());
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(Interval(value, kTicksPerSecond).Ticks());
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(Interval(value, TimeSpan::TicksPerMinute).Ticks());
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(Interval(value, TimeSpan::TicksPerHour).Ticks());
}
DateTime DateTime::AddDays(double value) const {
    return AddTicks(Interval(value, kTicksPerDay).Ticks());
}

// Works on a single month count and then shortens the day to fit the target month. Because of
// that, adding and then subtracting a month may not return to the start: 31 January becomes 28
// February and then 28 January.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) {
        throw ArgumentOutOfRangeException(
            "Months value must be between +/-120000. (Parameter 'months')");
    }
    const Parts p = DateParts();
    // 2023-01-31 plus one month: 2023 * 12 + 0 + 1 = 24277, which divides into year 2023 with
    // remainder 1, so February.
    const int total = p.year * 12 + (p.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // This has to come before the month is used, since a negative total also makes the remainder
    // negative.
    if (year < 1 || year > 9999) ThrowAddOverflow();
    const int day = std::min(p.day, DaysInMonth(year, month));
    // The time of day is put back unchanged.
    return DateTime(DateToTicks(year, month, day) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // The limit is AddMonths' own divided by 12 and also prevents overflow in the product. 29
    // February plus one year becomes 28 February.
    if (years < -10000 || years > 10000) ThrowAddOverflow();
    return AddMonths(years * 12);
}

// The offset is local time minus UTC, so at +2 hours 12:00 becomes 10:00. An unspecified value is
// treated as local here, whereas ToLocalTime treats it as UTC.
DateTime DateTime::ToUniversalTime(TimeSpan localOffset) const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return SpecifyKind(Subtract(localOffset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(TimeSpan localOffset) const {
    if (kind_ == DateTimeKind::Local) return *this;
    return SpecifyKind(Add(localOffset), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary(TimeSpan localOffset) const {
    if (kind_ == DateTimeKind::Local) {
        // A local time is stored as its UTC instant, so reading it back under another offset gives
        // the same moment in that local time.
        std::int64_t ticks = ticks_ - localOffset.Ticks();
        // Early on the first day a positive offset makes the instant negative. Adding 2^62 keeps
        // it within the tick bits, just under the ceiling, where FromBinary recognises it.
        if (ticks < 0) ticks += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalMask);
    }
    const auto kindBits = static_cast<std::uint64_t>(kind_) << 62;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kindBits);
}

// Reverses ToBinary. The top bit is tested first, so the bit below it matters only for values that
// are not local.
DateTime DateTime::FromBinary(std::int64_t data, TimeSpan localOffset) {
    const auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    DateTimeKind kind = DateTimeKind::Unspecified;
    if ((bits & kLocalMask) != 0) {
        // Real dates end far below 2^62, so ticks within one day of the ceiling can only be a
        // wrapped negative instant.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += localOffset.Ticks();
        // As .NET does, a time just before MinValue wraps into the first day.
        if (ticks < 0) ticks += kTicksPerDay;
        kind = DateTimeKind::Local;
    } else if ((bits >> 62) == 1) {
        kind = DateTimeKind::Utc;
    }
    // Checked before the constructor so that bad data raises ArgumentException about the binary
    // value.
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentException(
            "The binary data must result in a DateTime value between DateTime.MinValue and "
            "DateTime.MaxValue. (Parameter 'dateData')");
    }
    return DateTime(ticks, kind);
}

std::string DateTime::ToString() const {
    return ToString("G", Culture::Invariant());
}

// One character is a standard format, expanded from the culture and then formatted; anything
// longer is already a custom pattern. An empty format means "G".
std::string DateTime::ToString(std::string_view format, const Culture& culture,
                               TimeSpan localOffset) const {
    if (format.empty()) format = "G";
    if (format.size() == 1) {
        const char f = format[0];
        const Culture& used = UsesInvariant(f) ? Culture::Invariant() : culture;
        const std::string pattern = ExpandStandard(f, used.Dates());
        // 'U' is the one format that changes the value: it is shifted to UTC before its fields are
        // read.
        const DateTime value = f == 'U' ? ToUniversalTime(localOffset) : *this;
        return FormatCustom(value, pattern, used.Dates(), localOffset);
    }
    return FormatCustom(*this, format, culture.Dates(), localOffset);
}

// Matches the whole text against one format. Spaces around the text are not trimmed here, and
// result is untouched on failure.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                             DateTime& result, TimeSpan localOffset) {
    std::string expanded;
    const Culture* used = &culture;
    if (format.size() == 1) {
        if (UsesInvariant(format[0])) used = &Culture::Invariant();
        try {
            expanded = ExpandStandard(format[0], used->Dates());
        } catch (const FormatException&) {
            return false;
        }
        // The view now points into expanded, which therefore has to live until parsing is done.
        format = expanded;
    }
    ParsedFields fields;
    try {
        if (!ParseFields(text, format, used->Dates(), fields)) return false;
    } catch (const FormatException&) {
        return false;
    }
    return BuildDateTime(fields, localOffset, result);
}

// Tries formats in a fixed order and takes the first that fits: ISO forms, then the culture's "G",
// "g" and "d", then the invariant ones. Where day and month could be swapped, the culture's order
// therefore wins over the invariant one.
bool DateTime::TryParse(std::string_view text, DateTime& result, const Culture& culture,
                        TimeSpan localOffset) {
    text = Trim(text);
    // The first two also accept text without a fraction or zone, since both are optional in the
    // pattern. "2024-03-05T10:20Z" has no seconds and is caught by the third.
    static constexpr std::string_view kIsoForms[] = {"yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK",
                                                     "yyyy'-'MM'-'dd HH':'mm':'ss.FFFFFFFK",
                                                     "yyyy'-'MM'-'dd'T'HH':'mmK", "yyyy'-'MM'-'dd"};
    const Culture& invariant = Culture::Invariant();
    for (auto form : kIsoForms) {
        if (TryParseExact(text, form, invariant, result, localOffset)) return true;
    }
    for (const Culture* c : {&culture, &invariant}) {
        for (const char* form : {"G", "g", "d"}) {
            if (TryParseExact(text, form, *c, result, localOffset)) return true;
        }
    }
    return false;
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
    return TryParse(text, result, Culture::Invariant());
}

}  // namespace engine
