/*
 * Checks the way of localised texts from tab-separated sheets to the lookup in the game, and the
 * digests used to notice changed language files. Sheets are parsed into a text table, an import
 * joins several of them into a store, and a helper reads that store in the active language. The
 * fixture launches the engine before each test; tests that need stored assets quit and launch
 * again on another folder. Results are compared through RowsOf and reported problems through
 * ErrorCount, which reads the shared log, so loops that count errors clear it for each case.
 */
#include "foundation/localisation/DataStores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "foundation/localisation/BasicLocalizeHelper.h"
#include "foundation/localisation/DataUtility.h"
#include "foundation/localisation/LocalisationTestSupport.h"

namespace localisation_test {
namespace {

using QuorvaleGames::Localization::BaseDataStore;
using QuorvaleGames::Localization::BasicLocalizeHelper;
using QuorvaleGames::Localization::DataUtility;
using QuorvaleGames::Localization::LocalizedTexts;
using QuorvaleGames::Localization::LocalizedTextTable;
using QuorvaleGames::Localization::RawDataStore;

/// (key, [(code, text)...]) rows, in table order.
using Rows = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

// Flattens the nested table into plain vectors, so one comparison covers keys, codes, texts and
// their order.
Rows RowsOf(const LocalizedTextTable& table) {
    Rows rows;
    for (const auto& entry : table.Entries()) {
        // The row is added before its texts, so a key without a single text still appears, with an
        // empty list.
        rows.push_back({entry.key, {}});
        for (const auto& text : entry.value.Entries())
            rows.back().second.emplace_back(text.key, text.value);
    }
    return rows;
}

class DataStoreTest : public LocalisationTest {
protected:
    void SetUp() override {
        LocalisationTest::SetUp();
        LaunchWith();
    }
    static std::string Sheet(const std::string& name) {
        return TestData("localisation/sheets/" + name).string();
    }
    // Counts entries of error severity whose whole text matches, so a longer message that merely
    // contains the text does not count.
    [[nodiscard]] int ErrorCount(const std::string& text) const {
        int count = 0;
        for (const auto& entry : logs.Entries())
            count += entry.type == engine::LogType::Error && entry.text == text ? 1 : 0;
        return count;
    }
};

// ---- BasicLocalizeHelper ----

TEST_F(DataStoreTest, StoreTextComesFromTheActiveLanguageThenTheDefaultThenTheCallersFallback) {
    auto store = std::make_shared<BaseDataStore>();
    store->Data = {{"both", {{"en", "Hello"}, {"tr", "Merhaba"}}},
                   {"english_only", {{"en", "Hello"}}},
                   {"french_only", {{"fr", "Bonjour"}}},
                   {"empty_turkish", {{"en", "Hello"}, {"tr", ""}}},
                   {"no_texts", {}}};
    BasicLocalizeHelper helper(store);
    // A helper without a store has to answer every lookup with the caller's fallback.
    BasicLocalizeHelper withoutStore(nullptr);
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    // The search goes from the active language to English and then to the caller's fallback.
    // French is not borrowed for Turkish: "french_only" gives "fallback" under "tr", while "both"
    // gives the English "Hello" under "fr".
    const Case cases[] = {
        {"tr", "both", "Merhaba"},
        {"tr", "english_only", "Hello"},  // the default language's text
        {"tr", "french_only", "fallback"},
        {"tr", "empty_turkish", ""},  // an empty cell is a text
        {"tr", "no_texts", "fallback"},
        {"tr", "absent", "fallback"},
        {"en", "french_only", "fallback"},
        {"fr", "french_only", "Bonjour"},
        {"fr", "both", "Hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        // The helper follows Linguara's language like every localiser.
        Linguara::InvokeLanguageChange(c.language);
        ASSERT_EQ(helper.ActiveLanguage(), c.language);
        EXPECT_EQ(helper.Get(c.key, "fallback"), c.expected);
        std::string value = "untouched";
        // The word "fallback" marks the cases without a text, so TryGet must fail exactly there.
        // For the empty Turkish cell it succeeds, because an empty text is still a text.
        EXPECT_EQ(helper.TryGet(c.key, value), std::string(c.expected) != "fallback");
        EXPECT_EQ(withoutStore.Get(c.key, "fallback"), "fallback");
        EXPECT_FALSE(helper.IsBusy());
    }
}

// ---- sheet parsing ----

TEST_F(DataStoreTest, HeaderNamingEnglishTwiceMapsOnlyTheFirstColumn) {
    LocalizedTextTable table;
    // The third argument is false, so the header is not limited to active locales.
    ASSERT_TRUE(DataUtility::Parse(Sheet("header_twice.tsv"), '\t', false, table));

    // The repeated English column is reported and left unmapped; its cells neither replace the
    // first column's text nor add an entry, and parsing still succeeds.
    EXPECT_EQ(RowsOf(table), (Rows{{"hello", {{"en", "Hello"}, {"tr", "Merhaba"}}}}));
    EXPECT_EQ(ErrorCount("English title not unique."), 1);
}

TEST_F(DataStoreTest, InvalidHeaderIsRetriedOnTheNextLineAndCellsAreKeptAsWritten) {
    LocalizedTextTable table;
    ASSERT_TRUE(DataUtility::Parse(Sheet("header_retry.tsv"), '\t', false, table));

    // The line with the unknown title is given up as a header with one error, and the line after
    // it takes its place.
    EXPECT_EQ(ErrorCount("Klingon title is not a valid language."), 1);
    // An empty cell is stored as an empty text, while a row that ends early gets no entry for that
    // language. Spaces around keys and texts are kept.
    EXPECT_EQ(RowsOf(table), (Rows{
                                 {"blank", {{"en", ""}, {"tr", "Merhaba"}}},
                                 {"short", {{"en", "Only"}}},  // the row has no Turkish cell
                                 {" padded ", {{"en", "  spaced  "}, {"tr", ""}}},
                             }));
}

TEST_F(DataStoreTest, OnlyActiveLanguagesLimitsTheHeaderToActiveLocales) {
    auto config = Linguara::Config();
    ASSERT_TRUE(config);
    // Switched off before parsing, since the active locales are consulted while the header is
    // read.
    config->ActiveLocaleSettings.Set("French", false);
    struct Case {
        bool onlyActive;
        Rows rows;
        int invalidTitles;
    };
    // With the limit on, the French column is dropped with one error and the English one is still
    // read; with it off, French is accepted although its locale is inactive.
    const Case cases[] = {
        {true, {{"hello", {{"en", "Hello"}}}}, 1},
        {false, {{"hello", {{"en", "Hello"}, {"fr", "Bonjour"}}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onlyActive);
        // Errors are counted per case, so lines of the case before must not remain.
        logs.Clear();
        LocalizedTextTable table;
        ASSERT_TRUE(DataUtility::Parse(Sheet("english_french.tsv"), '\t', c.onlyActive, table));
        EXPECT_EQ(RowsOf(table), c.rows);
        EXPECT_EQ(ErrorCount("French title is not a valid language."), c.invalidTitles);
    }
}

// ---- RawDataStore ----

TEST_F(DataStoreTest, ImportJoinsSheetsInOrderKeepingTheFirstRowOfASharedKey) {
    RawDataStore store;
    // A row from before the import, which must be gone afterwards: a successful import replaces
    // the table instead of adding to it.
    store.Data = {{"stale", {{"en", "Old"}}}};
    // The doubled comma leaves an empty path between the two sheets, which is skipped without
    // failing the import.
    store.importPaths = Sheet("first.tsv") + ",," + Sheet("second.tsv");

    ASSERT_TRUE(store.Import());

    // The first sheet has CRLF line ends; they are not part of the texts.
    EXPECT_EQ(RowsOf(store.Data), (Rows{
                                      {"shared", {{"en", "First"}, {"tr", "Birinci"}}},
                                      {"alpha", {{"en", "A"}, {"tr", "A-tr"}}},
                                      {"beta", {{"en", "B"}}},
                                  }));
    // Both sheets contain "shared"; the row of the first sheet stays and the second is reported
    // once.
    EXPECT_EQ(ErrorCount("shared key not unique."), 1);

    store.Delete();
    EXPECT_TRUE(store.Data.empty());
}

TEST_F(DataStoreTest, ImportWithoutReadableSheetsKeepsTheStoredTexts) {
    const std::string missing = (DataDir() / "missing.tsv").string();
    // The first two lists name no sheet and fail without an unreadable-sheet error. The third has
    // a readable sheet followed by one that does not exist, and that is enough to fail the whole
    // import.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {",,", false},
        {Sheet("first.tsv") + "," + missing, true},
    };
    for (const auto& [paths, reportsError] : cases) {
        SCOPED_TRACE(paths);
        logs.Clear();
        RawDataStore store;
        store.Data = {{"kept", {{"en", "Kept"}}}};
        store.importPaths = paths;

        EXPECT_FALSE(store.Import());

        // Nothing from first.tsv has entered the table in the third case, so the stored texts are
        // replaced after all sheets have been read or not at all.
        EXPECT_EQ(RowsOf(store.Data), (Rows{{"kept", {{"en", "Kept"}}}}));
        EXPECT_EQ(ErrorCount("Cannot read sheet " + missing + "."), reportsError ? 1 : 0);
    }
}

TEST_F(DataStoreTest, StoredTableIsReadWithTheAsset) {
    // Ends the launch made by SetUp, so that the engine can start again with the foundation types
    // registered and the test folder as its assets.
    Quit();
    Launch([](engine::TypeRegistry& types,
              engine::LoadHooks&) { foundation::RegisterFoundationTypes(types); },
           TestData("localisation"), false);

    auto store = engine::Resources::Load<RawDataStore>("Config/RawDataStore");
    ASSERT_TRUE(store);
    EXPECT_EQ(RowsOf(store->Data),
              (Rows{{"hello", {{"en", "Hello"}, {"tr", "Merhaba"}}}, {"bye", {{"en", "Bye"}}}}));
    // The list of sheet paths is stored next to the texts and is read with them.
    EXPECT_EQ(store->importPaths, "a.tsv,b.tsv");
}

// ---- MD5 ----

TEST_F(DataStoreTest, Md5IsTheLowerCaseDigestOfAFileAndEmptyWithoutOne) {
    const auto file = DataDir() / "abc.txt";
    // Binary mode keeps the bytes exactly as written, which the digest depends on. The temporary
    // stream closes at the end of the statement, before the file is read.
    std::ofstream(file, std::ios::binary) << "abc";
    const auto empty = DataDir() / "empty.txt";
    std::ofstream(empty, std::ios::binary).flush();
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {file, "900150983cd24fb0d6963f7d28e17f72"},
        {empty, "d41d8cd98f00b204e9800998ecf8427e"},
        {DataDir() / "missing.txt", ""},
        {DataDir(), ""},  // a folder is not a file
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(DataUtility::Md5(path), expected);
    }
}

TEST_F(DataStoreTest, PackagedLanguageFilesMatchTheirConfiguredHashes) {
    // The game copies a language file again only when its configured hash
    // changes, so an edited file without a new hash would never reach players.
    const std::filesystem::path assets = std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets";
    // The default launch is ended because this test reads the game's own asset folder instead of
    // test data.
    Quit();
    Launch([](engine::TypeRegistry& types,
              engine::LoadHooks&) { foundation::RegisterFoundationTypes(types); },
           assets, false);
    auto config = engine::Resources::Load<LanguageConfig>("Config/LanguageConfig");
    ASSERT_TRUE(config);
    const auto active = config->ActiveLocales();
    // Without an active language the loop below would check nothing and the test would pass.
    ASSERT_FALSE(active.empty());
    for (const auto& locale : active) {
        SCOPED_TRACE(locale.code);
        const std::string* configured = config->Md5Hashes.Find(locale.code);
        // Find gives a null pointer for a code without a hash; the test has to stop here, as the
        // pointer is dereferenced below.
        ASSERT_NE(configured, nullptr) << "no hash for an active language";
        const auto file = assets / "StreamingAssets" / "Languages" / (locale.code + ".txt");
        const std::string actual = DataUtility::Md5(file);
        // Md5 returns an empty string for a file it cannot read. Checking that first keeps an
        // absent file from being reported as an outdated hash.
        ASSERT_FALSE(actual.empty()) << file << " is missing";
        EXPECT_EQ(*configured, actual) << "update Md5Hashes in Config/LanguageConfig.json";
    }
}

}  // namespace
}  // namespace localisation_test
