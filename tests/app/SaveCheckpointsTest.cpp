// Saves during play, on a `scopeline --levels 3` headless run: the saved
// preferences are committed at checkpoints (each level's end together with
// what its victory gives, each purchase and reward, each encrypted store's
// change by the end of its frame, the background, the quit), not at every
// frame that changed a value. A kill at any frame, once the writes under way
// have landed, leaves on disk a file that reads, whose encrypted records read,
// and that holds every value but those the level in play changed (until its
// victory closes) and the ads' revenue total: a replay of the level gives those
// back, and the revenue is not the player's.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Preferences.h"
#include "foundation/storage/Encryptor.h"
#include "foundation/storage/crypto/Crypto.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/flow/level/LevelManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Preferences;
using nlohmann::json;
namespace crypto = foundation::crypto;
namespace hoardly = QuorvaleGames::HoardlyModule;

constexpr int kLevels = 3;
constexpr double kMostSeconds = 240;  // three levels take about 130 s of play
/// Durable writes a level may cost on average. Measured 8 over the three: a
/// won level's end with all its victory gives (one write as the victory
/// closes), each purchase in the shop, and a revenue total passing a threshold.
/// A daily deal claimed between levels is a reward of its own and is written
/// besides (one write each).
constexpr int kWritesPerLevel = 3;

/// Daily deals the headless player claimed (each saved on its own).
std::uint64_t DealsClaimed() {
    const auto& store = StoreManager::Instance();
    if (!store) return 0;
    std::uint64_t claimed = 0;
    for (const auto& deal : store->GetDailyDealList())
        if (deal && StoreManager::IsItemClaimed(*deal)) ++claimed;
    return claimed;
}

/// Values as the file stores them: key -> {"int": 1}, {"float": 1.5} or {"string": "a"}.
using Saved = std::map<std::string, json>;

Saved InMemory() {
    Saved saved;
    for (const auto& key : Preferences::Keys()) {
        const auto value = Preferences::GetSaved(key);
        if (const int* i = std::get_if<int>(&*value))
            saved[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&*value))
            saved[key] = {{"float", *f}};
        else
            saved[key] = {{"string", std::get<std::string>(*value)}};
    }
    return saved;
}

/// What a kill now would leave; throws when the file does not read.
Saved OnDisk(const std::filesystem::path& file) {
    Saved saved;
    if (!std::filesystem::exists(file)) return saved;
    std::ifstream in(file);
    const json parsed = json::parse(in);
    for (const auto& [key, value] : parsed.items()) saved[key] = value;
    return saved;
}

/// The encrypted stores kept in the preferences, each saved by the end of the frame that set it.
bool IsStoreRecord(const std::string& key) {
    static const std::set<std::string> ids{"Adhaven", "packrill", "Skyvane", "Pingley",
                                           "AdjustAnalyticsService"};
    return ids.contains(key) || key.ends_with("_playerData");
}

/// Records that are not the player's and may lag behind memory until the next
/// checkpoint: the ads' revenue total (on disk at once only when it passes a
/// threshold, so a once-only event is never sent twice).
bool IsNotThePlayers(const std::string& key) {
    return key == "Adhaven";
}

/// Written out of play with no checkpoint, as a kill loses nothing the player
/// would miss: the start-up's own records (the next start-up makes them again),
/// the shop's first-visit hint and the path picked for the next level (picked
/// again before it is played).
bool IsRemadeAfterAKill(const std::string& key) {
    static const std::set<std::string> keys{"FirstSession",
                                            "PrefActiveLanguage",
                                            "StoredPrefsFirstLangInitialization",
                                            "StoredPrefsLangImported_en",
                                            "isCmpRequired",
                                            "DidShopOpen",
                                            "LastSelectedPath",
                                            "LastLoadedSelectedPath"};
    return keys.contains(key);
}

/// Keys whose values in `a` and `b` differ, or that one of them lacks.
std::set<std::string> Differing(const Saved& a, const Saved& b) {
    std::set<std::string> keys;
    for (const auto& [key, value] : a)
        if (const auto it = b.find(key); it == b.end() || it->second != value) keys.insert(key);
    for (const auto& [key, value] : b)
        if (!a.contains(key)) keys.insert(key);
    return keys;
}

std::string Joined(const std::set<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

class SaveCheckpointsTest : public testing_support::EngineTest {
protected:
    engine::Engine& LaunchLevelRun() {
        auto& engine = Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, kLevels);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
        LevelManager::LevelLoaded() += [this] {
            inPlay_ = true;
            if (!firstLevelWrites_) firstLevelWrites_ = engine::DurableWrites();
            atLevelStart_ = InMemory();
        };
        LevelManager::LevelCompleted() += [this](const LevelFinishedArgs&) { inPlay_ = false; };
        return engine;
    }

    /// Reads the file as a kill after this frame would leave it; fails the test
    /// on a value a player would miss, or on a file or record that does not read.
    void CheckWhatAKillWouldLeave() {
        const Saved memory = InMemory();
        Saved disk;
        ASSERT_NO_THROW(disk = OnDisk(DataDir() / "prefs.json")) << "the file reads";
        // A won level's end is in play until its victory closes (a kill there replays it).
        const bool replaying = inPlay_ || Preferences::CheckpointsHeld();
        for (const auto& key : Differing(memory, disk)) {
            const bool replayed =
                replaying && !IsStoreRecord(key) && Differing(atLevelStart_, memory).contains(key);
            if (!replayed && !IsRemadeAfterAKill(key) && !IsNotThePlayers(key)) lost_.insert(key);
        }
        for (const auto& [key, value] : disk) {
            if (!IsStoreRecord(key) || checkedRecords_[key] == value) continue;
            checkedRecords_[key] = value;
            const auto record = crypto::Base64Decode(value.value("string", ""));
            ASSERT_TRUE(record) << key;
            EXPECT_TRUE(hoardly::Encryptor::Decrypt(*record, hoardly::PassPhrase::Build()).ok())
                << "the record '" << key << "' on disk reads";
        }
    }

    bool inPlay_ = false;
    std::optional<std::uint64_t> firstLevelWrites_;
    Saved atLevelStart_;
    std::set<std::string> lost_;
    std::map<std::string, json> checkedRecords_;
};

TEST_F(SaveCheckpointsTest, AKillAtAnyFrameLosesOnlyWhatTheLevelInPlayChanged) {
    auto& engine = LaunchLevelRun();
    for (int frame = 0; frame < kMostSeconds * 60 && !engine.QuitRequested(); ++frame) {
        Step();
        CheckWhatAKillWouldLeave();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(engine.QuitRequested()) << "the run ended its " << kLevels << " levels";
    EXPECT_EQ(app::LevelsEnded(), kLevels);
    EXPECT_TRUE(lost_.empty()) << "a kill would lose: " << Joined(lost_);
}

TEST_F(SaveCheckpointsTest, ALevelCostsAFewDurableWritesNotOnePerFrameThatChangedAValue) {
    auto& engine = LaunchLevelRun();
    StepSeconds(kMostSeconds);
    ASSERT_TRUE(engine.QuitRequested());
    ASSERT_TRUE(firstLevelWrites_);
    const auto writes = engine::DurableWrites() - *firstLevelWrites_;
    RecordProperty("DurableWritesOverTheLevels", std::to_string(writes));
    const auto deals = DealsClaimed();
    RecordProperty("DailyDealsClaimed", std::to_string(deals));
    EXPECT_LE(writes, static_cast<std::uint64_t>(kWritesPerLevel * kLevels) + deals);
}

}  // namespace
