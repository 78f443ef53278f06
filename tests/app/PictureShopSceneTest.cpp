// The packaged picture shop scene loads with its panel and runs cleanly.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/lib/SceneRun.h"
#include "support/EngineTest.h"

namespace {

// Runs one scene through app::RunScene with its own data directory, then checks the return value
// and the captured log.
TEST(PictureShopSceneTest, ThePictureShopSceneLoadsCleanly) {
    testing_support::LogCapture logs;
    engine::LaunchOptions options;
    options.assetsDir = SCOPELINE_ASSETS_DIR;
    // The process id keeps test processes running side by side out of each other's data.
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("scopeline-picture-shop-" + std::to_string(::getpid()));
    ASSERT_EQ(app::RunScene(options, "PictureShop", 1), 0);
    EXPECT_TRUE(logs.Contains("Scene loaded: PictureShop (5)"));
    // A single entry of another type fails the test.
    for (const auto& e : logs.Entries()) EXPECT_TRUE(e.type == engine::LogType::Log) << e.text;
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
}

}  // namespace
