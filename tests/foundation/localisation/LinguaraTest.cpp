/*
 * Starts the engine on the localisation test data and checks how Linguara picks a language, copies
 * its file to the data folder and serves the texts. Start sets the device's system language and
 * launches with Linguara's load hooks; the tests then look at Linguara, its
 * DefaultLocalizeService, the preferences and the log. Preferences and the copied file carry over
 * from one launch to the next, so several tests quit or relaunch to see what a later start makes
 * of them. Anything a later launch has to find must be saved before the current one ends.
 */
#include "foundation/localisation/Linguara.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "support/EngineTest.h"

namespace localisation_test {
namespace {

using QuorvaleGames::Localization::DefaultLocalizeService;
using QuorvaleGames::Localization::LanguageConfig;
using QuorvaleGames::Localization::Linguara;
using QuorvaleGames::Localization::LocalizationUtility;

// Has to agree with the hash configured for "tr" in the test data: it is the value expected in the
// preferences after each successful copy.
constexpr const char* kTurkishHash = "16ccc3724c2e935fff25e0e2325a4dcd";

// Binary mode keeps the byte-order mark and the CR characters, so comparing two results compares
// the files byte for byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class LinguaraTest : public testing_support::EngineTest {
protected:
    // The device profile has to be in place before Launch, because the language is chosen during
    // the start. The name is pasted into the JSON as it is, so it must not contain quotes or
    // backslashes.
    void Start(const std::string& systemLanguage) {
        SetDeviceProfile(R"({"systemLanguage": ")" + systemLanguage + R"("})");
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                foundation::RegisterFoundationTypes(types);
                Linguara::AddLoadHooks(hooks);
            },
            TestData("localisation"));
    }
    // Gives null when the main service is of another type. Callers fetch it again after a relaunch
    // instead of keeping the pointer from the earlier run.
    [[nodiscard]] static std::shared_ptr<DefaultLocalizeService> Service() {
        return std::dynamic_pointer_cast<DefaultLocalizeService>(
            Linguara::Instance()->MainService());
    }
    // Looks at entries of type Error only, so the same words in a warning do not count.
    [[nodiscard]] bool HasError(const std::string& fragment) const {
        for (const auto& entry : logs.Entries())
            if (entry.type == engine::LogType::Error &&
                entry.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(LinguaraTest, FirstStartCopiesTheSystemLanguageFileAndSavesItsHash) {
    Start("Turkish");

    ASSERT_TRUE(Linguara::IsReady());
    EXPECT_EQ(Linguara::Instance()->State().Value(),
              QuorvaleGames::Rigwright::InitializationResult::Initialized);
    const auto copy = LocalizationUtility::PersistentLanguageFilePath("tr");
    EXPECT_EQ(ReadAll(copy), ReadAll(TestData("localisation/StreamingAssets/Languages/tr.txt")));
    EXPECT_EQ(engine::Preferences::GetString("StoredPrefsLangImported_tr"), kTurkishHash);
    EXPECT_EQ(engine::Preferences::GetString("PrefActiveLanguage"), "tr");
    EXPECT_EQ(engine::Preferences::GetInt("StoredPrefsFirstLangInitialization"), 1);
    EXPECT_EQ(Linguara::ActiveLanguageCode(), "tr");
    EXPECT_EQ(Linguara::SpecialFont().name, "Turkish SDF");
    // The byte-order mark and the CR of CRLF lines are not part of keys or texts.
    auto service = Service();
    ASSERT_TRUE(service);
    // The fallback "?" differs from both expected texts, so a key that was not found fails the
    // comparison.
    EXPECT_EQ(service->Get("loading_title", "?"), "Yükleniyor");
    EXPECT_EQ(service->Get("greeting", "?"), "Merhaba");
    EXPECT_FALSE(service->IsBusy());
}

TEST_F(LinguaraTest, CopyIsRepeatedOnlyWhenTheSavedHashDiffersFromTheConfiguredOne) {
    Start("Turkish");
    // The stream written below is a temporary that closes at the end of its statement, so the
    // marker is on disk before the relaunch. The marker appears in no packaged file, which makes
    // it possible to tell the edited copy from a new one.
    const auto copy = LocalizationUtility::PersistentLanguageFilePath("tr");
    { std::ofstream(copy, std::ios::binary | std::ios::trunc) << "loading_title = Marker\n"; }

    Relaunch();  // same hash, file present: the data folder's copy is read as it is
    EXPECT_EQ(Service()->Get("loading_title", "?"), "Marker");

    // The data folder still holds the marker here, so reading "Yükleniyor" after the relaunch
    // proves that the file was copied again. The saved hash must then be back at the configured
    // value.
    engine::Preferences::SetString("StoredPrefsLangImported_tr", "an older file version");
    engine::Preferences::Save();
    Relaunch();
    EXPECT_EQ(Service()->Get("loading_title", "?"), "Yükleniyor");
    EXPECT_EQ(engine::Preferences::GetString("StoredPrefsLangImported_tr"), kTurkishHash);
}

TEST_F(LinguaraTest, UnknownSystemLanguageFallsBackToTheDefaultAndParsesEntries) {
    Start("Klingon");

    ASSERT_EQ(Linguara::ActiveLanguageCode(), "en");
    auto service = Service();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->Get("loading_title", "?"), "Loading");
    EXPECT_EQ(service->Get("greeting", "?"), "Hello = welcome");  // only the first "=" splits
    // A preset value shows that a failed TryGet leaves the caller's string as it was.
    std::string value = "untouched";
    EXPECT_FALSE(service->TryGet("missing_key", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(service->Get("missing_key", "fallback"), "fallback");
    EXPECT_FALSE(service->TryGet("empty_text", value));
    EXPECT_TRUE(logs.Contains("Empty translation: empty_text = "));
    // The keys loading_title and greeting were both found above and account for the 2, so
    // empty_text is not counted either.
    EXPECT_EQ(service->Count(), 2u);  // "=orphan" and the line without "=" are ignored
}

TEST_F(LinguaraTest, LanguageChangeRaisesTheEventOnceAndRejectsUnknownCodes) {
    Start("English");
    std::vector<std::string> heard;
    // Subscribed after Start, so the language chosen during the start is not in the list and the
    // first entry comes from the calls below.
    Linguara::OnLanguageChange() += [&](const std::string& code) { heard.push_back(code); };
    auto linguara = Linguara::Instance();

    EXPECT_TRUE(linguara->ChangeLanguageByCode("tr"));
    EXPECT_TRUE(linguara->ChangeLanguageByCode("tr"));  // already active: no event
    EXPECT_FALSE(linguara->ChangeLanguageByCode("xx"));

    EXPECT_EQ(heard, (std::vector<std::string>{"tr"}));
    EXPECT_TRUE(HasError("Cannot find a xx in existing locales."));
    // The rejected "xx" must leave both the loaded table and the saved choice at Turkish.
    EXPECT_EQ(Service()->Get("loading_title", "?"), "Yükleniyor");
    EXPECT_EQ(engine::Preferences::GetString("PrefActiveLanguage"), "tr");
}

TEST_F(LinguaraTest, SavedChoiceWinsOverTheSystemLanguageAndInactiveLocalesFallBack) {
    struct Case {
        const char* name;
        const char* saved;  // saved choice, or none
        const char* systemLanguage;
        const char* expected;
        bool warned;
    };
    const Case cases[] = {
        {"saved choice over the system language", "tr", "English", "tr", false},
        {"system language when nothing is saved", nullptr, "Turkish", "tr", false},
        {"inactive saved locale", "de", "English", "en", true},
        {"inactive system locale", nullptr, "German", "en", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This first launch exists only to prepare the preferences. They are saved before Quit so
        // that the second launch, the one under test, finds them.
        Launch();
        engine::Preferences::DeleteAll();
        // With no saved choice the key stays absent after DeleteAll, which is what lets the system
        // language decide.
        if (c.saved) engine::Preferences::SetString("PrefActiveLanguage", c.saved);
        engine::Preferences::Save();
        Quit();
        // Drops the entries of the preparing launch, so the warning check sees the second launch
        // alone.
        logs.Clear();
        SetDeviceProfile(std::string(R"({"systemLanguage": ")") + c.systemLanguage + R"("})");
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                foundation::RegisterFoundationTypes(types);
                // German exists but may not be selected.
                hooks.Add(engine::LoadPhase::BeforeFirstScene, "GermanInactive", [] {
                    // Changes the loaded object in place. The hook is added before Linguara's own
                    // because German has to be off by the time a language is chosen. A failed
                    // ASSERT_NE leaves just this lambda, not the test.
                    auto config = engine::Resources::Load<LanguageConfig>("Config/LanguageConfig");
                    ASSERT_NE(config, nullptr);
                    config->ActiveLocaleSettings.Set("German", false);
                });
                Linguara::AddLoadHooks(hooks);
            },
            TestData("localisation"));
        // The requested code stays Linguara's; the localiser loads the fallback.
        EXPECT_EQ(Service()->ActiveLanguage(), c.expected);
        // Compared with a bool, so the rows that never ask for "de" also check that the warning is
        // absent.
        EXPECT_EQ(logs.Contains("DefaultLocalizeService: Selected Language de is not among active "
                                "locales, resetting to default en."),
                  c.warned);
        // The fallback is saved too: a stored "de" is replaced by "en".
        EXPECT_EQ(engine::Preferences::GetString("PrefActiveLanguage"), c.expected);
        Quit();
    }
}

// One way for a language to fail at the start: the system language that selects it, its code and
// the error that names the cause.
struct BrokenLanguage {
    const char* systemLanguage;
    const char* code;
    const char* error;
};

TEST_F(LinguaraTest, MissingFileOrMissingHashStillFinishesTheStartWithAnEmptyTable) {
    const BrokenLanguage cases[] = {
        {"French", "fr", "Cannot read language file"},
        {"German", "de", "No language file hash configured for de."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Ends the run of the previous row, so that each row goes through a complete start.
        Quit();
        Start(c.systemLanguage);

        ASSERT_TRUE(Linguara::IsReady());
        EXPECT_EQ(Linguara::Instance()->State().Value(),
                  QuorvaleGames::Rigwright::InitializationResult::Initialized);
        EXPECT_EQ(Linguara::ActiveLanguageCode(), c.code);
        EXPECT_TRUE(HasError(c.error));
        // Both rows end here: without a configured hash, German has no readable file either, so it
        // logs this error besides its own.
        EXPECT_TRUE(HasError("Cannot read language file"));
        auto service = Service();
        ASSERT_TRUE(service);
        EXPECT_EQ(service->Count(), 0u);
        // A failed load must still clear the busy state, or the start would not count as finished.
        EXPECT_FALSE(service->IsBusy());
        EXPECT_EQ(service->ActiveLanguage(), c.code);
        // A copy that failed records no hash, so the next start tries again.
        EXPECT_FALSE(engine::Preferences::HasKey(std::string("StoredPrefsLangImported_") + c.code));
        engine::Preferences::DeleteAll();  // the saved choice would win the next case
        engine::Preferences::Save();
        // Without this, the French "Cannot read language file" entry would satisfy the same check
        // for German.
        logs.Clear();
    }
}

}  // namespace
}  // namespace localisation_test
