/*
 * Tests the include rule at three levels: the mapping from path to layer, the real source tree,
 * and small trees written to a temporary folder. The mapping tests call LayerOf directly. The
 * other two go through CheckTree, where the real tree must give no findings and the planted one
 * must give an exact set of messages.
 */
#include "layers/LayerRules.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/SourceTree.h"

namespace {

using layer_rules::CheckTree;
using layer_rules::LayerOf;

// The same file name can fall into different layers, as PlayerData.h does under startup/ and
// game/: the folder decides, not the name.
TEST(LayerRules, FoldersFallIntoTheirLayers) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"engine/core/Engine.h", "engine core"},
        {"engine/math/Vector3.h", "engine core"},
        {"engine/ui/Ui.h", "engine subsystems"},
        {"engine/physics/bullet/BulletWorld.cpp", "engine subsystems"},
        {"engine/Subsystems.h", "engine install list"},
        {"platform/core/SdkSettings.h", "platform"},
        {"foundation/runtime/LogManager.h", "foundation"},
        {"foundation/utilities/ObjectPool.h", "foundation"},
        {"services/liveops/analytics/Countwise.h", "services"},
        {"startup/PlayerData.h", "start-up"},
        {"startup/levels/LevelUtility.h", "start-up"},
        {"game/flow/loading/GameInitializer.h", "game"},
        {"game/flow/loading/GameInitializer.cpp", "game"},
        {"game/flow/level/PlayerData.h", "game"},
        {"game/combat/feedback/HitSfxManager.h", "game"},
        {"kits/vehicles/Car.h", "kits"},
        {"app/lib/Layers.h", "app"},
    };
    for (const auto& [path, layer] : cases) {
        const auto found = LayerOf(path);
        ASSERT_TRUE(found.has_value()) << path;
        EXPECT_EQ(found->name, layer) << path;
    }
    // The last three begin like a layer folder but go on before the slash, so they must get no
    // layer.
    for (const char* outside :
         {"tests/support/EngineTest.h", "bench/BenchEngine.h", "vector", "nlohmann/json.hpp",
          "gamex/A.h", "gameplay/combat/A.h", "startups/A.h"})
        EXPECT_FALSE(LayerOf(outside).has_value()) << outside;
}

TEST(LayerRules, LayersStackInOrder) {
    const std::vector<const char*> lowestFirst = {
        "engine/core/A.h", "engine/ui/A.h", "engine/A.h", "platform/A.h", "foundation/A.h",
        "services/A.h",    "startup/A.h",   "game/A.h",   "kits/A.h",     "app/A.h"};
    // Comparing neighbours is enough to prove the whole order. The comparison is strict, so two
    // layers sharing a rank fail as well.
    for (std::size_t i = 1; i < lowestFirst.size(); ++i)
        EXPECT_LT(LayerOf(lowestFirst[i - 1])->rank, LayerOf(lowestFirst[i])->rank)
            << lowestFirst[i - 1] << " below " << lowestFirst[i];
}

TEST(LayerRules, TheSourceTreeHasNoUpwardInclude) {
    const auto report = CheckTree(SCOPELINE_SOURCE_DIR);
    // A walk that found nothing would pass vacuously.
    EXPECT_GT(report.filesScanned, 300);
    // Lower bounds, not exact counts, so the tree can grow without touching the test.
    EXPECT_GT(report.includesChecked, 1000);
    // One failure per include, so a single run lists them all.
    for (const auto& up : report.upward) ADD_FAILURE() << up.Describe();
}

// Gives each test an empty source root on disk and removes it afterwards.
class PlantedTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes running at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() /
                ("scopeline-layers-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload does not throw when something cannot be deleted, so cleaning up
        // does not fail the test.
        std::filesystem::remove_all(root_, ec);
    }
    // Creates the file with any folders it needs. Entries bring their own quotes or angle
    // brackets. An entry containing "include" anywhere counts as a whole line, so header paths
    // given here must not contain that word.
    void Write(const std::string& relative, const std::vector<std::string>& includes) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path);
        out << "#pragma once\n// a file\n";
        // An entry that is a whole line (a spaced directive) is written as it is.
        for (const auto& header : includes)
            out << (header.find("include") == std::string::npos ? "#include " : "") << header
                << "\n";
    }
    std::filesystem::path root_;
};

TEST_F(PlantedTree, EveryUpwardIncludeIsReportedWithItsPlace) {
    // Allowed: own layer, lower layers, system headers; the kits over the engine.
    Write("engine/core/Engine.cpp", {"\"engine/core/Log.h\"", "\"engine/math/Vector3.h\"",
                                     "<vector>", "<nlohmann/json_fwd.hpp>"});
    Write("engine/Subsystems.cpp", {"\"engine/ui/Ui.h\"", "\"engine/core/Engine.h\""});
    Write("startup/levels/LevelUtility.cpp", {"\"services/liveops/Countwise.h\""});
    Write("game/flow/Loading.cpp", {"\"game/flow/loading/GameInitializer.h\""});
    Write("app/main.cpp",
          {"\"game/flow/Loading.h\"", "\"engine/Subsystems.h\"", "\"kits/vehicles/Vehicles.h\""});
    // Reaches all three engine layers and its own, which is everything kits may include.
    Write("kits/vehicles/Car.cpp", {"\"kits/vehicles/Car.h\"", "\"engine/physics/Physics.h\"",
                                    "\"engine/core/Engine.h\"", "\"engine/Subsystems.h\""});
    // Planted: each goes up one or more layers.
    Write("engine/core/Engine.h", {"\"engine/core/Log.h\"", "\"engine/ui/Ui.h\""});
    Write("engine/ui/Ui.cpp", {"\"engine/Subsystems.h\""});
    // The spaces before and after the hash sign show that the directive is found however it is
    // indented.
    Write("platform/core/Sdk.h", {"  #  include \"app/lib/Layers.h\""});
    Write("foundation/runtime/Log.cpp", {"\"services/liveops/Countwise.h\""});
    Write("startup/Manager.cpp", {"\"game/flow/loading/GameInitializer.h\""});
    Write("services/ads/Ads.cpp", {"\"startup/levels/LevelUtility.h\""});
    // Both headers rank below kits, so the rank comparison alone would let them pass; the
    // engine-only rule refuses them.
    Write("kits/vehicles/Tank.cpp", {"\"game/combat/enemies/Enemy.h\"", "\"platform/core/Sdk.h\""});
    // The opposite direction is refused by rank: game is 7 and kits is 8.
    Write("game/combat/Tank.cpp", {"\"kits/vehicles/Tank.h\""});

    const auto report = CheckTree(root_);
    // A set, so the order in which folders are walked does not matter.
    std::set<std::string> found;
    for (const auto& up : report.upward) found.insert(up.Describe());
    const std::set<std::string> expected = {
        "engine/core/Engine.h:4 includes engine/ui/Ui.h (engine core may not include engine "
        "subsystems)",
        "engine/ui/Ui.cpp:3 includes engine/Subsystems.h (engine subsystems may not include "
        "engine install list)",
        "foundation/runtime/Log.cpp:3 includes services/liveops/Countwise.h (foundation may not "
        "include services)",
        "startup/Manager.cpp:3 includes game/flow/loading/GameInitializer.h (start-up "
        "may not include game)",
        "game/combat/Tank.cpp:3 includes kits/vehicles/Tank.h (game may not include kits)",
        "kits/vehicles/Tank.cpp:3 includes game/combat/enemies/Enemy.h (kits may not include "
        "game)",
        "kits/vehicles/Tank.cpp:4 includes platform/core/Sdk.h (kits may not include platform)",
        "platform/core/Sdk.h:3 includes app/lib/Layers.h (platform may not include app)",
        "services/ads/Ads.cpp:3 includes startup/levels/LevelUtility.h (services may not "
        "include start-up)",
    };
    EXPECT_EQ(found, expected);
    // Six files with permitted includes and eight planted ones. The headers they name are mostly
    // never written, and that adds nothing to the count.
    EXPECT_EQ(report.filesScanned, 14);
}

}  // namespace
