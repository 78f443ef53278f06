/*
 * Runs LanguageConfig::OnValidate over a table of edited configurations and compares the whole
 * result with each row: error text, default language code, locale settings, warning count and
 * number of special fonts. A row supplies the edited state, the loop lays it over a new MakeConfig
 * object, and SettingsOf turns the settings into a plain list for comparison. The locales stay
 * those of MakeConfig throughout, so every expected code and order derives from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/localisation/LanguageConfig.h"
#include "foundation/localisation/LocalisationTestSupport.h"

namespace localisation_test {
namespace {

using Settings = std::vector<std::pair<std::string, bool>>;

// Copies the entries into a vector of pairs, so a comparison checks their order as well as their
// values.
Settings SettingsOf(const LanguageConfig& config) {
    Settings settings;
    for (const auto& entry : config.ActiveLocaleSettings.Entries())
        settings.emplace_back(entry.key, entry.value);
    return settings;
}

using LanguageConfigValidationTest = LocalisationTest;

TEST_F(LanguageConfigValidationTest, EditedConfigurationKeepsItsInvariants) {
    LaunchWith();
    struct Case {
        const char* name;
        const char* defaultLanguage;
        Settings before;
        std::vector<const char*> fontKeys;
        // expected
        const char* error;
        // A row that expects "xx" shows that the code was left alone, since the loop plants that
        // value before validating.
        const char* code;
        Settings after;
        bool warnsDefaultActivated;
    };
    const Settings allFour = {
        {"English", true}, {"Turkish", true}, {"French", true}, {"German", false}};
    const Case cases[] = {
        {"missing default: only the error is set",
         "Klingon",
         {{"Elvish", true}},
         {"Elvish"},
         "Default Language Does Not Exist!",
         "xx",
         {{"Elvish", true}},
         false},
        {"settings rebuilt in locale order, earlier values kept, removed names dropped",
         "Turkish",
         {{"German", true}, {"Elvish", true}, {"Turkish", true}, {"English", false}},
         {"Turkish"},
         "",
         "tr",
         {{"English", false}, {"Turkish", true}, {"French", false}, {"German", true}},
         false},
        {"unknown font keys are listed",
         "English",
         allFour,
         {"Turkish", "Elvish", "Dwarvish"},
         "Font Elvish does not exist\nFont Dwarvish does not exist\n",
         "en",
         allFour,
         false},
        {"inactive default is turned on",
         "French",
         allFour,
         {},
         "",
         "fr",
         {{"English", true}, {"Turkish", true}, {"French", true}, {"German", false}},
         false},
        {"default set to inactive",
         "German",
         allFour,
         {},
         "",
         "de",
         {{"English", true}, {"Turkish", true}, {"French", true}, {"German", true}},
         true},
        {"default missing from the settings",
         "English",
         {{"Turkish", true}},
         {},
         "",
         "en",
         {{"English", true}, {"Turkish", true}, {"French", false}, {"German", false}},
         true},
    };
    // For example, the second row starts with German, Elvish, Turkish, English. Validation drops
    // Elvish, adds French as false because it had no earlier value, and yields English, Turkish,
    // French, German, the order of the locales.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        auto config = MakeConfig();
        config->DefaultLanguage = c.defaultLanguage;
        config->DefaultLanguageCode = "xx";
        // Planted so that rows expecting an empty error prove that an old message is cleared.
        config->validationError = "stale message";
        config->ActiveLocaleSettings = {};
        for (const auto& [name, on] : c.before) config->ActiveLocaleSettings.Set(name, on);
        config->SpecialFonts = {};
        for (const char* key : c.fontKeys) config->SpecialFonts.Set(key, {"Some SDF"});

        config->OnValidate();

        EXPECT_EQ(config->validationError, c.error);
        EXPECT_EQ(config->DefaultLanguageCode, c.code);
        EXPECT_EQ(SettingsOf(*config), c.after);
        // Counting, rather than searching, also catches a warning that is logged twice.
        EXPECT_EQ(logs.Count("Default Language Set to Active."), c.warnsDefaultActivated ? 1 : 0);
        EXPECT_EQ(config->SpecialFonts.size(), c.fontKeys.size());  // fonts are only reported
    }
}

}  // namespace
}  // namespace localisation_test
