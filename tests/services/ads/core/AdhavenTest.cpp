// The ads module: registration, its start gates and waits, the no-ads state
// from the inventory, reloads when the network returns, the tester check
// (answered on the attribution SDK's worker thread), the rewarded-close push
// onto the interstitial cap, and the first session kept until the global save.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "services/ads/core/AdsTest.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace ads_test {
namespace {

using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::SkyvaneModule::Skyvane;

class AdhavenTest : public AdsTest {};

TEST_F(AdhavenTest, FirstRegistrationWinsAndASecondOneNamesTheFirst) {
    LaunchAds();
    ApplovinMediationService::Inject();
    EXPECT_EQ(Adhaven::Service(), service.get());
    EXPECT_EQ(CountOf("Adhaven", "Registering Service: RecordingMediationService"), 2);
    EXPECT_FALSE(Has("Adhaven", "Registering Service: ApplovinMediationService"));
}

TEST_F(AdhavenTest, StartFailsWithoutServiceAndWhenDisabled) {
    LaunchAds(false, false);
    EXPECT_EQ(*Start<Adhaven>(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Adhaven",
                    "There isn't any adhaven service registered. Please import a adhaven service"));

    Quit();
    adhavenConfig->SetEnabled(false);  // as a remote "adsEnabled" of false leaves it
    LaunchAds();
    EXPECT_EQ(*StartAds(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Adhaven", "Adhaven is not enabled!"));
    EXPECT_EQ(service->starts, 0);
}

TEST_F(AdhavenTest, WaitsForRemoteSettingsThenTheInventoryThenStartsTheService) {
    LaunchAds();
    const auto answer = Start<Adhaven>();
    EXPECT_TRUE(Has("Adhaven",
                    "Skyvane is required for Adhaven. Will continue after Skyvane initialization"));
    EXPECT_FALSE(Has("Adhaven", "Packrill is required"));
    Start<DataUsageConsentManager>();
    Start<Skyvane>();
    EXPECT_TRUE(
        Has("Adhaven",
            "Packrill is required for Adhaven. Will continue after Packrill initialization"));
    EXPECT_EQ(service->starts, 0);
    Start<Packrill>();
    EXPECT_EQ(service->starts, 1);
    EXPECT_TRUE(Has("Adhaven", "Initializing Service: RecordingMediationService"));
    EXPECT_FALSE(answer->has_value());

    // Ready before the wrappers subscribe: a readiness listener sees them enabled.
    bool enabledForListener = false;
    Adhaven::Instance().WhenReady(
        [&](InitializationResult) { enabledForListener = Adhaven::Interstitial().Enabled(); });
    service->Answer(InitializationResult::Initialized);
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(enabledForListener);
    EXPECT_TRUE(Has("Adhaven", "NoAds Status: False"));
    EXPECT_TRUE(Has("Adhaven", "Initializing ads..."));
    // The basic service serves neither app-open nor medium-rectangle ads.
    EXPECT_TRUE(Has("Adhaven", "App open is disabled"));
    EXPECT_TRUE(Has("Adhaven", "Mrec is disabled"));
    EXPECT_EQ(service->banner->loads, 1);
    EXPECT_EQ(service->interstitial->loads, 1);
    EXPECT_EQ(service->rewarded->loads, 1);
}

TEST_F(AdhavenTest, ServiceFailureFailsTheStart) {
    LaunchAds();
    EXPECT_EQ(*StartAds(InitializationResult::FailedToInitialize),
              InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Adhaven", "RecordingMediationService Service initialization failed."));
    EXPECT_FALSE(Adhaven::Banner().Enabled());
    EXPECT_EQ(service->banner->loads, 0);
}

TEST_F(AdhavenTest, NoAdsItemOwnedAtStartLoadsOnlyTheRewardedVideo) {
    adhavenConfig->SetNoAdsItem(noAdsItem);
    adhavenConfig->AutoLoadAppOpenAfterInit = true;
    LaunchAds(true);
    Start<DataUsageConsentManager>();
    Start<Skyvane>();
    Start<Packrill>();
    Packrill::AddItem(kNoAdsId, 1);
    Start<Adhaven>();
    service->Answer(InitializationResult::Initialized);

    EXPECT_TRUE(Adhaven::NoAds());
    EXPECT_TRUE(Has("Adhaven", "NoAds Status: True"));
    EXPECT_EQ(service->banner->loads, 0);
    EXPECT_EQ(service->interstitial->loads, 0);
    EXPECT_EQ(Full().appOpen->loads, 0);
    EXPECT_EQ(service->rewarded->loads, 1);
    // Disabled at start, so unsubscribed for the rest of the run.
    EXPECT_TRUE(Has("Adhaven", "Banner is disabled"));
    EXPECT_TRUE(Has("Adhaven", "Interstitial is disabled"));
    EXPECT_TRUE(Adhaven::RewardedVideo().Enabled());

    // Removing the item lifts the state without reloading anything.
    Packrill::RemoveItem(kNoAdsId, 1);
    EXPECT_FALSE(Adhaven::NoAds());
    EXPECT_TRUE(Has("Adhaven", "NoAds: False"));
    EXPECT_EQ(service->banner->loads, 0);
}

TEST_F(AdhavenTest, InventoryThatFailsToStartLeavesAdsOn) {
    // The module goes on whatever the inventory answered, so an
    // owner of the no-ads item sees ads for that run.
    adhavenConfig->SetNoAdsItem(noAdsItem);
    LaunchAds();
    Packrill::Config()->SetEnabled(false);
    EXPECT_EQ(*StartAds(), InitializationResult::Initialized);
    EXPECT_TRUE(Has("Packrill", "Packrill is not enabled!"));
    EXPECT_FALSE(Adhaven::NoAds());
    EXPECT_EQ(service->banner->loads, 1);
}

TEST_F(AdhavenTest, NoAdsItemGainedHidesAndDestroysTheBannerOnce) {
    adhavenConfig->SetNoAdsItem(noAdsItem);
    LaunchAds(true);
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    service->banner->FinishLoad(true);  // shows itself after the load
    ASSERT_TRUE(service->banner->showing);

    Packrill::AddItem("tq-Other", 1);  // not the no-ads item
    EXPECT_FALSE(Adhaven::NoAds());
    Packrill::AddItem(kNoAdsId, 1);
    EXPECT_TRUE(Adhaven::NoAds());
    // The state is set first, so the hide is refused as disabled and the
    // destroy (which tests no gate) takes the banner off the screen.
    EXPECT_TRUE(Has("Adhaven", "Banner is disabled"));
    EXPECT_FALSE(service->banner->showing);
    EXPECT_EQ(service->banner->destroys, 1);
    EXPECT_EQ(Full().mrec->destroys, 1);
    EXPECT_EQ(CountOf("Adhaven", "NoAds: True"), 1);
    EXPECT_FALSE(Adhaven::Interstitial().Enabled());
    EXPECT_TRUE(Adhaven::RewardedVideo().Enabled());

    Packrill::RemoveItem(kNoAdsId, 1);
    Packrill::AddItem(kNoAdsId, 1);  // gained again while the banner is gone: nothing more
    EXPECT_EQ(service->banner->destroys, 1);
    EXPECT_EQ(CountOf("Adhaven", "NoAds: True"), 2);

    Adhaven::SetNoAdsActive();
    EXPECT_TRUE(
        Has("Adhaven", "Attempting to set no ads active state when packrill is available."));
}

TEST_F(AdhavenTest, NetworkBackReloadsEachKindButNotAShowingInterstitial) {
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 2}, {"at": 3, "value": 0},
                                           {"at": 7, "value": 2}]})");
    adhavenConfig->AutoLoadInterstitialAfterInit = false;
    LaunchAds(true);
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    service->banner->FinishLoad(true);
    service->interstitial->showing = true;  // on screen when the network returns
    StepSeconds(5);
    EXPECT_TRUE(Has("Adhaven", "Game is OFFLINE"));
    const int rewardedLoads = service->rewarded->loads;
    StepSeconds(5);
    EXPECT_TRUE(Has("Adhaven", "Game is ONLINE"));
    EXPECT_FALSE(Has("Adhaven", "Reloading banner after being online"));  // loaded
    EXPECT_FALSE(Has("Adhaven", "Reloading interstitial after being online"));
    EXPECT_EQ(service->interstitial->loads, 0);
    EXPECT_TRUE(Has("Adhaven", "Reloading app open after being online"));
    EXPECT_TRUE(Has("Adhaven", "Reloading mrec after being online"));
    EXPECT_TRUE(Has("Adhaven", "Reloading rewarded video after being online"));
    EXPECT_EQ(Full().appOpen->loads, 1);
    EXPECT_EQ(Full().mrec->loads, 1);
    EXPECT_EQ(service->rewarded->loads, rewardedLoads + 1);
}

TEST_F(AdhavenTest, RewardedCloseMovesTheInterstitialCapOnlyWhenLater) {
    adhavenConfig->RewardedVideoInterstitialCap = 30;
    LaunchAds();
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    auto& interstitial = Adhaven::Interstitial();
    const auto later = engine::Time::UtcNow().AddSeconds(100);
    interstitial.SetNextShowTime(later);
    service->rewarded->Close(false);  // any close counts, watched or not
    EXPECT_EQ(interstitial.NextShowTime(), later);

    interstitial.SetNextShowTime(engine::Time::UtcNow());
    service->rewarded->Close(true);
    EXPECT_NEAR(interstitial.Cooldown(), 30, 0.01);
}

TEST_F(AdhavenTest, TesterCheckMatchesTheAdvertisingIdOnceItsAnswerArrives) {
    struct Case {
        std::string advertisingId;
        bool tester;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"tester-1", true, "Ad ID is in the testers list."},
        {"Tester-1", false, "Ad ID isn't in the testers list."},  // exact match only
        {"someone-else", false, "Ad ID isn't in the testers list."},
        {"", false, "Ad ID is invalid."},
    };
    adhavenConfig->TestDeviceIds = {"tester-0", "tester-1"};
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        logs.Clear();
        SetDeviceProfile(R"({"advertisingId": ")" + c.advertisingId +
                         R"(", "sdk": {"attribution": {"adIdDelaySeconds": 0.5}}})");
        LaunchAds();
        launched = true;
        EXPECT_EQ(*StartAds(), InitializationResult::Initialized) << c.advertisingId;

        // The start does not wait for the check; the answer comes from a
        // worker thread and its line is written on the main thread.
        EXPECT_FALSE(Adhaven::IsTesterDevice()) << c.advertisingId;
        EXPECT_FALSE(Has("Adhaven", "Ad ID")) << c.advertisingId;
        StepSeconds(1);
        EXPECT_EQ(Adhaven::IsTesterDevice(), c.tester) << c.advertisingId;
        EXPECT_EQ(CountOf("Adhaven", c.line), 1) << c.advertisingId;
    }
}

TEST_F(AdhavenTest, FirstSaveEventEndsTheFirstSessionAndItsCapsNextLaunch) {
    adhavenConfig->FirstInterstitialShowCap = 60;
    LaunchAds();
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    EXPECT_TRUE(Adhaven::FirstSession());
    EXPECT_NEAR(Adhaven::Interstitial().Cooldown(), 60, 0.01);
    Step(2);
    EXPECT_FALSE(engine::Preferences::HasKey(Adhaven::StoreId));  // nothing written yet

    engine::Engine::Get().SendPause(true);  // going to the background raises the save
    EXPECT_FALSE(Adhaven::FirstSession());
    EXPECT_TRUE(engine::Preferences::HasKey(Adhaven::StoreId));

    // The next launch, two minutes on, keeps the stored next-show time and
    // sets no first-session cap.
    Quit();
    LaunchAds();
    engine::Time::SetUtcNow(engine::Time::UtcNow().AddSeconds(120));
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    EXPECT_FALSE(Adhaven::FirstSession());
    EXPECT_LT(Adhaven::Interstitial().Cooldown(), 0);
}

TEST_F(AdhavenTest, OpenDebugMenuReachesTheService) {
    LaunchAds();
    Adhaven::OpenDebugMenu();
    EXPECT_EQ(service->debugMenus, 1);
}

}  // namespace
}  // namespace ads_test
