// The packaged game boots with every sample device profile however its values
// are mistyped: each value of each profile in app/devices/ is replaced in turn
// by a value of every other kind, and the game must still open its game scene,
// having named the profile file and the key it could not read. A profile's
// cases run in slices, each its own test (and process), so that no test
// comes near ctest's time limit and ctest spreads the sweep over its jobs.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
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

nlohmann::json ReadSample(const std::filesystem::path& file) {
    nlohmann::json sample;
    std::ifstream(file) >> sample;
    return sample;
}

/// A run of one sample's wrong-type cases: [first, first + count).
struct SweepSlice {
    std::filesystem::path profile;
    std::size_t first = 0;
    std::size_t count = 0;
};

void PrintTo(const SweepSlice& slice, std::ostream* out) {
    *out << slice.profile.filename().string() << " cases " << slice.first << ".."
         << slice.first + slice.count - 1;
}

// About ten seconds of boots each on the CI machine.
constexpr std::size_t kCasesPerSlice = 20;

std::vector<SweepSlice> SweepSlices() {
    std::vector<SweepSlice> slices;
    for (const auto& file : SampleProfiles()) {
        const std::size_t cases = testing_support::WrongTypeCases(ReadSample(file)).size();
        for (std::size_t first = 0; first < cases; first += kCasesPerSlice)
            slices.push_back({file, first, std::min(kCasesPerSlice, cases - first)});
    }
    return slices;
}

/// A test name from a profile's file name.
std::string NameOf(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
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

class DeviceProfileSampleBootTest : public DeviceProfileBootTest,
                                    public ::testing::WithParamInterface<std::filesystem::path> {};

TEST_P(DeviceProfileSampleBootTest, TheSampleAsShippedReadsCleanly) {
    Boot(ReadSample(GetParam()));
    EXPECT_FALSE(logs.Contains("Device profile")) << GetParam();
}

class DeviceProfileSweepTest : public DeviceProfileBootTest,
                               public ::testing::WithParamInterface<SweepSlice> {};

TEST_P(DeviceProfileSweepTest, EveryMistypedValueIsNamedAndTheGameOpens) {
    const SweepSlice& slice = GetParam();
    const auto cases = testing_support::WrongTypeCases(ReadSample(slice.profile));
    ASSERT_LE(slice.first + slice.count, cases.size()) << "the sample changed since listing";
    for (std::size_t i = slice.first; i < slice.first + slice.count; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(slice.profile.filename().string() + " " + c.key + " = " +
                     c.replacement.dump());
        Boot(c.document, false);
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
}

TEST(DeviceProfileSamples, AreShippedAndEachHasASweep) {
    EXPECT_GE(SampleProfiles().size(), 2u);
    for (const auto& file : SampleProfiles())
        EXPECT_FALSE(testing_support::WrongTypeCases(ReadSample(file)).empty()) << file;
}

INSTANTIATE_TEST_SUITE_P(Samples, DeviceProfileSampleBootTest,
                         ::testing::ValuesIn(SampleProfiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& sample) {
                             return NameOf(sample.param);
                         });

INSTANTIATE_TEST_SUITE_P(Samples, DeviceProfileSweepTest, ::testing::ValuesIn(SweepSlices()),
                         [](const ::testing::TestParamInfo<SweepSlice>& slice) {
                             const SweepSlice& s = slice.param;
                             return NameOf(s.profile) + "_cases_" + std::to_string(s.first) +
                                    "_to_" + std::to_string(s.first + s.count - 1);
                         });

}  // namespace
