// `scopeline --scene`: the kit's air demo played headless for a minute, as
// CI runs it: the report shows the aircraft's modes and shots, the log the
// hits and deaths, and the scripted space press moves on to the ground demo.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/lib/SceneRun.h"
#include "support/EngineTest.h"

namespace {

class SceneRunTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    engine::LaunchOptions Options() const {
        engine::LaunchOptions options;
        options.assetsDir = SCOPELINE_ASSETS_DIR;
        options.dataDir = dataDir_;
        return options;
    }
    const std::filesystem::path dataDir_ = std::filesystem::temp_directory_path() /
                                           ("scopeline-scene-run-" + std::to_string(::getpid()));
    testing_support::LogCapture logs;
};

TEST_F(SceneRunTest, AirDemoFightsThenSpaceLoadsTheGroundDemo) {
    ASSERT_EQ(app::RunScene(Options(), "KitAirDemo", 60), 0);
    EXPECT_TRUE(logs.Contains("Scene loaded: KitAirDemo (2)"));
    EXPECT_TRUE(logs.Contains("Jet mode Waypoint -> Combat") || logs.Contains("Jet mode Combat"));
    EXPECT_TRUE(logs.Contains("Jet mode Combat -> Turn"));
    EXPECT_TRUE(logs.Contains("Jet fired Gun"));
    EXPECT_TRUE(logs.Contains("Helicopter fired Missiles"));
    EXPECT_TRUE(logs.Contains("BunkerDead"));
    EXPECT_TRUE(logs.Contains("Pressing space"));
    EXPECT_TRUE(logs.Contains("Scene loaded: KitGroundDemo (3)"));
    EXPECT_GT(logs.Count("Hit"), 5);
    EXPECT_TRUE(logs.Contains("Tank BDead"));
    EXPECT_TRUE(logs.Contains("Stopping after 3600 frames."));
}

TEST_F(SceneRunTest, SceneOutsideTheBuildListIsRefused) {
    EXPECT_EQ(app::RunScene(Options(), "NoSuchScene", 1), 2);
}

}  // namespace
