#pragma once
// Cultures: the number and date conventions and case rules of a language and region.
//
// A small fixed set is built in (invariant, en-US, en-GB, tr-TR, de-DE, fr-FR); each is an
// immutable process-wide object, so references to them stay valid for the whole run. The
// current culture is what the device profile chose (default en-US); code that the game
// specifies as culture-independent passes Culture::Invariant() instead.

#include <array>
#include <string>
#include <string_view>

namespace engine {

/// Number conventions. Pattern numbers follow .NET's NumberFormatInfo.
struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    int numberDecimalDigits = 2;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";
    int percentDecimalDigits = 2;
    int percentPositivePattern = 0;  ///< 0 "n %", 1 "n%", 2 "%n", 3 "% n"
    int percentNegativePattern = 0;  ///< 0 "-n %", 1 "-n%", 2 "-%n" (others as .NET)
    std::string currencySymbol = "\xC2\xA4";
    int currencyDecimalDigits = 2;
    int currencyPositivePattern = 0;  ///< 0 "$n", 1 "n$", 2 "$ n", 3 "n $"
    int currencyNegativePattern = 0;  ///< 0 "($n)", 1 "-$n", 8 "-n $" (others as .NET)
};

/// Date and time conventions; patterns use .NET custom format specifiers.
struct DateFormat {
    std::string shortDatePattern;     ///< "d"
    std::string longDatePattern;      ///< "D"
    std::string shortTimePattern;     ///< "t"
    std::string longTimePattern;      ///< "T"
    std::string fullDateTimePattern;  ///< "F"
    std::string monthDayPattern;      ///< "M"
    std::string yearMonthPattern;     ///< "Y"
    std::string amDesignator;
    std::string pmDesignator;
    std::string dateSeparator;
    std::string timeSeparator;
    std::array<std::string, 7> dayNames;  ///< Sunday first
    std::array<std::string, 7> abbreviatedDayNames;
    std::array<std::string, 12> monthNames;  ///< January first
    std::array<std::string, 12> abbreviatedMonthNames;
};

class Culture {
public:
    // --- Lookup ----------------------------------------------------------------------
    [[nodiscard]] static const Culture& Invariant();
    /// The culture named `name` ("" is invariant; case and '_' for '-' are tolerated),
    /// or nullptr when it is not one of ours.
    [[nodiscard]] static const Culture* Find(std::string_view name);
    /// As Find, but throws engine::ArgumentException for an unknown name.
    [[nodiscard]] static const Culture& Get(std::string_view name);

    // --- Current culture (process-wide; thread-safe) -------------------------------------
    [[nodiscard]] static const Culture& Current();
    /// Makes `name` current; returns false and keeps the current one when it is unknown.
    /// Registers with engine::StaticRegistry so a reset restores en-US.
    static bool SetCurrent(std::string_view name);
    /// Restores the default current culture, en-US.
    static void ResetCurrent();

    // --- Identity ----------------------------------------------------------------------
    [[nodiscard]] const std::string& Name() const { return name_; }  ///< "en-US"; "" invariant
    [[nodiscard]] const std::string& TwoLetterLanguageName() const { return language_; }
    [[nodiscard]] const std::string& RegionName() const { return region_; }  ///< "US"
    [[nodiscard]] const std::string& EnglishName() const { return englishName_; }
    [[nodiscard]] bool IsInvariant() const { return name_.empty(); }

    // --- Conventions -------------------------------------------------------------------
    [[nodiscard]] const NumberFormat& Number() const { return number_; }
    [[nodiscard]] const DateFormat& Dates() const { return dates_; }

    // --- Case mapping on UTF-8 text ----------------------------------------------------
    /// Unicode's simple (one to one) case mapping of every character that has a case pair
    /// (µ -> Μ, ẞ -> ß, ǅ -> Ǆ/ǆ, ϐ -> Β, ａ -> Ａ), from ICU. Turkish maps i <-> İ and
    /// ı <-> I; other cultures leave İ and ı as they are when the mapping would leave the
    /// Turkish alphabet, as .NET does. Invalid UTF-8 bytes pass through.
    [[nodiscard]] std::string ToUpper(std::string_view text) const;
    [[nodiscard]] std::string ToLower(std::string_view text) const;

    Culture(std::string name, std::string language, std::string region, std::string englishName,
            NumberFormat number, DateFormat dates, bool turkishCasing);

private:
    std::string name_;
    std::string language_;
    std::string region_;
    std::string englishName_;
    NumberFormat number_;
    DateFormat dates_;
    bool turkishCasing_;
};

}  // namespace engine
