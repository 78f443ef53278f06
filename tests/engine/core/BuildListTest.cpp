// The scene build list from the project settings: every scene file in name
// order only when the settings are absent or name no "scenes"; settings that
// cannot be read, or a "scenes" that is not a list of names, give no scene
// and an error naming the file and key, never a guessed list.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneManager;

class BuildListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = DataDir() / "assets";
        fs::create_directories(assets_ / "Scenes");
        for (const char* name : {"B.json", "A.json"})
            std::ofstream(assets_ / "Scenes" / name) << R"({"objects": []})";
    }
    void WriteSettings(const std::string& text) const {
        std::ofstream(assets_ / "ProjectSettings.json") << text;
    }
    [[nodiscard]] std::string Where() const {
        return "the project settings '" + (assets_ / "ProjectSettings.json").string() + "'";
    }

    fs::path assets_;
};

TEST_F(BuildListTest, OnlyAbsentSettingsOrScenesFallBackToTheSceneFiles) {
    const std::vector<std::string> files{"A.json", "B.json"};
    EXPECT_EQ(SceneManager::ReadBuildList(assets_).scenes, files) << "no settings file";
    struct Case {
        const char* settings;
        std::vector<std::string> scenes;
        std::string error;  // after Where()
    };
    const Case cases[] = {
        {"{}", files, ""},
        {R"({"tags": ["Enemy"]})", files, ""},
        {R"({"scenes": ["Scenes/B.json"]})", {"Scenes/B.json"}, ""},
        {R"({"scenes": []})", {}, ""},
        {"{\"scenes\": [", {}, " do not parse: "},
        {R"({"scenes": "Scenes/A.json"})",
         {},
         " hold a \"scenes\" that is not a list of scene names"},
        {R"({"scenes": ["Scenes/A.json", 3]})",
         {},
         " hold \"scenes\"[1], which is not a scene name"},
        {R"({"scenes": [""]})", {}, " hold \"scenes\"[0], which is not a scene name"},
        {"[1, 2]", {}, " are not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        const auto list = SceneManager::ReadBuildList(assets_);
        EXPECT_EQ(list.scenes, c.scenes);
        if (c.error.empty())
            EXPECT_EQ(list.error, "");
        else
            EXPECT_EQ(list.error.rfind(Where() + c.error, 0), 0u) << list.error;
    }
    fs::remove(assets_ / "ProjectSettings.json");
    fs::create_directories(assets_ / "ProjectSettings.json");
    EXPECT_EQ(SceneManager::ReadBuildList(assets_).error, Where() + " cannot be read");
}

TEST_F(BuildListTest, AnEngineOnUnreadableSettingsLoadsNoGuessedScene) {
    WriteSettings(R"({"scenes": {"first": "Scenes/A.json"}})");
    Launch({}, assets_);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_EQ(logs.Count("Scenes: " + Where() +
                         " hold a \"scenes\" that is not a list of scene names; no scene is in "
                         "the build list."),
              1);
}

}  // namespace
