// The packaged game boots with every sample device profile however its values
// are mistyped: each value of each profile in app/devices/ is replaced in turn
// by a value of every other kind, and the game must still open its game scene,
// having named the profile file and the key it could not read.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "startup/GameInitializeManager.h"
#include "support/EngineTest.h"
#include "support/WrongTypes.h"

namespace {

using QuorvaleGames::GameUtilities::Managers::GameInitializeManager;

std::vector<std::filesystem::path> SampleProfiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(SCOPELINE_SOURCE_DIR) / "app" / "devices"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class DeviceProfileBootTest : public testing_support::EngineTest {
protected:
    /// Boots the packaged game on `profile` and runs until the game scene should be open;
    /// `play` lets the scene start the game (the sweeps only need the scene to open).
    void Boot(const nlohmann::json& profile, bool play = true) {
        Quit();
        logs.Clear();
        SetDeviceProfile(profile.dump());
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        if (!play) GameManager::HoldSceneStart(true);
        StepSeconds(5);
    }
    [[nodiscard]] std::string ProfilePath() const { return (DataDir() / "device.json").string(); }
    [[nodiscard]] int Exceptions() const {
        int n = 0;
        for (const auto& e : logs.Entries()) n += e.type == engine::LogType::Exception;
        return n;
    }
};

// One case per sample profile, so each boots its sweep in its own test process.
class DeviceProfileSampleBootTest : public DeviceProfileBootTest,
                                    public ::testing::WithParamInterface<std::filesystem::path> {};

TEST_P(DeviceProfileSampleBootTest, EveryMistypedValueIsNamedAndTheGameOpens) {
    const auto& file = GetParam();
    nlohmann::json sample;
    std::ifstream(file) >> sample;
    Boot(sample);  // the sample as shipped reads cleanly
    EXPECT_FALSE(logs.Contains("Device profile")) << file;
    int cases = 0;
    for (const auto& c : testing_support::WrongTypeCases(sample)) {
        SCOPED_TRACE(file.filename().string() + " " + c.key + " = " + c.replacement.dump());
        Boot(c.document, false);
        ++cases;
        auto* scene = engine::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->name(), "Game");
        EXPECT_TRUE(GameInitializeManager::IsReady());
        EXPECT_EQ(Exceptions(), 0);
        // A stand-in's own values are checked by the stand-in when it reads them, in
        // its own words; the profile names the sections.
        if (c.key.rfind("sdk.", 0) == 0 && c.key.find('.', 4) != std::string::npos) continue;
        const std::string named = c.key.empty()
                                      ? "Device profile '" + ProfilePath() + "' is not"
                                      : "Device profile '" + ProfilePath() + "': \"" + c.key + "\"";
        EXPECT_EQ(logs.Count(named), 1) << named;
    }
    EXPECT_GE(cases, 1);
}

TEST(DeviceProfileSamples, AreShipped) {
    EXPECT_GE(SampleProfiles().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Samples, DeviceProfileSampleBootTest,
                         ::testing::ValuesIn(SampleProfiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& sample) {
                             std::string name = sample.param.stem().string();
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
