// The start-up configuration under remote settings: the provider's values
// reach the bound fields (the device ids as a JSON array), and the fields
// without a key keep the packaged values.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/remoteconfig/ScriptedProvider.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "startup/GameConfig.h"

namespace services_test {
namespace {

using QuorvaleGames::GameUtilities::GameConfig;
using QuorvaleGames::SkyvaneModule::Skyvane;

// Starts remote settings with a GameConfig bound to the scripted provider and checks which fields
// change. SetUp assigns the remote keys to the provider, each test scripts its values, and
// StartRemoteSettings then registers both and runs the start to its end. The values must be
// scripted before that call, because this provider answers at once.
constexpr const char* Provider = "Scripted";

class GameConfigRemoteTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (const char* key :
             {GameConfig::RemoteKeys::SceneId, GameConfig::RemoteKeys::OpenDebugMenuOnTestDevices,
              GameConfig::RemoteKeys::TestDeviceIds,
              GameConfig::RemoteKeys::IsAdhavenInitializationEssential,
              GameConfig::RemoteKeys::IsInternetRequiredForPingley,
              GameConfig::RemoteKeys::GameInitializationAnalyticsSendRatio})
            skyvaneConfig->settingProviderMap.Set(key, Provider);
    }
    void StartRemoteSettings() {
        LaunchServices(false);
        config = std::make_shared<GameConfig>();
        // These two fields have no remote key; they are set before registration so that the test
        // can see them come through the start unchanged.
        config->AutoSave = true;
        config->CustomProcesses = {"Tutorial"};
        Skyvane::RegisterService(Provider, provider);
        Skyvane::RegisterConfig(config);
        StartConsentAndWait();
        const auto answer = Start<Skyvane>();
        // An assertion returns only from the function it stands in and needs a void one, so this
        // helper hands no answer back.
        ASSERT_TRUE(answer->has_value());
    }

    ScriptedProvider provider;
    std::shared_ptr<GameConfig> config;
};

TEST_F(GameConfigRemoteTest, ProviderValuesReachTheBoundFieldsOnly) {
    // The keys are spelled out here while SetUp uses the RemoteKeys constants, so a changed
    // constant makes the test fail.
    provider.values["gameSceneId"] = engine::Value(2);
    provider.values["openDebugMenuOnTestDevices"] = engine::Value(true);
    // The list travels as one string holding a JSON array and is parsed into two ids.
    provider.values["gameTestDeviceIds"] = engine::Value(R"(["tester-a", "tester-b"])");
    provider.values["IsAdhavenInitializationEssential"] = engine::Value(false);
    provider.values["IsInternetRequiredForPingley"] = engine::Value(true);
    provider.values["GameInitializationAnalyticsSendRatio"] = engine::Value(0.25);
    StartRemoteSettings();

    EXPECT_EQ(config->sceneId, 2);
    EXPECT_TRUE(config->OpenDebugMenuOnTestDevices);
    EXPECT_EQ(config->TestDeviceIds, (std::vector<std::string>{"tester-a", "tester-b"}));
    EXPECT_FALSE(config->IsAdhavenInitializationEssential);
    EXPECT_TRUE(config->IsInternetRequiredForPingley);
    EXPECT_DOUBLE_EQ(config->GameInitializationAnalyticsSendRatio, 0.25);
    // Fields without a remote key keep what the asset holds.
    EXPECT_TRUE(config->AutoSave);
    EXPECT_EQ(config->CustomProcesses, std::vector<std::string>{"Tutorial"});
}

TEST_F(GameConfigRemoteTest, NoRemoteValueOrABadListKeepsThePackagedValues) {
    // A string, but not a JSON array: parsing fails and the list stays empty, as packaged.
    provider.values["gameTestDeviceIds"] = engine::Value("not a list");
    StartRemoteSettings();

    // The provider has no value for these keys, so GameConfig's own 1, true and 1.0 remain.
    EXPECT_EQ(config->sceneId, 1);
    EXPECT_TRUE(config->TestDeviceIds.empty());
    EXPECT_TRUE(config->IsAdhavenInitializationEssential);
    EXPECT_DOUBLE_EQ(config->GameInitializationAnalyticsSendRatio, 1.0);
}

}  // namespace
}  // namespace services_test
