/*
 * Provides a fixed table of six cultures with their number and date formats, a process-wide
 * current culture, and case mapping of UTF-8 text. The table is built on first use and not changed
 * afterwards, so lookups hand out references and pointers into it. The current culture is an
 * atomic pointer to one of its entries, where null stands for the default. ToUpper and ToLower
 * decode the text one code point at a time, apply the Turkish rules for the letter i where the
 * culture asks for them, and leave other letters to ICU.
 */
#include "engine/core/Culture.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include <unicode/uchar.h>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"

namespace engine {
namespace {

// Day tables start at Sunday, as the Turkish, German and French ones below do; keep that order,
// since entries are found by position.
const std::array<std::string, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
const std::array<std::string, 7> kEnglishDaysShort = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
const std::array<std::string, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> kEnglishMonthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Shared by the cultures that write a decimal comma. The one percent pattern serves both positive
// and negative values, and fields not set here keep the NumberFormat defaults.
NumberFormat CommaDecimal(std::string group, int percentPattern, std::string currency,
                          int currencyPos, int currencyNeg) {
    NumberFormat n;
    n.decimalSeparator = ",";
    n.groupSeparator = std::move(group);
    n.percentPositivePattern = percentPattern;
    n.percentNegativePattern = percentPattern;
    n.currencySymbol = std::move(currency);
    n.currencyPositivePattern = currencyPos;
    n.currencyNegativePattern = currencyNeg;
    return n;
}

// The order of the entries matters: Invariant() takes index 0 and DefaultCurrent() index 1. Add
// new cultures after those two.
std::vector<Culture> BuildCultures() {
    std::vector<Culture> all;
    all.reserve(6);

    // Filled by position: seven patterns, the AM and PM designators, the date and time separators,
    // then long and short day names and long and short month names. The English cultures start
    // from a copy of this.
    DateFormat invariantDates{"MM/dd/yyyy",
                              "dddd, dd MMMM yyyy",
                              "HH:mm",
                              "HH:mm:ss",
                              "dddd, dd MMMM yyyy HH:mm:ss",
                              "MMMM dd",
                              "yyyy MMMM",
                              "AM",
                              "PM",
                              "/",
                              ":",
                              kEnglishDays,
                              kEnglishDaysShort,
                              kEnglishMonths,
                              kEnglishMonthsShort};
    all.emplace_back("", "iv", "IV", "Invariant Language (Invariant Country)", NumberFormat{},
                     invariantDates, false);

    NumberFormat enUsNumber;
    enUsNumber.percentPositivePattern = 1;
    enUsNumber.percentNegativePattern = 1;
    enUsNumber.currencySymbol = "$";
    enUsNumber.currencyNegativePattern = 1;
    // Only the patterns differ from the invariant ones; separators, designators and English names
    // carry over.
    DateFormat enUsDates = invariantDates;
    enUsDates.shortDatePattern = "M/d/yyyy";
    enUsDates.longDatePattern = "dddd, MMMM d, yyyy";
    enUsDates.shortTimePattern = "h:mm tt";
    enUsDates.longTimePattern = "h:mm:ss tt";
    enUsDates.fullDateTimePattern = "dddd, MMMM d, yyyy h:mm:ss tt";
    enUsDates.monthDayPattern = "MMMM d";
    enUsDates.yearMonthPattern = "MMMM yyyy";
    all.emplace_back("en-US", "en", "US", "English (United States)", enUsNumber, enUsDates, false);

    // Takes the US number format and changes just the currency symbol.
    NumberFormat enGbNumber = enUsNumber;
    enGbNumber.currencySymbol = "\xC2\xA3";
    DateFormat enGbDates = invariantDates;
    enGbDates.shortDatePattern = "dd/MM/yyyy";
    enGbDates.longDatePattern = "dddd, d MMMM yyyy";
    enGbDates.fullDateTimePattern = "dddd, d MMMM yyyy HH:mm:ss";
    enGbDates.monthDayPattern = "d MMMM";
    enGbDates.yearMonthPattern = "MMMM yyyy";
    enGbDates.amDesignator = "am";
    enGbDates.pmDesignator = "pm";
    all.emplace_back("en-GB", "en", "GB", "English (United Kingdom)", enGbNumber, enGbDates, false);

    // Some names are split into adjacent literals because a hex escape swallows every hex digit
    // after it: "\x87" followed directly by "ar" would be read as the escape \x87a. Keep the
    // splits when editing.
    DateFormat trDates{
        "d.MM.yyyy",
        "d MMMM yyyy dddd",
        "HH:mm",
        "HH:mm:ss",
        "d MMMM yyyy dddd HH:mm:ss",
        "d MMMM",
        "MMMM yyyy",
        "\xC3\x96\xC3\x96",
        "\xC3\x96S",
        ".",
        ":",
        {"Pazar", "Pazartesi", "Sal\xC4\xB1",
         "\xC3\x87"
         "ar\xC5\x9F"
         "amba",
         "Per\xC5\x9F"
         "embe",
         "Cuma", "Cumartesi"},
        {"Paz", "Pzt", "Sal",
         "\xC3\x87"
         "ar",
         "Per", "Cum", "Cmt"},
        {"Ocak",
         "\xC5\x9E"
         "ubat",
         "Mart", "Nisan", "May\xC4\xB1s", "Haziran", "Temmuz", "A\xC4\x9Fustos", "Eyl\xC3\xBCl",
         "Ekim", "Kas\xC4\xB1m", "Aral\xC4\xB1k"},
        {"Oca",
         "\xC5\x9E"
         "ub",
         "Mar", "Nis", "May", "Haz", "Tem", "A\xC4\x9Fu", "Eyl", "Eki", "Kas", "Ara"}};
    // The final true switches on Turkish casing; this is the only culture that sets it.
    all.emplace_back("tr-TR", "tr", "TR", "Turkish (T\xC3\xBCrkiye)",
                     CommaDecimal(".", 2, "\xE2\x82\xBA", 0, 1), trDates, true);

    DateFormat deDates{
        "dd.MM.yyyy",
        "dddd, d. MMMM yyyy",
        "HH:mm",
        "HH:mm:ss",
        "dddd, d. MMMM yyyy HH:mm:ss",
        "d. MMMM",
        "MMMM yyyy",
        "AM",
        "PM",
        ".",
        ":",
        {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
        {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
        {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September",
         "Oktober", "November", "Dezember"},
        {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov",
         "Dez"}};
    all.emplace_back("de-DE", "de", "DE", "German (Germany)",
                     CommaDecimal(".", 0, "\xE2\x82\xAC", 3, 8), deDates, false);

    DateFormat frDates{"dd/MM/yyyy",
                       "dddd d MMMM yyyy",
                       "HH:mm",
                       "HH:mm:ss",
                       "dddd d MMMM yyyy HH:mm:ss",
                       "d MMMM",
                       "MMMM yyyy",
                       "AM",
                       "PM",
                       "/",
                       ":",
                       {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
                       {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."},
                       {"janvier", "f\xC3\xA9vrier", "mars", "avril", "mai", "juin", "juillet",
                        "ao\xC3\xBBt", "septembre", "octobre", "novembre",
                        "d\xC3\xA9"
                        "cembre"},
                       {"janv.", "f\xC3\xA9vr.", "mars", "avr.", "mai", "juin", "juil.",
                        "ao\xC3\xBBt", "sept.", "oct.", "nov.",
                        "d\xC3\xA9"
                        "c."}};
    // French groups with a narrow no-break space, as current .NET on ICU does.
    all.emplace_back("fr-FR", "fr", "FR", "French (France)",
                     CommaDecimal("\xE2\x80\xAF", 0, "\xE2\x82\xAC", 3, 8), frDates, false);
    return all;
}

const std::vector<Culture>& Cultures() {
    // A function-local static is initialised once, even when several threads arrive together. The
    // vector is const from then on, so pointers to its elements stay valid while it lives.
    static const std::vector<Culture> all = BuildCultures();
    return all;
}

const Culture& DefaultCurrent() {
    // Index 1 is en-US.
    return Cultures()[1];
}

// Null until SetCurrent succeeds, and again after ResetCurrent; Current() then answers with the
// default.
std::atomic<const Culture*> gCurrent{nullptr};

// Compares names ignoring ASCII case and treating '_' as '-', so "en_us" matches "en-US". Lengths
// must agree, so "en" alone does not.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto norm = [](char c) {
            if (c == '_') return '-';
            if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
            return c;
        };
        if (norm(a[i]) != norm(b[i])) return false;
    }
    return true;
}

// --- UTF-8 and simple case mapping ----------------------------------------------------

/// Decodes one code point at `i`; returns false (and leaves `i`) for an invalid sequence.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
    // The caller must pass an `i` inside the text, as MapText's loop does.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    // The high bits of the lead byte give the sequence length and the rest are the first payload
    // bits. For 0xC4 0xB0 the length is 2 and the payload 0x04; the loop below then yields (0x04
    // << 6) | 0x30 = 0x130.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte in lead position, or 0xF8 and above.
        return false;
    }
    // The text ends in the middle of the sequence; checked before the loop reads those bytes.
    if (i + static_cast<size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. It rejects overlong
    // forms, such as 0xC0 0x80, which decodes to 0 but claims two bytes. Surrogates and values
    // above 0x10FFFF are refused as well.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Moved only after all checks have passed, which is what lets MapText step over a bad byte by
    // itself.
    i += static_cast<size_t>(len);
    return true;
}

// The inverse of DecodeUtf8, without its checks. For example, 0x131 is below 0x800 and becomes
// 0xC0 | 4 = 0xC4 and 0x80 | 0x31 = 0xB1.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Unicode's simple (one to one) case pairs, as ICU holds them for the Unicode version it
// ships; unpaired characters map to themselves.
char32_t SimpleUpper(char32_t c) {
    // One code point in, one out, whatever the locale: U+00DF stays as it is, because its full
    // upper case is two letters.
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t SimpleLower(char32_t c) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// ICU's simple mapping turns U+0130 into 'i' and U+0131 into 'I' regardless of language, so
// ToUpper and ToLower handle both before calling it.
constexpr char32_t kDottedCapitalI = 0x0130;
constexpr char32_t kDotlessSmallI = 0x0131;

template <class Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    // Only a starting size: a mapped character can take more bytes than its source, as when
    // Turkish 'i' goes from one byte to two.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) {
            // An invalid byte is copied unchanged and decoding resumes at the next one, so damaged
            // text keeps its bytes.
            out += text[i++];
            continue;
        }
        AppendUtf8(out, map(cp));
    }
    return out;
}

}  // namespace

Culture::Culture(std::string name, std::string language, std::string region,
                 std::string englishName, NumberFormat number, DateFormat dates, bool turkishCasing)
    : name_(std::move(name)),
      language_(std::move(language)),
      region_(std::move(region)),
      englishName_(std::move(englishName)),
      number_(std::move(number)),
      dates_(std::move(dates)),
      turkishCasing_(turkishCasing) {}

const Culture& Culture::Invariant() {
    return Cultures()[0];
}

// Returns null for an unknown name, with no fall back from a region to its language. Use Get where
// a missing culture should throw.
const Culture* Culture::Find(std::string_view name) {
    for (const auto& c : Cultures()) {
        if (SameName(c.Name(), name)) return &c;
    }
    return nullptr;
}

const Culture& Culture::Get(std::string_view name) {
    if (const auto* c = Find(name)) return *c;
    throw ArgumentException("Culture is not supported. (Parameter 'name') " + std::string(name) +
                            " is an invalid culture identifier.");
}

const Culture& Culture::Current() {
    // Acquire pairs with the release stores in SetCurrent and ResetCurrent, so a thread that sees
    // the pointer also sees the culture it points to.
    const Culture* c = gCurrent.load(std::memory_order_acquire);
    return c != nullptr ? *c : DefaultCurrent();
}

bool Culture::SetCurrent(std::string_view name) {
    const Culture* c = Find(name);
    // An unknown name leaves the current culture as it was.
    if (c == nullptr) return false;
    // Registered on the first successful change; before that there is nothing to undo.
    static ResetOnce reset([] { ResetCurrent(); });
    gCurrent.store(c, std::memory_order_release);
    return true;
}

void Culture::ResetCurrent() {
    gCurrent.store(nullptr, std::memory_order_release);
}

std::string Culture::ToUpper(std::string_view text) const {
    const bool turkish = turkishCasing_;
    return MapText(text, [turkish](char32_t c) -> char32_t {
        // Turkish pairs 'i' with U+0130 and U+0131 with 'I'. In other cultures 'i' goes through
        // ICU to 'I', and U+0131 is returned unchanged.
        if (turkish && c == 'i') return kDottedCapitalI;
        if (c == kDotlessSmallI) return turkish ? U'I' : c;
        return SimpleUpper(c);
    });
}

std::string Culture::ToLower(std::string_view text) const {
    const bool turkish = turkishCasing_;
    return MapText(text, [turkish](char32_t c) -> char32_t {
        // The mirror of ToUpper: Turkish 'I' becomes U+0131 and U+0130 becomes 'i', while other
        // cultures keep U+0130 as it is.
        if (turkish && c == 'I') return kDotlessSmallI;
        if (c == kDottedCapitalI) return turkish ? U'i' : c;
        return SimpleLower(c);
    });
}

}  // namespace engine
