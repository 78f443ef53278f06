// The ads configuration under remote settings: the remote values reach their
// fields before the module starts (the irregular keys as written, the lists
// as JSON text, in the order given), and a remote "adsEnabled" of false
// fails the start.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/core/AdsTest.h"
#include "services/liveops/remoteconfig/ScriptedProvider.h"

namespace ads_test {
namespace {

using QuorvaleGames::SkyvaneModule::Skyvane;

constexpr const char* Provider = "Scripted";

class AdhavenRemoteSettingsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The regular form of an irregular key is mapped too: only the binding decides.
        for (const char* key :
             {"adsEnabled", "rewardedVideoEcpmThresholds", "rewardedVideoEcpmEventThresholds",
              "rewardedVideoCumulativeRevenueEventThresholds", "firstInterstitialShowCap",
              "adsTestDevices", "customRewardedVideoRevenueEventsToFirebase"})
            skyvaneConfig->settingProviderMap.Set(key, Provider);
    }
    /// The module started once remote settings have applied the provider's
    /// values, as the start-up chain starts it.
    Answer StartWithRemoteValues() {
        LaunchAds();
        Skyvane::RegisterService(Provider, provider);
        Skyvane::RegisterConfig(adhavenConfig);
        Start<QuorvaleGames::DataUsageConsent::DataUsageConsentManager>();
        WaitFor(Start<Skyvane>());
        Start<Packrill>();
        auto answer = Start<Adhaven>();
        service->Answer(InitializationResult::Initialized);
        WaitFor(answer);
        return answer;
    }
    void WaitFor(const Answer& answer) {
        for (int i = 0; i < 600 && !answer->has_value(); ++i) Step();
    }

    services_test::ScriptedProvider provider;
};

TEST_F(AdhavenRemoteSettingsTest, RemoteValuesReachTheirFieldsBeforeTheStart) {
    provider.values["rewardedVideoEcpmThresholds"] = engine::Value("[700, 300]");
    provider.values["rewardedVideoEcpmEventThresholds"] = engine::Value("[9]");
    provider.values["rewardedVideoCumulativeRevenueEventThresholds"] = engine::Value("[5, 1]");
    provider.values["customRewardedVideoRevenueEventsToFirebase"] =
        engine::Value(R"(["ad_revenue_total", "rv_paid"])");
    provider.values["firstInterstitialShowCap"] = engine::Value(45);
    provider.values["adsTestDevices"] = engine::Value(R"(["remote-tester"])");
    ASSERT_EQ(*StartWithRemoteValues(), InitializationResult::Initialized);

    EXPECT_EQ(adhavenConfig->RewardedVideoEcpmEventThresholds,
              (AdhavenConfig::Thresholds{700, 300}));
    EXPECT_EQ(adhavenConfig->RewardedVideoCumulativeRevenueEventThresholds,
              (AdhavenConfig::Thresholds{5, 1}));
    EXPECT_EQ(adhavenConfig->CustomRewardedVideoRevenueEventsToFirebase,
              (AdhavenConfig::EventNames{"ad_revenue_total", "rv_paid"}));
    EXPECT_EQ(adhavenConfig->TestDeviceIds, std::vector<std::string>{"remote-tester"});
    EXPECT_EQ(adhavenConfig->FirstInterstitialShowCap, 45);
    // The first session's cap comes from the remote value.
    EXPECT_NEAR(Adhaven::Interstitial().Cooldown(), 45, 0.01);
    // Lists the provider does not hold keep the asset's values.
    EXPECT_EQ(adhavenConfig->InterstitialEcpmEventThresholds,
              (AdhavenConfig::Thresholds{100, 500, 1000}));
}

TEST_F(AdhavenRemoteSettingsTest, RemoteAdsEnabledFalseFailsTheStartAndBadJsonKeepsTheList) {
    provider.values["adsEnabled"] = engine::Value(false);
    provider.values["rewardedVideoCumulativeRevenueEventThresholds"] = engine::Value("{\"a\": 1}");
    EXPECT_EQ(*StartWithRemoteValues(), InitializationResult::FailedToInitialize);
    EXPECT_FALSE(adhavenConfig->Enabled());
    EXPECT_TRUE(Has("Adhaven", "Adhaven is not enabled!"));
    EXPECT_EQ(adhavenConfig->RewardedVideoCumulativeRevenueEventThresholds,
              (AdhavenConfig::Thresholds{50, 100, 200}));
    EXPECT_TRUE(logs.Contains("Couldn't parse RewardedVideoCumulativeRevenueEventThresholds"));
}

}  // namespace
}  // namespace ads_test
