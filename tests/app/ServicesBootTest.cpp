// What an operator reads from a start of the packaged game: every packaged
// asset with remote keys is registered with remote settings before they
// start, so each of its keys binds; the region lookup is answered by the
// device profile, never by an outside host; and a normal start logs no error,
// while a start without network fails the region lookup once, at once.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneManager.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "startup/GameInitializeManager.h"
#include "support/EngineTest.h"

namespace {

using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::DataUsageConsent::DetailedConsentView;
using QuorvaleGames::GameUtilities::Managers::GameInitializeManager;
using QuorvaleGames::SkyvaneModule::Skyvane;
using QuorvaleGames::SkyvaneModule::SkyvaneUtility;

/// Resource paths ("Config/CountwiseConfig") of every packaged file that holds an asset.
std::vector<std::string> PackagedAssetPaths() {
    const auto root = std::filesystem::path(SCOPELINE_ASSETS_DIR) / "Resources";
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        const auto json = nlohmann::json::parse(std::ifstream(e.path()), nullptr, false);
        if (!json.is_object() || !json.contains("$type")) continue;  // a prefab, not an asset
        auto relative = std::filesystem::relative(e.path(), root).replace_extension();
        paths.push_back(relative.generic_string());
    }
    return paths;
}

class ServicesBootTest : public testing_support::EngineTest {
protected:
    /// Boots the packaged game, answers the consent prompt when one is shown
    /// (offline it is), and runs past the opening of the game scene.
    void Boot() {
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        for (int second = 0; second < 20 && !GameInitializeManager::IsReady(); ++second) {
            StepSeconds(1);
            if (auto prompt = engine::FindObjectOfType<DetailedConsentView>())
                prompt->okButton->Press();
        }
        ASSERT_TRUE(GameInitializeManager::IsReady());
        StepSeconds(5);
    }
    [[nodiscard]] std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& e : logs.Entries())
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception)
                lines.push_back(e.Printed());
        return lines;
    }
};

TEST_F(ServicesBootTest, EveryPackagedAssetWithRemoteKeysIsBoundAtStart) {
    Boot();
    const auto& registered = Skyvane::ConfigList();
    const auto& bound = Skyvane::Instance().DefaultRemoteVariables();
    int assetsWithKeys = 0;
    for (const auto& path : PackagedAssetPaths()) {
        const auto asset = engine::Resources::LoadAsset(path);
        ASSERT_NE(asset, nullptr) << path;
        const auto fields = SkyvaneUtility::RemoteFields(asset);
        if (fields.empty()) continue;
        ++assetsWithKeys;
        EXPECT_NE(std::find(registered.begin(), registered.end(), asset), registered.end())
            << path << " is not registered with remote settings";
        for (const auto& field : fields)
            EXPECT_TRUE(
                bound.contains(SkyvaneUtility::GetCacheId(field.key(), *asset, field.field)))
                << path << ": " << field.field << " (\"" << field.key() << "\") is not bound";
    }
    EXPECT_GE(assetsWithKeys, 8);
}

TEST_F(ServicesBootTest, ANormalStartLogsNoErrorAndItsRegionComesFromTheProfile) {
    Boot();
    EXPECT_TRUE(logs.Contains(
        "DataUsageConsentManager: Request Finished ({\"is_request_in_eea_or_unknown\":false})"));
    EXPECT_TRUE(logs.Contains("DataUsageConsentManager: Current Area is Safe"));
    EXPECT_FALSE(DataUsageConsentManager::GDPRFailure());
    // The packaged policy and terms stand in for the addresses left blank.
    EXPECT_TRUE(logs.Contains("PrivacyPolicy: Privacy Policy URL is invalid, using default text"));
    EXPECT_TRUE(
        logs.Contains("PrivacyPolicy: Terms and conditions URL is invalid, using default text"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(ServicesBootTest, ARegionInTheConsentRulesIsAnsweredAsSuch) {
    SetDeviceProfile(R"({"region": "DE"})");
    Boot();
    EXPECT_TRUE(logs.Contains("DataUsageConsentManager: Current Area is EEA"));
    EXPECT_TRUE(DataUsageConsentManager::IsGDPRRequired());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(ServicesBootTest, AnOfflineStartFailsTheRegionLookupOnceAndAtOnce) {
    std::ifstream profile(std::filesystem::path(SCOPELINE_SOURCE_DIR) / "app" / "devices" /
                          "offline-first-8s.json");
    SetDeviceProfile(nlohmann::json::parse(profile).dump());
    Boot();
    int lookupFailures = 0;
    for (const auto& line : ErrorLines())
        lookupFailures += line.find("GDPR fetching failed") != std::string::npos;
    EXPECT_EQ(lookupFailures, 1);
    EXPECT_TRUE(
        logs.Contains("DataUsageConsentManager: GDPR fetching failed. Reason: No internet"));
    EXPECT_FALSE(logs.Contains("Request Finished"));
    EXPECT_TRUE(DataUsageConsentManager::IsGDPRRequired())
        << "a failed lookup counts as the region";
}

}  // namespace
