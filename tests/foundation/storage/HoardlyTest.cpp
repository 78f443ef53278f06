#include "foundation/storage/Hoardly.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Preferences.h"
#include "foundation/storage/crypto/Crypto.h"
#include "support/EngineTest.h"

namespace QuorvaleGames::HoardlyModule {
namespace {

namespace fs = std::filesystem;
namespace crypto = foundation::crypto;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::Value;

constexpr std::string_view kNoSaveFile = "Hoardly : No save file found. Creating new one.";
constexpr std::string_view kReadError = "Error raised at deserialization process ";
constexpr const char* kId = "playerData";

const PassPhrase& TestPhrase() {
    static const PassPhrase phrase{SCOPELINE_TEST_PASSPHRASE};
    return phrase;
}
const PassPhrase& OtherPhrase() {
    static const PassPhrase phrase{std::string(SCOPELINE_TEST_PASSPHRASE) + "X"};
    return phrase;
}

/// Counts the errors a store reports.
struct Errors {
    int corrupted = 0;
    int other = 0;
    HoardlyErrorHandler Handler() {
        return [this](HoardlyError e) { ++(e == HoardlyError::CorruptedFile ? corrupted : other); };
    }
};

enum class Backing { Preferences, File };

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
void WriteText(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string AsText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every behaviour of the store runs against both backings; the helpers below
// reach the backing's raw content (Base64 text under a key, or file bytes).
class HoardlyTest : public testing_support::EngineTest,
                    public ::testing::WithParamInterface<Backing> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }

    std::unique_ptr<Hoardly> Open(HoardlyErrorHandler onError = {}, bool autoSave = false,
                                  const PassPhrase& phrase = TestPhrase()) {
        if (GetParam() == Backing::Preferences)
            return Hoardly::Preferences(kId, std::move(onError), autoSave, phrase);
        return Hoardly::PersistentPath(kId, std::move(onError), autoSave, phrase);
    }

    [[nodiscard]] fs::path FilePath() const { return DataDir() / (std::string(kId) + ".hoardly"); }

    /// The backing's content as stored: Base64 text or file bytes.
    [[nodiscard]] std::string Raw() const {
        if (GetParam() == Backing::Preferences) return engine::Preferences::GetString(kId);
        return ReadText(FilePath());
    }
    void SetRaw(std::string_view raw) {
        if (GetParam() == Backing::Preferences)
            engine::Preferences::SetString(kId, raw);
        else
            WriteText(FilePath(), raw);
    }
    /// The record bytes behind Raw().
    [[nodiscard]] Bytes Record() const {
        if (GetParam() == Backing::Preferences) return crypto::Base64Decode(Raw()).value();
        const std::string raw = Raw();
        return {raw.begin(), raw.end()};
    }
    /// A record as the backing stores it.
    [[nodiscard]] std::string Stored(const Bytes& record) const {
        return GetParam() == Backing::Preferences ? crypto::Base64Encode(record) : AsText(record);
    }
    /// The content kept aside as "<id>.corrupt" / "<file>.corrupt", or nullopt.
    [[nodiscard]] std::optional<std::string> KeptAside() const {
        const std::string key = std::string(kId) + ".corrupt";
        if (GetParam() == Backing::Preferences) {
            if (!engine::Preferences::HasKey(key)) return std::nullopt;
            return engine::Preferences::GetString(key);
        }
        const fs::path path = FilePath().string() + ".corrupt";
        if (!fs::exists(path)) return std::nullopt;
        return ReadText(path);
    }

    /// Saves a store holding `values` under `phrase` and returns its stored form.
    std::string SaveValues(const StoredValues& values, const PassPhrase& phrase = TestPhrase()) {
        auto store = Open({}, false, phrase);
        store->Values() = StoredValues(values);
        store->Save();
        return Raw();
    }
};

class HoardlyPreferencesTest : public testing_support::EngineTest {};

INSTANTIATE_TEST_SUITE_P(Backings, HoardlyTest,
                         ::testing::Values(Backing::Preferences, Backing::File),
                         [](const auto& backing) {
                             return backing.param == Backing::Preferences ? "Preferences" : "File";
                         });

StoredValues Sample() {
    return {{"FirstSession", false}, {"AppVersion", "1.0"}, {"Level", std::uint64_t{3}}};
}

// --- opening and saving -----------------------------------------------------------------

TEST_P(HoardlyTest, MissingRecordOpensEmptyAndTheFirstSaveCreatesIt) {
    Errors errors;
    auto store = Open(errors.Handler());
    EXPECT_EQ(logs.Count(kNoSaveFile), 1);
    EXPECT_TRUE(store->Values().empty());
    EXPECT_EQ(errors.corrupted + errors.other, 0);
    if (GetParam() == Backing::File) {
        EXPECT_TRUE(logs.Contains(FilePath().string()));
    }

    EXPECT_TRUE(store->Get<bool>("FirstSession", true));
    store->Set<bool>("FirstSession", false);
    EXPECT_FALSE(store->Get<bool>("FirstSession", true));
    store->Save();
    store.reset();

    Relaunch();
    logs.Clear();
    auto reopened = Open(errors.Handler());
    EXPECT_FALSE(logs.Contains(kNoSaveFile));
    EXPECT_TRUE(reopened->Has("FirstSession"));
    EXPECT_FALSE(reopened->Get<bool>("FirstSession", true));
    EXPECT_EQ(errors.corrupted + errors.other, 0);
}

// A store derives its key once per session: its saves keep one salt (stored in
// each record, so any reader reads them) and take a fresh IV each.
TEST_P(HoardlyTest, RecordLayoutAndFreshIvOnEverySaveUnderTheSessionsSalt) {
    auto store = Open();
    store->Values() = Sample();
    store->Save();
    const Bytes first = Record();
    store->Save();
    const Bytes second = Record();

    for (const Bytes* record : {&first, &second}) {
        EXPECT_GE(record->size(), Encryptor::kMinRecordBytes);
        EXPECT_EQ((record->size() - Encryptor::kHeaderBytes) % 32, 0u);
    }
    const auto salt = [](const Bytes& record) {
        return Bytes(record.begin(), record.begin() + 32);
    };
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(salt(first), salt(second));
    EXPECT_NE(Bytes(first.begin() + 32, first.begin() + 64),
              Bytes(second.begin() + 32, second.begin() + 64));
    EXPECT_NE(first, second);

    for (const Bytes* record : {&first, &second}) {
        SetRaw(Stored(*record));
        auto reopened = Open();
        EXPECT_EQ(reopened->Get<std::string>("AppVersion"), "1.0");
        EXPECT_EQ(reopened->Get<std::uint64_t>("Level"), 3u);
    }

    // Even an empty dictionary makes a full record.
    store->Values().clear();
    store->Save();
    EXPECT_GE(Record().size(), Encryptor::kMinRecordBytes);

    // Another session opens the record and keeps its salt; a store that starts
    // empty takes a fresh one.
    Relaunch();
    auto nextSession = Open();
    nextSession->Save();
    EXPECT_EQ(salt(Record()), salt(second));
    SetRaw("");
    auto fresh = Open();
    fresh->Values() = Sample();
    fresh->Save();
    EXPECT_NE(salt(Record()), salt(second));
}

TEST_P(HoardlyTest, EveryValueKindKeepsItsTypeAcrossALaunch) {
    const StoredValues values = {
        {"bool", true},
        {"int32", std::numeric_limits<std::int32_t>::min()},
        {"int64", std::int64_t{1} << 40},
        {"uint64", std::numeric_limits<std::uint64_t>::max()},
        {"float", 0.1f},
        {"double", 0.1},
        {"date", DateTime(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc)},
        {"span", TimeSpan(-2, 3, 4, 5, 6)},
        {"string", "EQU\xC4\xB0PPED"},
        {"null", nullptr},
        {"list", Value::MakeList({1, "two", 3.0})},
        {"record", Value::MakeRecord({{"itemId", "sword"}, {"quantity", 2}})},
    };
    SaveValues(values);
    Relaunch();
    auto store = Open();

    ASSERT_EQ(store->Values().size(), values.size());
    auto read = store->Values().begin();
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(read->first, key);  // insertion order survives
        EXPECT_EQ(read->second.TypeName(), value.TypeName());
        EXPECT_EQ(read->second.ToString(), value.ToString());
        ++read;
    }
    EXPECT_EQ(store->Get<DateTime>("date").Kind(), DateTimeKind::Utc);
    const auto list = store->Get<engine::ListPtr>("list");
    const auto record = store->Get<engine::RecordPtr>("record");
    ASSERT_TRUE(list && record);
    EXPECT_EQ(list->at(1).Get<std::string>(), "two");
    EXPECT_EQ(record->at("quantity").Get<int>(), 2);
    EXPECT_EQ(store->Get<std::string>("null"), "");
    EXPECT_EQ(store->Get<engine::RecordPtr>("null"), nullptr);
    EXPECT_EQ(store->Get<Value>("null"), Value());

    // No conversion between kinds: a stored int32 is not a double or an int64.
    EXPECT_THROW((void)store->Get<double>("int32"), engine::InvalidCastException);
    EXPECT_THROW((void)store->Get<std::int64_t>("int32"), engine::InvalidCastException);
    EXPECT_THROW((void)store->Get<float>("double"), engine::InvalidCastException);
    EXPECT_THROW((void)store->Get<bool>("null"), engine::InvalidCastException);
}

TEST_P(HoardlyTest, AutoSaveWritesOnEverySetAndOtherwiseUnsavedValuesAreLost) {
    {
        auto saving = Open({}, true);
        saving->Set("kept", 1);
        Step();                // saved by the end of the frame that set it
        auto manual = Open();  // reads what the auto-saving store wrote
        EXPECT_TRUE(manual->Has("kept"));
        manual->Set("lost", 2);
    }
    Relaunch();
    auto store = Open();
    EXPECT_TRUE(store->Has("kept"));
    EXPECT_FALSE(store->Has("lost"));
}

// An auto-saving store's Sets in one frame make one save, at the frame's end; a
// store let go, the background and the quit save what is still pending.
TEST_P(HoardlyTest, AutoSaveWritesOnceByTheEndOfTheFrameThatSet) {
    auto store = Open({}, true);
    const auto before = engine::DurableWrites();
    store->Set("a", 1);
    store->Set("b", 2);
    store->Set("a", 3);
    EXPECT_TRUE(store->SavePending());
    EXPECT_EQ(Raw(), "") << "nothing is written before the frame's end";
    Step();
    EXPECT_EQ(engine::DurableWrites() - before, 1u);
    EXPECT_FALSE(store->SavePending());
    EXPECT_EQ(Open()->Get<int>("a"), 3);
    EXPECT_EQ(Open()->Get<int>("b"), 2);
    Step(3);
    EXPECT_EQ(engine::DurableWrites() - before, 1u) << "frames with no Set write nothing";

    store->Set("a", 4);
    store->Save();  // takes the pending save's place
    EXPECT_FALSE(store->SavePending());
    Step();
    EXPECT_EQ(engine::DurableWrites() - before, 2u);

    store->Set("a", 5);
    engine::Engine::Get().RunBackgroundSpell(1);
    EXPECT_EQ(Open()->Get<int>("a"), 5);
    store->Set("a", 6);
    store.reset();
    EXPECT_EQ(Open()->Get<int>("a"), 6) << "a store let go saves first";
    store = Open({}, true);
    store->Set("a", 7);
    Relaunch();
    EXPECT_EQ(Open()->Get<int>("a"), 7) << "the quit saves it";
}

TEST_F(HoardlyPreferencesTest, StoresSavedInOneFrameShareOneWriteOfThePreferences) {
    Launch();
    auto first = Hoardly::Preferences("first", {}, true, TestPhrase());
    auto second = Hoardly::Preferences("second", {}, true, TestPhrase());
    const auto before = engine::DurableWrites();
    first->Set("x", 1);
    second->Set("y", 2);
    Step();
    EXPECT_EQ(engine::DurableWrites() - before, 1u);
    Relaunch();
    EXPECT_EQ(Hoardly::Preferences("first", {}, false, TestPhrase())->Get<int>("x"), 1);
    EXPECT_EQ(Hoardly::Preferences("second", {}, false, TestPhrase())->Get<int>("y"), 2);
}

TEST_F(HoardlyPreferencesTest, WithNoEngineRunningAnAutoSavingStoreSavesAtOnce) {
    auto store = Hoardly::Preferences("alone", {}, true, TestPhrase());
    store->Set("x", 1);
    EXPECT_FALSE(store->SavePending());
    EXPECT_EQ(Hoardly::Preferences("alone", {}, false, TestPhrase())->Get<int>("x"), 1);
}

TEST_P(HoardlyTest, DictionaryCanBeReadChangedAndClearedDirectly) {
    auto store = Open();
    store->Values() = {{"a", 1}, {"b", 2}, {"c", 3}};
    store->Values().erase("b");
    store->Values().insert_or_assign("a", 10);
    store->Values()["d"] = "four";
    std::string order;
    for (const auto& [key, value] : store->Values()) order += key;
    EXPECT_EQ(order, "acd");
    store->Save();

    auto reopened = Open();
    EXPECT_EQ(reopened->Get<int>("a"), 10);
    EXPECT_FALSE(reopened->Has("b"));
    reopened->Values().clear();
    reopened->Save();
    EXPECT_TRUE(Open()->Values().empty());
}

// --- bad records ---------------------------------------------------------------------------

// Each bad record opens empty with one CorruptedFile, stays untouched while the
// store is not saved, and is kept aside, byte for byte, by the first save.
TEST_P(HoardlyTest, UnreadableRecordOpensEmptyAndIsKeptAsideBeforeTheFirstSave) {
    const std::string good = SaveValues(Sample());
    const Bytes goodRecord = Record();
    const std::string otherPhrase = SaveValues(Sample(), OtherPhrase());
    Bytes flipped = goodRecord;
    flipped.back() ^= 0x01;

    struct Case {
        const char* name;
        std::string raw;
    };
    std::vector<Case> cases = {
        {"cut inside the header", Stored(Bytes(goodRecord.begin(), goodRecord.begin() + 40))},
        {"cut after a block", Stored(Bytes(goodRecord.begin(), goodRecord.begin() + 96))},
        {"cut mid block", Stored(Bytes(goodRecord.begin(), goodRecord.end() - 5))},
        {"another pass phrase", otherPhrase},
        {"damaged last block", Stored(flipped)},
    };
    if (GetParam() == Backing::Preferences) {
        cases.push_back({"not Base64", "this is not Base64!"});
        cases.push_back({"Base64 with a line break", good + "\n"});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRaw(c.raw);
        logs.Clear();
        Errors errors;
        auto store = Open(errors.Handler());
        EXPECT_EQ(errors.corrupted, 1);
        EXPECT_EQ(errors.other, 0);
        EXPECT_EQ(logs.Count(kReadError), 1);
        EXPECT_FALSE(logs.Contains(kNoSaveFile));
        EXPECT_FALSE(store->Has("AppVersion"));
        EXPECT_TRUE(store->Values().empty());
        EXPECT_TRUE(store->HoldsUnreadableRecord());
        EXPECT_EQ(Raw(), c.raw);  // opening alone changes nothing

        store->Set("fresh", true);
        store->Save();
        EXPECT_EQ(KeptAside(), c.raw);
        EXPECT_TRUE(logs.Contains("kept aside"));
        EXPECT_FALSE(store->HoldsUnreadableRecord());
        store->Set("again", true);
        store->Save();
        EXPECT_EQ(KeptAside(), c.raw);  // the second save does not touch the kept copy

        auto reopened = Open();
        EXPECT_TRUE(reopened->Has("again"));
        EXPECT_FALSE(reopened->HoldsUnreadableRecord());
    }
}

// A number under the store's key (a tampered save) is a record of the wrong
// kind, not a missing one: named, kept aside as it was, never silently lost.
TEST_F(HoardlyPreferencesTest, ARecordSavedAsANumberIsKeptAsideLikeAnUnreadableOne) {
    Launch();
    engine::Preferences::SetInt(kId, 5);
    Errors errors;
    auto store = Hoardly::Preferences(kId, errors.Handler(), false, TestPhrase());
    EXPECT_FALSE(logs.Contains(kNoSaveFile));
    EXPECT_EQ(logs.Count("holds \"playerData\" as an int where a string is read"), 1);
    EXPECT_EQ(logs.Count(std::string(kReadError) +
                         "InvalidCastException: The record under 'playerData' in prefs.json is a "
                         "number, not Base-64 text."),
              1);
    EXPECT_EQ(errors.corrupted, 1);
    EXPECT_TRUE(store->HoldsUnreadableRecord());
    store->Set("fresh", true);
    store->Save();
    EXPECT_EQ(engine::Preferences::GetSaved("playerData.corrupt"),
              engine::Preferences::SavedValue(5));
    EXPECT_TRUE(Hoardly::Preferences(kId, {}, false, TestPhrase())->Has("fresh"));
}

TEST_P(HoardlyTest, KeptAsideRecordSurvivesALaunch) {
    SaveValues(Sample(), OtherPhrase());
    const std::string bad = Raw();
    auto store = Open({}, true);
    store->Set("x", 1);  // auto-save over the unreadable record
    store.reset();
    Relaunch();
    EXPECT_EQ(KeptAside(), bad);
    EXPECT_EQ(Open({}, false, OtherPhrase())->Values().size(), 0u);  // the id now holds the new one
}

TEST_P(HoardlyTest, ThrowingErrorCallbackDoesNotEscapeTheStore) {
    SetRaw(Stored(Bytes(100, 7)));
    std::unique_ptr<Hoardly> store;
    EXPECT_NO_THROW(store = Open([](HoardlyError) { throw std::runtime_error("owner failed"); }));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Values().empty());
    EXPECT_TRUE(logs.Contains("owner failed"));
}

TEST_P(HoardlyTest, ValueThatCannotBeSerialisedLeavesThePreviousRecord) {
    const std::string before = SaveValues(Sample());
    Errors errors;
    auto store = Open(errors.Handler());
    store->Values().insert_or_assign("kind", Value(engine::DateTimeKind::Utc));  // an enum
    logs.Clear();
    store->Save();
    EXPECT_EQ(logs.Count("Error raised at serialization process "), 1);
    EXPECT_EQ(errors.corrupted, 1);
    EXPECT_EQ(Raw(), before);
    EXPECT_TRUE(store->Has("kind"));  // memory unchanged
}

TEST_P(HoardlyTest, SaveOfAThousandKeysIsCheap) {
    auto store = Open();
    for (int i = 0; i < 1000; ++i) store->Values()["key" + std::to_string(i)] = i * 0.5;
    const auto start = std::chrono::steady_clock::now();
    store->Save();
    const auto took = std::chrono::steady_clock::now() - start;
    // The budget is 5 ms in an optimised build; this debug build runs with
    // sanitizers, so only a gross regression fails here.
    EXPECT_LT(took, std::chrono::milliseconds(500));
    RecordProperty(
        "save_microseconds",
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    EXPECT_EQ(Open()->Values().size(), 1000u);
}

// --- file backing only ----------------------------------------------------------------------

class HoardlyFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    std::unique_ptr<HoardlyPersistentPath> Open() {
        return Hoardly::PersistentPath(kId, {}, false, TestPhrase());
    }
};

TEST_F(HoardlyFileTest, PathIsTheDataFolderIdAndExtension) {
    EXPECT_EQ(HoardlyUtils::GetPersistentPath("playerData"),
              fs::path(DataDir().string() + "/playerData.hoardly"));
    EXPECT_EQ(Open()->CorruptPath(), fs::path(DataDir().string() + "/playerData.hoardly.corrupt"));
}

// A save cut short before the rename leaves a stray temporary file; the record
// itself stays whole, and the next save replaces both.
TEST_F(HoardlyFileTest, InterruptedSaveLeavesThePreviousRecordReadable) {
    auto store = Open();
    store->Set("Level", std::uint64_t{4});
    store->Save();
    const std::string before = ReadText(store->Path());
    const fs::path temp = store->Path().string() + ".tmp";

    WriteText(temp, before.substr(0, 50));  // a save killed while writing
    EXPECT_EQ(Open()->Get<std::uint64_t>("Level"), 4u);

    fs::remove(temp);
    fs::create_directory(temp);  // the next write cannot even start
    store->Set("Level", std::uint64_t{5});
    logs.Clear();
    store->Save();
    EXPECT_EQ(logs.Count("HoardlyPersistentPath.Save() operation raised an error. "), 1);
    EXPECT_EQ(ReadText(store->Path()), before);
    EXPECT_EQ(Open()->Get<std::uint64_t>("Level"), 4u);
    EXPECT_EQ(store->Get<std::uint64_t>("Level"), 5u);  // memory keeps the change

    fs::remove(temp);
    store->Save();
    EXPECT_EQ(Open()->Get<std::uint64_t>("Level"), 5u);
    EXPECT_FALSE(fs::exists(temp));
}

// A record that exists but cannot be read is not a missing save: it opens as
// corrupted, and the first save moves it aside instead of replacing it.
TEST_F(HoardlyFileTest, UnreadableFileIsNotTakenForAMissingSave) {
    const fs::path path = HoardlyUtils::GetPersistentPath(kId);
    fs::create_directory(path);
    WriteText(path / "inside", "precious");
    Errors errors;
    auto store = Hoardly::PersistentPath(kId, errors.Handler(), false, TestPhrase());
    EXPECT_EQ(errors.corrupted, 1);
    EXPECT_FALSE(logs.Contains(kNoSaveFile));
    store->Set("x", 1);
    store->Save();
    EXPECT_EQ(ReadText(store->CorruptPath() / "inside"), "precious");
    EXPECT_EQ(Open()->Get<int>("x"), 1);
}

}  // namespace
}  // namespace QuorvaleGames::HoardlyModule
