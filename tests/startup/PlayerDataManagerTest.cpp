// The start-up player record: first launch and update detection, the store's
// backings and saving, a damaged record, and access before the start.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/storage/Hoardly.h"
#include "startup/GameConfig.h"
#include "startup/PlayerData.h"
#include "startup/PlayerDataManager.h"
#include "startup/Startup.h"
#include "support/EngineTest.h"

namespace player_data_test {
namespace {

using QuorvaleGames::GameUtilities::DataType;
using QuorvaleGames::GameUtilities::GameConfig;
using QuorvaleGames::GameUtilities::Managers::PlayerDataManager;
using QuorvaleGames::GameUtilities::Models::PlayerData;
using QuorvaleGames::HoardlyModule::Hoardly;
using QuorvaleGames::Rigwright::InitializationResult;

// Runs the player record through launches under chosen app versions and checks what it reports and
// what it stores. A test launches, may then seed the store or add a configuration, and calls
// Start, which opens the record and decides first session and update. Stored reads the saved data
// through a separate store, so it shows what was really written and not what the running record
// holds in memory. Saving happens on request, on the global save event, which quitting raises, or
// by itself with auto-save.
class PlayerDataTest : public testing_support::EngineTest {
protected:
    /// Launches as the app version `version`; the foundation's managers make
    /// quitting and pausing raise the global save event.
    void LaunchVersion(const std::string& version) {
        // The raw strings join into a small JSON text, such as {"version": "1.0"} for version 1.0.
        SetDeviceProfile(R"({"version": ")" + version + R"("})");
        Launch([](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            startup::RegisterStartupTypes(types);
            foundation::RegisterFoundationHooks(hooks);
        });
    }
    // Quit comes first because it raises the save event: what the old launch set is stored before
    // the next one reads it.
    void RelaunchVersion(const std::string& version) {
        Quit();
        LaunchVersion(version);
    }
    // Call this after the launch and before Start, as the file store test does; the other tests
    // run without a configuration of their own.
    static void UseConfig(DataType dataType, bool autoSave) {
        auto config = std::make_shared<GameConfig>();
        config->dataType = dataType;
        config->AutoSave = autoSave;
        engine::Resources::Add("Config/GameConfig", config);
    }

    // The key of the record in the preferences; a damaged record is kept under the same key with
    // ".corrupt" added.
    static std::string StoreId() { return engine::Application::identifier() + "_playerData"; }
    /// The preference store as the next launch would read it.
    static std::unique_ptr<Hoardly> Stored() { return Hoardly::Preferences(StoreId()); }

    // Gives none if no answer has come by the time WhenReady returns. The callback writes to a
    // local variable, so this helper suits only a start that answers at once.
    std::optional<InitializationResult> Start() {
        std::optional<InitializationResult> result;
        PlayerDataManager::Instance().Initialize();
        PlayerDataManager::Instance().WhenReady([&](InitializationResult r) { result = r; });
        return result;
    }
};

// ---- first launch and update, one launch per case ------------------------------------------

struct LaunchCase {
    // Also used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::optional<bool> storedFirstSession;    // none: key absent
    std::optional<std::string> storedVersion;  // none: key absent (or empty store)
    const char* running;
    bool first;
    bool updated;
    // Expected only together with an update; in the other cases PreviousVersion gives none.
    std::optional<std::string> previous;
};
// Lets a failure message show the case's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LaunchCase& c) {
    return out << c.name;
}

class PlayerDataLaunchTest : public PlayerDataTest,
                             public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(PlayerDataLaunchTest, DecidesFirstSessionFromTheKeyAndUpdateFromTheVersion) {
    const LaunchCase& c = GetParam();
    LaunchVersion(c.running);
    // With neither value given nothing is saved, so the start finds no record at all, as on a new
    // device.
    if (c.storedFirstSession || c.storedVersion) {
        auto seed = Stored();
        if (c.storedFirstSession) seed->Set<bool>("FirstSession", *c.storedFirstSession);
        if (c.storedVersion) seed->Set<std::string>("AppVersion", *c.storedVersion);
        // Start opens a store of its own, so the seed has to be in the preferences by then.
        seed->Save();
    }

    EXPECT_EQ(Start(), InitializationResult::Initialized);

    // The two decisions are independent: a stored 1.0 without the session key, run as 1.1, is both
    // a first session and an update.
    EXPECT_EQ(PlayerData::FirstSession(), c.first);
    EXPECT_EQ(PlayerData::IsGameUpdated(), c.updated);
    EXPECT_EQ(PlayerData::PreviousVersion(), c.previous);
    EXPECT_EQ(PlayerData::AppVersion(), c.running);
    PlayerData::SaveManually();
    const auto stored = Stored();
    EXPECT_EQ(stored->Get<std::string>("AppVersion"), c.running);
    // The default is true, so a missing key fails here too. The stored value is false even while
    // this session still counts as the first.
    EXPECT_FALSE(stored->Get<bool>("FirstSession", true));
}

// Versions compare part by part and a missing part counts lower, so 1.0 to 1.0.0 is an update and
// 2.0 to 1.9 is not. The previous version is written back from its parsed parts, so 1.00 comes out
// as 1.0. Text that doesn't parse, such as 7, is compared as it stands: a change to 8 is an update
// and gives back 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataLaunchTest,
    ::testing::Values(
        LaunchCase{"EmptyStore", std::nullopt, std::nullopt, "1.0", true, false, std::nullopt},
        LaunchCase{"NoFirstSessionKey", std::nullopt, "1.0", "1.0", true, false, std::nullopt},
        LaunchCase{"UnparsableVersionFirstLaunch", std::nullopt, std::nullopt, "7", true, false,
                   std::nullopt},
        LaunchCase{"SecondLaunch", false, "1.0", "1.0", false, false, std::nullopt},
        LaunchCase{"Update", false, "1.0", "1.1", false, true, "1.0"},
        LaunchCase{"UpdateGivesThePreviousVersionInDottedForm", false, "1.00", "1.0.1", false, true,
                   "1.0"},
        LaunchCase{"ThreePartsAfterTwoIsAnUpdate", false, "1.0", "1.0.0", false, true, "1.0"},
        LaunchCase{"Downgrade", false, "2.0", "1.9", false, false, std::nullopt},
        LaunchCase{"UnparsableVersionChangedIsAnUpdate", false, "7", "8", false, true, "7"},
        LaunchCase{"UnparsableVersionUnchanged", false, "1.0-beta", "1.0-beta", false, false,
                   std::nullopt},
        LaunchCase{"UpdateWithoutFirstSessionKey", std::nullopt, "1.0", "1.1", true, true, "1.0"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- several launches ----------------------------------------------------------------------

TEST_F(PlayerDataTest, LaunchesOfOneZeroOneZeroAndOneOneSaveOnQuit) {
    struct Expected {
        const char* version;
        bool first;
        bool updated;
        std::optional<std::string> previous;
    };
    // The second row repeats 1.0 to show that only the saved record, not the version, ends the
    // first session; the third then adds an update.
    const Expected launches[] = {{"1.0", true, false, std::nullopt},
                                 {"1.0", false, false, std::nullopt},
                                 {"1.1", false, true, "1.0"}};
    bool firstLaunch = true;
    for (const auto& e : launches) {
        SCOPED_TRACE(e.version);
        if (firstLaunch)
            LaunchVersion(e.version);
        else
            RelaunchVersion(e.version);  // quitting raises the save event
        firstLaunch = false;
        EXPECT_EQ(Start(), InitializationResult::Initialized);
        EXPECT_EQ(PlayerData::FirstSession(), e.first);
        EXPECT_EQ(PlayerData::IsGameUpdated(), e.updated);
        EXPECT_EQ(PlayerData::PreviousVersion(), e.previous);
    }
}

TEST_F(PlayerDataTest, WithoutAutoSaveValuesWaitForTheSaveEventAndPersist) {
    LaunchVersion("1.0");
    Start();
    PlayerData::SetLevel(5);
    EXPECT_EQ(PlayerData::Level(), 5u);
    // The record already answers 5 from memory, while the store has no such key yet.
    EXPECT_FALSE(Stored()->Has("Level"));

    QuorvaleGames::Rigwright::GlobalEventsManager::Save().Raise();
    // The fallback of 1 differs from 5, so a value that was never saved can't pass.
    EXPECT_EQ(Stored()->Get<std::uint64_t>("Level", 1), 5u);

    RelaunchVersion("1.0");
    Start();
    EXPECT_EQ(PlayerData::Level(), 5u);
}

TEST_F(PlayerDataTest, FileStoreWithAutoSaveWritesEveryChange) {
    LaunchVersion("1.0");
    UseConfig(DataType::PersistentData, /*autoSave=*/true);
    EXPECT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_TRUE(PlayerData::FirstSession());

    PlayerData::SetLevel(3);
    Step();  // saved by the end of the frame that set it

    EXPECT_TRUE(std::filesystem::exists(DataDir() / "playerData.hoardly"));
    EXPECT_EQ(Hoardly::PersistentPath("playerData")->Get<std::uint64_t>("Level", 1), 3u);
    // With the file store chosen, nothing may be written to the preferences as well.
    EXPECT_TRUE(engine::Preferences::GetString(StoreId()).empty());
}

TEST_F(PlayerDataTest, ADamagedRecordFailsTheStartSkipsTheCheckAndIsKeptAside) {
    LaunchVersion("1.0");
    // Written after the launch and before Start, which is the first to read it.
    engine::Preferences::SetString(StoreId(), "%%% damaged %%%");

    EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);

    EXPECT_TRUE(logs.Contains("Error loading hoardly: CorruptedFile"));
    // Starts as true so that the false below must have been written by the call.
    bool first = true;
    EXPECT_TRUE(PlayerData::TryGetFirstSession(first));
    // The call succeeds although the start failed, and the skipped check leaves the session as not
    // the first, so a player with a damaged record isn't taken for a new one.
    EXPECT_FALSE(first);
    EXPECT_FALSE(PlayerDataManager::Has("AppVersion"));
    PlayerDataManager::Save();
    // Looked up after a save, so the copy is shown to survive the writing of a new record.
    EXPECT_EQ(engine::Preferences::GetString(StoreId() + ".corrupt"), "%%% damaged %%%");
}

TEST_F(PlayerDataTest, BeforeTheStartFirstSessionThrowsAndTheRecordAnswersDefaults) {
    LaunchVersion("1.0");

    // The cast discards the result on purpose; only the exception matters here.
    EXPECT_THROW((void)PlayerData::FirstSession(), engine::AccessViolationException);
    bool first = true;
    EXPECT_FALSE(PlayerData::TryGetFirstSession(first));
    // Even when it returns false, the call overwrites the variable, so a caller doesn't keep its
    // earlier true.
    EXPECT_FALSE(first);
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_TRUE(logs.Contains("Hoardly is null, returning defaultValue for Level"));
    // Without a store the new level is dropped and logged, and the call doesn't throw.
    PlayerData::SetLevel(2);
    EXPECT_TRUE(logs.Contains("Hoardly is null, couldn't save Level"));
    EXPECT_FALSE(PlayerDataManager::Has("Level"));
    EXPECT_TRUE(logs.Contains("Hoardly is null, returning false for Level"));
    PlayerData::SaveManually();
    EXPECT_TRUE(logs.Contains("Hoardly is null, couldn't save hoardly"));
}

TEST_F(PlayerDataTest, ASecondStartAnswersAtOnceWithoutReopening) {
    LaunchVersion("1.0");
    Start();
    auto* store = PlayerDataManager::Store();
    // The first start found no record and may log that, so its lines are removed before looking
    // for a second opening.
    logs.Clear();

    EXPECT_EQ(Start(), InitializationResult::Initialized);

    // The same address means that the open store, with any unsaved values in it, wasn't replaced.
    EXPECT_EQ(PlayerDataManager::Store(), store);
    EXPECT_FALSE(logs.Contains("No save file found"));
    // The first start's decision stands; it isn't made again.
    EXPECT_TRUE(PlayerData::FirstSession());
}

TEST_F(PlayerDataTest, AValueOfAnotherKindReadsAsTheDefault) {
    LaunchVersion("1.0");
    {
        // The inner scope closes the seeding store before Start opens its own on the same key.
        auto seed = Stored();
        // Level is read as an unsigned number, so this text has the right key but the wrong kind.
        seed->Set<std::string>("Level", "twelve");
        seed->Save();
    }
    Start();

    // A value of the wrong kind gives the default level of 1 and a log line instead of an
    // exception.
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_TRUE(logs.Contains("holds another kind of value"));
}

}  // namespace
}  // namespace player_data_test
