#pragma once
// Dates and durations with .NET semantics: both count ticks of 100 ns; a DateTime counts from
// 0001-01-01 00:00 in the proleptic Gregorian calendar and carries a kind (unspecified, UTC,
// local). Text forms and the 64-bit binary encoding match .NET, because saves and servers
// store them.
//
// There is no operating-system time zone here: wherever .NET would consult the local zone
// (local kind in ToBinary/FromBinary, "z"/"K" in formats, offsets in parsed text), the caller
// passes the local UTC offset explicitly; it defaults to zero. Nothing here reads the system
// clock: "now" comes from the engine's clock.

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"

namespace engine {

class Culture;

/// std::chrono view of a tick count.
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    // --- Construction ------------------------------------------------------------------
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    /// These truncate to whole ticks as .NET Core does; NaN throws ArgumentException and
    /// out-of-range values throw ArgumentOutOfRangeException (.NET: OverflowException).
    [[nodiscard]] static TimeSpan FromDays(double value);
    [[nodiscard]] static TimeSpan FromHours(double value);
    [[nodiscard]] static TimeSpan FromMinutes(double value);
    [[nodiscard]] static TimeSpan FromSeconds(double value);
    [[nodiscard]] static TimeSpan FromMilliseconds(double value);
    [[nodiscard]] static constexpr TimeSpan FromTicks(std::int64_t ticks) {
        return TimeSpan(ticks);
    }
    [[nodiscard]] static constexpr TimeSpan FromChrono(TickDuration d) {
        return TimeSpan(d.count());
    }

    [[nodiscard]] static constexpr TimeSpan Zero() { return TimeSpan(0); }
    [[nodiscard]] static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    [[nodiscard]] static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    // --- Queries -----------------------------------------------------------------------
    [[nodiscard]] constexpr std::int64_t Ticks() const { return ticks_; }
    [[nodiscard]] constexpr TickDuration ToChrono() const { return TickDuration(ticks_); }
    [[nodiscard]] constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    [[nodiscard]] constexpr int Hours() const { return Part(TicksPerHour, 24); }
    [[nodiscard]] constexpr int Minutes() const { return Part(TicksPerMinute, 60); }
    [[nodiscard]] constexpr int Seconds() const { return Part(TicksPerSecond, 60); }
    [[nodiscard]] constexpr int Milliseconds() const { return Part(TicksPerMillisecond, 1000); }
    [[nodiscard]] double TotalDays() const { return Total(TicksPerDay); }
    [[nodiscard]] double TotalHours() const { return Total(TicksPerHour); }
    [[nodiscard]] double TotalMinutes() const { return Total(TicksPerMinute); }
    [[nodiscard]] double TotalSeconds() const { return Total(TicksPerSecond); }
    [[nodiscard]] double TotalMilliseconds() const { return Total(TicksPerMillisecond); }
    /// Absolute value (.NET's Duration()).
    [[nodiscard]] TimeSpan Duration() const;

    // --- Arithmetic (overflow throws ArgumentOutOfRangeException) -----------------------
    [[nodiscard]] TimeSpan operator-() const;
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // --- Text --------------------------------------------------------------------------
    /// .NET "c": [-][d.]hh:mm:ss[.fffffff]
    [[nodiscard]] std::string ToString() const;
    /// Standard ("c", "g", "G") or custom ("hh\:mm", "mm':'ss\.ff", ...) TimeSpan formats;
    /// an invalid format throws engine::FormatException.
    [[nodiscard]] std::string ToString(std::string_view format, const Culture& culture) const;
    /// Parses [-]d or [-][d.]h:mm[:ss[.fffffff]] (also d:h:mm:ss as "g" writes it).
    [[nodiscard]] static bool TryParse(std::string_view text, TimeSpan& result);

private:
    [[nodiscard]] constexpr int Part(std::int64_t unit, std::int64_t modulo) const {
        return static_cast<int>((ticks_ / unit) % modulo);
    }
    [[nodiscard]] double Total(std::int64_t unit) const {
        return static_cast<double>(ticks_) / static_cast<double>(unit);
    }

    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
constexpr auto EnumNames(DateTimeKind) {
    return std::array{EnumEntry<DateTimeKind>{DateTimeKind::Unspecified, "Unspecified"},
                      EnumEntry<DateTimeKind>{DateTimeKind::Utc, "Utc"},
                      EnumEntry<DateTimeKind>{DateTimeKind::Local, "Local"}};
}

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
constexpr auto EnumNames(DayOfWeek) {
    using E = EnumEntry<DayOfWeek>;
    return std::array{E{DayOfWeek::Sunday, "Sunday"},     E{DayOfWeek::Monday, "Monday"},
                      E{DayOfWeek::Tuesday, "Tuesday"},   E{DayOfWeek::Wednesday, "Wednesday"},
                      E{DayOfWeek::Thursday, "Thursday"}, E{DayOfWeek::Friday, "Friday"},
                      E{DayOfWeek::Saturday, "Saturday"}};
}

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // --- Construction (invalid parts throw ArgumentOutOfRangeException) ----------------
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    [[nodiscard]] static DateTime MinValue() { return DateTime(); }
    [[nodiscard]] static DateTime MaxValue() { return DateTime(MaxTicks); }
    /// 1970-01-01 00:00 UTC.
    [[nodiscard]] static DateTime UnixEpoch();
    [[nodiscard]] static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    [[nodiscard]] static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    // --- Calendar ------------------------------------------------------------------------
    [[nodiscard]] static bool IsLeapYear(int year);
    [[nodiscard]] static int DaysInMonth(int year, int month);

    // --- Queries -------------------------------------------------------------------------
    [[nodiscard]] constexpr std::int64_t Ticks() const { return ticks_; }
    [[nodiscard]] constexpr DateTimeKind Kind() const { return kind_; }
    [[nodiscard]] int Year() const;
    [[nodiscard]] int Month() const;
    [[nodiscard]] int Day() const;
    [[nodiscard]] int Hour() const;
    [[nodiscard]] int Minute() const;
    [[nodiscard]] int Second() const;
    [[nodiscard]] int Millisecond() const;
    [[nodiscard]] engine::DayOfWeek DayOfWeek() const;
    [[nodiscard]] int DayOfYear() const;
    [[nodiscard]] DateTime Date() const;
    [[nodiscard]] TimeSpan TimeOfDay() const;
    [[nodiscard]] std::int64_t ToUnixTimeMilliseconds() const;

    // --- Arithmetic (results outside Min/MaxValue throw ArgumentOutOfRangeException) ------
    [[nodiscard]] DateTime Add(TimeSpan value) const;
    [[nodiscard]] DateTime Subtract(TimeSpan value) const;
    [[nodiscard]] TimeSpan Subtract(DateTime other) const;
    [[nodiscard]] DateTime AddTicks(std::int64_t value) const;
    /// Fractions truncate to whole ticks (.NET 7+ precision).
    [[nodiscard]] DateTime AddMilliseconds(double value) const;
    [[nodiscard]] DateTime AddSeconds(double value) const;
    [[nodiscard]] DateTime AddMinutes(double value) const;
    [[nodiscard]] DateTime AddHours(double value) const;
    [[nodiscard]] DateTime AddDays(double value) const;
    /// Clamps the day to the target month's length, as .NET does.
    [[nodiscard]] DateTime AddMonths(int months) const;
    [[nodiscard]] DateTime AddYears(int years) const;
    [[nodiscard]] friend DateTime operator+(DateTime d, TimeSpan t) { return d.Add(t); }
    [[nodiscard]] friend DateTime operator-(DateTime d, TimeSpan t) { return d.Subtract(t); }
    [[nodiscard]] friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
    DateTime& operator-=(TimeSpan t) { return *this = Subtract(t); }

    /// Compares ticks only; the kind is ignored, as in .NET.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    // --- Zones (the local offset is the caller's; see the file comment) --------------------
    /// Local becomes UTC by subtracting `localOffset`; UTC stays; unspecified is read as local.
    [[nodiscard]] DateTime ToUniversalTime(TimeSpan localOffset = {}) const;
    /// UTC (and unspecified) becomes local by adding `localOffset`; local stays.
    [[nodiscard]] DateTime ToLocalTime(TimeSpan localOffset = {}) const;

    // --- Binary form (.NET ToBinary/FromBinary) --------------------------------------------
    /// Unspecified: the ticks; UTC: ticks | 1 << 62; local: the UTC ticks (ticks minus
    /// `localOffset`, wrapped into 62 bits when negative) with the top bit set.
    [[nodiscard]] std::int64_t ToBinary(TimeSpan localOffset = {}) const;
    /// Inverse of ToBinary; a local value is rebuilt as its UTC ticks plus `localOffset`.
    /// Data outside Min/MaxValue throws ArgumentException.
    [[nodiscard]] static DateTime FromBinary(std::int64_t data, TimeSpan localOffset = {});

    // --- Text ------------------------------------------------------------------------------
    /// Invariant "G": "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] std::string ToString() const;
    /// Standard (d D f F g G m M o O r R s t T u U y Y; "" is "G") or custom formats.
    /// `localOffset` feeds "z" and "K" for local and unspecified values.
    /// An invalid format throws engine::FormatException.
    [[nodiscard]] std::string ToString(std::string_view format, const Culture& culture,
                                       TimeSpan localOffset = {}) const;
    /// Parses the round-trip form ("o", offsets and "Z" included, fraction optional),
    /// "s", "u", "yyyy-MM-dd", and the culture's then the invariant G, g and d forms.
    /// Text with an offset becomes local time at `localOffset`; "Z" gives UTC.
    [[nodiscard]] static bool TryParse(std::string_view text, DateTime& result,
                                       const Culture& culture, TimeSpan localOffset = {});
    [[nodiscard]] static bool TryParse(std::string_view text, DateTime& result);
    /// Parses `text` against one custom (or standard) format exactly.
    [[nodiscard]] static bool TryParseExact(std::string_view text, std::string_view format,
                                            const Culture& culture, DateTime& result,
                                            TimeSpan localOffset = {});

private:
    struct Parts {
        int year;
        int month;
        int day;
        int dayOfYear;
    };
    [[nodiscard]] Parts DateParts() const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
