// The preferences file is written at checkpoints, not at the end of every
// frame that changed a value: a checkpoint asked for in a frame writes once at
// its end, after the saves queued for that frame's end; the background and the
// quit write whatever is left, after those saves as well.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/DataFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

namespace {

using engine::Preferences;

class PreferencesCheckpointTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        writes_ = engine::DurableWrites();
    }
    /// Durable writes since the last call.
    [[nodiscard]] std::uint64_t NewWrites() {
        const auto now = engine::DurableWrites();
        return now - std::exchange(writes_, now);
    }
    /// The int under `key` in the file on disk, or -1 when absent.
    [[nodiscard]] int OnDisk(const std::string& key) const {
        const auto file = DataDir() / "prefs.json";
        if (!std::filesystem::exists(file)) return -1;
        std::ifstream in(file);
        const auto saved = nlohmann::json::parse(in);
        return saved.contains(key) ? saved[key]["int"].get<int>() : -1;
    }

private:
    std::uint64_t writes_ = 0;
};

TEST_F(PreferencesCheckpointTest, ChangesWaitForACheckpointAndACheckpointWritesOnceAtItsFramesEnd) {
    Preferences::SetInt("Kills", 1);
    Step(30);
    EXPECT_EQ(NewWrites(), 0u) << "frames that changed a value write nothing";
    EXPECT_EQ(OnDisk("Kills"), -1);

    Preferences::Checkpoint();
    Preferences::SetInt("Coin", 5);  // later in the same frame: the same write
    Preferences::Checkpoint();
    EXPECT_EQ(NewWrites(), 0u) << "a checkpoint waits for the frame's end";
    Step();
    EXPECT_EQ(NewWrites(), 1u);
    EXPECT_EQ(OnDisk("Kills"), 1);
    EXPECT_EQ(OnDisk("Coin"), 5);
    EXPECT_FALSE(Preferences::IsDirty());

    Preferences::Checkpoint();  // nothing changed: nothing to write
    Step(2);
    EXPECT_EQ(NewWrites(), 0u);
}

TEST_F(PreferencesCheckpointTest, HeldCheckpointsWaitForTheHoldsEndAndAreWrittenAsOne) {
    Preferences::HoldCheckpoints(10);
    Preferences::SetInt("Level", 2);
    Preferences::Checkpoint();
    Step(30);
    Preferences::SetInt("Coin", 7);
    Preferences::Checkpoint();
    Step();
    EXPECT_EQ(NewWrites(), 0u) << "checkpoints wait while held";
    EXPECT_TRUE(Preferences::CheckpointsHeld());
    Preferences::ReleaseCheckpoints();
    EXPECT_FALSE(Preferences::CheckpointsHeld());
    Step();
    EXPECT_EQ(NewWrites(), 1u) << "the release writes both at once";
    EXPECT_EQ(OnDisk("Level"), 2);
    EXPECT_EQ(OnDisk("Coin"), 7);

    Preferences::HoldCheckpoints(1);
    Preferences::SetInt("Level", 3);
    Preferences::Checkpoint();
    Step();
    EXPECT_EQ(NewWrites(), 0u);
    Preferences::UrgentCheckpoint();
    Step();
    EXPECT_EQ(NewWrites(), 1u) << "an urgent checkpoint does not wait";
    EXPECT_EQ(OnDisk("Level"), 3);
    Preferences::SetInt("Level", 4);
    Preferences::Checkpoint();
    StepSeconds(0.5);
    EXPECT_EQ(NewWrites(), 0u);
    StepSeconds(0.6);
    EXPECT_EQ(NewWrites(), 1u) << "a hold that runs out writes what waited";
    EXPECT_EQ(OnDisk("Level"), 4);

    Preferences::HoldCheckpoints(100);
    Preferences::SetInt("Level", 5);
    Preferences::Checkpoint();
    Step();
    engine::Engine::Get().RunBackgroundSpell(1);
    EXPECT_EQ(NewWrites(), 1u) << "the background writes whatever is held";
    EXPECT_EQ(OnDisk("Level"), 5);
}

TEST_F(PreferencesCheckpointTest, TheBackgroundAndTheQuitWriteWhatNoCheckpointHasYet) {
    Preferences::SetInt("Kills", 2);
    Step();
    engine::Engine::Get().RunBackgroundSpell(5);
    EXPECT_EQ(NewWrites(), 1u);
    EXPECT_EQ(OnDisk("Kills"), 2);

    Preferences::SetInt("Kills", 3);
    Step();
    Quit();
    EXPECT_EQ(OnDisk("Kills"), 3);
}

TEST_F(PreferencesCheckpointTest, SavesQueuedForTheFramesEndRunOnceBeforeItsCheckpointWrite) {
    auto& engine = engine::Engine::Get();
    std::vector<std::string> ran;
    engine.AtFrameEnd([&] {
        ran.push_back("first");
        Preferences::SetInt("Record", 1);
        Preferences::Checkpoint();
        engine.AtFrameEnd([&] { ran.push_back("queued by the first"); });
    });
    engine.AtFrameEnd([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by the first"}));
    EXPECT_EQ(NewWrites(), 1u) << "the commit's checkpoint is written in the same frame";
    EXPECT_EQ(OnDisk("Record"), 1);
    Step();
    EXPECT_EQ(ran.size(), 3u) << "each runs once";

    // Going to the background, and quitting, run what is queued before their write.
    engine.AtFrameEnd([] { Preferences::SetInt("Record", 2); });
    engine.SendPause(true);
    engine.SendPause(false);
    EXPECT_EQ(OnDisk("Record"), 2);
    engine.AtFrameEnd([] { Preferences::SetInt("Record", 3); });
    Quit();
    EXPECT_EQ(OnDisk("Record"), 3);
}

}  // namespace
