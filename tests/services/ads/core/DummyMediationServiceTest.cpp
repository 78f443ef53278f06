// The simulated mediation service: loads finished after the configured delay
// (0 inside the call, below 0 as 0), the configured outcomes and their exact
// lines, a full-screen show opening and closing inside the call, the reward
// switch, the banner starting over on every load, offline failures, a
// missing asset failing the start, and the ads module running on it with
// its MREC disabled.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/core/AdsTest.h"
#include "services/ads/core/DummyMediationService.h"

namespace ads_test {
namespace {

using QuorvaleGames::AdhavenModule::DummyMediationService;
using QuorvaleGames::AdhavenModule::DummyMediationServiceConfig;

constexpr const char* kDummy = "Adhaven-Dummy";

class DummyMediationServiceTest : public AdsTest {
protected:
    /// The ads test launch with the simulated service registered in place of the recording one.
    void LaunchDummy(bool withAsset = true) {
        LaunchAds(false, false);
        if (withAsset) engine::Resources::Add("Config/DummyMediationServiceConfig", dummyConfig);
        DummyMediationService::Instance().RegisterToModule();
    }
    /// The service started on its own (as the module would start it).
    static DummyMediationService& Started() {
        auto& service = DummyMediationService::Instance();
        service.Initialize();
        return service;
    }

    std::shared_ptr<DummyMediationServiceConfig> dummyConfig =
        std::make_shared<DummyMediationServiceConfig>();
};

TEST_F(DummyMediationServiceTest, ADelayOfZeroFinishesInsideLoadAndAShowClosesInsideShow) {
    dummyConfig->LoadInterstitialDelay = 0;
    dummyConfig->LoadBannerDelay = -4;  // counts as 0
    dummyConfig->GiveRewardAfterRewardedVideo = false;
    dummyConfig->LoadRewardedVideoDelay = 0;
    LaunchDummy();
    auto& dummy = Started();
    EXPECT_TRUE(dummy.Ready());
    EXPECT_EQ(dummy.SDKVersion(), "1.0.0");

    const auto interstitial = dummy.Interstitial();
    std::vector<std::string> events;
    interstitial->Loaded += [&] { events.push_back("Loaded"); };
    interstitial->LoadedStatusChanged += [&] { events.push_back("Status"); };
    interstitial->Shown += [&] { events.push_back("Shown"); };
    interstitial->Closed += [&](bool c) { events.push_back(c ? "Closed true" : "Closed false"); };
    interstitial->Load();
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Status"}));
    EXPECT_TRUE(interstitial->IsLoaded());
    events.clear();
    interstitial->Show(std::string("ignored"));
    EXPECT_EQ(events, (std::vector<std::string>{"Shown", "Closed true", "Status"}));
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(interstitial->IsShowing());  // never set: it opened and closed in the call
    EXPECT_TRUE(Has(kDummy, "Dummy Interstitial Loaded"));
    EXPECT_TRUE(Has(kDummy, "Dummy Interstitial Shown"));
    EXPECT_TRUE(Has(kDummy, "Dummy Interstitial Closed"));

    std::vector<bool> rewards;
    dummy.RewardedVideo()->Closed += [&](bool watched) { rewards.push_back(watched); };
    dummy.RewardedVideo()->Load();
    dummy.RewardedVideo()->Show(std::nullopt);
    EXPECT_EQ(rewards, std::vector<bool>{false});

    const auto banner = dummy.Banner();
    events.clear();
    banner->Loaded += [&] { events.push_back("Loaded"); };
    banner->LoadedStatusChanged += [&] { events.push_back("Status"); };
    banner->Load();
    EXPECT_EQ(events, (std::vector<std::string>{"Status", "Loaded", "Status"}));
    EXPECT_EQ(interstitial->Data(), nullptr);  // no simulated unit fills a record
    EXPECT_EQ(banner->RevenueData(), nullptr);
}

TEST_F(DummyMediationServiceTest, ConfiguredFailuresOfflineLoadsAndTheBannerStartingOver) {
    dummyConfig->LoadInterstitialSuccessfully = false;
    dummyConfig->ShowAppOpenSuccessfully = false;
    dummyConfig->ShowBannerSuccessfully = false;
    dummyConfig->LoadBannerDelay = 2;
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 2}, {"at": 20, "value": 0}]})");
    LaunchDummy();
    auto& dummy = Started();
    const auto interstitial = dummy.Interstitial();
    int failed = 0, statuses = 0;
    interstitial->FailedToLoad += [&] { ++failed; };
    interstitial->LoadedStatusChanged += [&] { ++statuses; };
    interstitial->Load();
    interstitial->Load();  // pending: nothing
    StepSeconds(2.5);
    EXPECT_EQ(failed, 0);
    StepSeconds(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(statuses, 0);  // a failed load raises no status change
    EXPECT_TRUE(Has(kDummy, "Dummy Interstitial Load Failed"));

    int showFailures = 0;
    dummy.AppOpen()->FailedToShow += [&] { ++showFailures; };
    dummy.AppOpen()->Show(std::nullopt);  // no load needed for the configured outcome
    EXPECT_EQ(showFailures, 1);
    EXPECT_TRUE(Has(kDummy, "Dummy AppOpen is failed to be shown"));

    // The banner has no load guard: a second load starts a second delay.
    const auto banner = dummy.Banner();
    int loaded = 0, shown = 0;
    banner->Loaded += [&] { ++loaded; };
    banner->Shown += [&] { ++shown; };
    banner->Load();
    StepSeconds(1);
    banner->Load();
    banner->Destroy();  // a pending completion is not cancelled
    EXPECT_TRUE(Has(kDummy, "Dummy Banner is destroyed"));
    StepSeconds(3);
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_TRUE(banner->IsDestroyed());
    banner->Show(std::nullopt);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(Has(kDummy, "Dummy Banner is failed to be shown"));
    const auto hiddenBefore = CountOf(kDummy, "hidden");
    banner->Hide();  // not showing: nothing, not even a line
    EXPECT_EQ(CountOf(kDummy, "hidden"), hiddenBefore);

    StepSeconds(20);  // offline from 20 s: loads fail at once, without a line
    const auto lines = logs.Entries().size();
    interstitial->Load();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(logs.Entries().size(), lines);
    int bannerFailures = 0;
    banner->FailedToLoad += [&] { ++bannerFailures; };
    banner->Load();
    EXPECT_EQ(bannerFailures, 1);
    EXPECT_FALSE(banner->IsLoading());
}

TEST_F(DummyMediationServiceTest, AMissingAssetFailsTheStart) {
    LaunchDummy(false);
    auto& dummy = Started();
    EXPECT_TRUE(Has(kDummy, "Config is not found!"));
    EXPECT_FALSE(dummy.Ready());
}

TEST_F(DummyMediationServiceTest, TheAdsModuleRunsOnItWithItsMrecDisabled) {
    dummyConfig->LoadBannerDelay = 1;
    dummyConfig->LoadInterstitialDelay = 1;
    dummyConfig->LoadRewardedVideoDelay = 1;
    LaunchDummy();
    const auto answer = StartAds();
    StepSeconds(1);
    ASSERT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(Has("Adhaven", "Registering Service: DummyMediationService"));
    EXPECT_TRUE(Has("Adhaven", "Mrec is disabled"));
    StepSeconds(1.5);
    EXPECT_TRUE(Adhaven::Banner().IsLoaded());
    EXPECT_TRUE(Adhaven::Interstitial().IsLoaded());
    EXPECT_TRUE(Adhaven::RewardedVideo().IsLoaded());
    EXPECT_TRUE(Adhaven::Banner().IsShowing());  // shown after its load
    Adhaven::Interstitial().Show(std::nullopt);
    EXPECT_TRUE(Has(kDummy, "Dummy Interstitial Closed"));
    EXPECT_TRUE(Has(kDummy, "Dummy Banner is hidden"));  // under the interstitial
}

}  // namespace
}  // namespace ads_test
