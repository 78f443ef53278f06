// A preferences file that cannot be written is reported once, not every
// frame; the values stay unsaved and the next save writes them.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

namespace {

class PreferencesWriteTest : public testing_support::EngineTest {
protected:
    // Saves go through "prefs.json.tmp": a folder of that name makes every
    // write fail, whoever runs the test.
    void BlockWrites() { std::filesystem::create_directory(DataDir() / "prefs.json.tmp"); }
    void UnblockWrites() { std::filesystem::remove(DataDir() / "prefs.json.tmp"); }
    [[nodiscard]] int Failures() const { return logs.Count("could not write"); }
    [[nodiscard]] static nlohmann::json Saved(const std::filesystem::path& file) {
        nlohmann::json j;
        std::ifstream(file) >> j;
        return j;
    }
};

TEST_F(PreferencesWriteTest, AFailedWriteIsLoggedOnceAndRetriedAtTheNextSave) {
    Launch();
    BlockWrites();
    engine::Preferences::SetInt("Coin", 10);
    engine::Preferences::Checkpoint();
    Step(120);  // the checkpoint's write fails; two seconds of frames end dirty
    EXPECT_EQ(Failures(), 1);
    EXPECT_TRUE(logs.Contains("could not write '" + (DataDir() / "prefs.json").string() + "'"));
    EXPECT_FALSE(engine::Preferences::IsDirty());  // the frame end waits for the next save
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json"));

    engine::Preferences::SetInt("Coin", 11);  // a new change is the next save: tried, still failing
    Step();
    engine::Preferences::Save();
    EXPECT_EQ(Failures(), 1);

    UnblockWrites();
    Step(10);
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json"));  // frames alone do not retry
    engine::Preferences::Save();
    ASSERT_TRUE(std::filesystem::exists(DataDir() / "prefs.json"));
    EXPECT_EQ(Saved(DataDir() / "prefs.json")["Coin"]["int"], 11);
    EXPECT_TRUE(logs.Contains("written again"));

    // A later failure is reported again, once.
    BlockWrites();
    engine::Preferences::SetInt("Coin", 12);
    engine::Preferences::Checkpoint();
    Step(60);
    EXPECT_EQ(Failures(), 2);
    UnblockWrites();
    engine::Preferences::SetInt("Coin", 13);
    engine::Preferences::Checkpoint();  // the next checkpoint writes at the frame end
    Step();
    EXPECT_EQ(Saved(DataDir() / "prefs.json")["Coin"]["int"], 13);
    EXPECT_EQ(Failures(), 2);
}

TEST_F(PreferencesWriteTest, ChangesThatCouldNotBeWrittenAreReportedAtQuit) {
    Launch();
    engine::Preferences::SetInt("Coin", 10);
    engine::Preferences::Checkpoint();
    Step();
    BlockWrites();
    engine::Preferences::SetInt("Coin", 20);
    Step(5);
    Quit();
    EXPECT_EQ(Failures(), 1);
    EXPECT_TRUE(logs.Contains("could not be saved"));
    UnblockWrites();
    Relaunch();
    EXPECT_EQ(engine::Preferences::GetInt("Coin"), 10);  // what was saved is kept
}

}  // namespace
