/*
 * Pins DateTime and TimeSpan to fixed expected values, so a change in tick arithmetic, binary
 * encoding, formatting or parsing shows up as a concrete mismatch. Much of it is table driven: a
 * row gives the input and the expected text or parts, and a loop runs the same checks on each row.
 * Round-trip tests feed the output of ToBinary and ToString back through FromBinary and TryParse.
 * Zone offsets are passed in explicitly where a local time has to be converted or its offset
 * printed.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Culture.h"
#include "engine/core/Exceptions.h"

namespace {

using engine::Culture;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Bit 62 marks a Utc value in the binary form. It cannot collide with the ticks, because the
// largest tick count, 3155378975999999999, is below 2^62 = 4611686018427387904.
constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;

TEST(DateTime, TicksAndCalendarPartsMatchDotNet) {
    const DateTime d(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(d.Ticks(), 637134336000000000);
    // Ticks are 100 ns units counted from 0001-01-01. The Unix epoch is 719162 days later, and
    // 719162 * 864000000000 ticks per day gives 621355968000000000.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    // The maximum is one tick short of the start of year 10000, which is why the last digits are
    // nines.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3155378975999999999);

    struct Parts {
        DateTime value;
        int year, month, day, hour, minute, second, ms, dayOfYear;
        engine::DayOfWeek dow;
    };
    // The rows sit on leap year edges. 29 February 2000 is day 31 + 29 = 60, and 1 March 1900 is
    // also day 31 + 28 + 1 = 60, because 1900 is not a leap year while 2000 is.
    const Parts cases[] = {
        {DateTime(1, 1, 1), 1, 1, 1, 0, 0, 0, 0, 1, engine::DayOfWeek::Monday},
        {DateTime(2000, 2, 29, 23, 59, 58, 999), 2000, 2, 29, 23, 59, 58, 999, 60,
         engine::DayOfWeek::Tuesday},
        {DateTime(2024, 12, 31, 12, 0, 0), 2024, 12, 31, 12, 0, 0, 0, 366,
         engine::DayOfWeek::Tuesday},
        {DateTime(1900, 3, 1), 1900, 3, 1, 0, 0, 0, 0, 60, engine::DayOfWeek::Thursday},
        {DateTime::MaxValue(), 9999, 12, 31, 23, 59, 59, 999, 365, engine::DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Year(), c.year);
        EXPECT_EQ(c.value.Month(), c.month);
        EXPECT_EQ(c.value.Day(), c.day);
        EXPECT_EQ(c.value.Hour(), c.hour);
        EXPECT_EQ(c.value.Minute(), c.minute);
        EXPECT_EQ(c.value.Second(), c.second);
        EXPECT_EQ(c.value.Millisecond(), c.ms);
        EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(c.value.DayOfWeek(), c.dow) << c.year;
    }
}

TEST(DateTime, RejectsImpossibleDates) {
    EXPECT_THROW(DateTime(2019, 2, 29), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(0, 1, 1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2020, 13, 1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2020, 1, 1, 24, 0, 0), engine::ArgumentOutOfRangeException);
    // Arithmetic that leaves the supported range must throw at either end instead of wrapping to a
    // wrong date.
    EXPECT_THROW((void)DateTime::MaxValue().AddTicks(1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTime::MinValue().AddSeconds(-1), engine::ArgumentOutOfRangeException);
}

TEST(DateTime, ToBinaryMatchesDotNetEncoding) {
    const DateTime utc(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToBinary(), 0x08D78E4D8B7C0000LL | kUtcBit);
    // The same value in decimal: 637134336000000000 ticks + 4611686018427387904 for the Utc bit.
    // An Unspecified value carries no flag, so its binary form is the bare tick count.
    EXPECT_EQ(utc.ToBinary(), 5248820354427387904LL);
    EXPECT_EQ(DateTime(2020, 1, 1).ToBinary(), 0x08D78E4D8B7C0000LL);

    // Local: UTC ticks with the top bit set.
    const TimeSpan plus3(3, 0, 0);
    // 03:00 at offset +3 is 00:00 UTC, so the ticks stored for this value must equal those of
    // `utc`.
    const DateTime local(2020, 1, 1, 3, 0, 0, DateTimeKind::Local);
    const std::int64_t bin = local.ToBinary(plus3);
    // With the top bit set the signed value is negative, so the comparison is made on unsigned
    // integers.
    EXPECT_EQ(static_cast<std::uint64_t>(bin),
              0x8000000000000000ULL | static_cast<std::uint64_t>(utc.Ticks()));
    const DateTime back = DateTime::FromBinary(bin, plus3);
    EXPECT_EQ(back.Ticks(), local.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // Read in another zone, the same instant shows that zone's clock time.
    EXPECT_EQ(DateTime::FromBinary(bin, TimeSpan(1, 0, 0)).Hour(), 1);
}

TEST(DateTime, BinaryRoundTripsEveryKind) {
    // A negative offset with a half hour checks that both parts are applied with the same sign.
    // Local 1999-12-31 23:59:59 becomes 05:29:59 UTC on the next day and has to come back across
    // the year boundary.
    const TimeSpan offset(-5, -30, 0);
    const DateTime values[] = {
        DateTime(),
        DateTime::MaxValue(),
        DateTime(2021, 6, 7, 8, 9, 10, 11, DateTimeKind::Utc),
        DateTime(1999, 12, 31, 23, 59, 59, DateTimeKind::Local),
        DateTime(1, 1, 1, 1, 0, 0, DateTimeKind::Local),  // UTC ticks would be negative
        DateTime(2021, 6, 7).AddTicks(1234567)};
    for (const auto& v : values) {
        const DateTime back = DateTime::FromBinary(v.ToBinary(offset), offset);
        EXPECT_EQ(back.Ticks(), v.Ticks()) << v.ToString("o", Culture::Invariant());
        EXPECT_EQ(back.Kind(), v.Kind());
    }
    // Both flag bits are clear here, so the whole number is read as ticks: 4611686018427387903,
    // which is above the maximum.
    EXPECT_THROW((void)DateTime::FromBinary(0x3FFFFFFFFFFFFFFFLL), engine::ArgumentException);
}

TEST(DateTime, ArithmeticAndDifferences) {
    const DateTime d(2020, 1, 31, 10, 0, 0);
    // A day that the target month lacks is clamped to that month's last day: 31 January becomes 29
    // February in 2020 and 28 February in 2019.
    EXPECT_EQ(d.AddMonths(1), DateTime(2020, 2, 29, 10, 0, 0));
    EXPECT_EQ(d.AddYears(-1).AddMonths(1), DateTime(2019, 2, 28, 10, 0, 0));
    EXPECT_EQ(d.AddDays(1.5), DateTime(2020, 2, 1, 22, 0, 0));
    // A ten-millionth of a second is exactly one tick, so fractional seconds must not be rounded
    // to milliseconds.
    EXPECT_EQ(d.AddSeconds(0.0000001).Ticks() - d.Ticks(), 1);
    EXPECT_EQ((DateTime(2020, 3, 1) - DateTime(2020, 2, 1)).TotalDays(), 29.0);
    EXPECT_EQ(d.Date(), DateTime(2020, 1, 31));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(10, 0, 0));
    EXPECT_LT(DateTime(2020, 1, 1), DateTime(2020, 1, 2));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1577836800000),
              DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // The value lies 9995 ticks before the epoch. Division by 10000 that truncates toward zero
    // would give 0, so the conversion has to round down to reach -1.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).AddTicks(5).ToUnixTimeMilliseconds(), -1);
}

// Shared by the DateTime and TimeSpan format tables. The TimeSpan loop formats with one fixed
// culture and does not read `culture`.
struct FormatCase {
    const char* culture;
    const char* format;
    const char* expected;
};

TEST(DateTime, StandardAndCustomFormats) {
    // 89 ms is 890000 ticks, and 1234 more make 891234, which prints as the seven-digit fraction
    // .0891234.
    const DateTime d = DateTime(2021, 3, 4, 15, 6, 7, 89, DateTimeKind::Utc).AddTicks(1234);
    // A single letter is taken as a standard format, so a lone custom specifier needs a percent
    // sign, as in "%d" for the day number. In a custom format '/' stands for the culture's date
    // separator, hence "04.03" for de-DE. The Turkish day name is split into two literals because
    // a hex escape would otherwise take the following 'e' as another digit.
    const FormatCase cases[] = {
        {"", "G", "03/04/2021 15:06:07"},
        {"", "", "03/04/2021 15:06:07"},
        {"", "d", "03/04/2021"},
        {"", "D", "Thursday, 04 March 2021"},
        {"", "o", "2021-03-04T15:06:07.0891234Z"},
        {"", "s", "2021-03-04T15:06:07"},
        {"", "u", "2021-03-04 15:06:07Z"},
        {"", "r", "Thu, 04 Mar 2021 15:06:07 GMT"},
        {"", "M", "March 04"},
        {"", "Y", "2021 March"},
        {"en-US", "G", "3/4/2021 3:06:07 PM"},
        {"en-US", "f", "Thursday, March 4, 2021 3:06 PM"},
        {"en-US", "F", "Thursday, March 4, 2021 3:06:07 PM"},
        {"en-US", "t", "3:06 PM"},
        {"en-US", "T", "3:06:07 PM"},
        {"en-US", "M", "March 4"},
        {"en-US", "Y", "March 2021"},
        {"en-GB", "g", "04/03/2021 15:06"},
        {"de-DE", "D", "Donnerstag, 4. M\xC3\xA4rz 2021"},
        {"de-DE", "d", "04.03.2021"},
        {"fr-FR", "D", "jeudi 4 mars 2021"},
        {"tr-TR", "d", "4.03.2021"},
        {"tr-TR", "D",
         "4 Mart 2021 Per\xC5\x9F"
         "embe"},
        {"tr-TR", "hh:mm tt", "03:06 \xC3\x96S"},
        {"", "yyyy-MM-dd HH:mm:ss.fff", "2021-03-04 15:06:07.089"},
        {"", "yy M d h m s t", "21 3 4 3 6 7 P"},
        {"", "ddd dddd MMM MMMM", "Thu Thursday Mar March"},
        {"", "HH:mm:ss.FFFFFFF", "15:06:07.0891234"},
        {"", "'at' HH\\h 'o''clock'", "at 15h oclock"},
        {"", "%d", "4"},
        {"", "yyyyMMdd", "20210304"},
        {"", "K|zzz", "Z|+00:00"},
        {"de-DE", "dd/MM HH:mm", "04.03 15:06"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.ToString(c.format, Culture::Get(c.culture)), c.expected)
            << c.culture << " " << c.format;
    }
    // F digits drop trailing zeros, and when no digit is left the decimal point before them goes
    // too.
    EXPECT_EQ(DateTime(2021, 3, 4).ToString("HH:mm:ss.FFF", Culture::Invariant()), "00:00:00");
    // SpecifyKind relabels the value without converting it, so the clock time stays 15:06:07 and
    // only the suffix changes.
    const DateTime local = DateTime::SpecifyKind(d, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("o", Culture::Invariant(), TimeSpan(-2, -30, 0)),
              "2021-03-04T15:06:07.0891234-02:30");
    EXPECT_EQ(
        DateTime::SpecifyKind(d, DateTimeKind::Unspecified).ToString("o", Culture::Invariant()),
        "2021-03-04T15:06:07.0891234");
    // Three ways to be malformed: an unknown standard letter, a quote that is not closed, and
    // eight fraction digits where a tick resolves only seven.
    EXPECT_THROW((void)d.ToString("Q", Culture::Invariant()), engine::FormatException);
    EXPECT_THROW((void)d.ToString("'open", Culture::Invariant()), engine::FormatException);
    EXPECT_THROW((void)d.ToString("ffffffff", Culture::Invariant()), engine::FormatException);
}

TEST(DateTime, TryParseRoundTripAndGeneralForms) {
    const Culture& inv = Culture::Invariant();
    const DateTime utc = DateTime(2021, 3, 4, 15, 6, 7, 89, DateTimeKind::Utc).AddTicks(1234);
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse(utc.ToString("o", inv), parsed));
    EXPECT_EQ(parsed.Ticks(), utc.Ticks());
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Utc);

    // 15:06:07 at +02:00 is 13:06:07 UTC, which reads as 14:06:07 in the +01:00 zone passed in.
    ASSERT_TRUE(DateTime::TryParse("2021-03-04T15:06:07+02:00", parsed, inv, TimeSpan(1, 0, 0)));
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    // Equality compares the point in time without the kind: a Local value equals an Unspecified
    // one here. That is why Kind has its own check.
    EXPECT_EQ(parsed, DateTime(2021, 3, 4, 14, 6, 7));

    ASSERT_TRUE(DateTime::TryParse("03/04/2021 15:06:07", parsed));
    EXPECT_EQ(parsed, DateTime(2021, 3, 4, 15, 6, 7));
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);

    ASSERT_TRUE(DateTime::TryParse("3/4/2021 3:06:07 PM", parsed, Culture::Get("en-US")));
    EXPECT_EQ(parsed, DateTime(2021, 3, 4, 15, 6, 7));
    ASSERT_TRUE(DateTime::TryParse("2021-03-04", parsed));
    EXPECT_EQ(parsed, DateTime(2021, 3, 4));

    // Well-shaped text still fails when a part is out of range, such as 30 February, hour 25 or
    // month 13, and so does a fraction of eight digits.
    for (const char* bad : {"", "2021-02-30T00:00:00Z", "03/04/2021 25:00:00", "garbage",
                            "2021-03-04T15:06:07.12345678Z", "13/01/2021 00:00:00"}) {
        EXPECT_FALSE(DateTime::TryParse(bad, parsed)) << bad;
    }
}

TEST(TimeSpan, PartsTotalsAndText) {
    // The five-part constructor has no room for ticks, so 67 are added apart: 5 ms is 50000 ticks,
    // and 50067 prints as .0050067.
    const TimeSpan t = TimeSpan(1, 2, 3, 4, 5) + TimeSpan(67);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.23456).Ticks(), 12345);  // truncates to ticks
    // Negating a span negates its parts, so a negative span reports negative hours.
    EXPECT_EQ((-t).Hours(), -2);
    EXPECT_THROW((void)TimeSpan::FromDays(1e20), engine::ArgumentOutOfRangeException);
    EXPECT_THROW((void)TimeSpan::FromSeconds(std::nan("")), engine::ArgumentException);
    EXPECT_THROW((void)(TimeSpan::MaxValue() + TimeSpan(1)), engine::ArgumentOutOfRangeException);

    const Culture& inv = Culture::Invariant();
    const FormatCase cases[] = {
        {"", "c", "1.02:03:04.0050067"},
        {"", "g", "1:2:03:04.0050067"},
        {"", "G", "1:02:03:04.0050067"},
        {"", "hh\\:mm\\:ss", "02:03:04"},
        {"", "d\\.h", "1.2"},
        {"", "%m", "3"},
        {"", "ss\\.fff", "04.005"},
        {"", "ss\\.FF", "04."},  // unlike DateTime, the literal stays
        {"", "'T+'dd", "T+01"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.format, inv), c.expected) << c.format;
    // The magnitude is 9223372036854775808 ticks, one more than a signed 64-bit integer holds, so
    // the sign cannot be dropped by plain negation before printing.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan(0, 0, 30).ToString(), "00:00:30");
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).ToString("g", Culture::Get("de-DE")), "0:00:01,5");
    EXPECT_THROW((void)t.ToString("hh:mm", inv), engine::FormatException);  // ':' must be escaped
    EXPECT_THROW((void)t.ToString("x", inv), engine::FormatException);
}

TEST(TimeSpan, TryParseReadsWhatToStringWrites) {
    const TimeSpan values[] = {TimeSpan(), TimeSpan(1, 2, 3, 4, 5) + TimeSpan(67),
                               -TimeSpan(0, 0, 30), TimeSpan::MaxValue(), TimeSpan::MinValue()};
    for (const auto& v : values) {
        // Starts at 99 ticks so that a parse which succeeds without writing its result fails, even
        // for the zero span.
        TimeSpan parsed(99);
        ASSERT_TRUE(TimeSpan::TryParse(v.ToString(), parsed)) << v.ToString();
        EXPECT_EQ(parsed, v);
        ASSERT_TRUE(TimeSpan::TryParse(v.ToString("g", Culture::Invariant()), parsed));
        EXPECT_EQ(parsed, v);
    }
    TimeSpan parsed;
    // A lone number counts days, while two numbers joined by a colon are hours and minutes.
    ASSERT_TRUE(TimeSpan::TryParse("3", parsed));
    EXPECT_EQ(parsed, TimeSpan(3, 0, 0, 0));
    ASSERT_TRUE(TimeSpan::TryParse("1:30", parsed));
    EXPECT_EQ(parsed, TimeSpan(1, 30, 0));
    // Parts do not carry over: 60 minutes or 24 hours is rejected, not normalised. "1.5" fails
    // because a day count followed by a point needs a time after it.
    for (const char* bad :
         {"", "1:60", "24:00:00", "1.5", "abc", "1:2:3:4:5:6", "00:00:00.12345678"}) {
        EXPECT_FALSE(TimeSpan::TryParse(bad, parsed)) << bad;
    }
}

}  // namespace
