/*
 * Checks how cultures are looked up, how they map letter case in UTF-8 text and how the current
 * one is chosen and reset. Case mapping is tried first on hand-picked letters, then on recorded
 * results from a data file, and last on letters outside the basic plane. The tests run without an
 * engine, so the current culture is shared by the whole process. The test that changes it
 * therefore ends with a reset, which leaves later tests the default en-US.
 */
#include "engine/core/Culture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"
#include "support/SourceTree.h"

namespace {

using engine::Culture;

struct CaseMapping {
    const char* culture;
    const char* lower;
    const char* upper;
};

TEST(Culture, CaseMappingHonoursTurkishI) {
    // Letters outside ASCII are written as UTF-8 bytes. A hex escape takes in every hex digit that
    // follows, so the literal is split before the "e" and "E" of the German word, which would
    // otherwise become part of the byte.
    const CaseMapping cases[] = {
        {"tr-TR", "i", "\xC4\xB0"},  // i -> İ
        {"tr-TR", "\xC4\xB1", "I"},  // ı -> I
        {"tr-TR", "istanbul", "\xC4\xB0STANBUL"},
        {"en-US", "istanbul", "ISTANBUL"},
        {"", "\xC3\xA7\xC3\xB6\xC3\xBC\xC3\xA9", "\xC3\x87\xC3\x96\xC3\x9C\xC3\x89"},  // çöüé
        {"en-US", "\xCE\xB1\xCF\x89", "\xCE\x91\xCE\xA9"},                             // αω
        {"en-US", "\xD0\xB6\xD1\x8F", "\xD0\x96\xD0\xAF"},                             // жя
        {"de-DE",
         "stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"},  // ß has no one-letter capital
    };
    for (const auto& c : cases) {
        const Culture& culture = Culture::Get(c.culture);
        // Only the lower to upper direction is tested with this table. The reverse is checked
        // separately below.
        EXPECT_EQ(culture.ToUpper(c.lower), c.upper) << c.culture << " " << c.lower;
    }
    const Culture& tr = Culture::Get("tr-TR");
    EXPECT_EQ(tr.ToLower("I\xC4\xB0"), "\xC4\xB1i");
    // Elsewhere the Turkish letters keep their own case rather than leaving the alphabet.
    const Culture& en = Culture::Get("en-US");
    EXPECT_EQ(en.ToUpper("\xC4\xB1"), "\xC4\xB1");
    EXPECT_EQ(en.ToLower("\xC4\xB0I"), "\xC4\xB0i");
    EXPECT_EQ(en.ToLower("\xC3\x80\xC5\xBD\xCE\xA3"), "\xC3\xA0\xC5\xBE\xCF\x83");  // ÀŽΣ
    // Invalid UTF-8 passes through untouched.
    EXPECT_EQ(en.ToUpper(std::string("a\xFF"
                                     "b\xC3",
                                     4)),
              std::string("A\xFF"
                          "B\xC3",
                          4));
}

TEST(Culture, CaseMappingCoversEveryUnicodePairAsTheRuntimeMapsThem) {
    // Texts the engine's scripting runtime (Mono) mapped; tests/data/text/MonoFormatCases.cs
    // regenerates them.
    std::ifstream in(std::filesystem::path(SCOPELINE_SOURCE_DIR) /
                     "tests/data/text/mono-format-cases.json");
    int checked = 0;
    for (const auto& c : nlohmann::json::parse(in)) {
        // The file also holds records of other kinds, and those without a "case" key are skipped.
        if (!c.contains("case")) continue;
        const Culture& culture = Culture::Get(c.at("culture").get<std::string>());
        const std::string text = c.at("text");
        const std::string mapped =
            c.at("case") == "upper" ? culture.ToUpper(text) : culture.ToLower(text);
        EXPECT_EQ(mapped, c.at("expected").get<std::string>())
            << culture.Name() << " " << c.at("case").get<std::string>() << " " << text;
        ++checked;
    }
    // The loop passes without checking anything if no record matches, so the count proves that
    // enough case records were really compared.
    EXPECT_GT(checked, 30);
    // Beyond the basic plane too (Deseret), which the runtime's UTF-16 tables cannot reach.
    const Culture& en = Culture::Get("en-US");
    // These four bytes encode U+10428, whose capital is U+10400. In UTF-16 each needs two units,
    // so a table indexed by single units has no entry for them.
    EXPECT_EQ(en.ToUpper("\xF0\x90\x90\xA8"), "\xF0\x90\x90\x80");
    EXPECT_EQ(en.ToLower("\xF0\x90\x90\x80"), "\xF0\x90\x90\xA8");
}

TEST(Culture, LookupAndConventions) {
    EXPECT_TRUE(Culture::Get("").IsInvariant());
    // The addresses are compared, so both spellings must reach one shared object: letter case and
    // underscore against hyphen do not matter.
    EXPECT_EQ(&Culture::Get("EN_us"), &Culture::Get("en-US"));
    EXPECT_EQ(Culture::Find("xx-XX"), nullptr);
    // Find reports an unknown name with null, while Get throws, so a caller that is not sure of a
    // name has to use Find.
    EXPECT_THROW((void)Culture::Get("xx-XX"), engine::ArgumentException);
    EXPECT_EQ(Culture::Get("tr-TR").Number().decimalSeparator, ",");
    EXPECT_EQ(Culture::Get("de-DE").Number().groupSeparator, ".");
    EXPECT_EQ(Culture::Get("en-GB").RegionName(), "GB");
    EXPECT_EQ(Culture::Invariant().Dates().shortDatePattern, "MM/dd/yyyy");
}

TEST(Culture, CurrentDefaultsToEnUsAndResetsWithTheStatics) {
    EXPECT_EQ(Culture::Current().Name(), "en-US");
    // An unknown name is refused with false and leaves the current culture unchanged.
    EXPECT_FALSE(Culture::SetCurrent("nope"));
    EXPECT_EQ(Culture::Current().Name(), "en-US");
    ASSERT_TRUE(Culture::SetCurrent("tr-TR"));
    EXPECT_EQ(Culture::Current().Name(), "tr-TR");
    engine::StaticRegistry::ResetAll();
    EXPECT_EQ(Culture::Current().Name(), "en-US");
    // A second launch registers its reset again.
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    // This second reset would leave de-DE in place if the culture registered its reset only once
    // and ResetAll had used that up.
    engine::StaticRegistry::ResetAll();
    EXPECT_EQ(Culture::Current().Name(), "en-US");
}

}  // namespace
