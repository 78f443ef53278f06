// The multi banner's rotation and the business banner's fast phase, over the
// SDK stand-in: the selection routine's timing and lines, the hide-and-show
// swap only while showing, equal revenues going to the earlier unit, the
// fast phase holding the other kinds back until the fast unit shows or its
// time-out runs out, and a repeated start of the phase ending it once.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "services/ads/core/Adhaven.h"
#include "services/ads/network/AdViewTest.h"
#include "services/ads/network/BusinessBannerAd.h"

namespace adapter_test {
namespace {

using platform::AdViewKind;
using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::Services::Applovin::Banners::BusinessBannerAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::Banners::MultipleBannerAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::Banners::UnitBannerAd;

class BannerRotationTest : public AdViewTest {
protected:
    /// The service's banner: the business banner its ready handler made.
    static BusinessBannerAd& Business() {
        return dynamic_cast<BusinessBannerAd&>(*Service().Banner());
    }

    /// Default and fast banner ids (and an interstitial, app-open and MREC
    /// unit to hold back); the ads module does not show banners by itself.
    void ConfigureFastBanner(const std::string& fastId, float timeout = 5) {
        adapterConfig->_androidBannerAdUnitID = "ban-default";
        adapterConfig->androidFastBannerAdUnitId = fastId;
        adapterConfig->androidFastBannerTimeout = timeout;
        adapterConfig->_androidInterstitialAdUnitID = "int-default";
        adapterConfig->_androidFastInterstitialAdUnitId = "";
        adapterConfig->_androidRewardedVideoAdUnitID = "rew-default";
        adapterConfig->_androidFastRewardedVideoAdUnitId = "";
        adapterConfig->_androidAppOpenAdUnitID = "app-open";
        adapterConfig->_androidMrecAdUnitID = "mrec";
        adhavenConfig->AutoShowBannerAfterLoad = false;
    }
    [[nodiscard]] int BannerBusinessLines(const std::string& text) const {
        return CountOf(kTag, "[BANNERBUSINESS] " + text);
    }
};

TEST_F(BannerRotationTest, PollsAfterTheInitialDelayAndForcesASwitchOnlyShowingWhenShowing) {
    adapterConfig->bannerInitialPollDelay = 5;
    adapterConfig->bannerRevenuePollInterval = 10;
    adapterConfig->bannerForceSwitchInterval = 20;
    LaunchSdk(R"({"rot-a": {"revenue": 0.002}, "rot-b": {"revenue": 0.002},
                 "hid-a": {"revenue": 0.001}, "hid-b": {"revenue": 0.003}})");
    MultipleBannerAd multi({"rot-a", " rot-a", "rot-b"}, {});
    ASSERT_EQ(multi.Banners().size(), 2U);  // a blank-padded duplicate is one unit
    EXPECT_EQ(multi.SelectedBanner()->BannerUnitId(), "rot-a");
    multi.Initialize();
    multi.Initialize();  // once: no second routine, no doubled relays
    EXPECT_EQ(CountOf(kTag, "[MULTIBANNERAD] Initialize"), 1);
    EXPECT_TRUE(Has(kTag,
                    "[MULTIBANNERAD] Start select banner routine with initial delay of 5 and "
                    "poll interval of 10"));
    int loads = 0;
    multi.Loaded += [&] { ++loads; };
    multi.Load();
    StepSeconds(1);
    EXPECT_EQ(loads, 2);  // any unit's load is the multi banner's
    multi.Show(std::string("hud"));

    StepSeconds(4.5);  // past the initial delay
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Initial select ad call"));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Current banner ad unit is rot-a, ecpm: 0.002"));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Banner rot-b, ecpm: 0.002, seconds since switch: "));
    // Equal revenues: the earlier unit is the best, and it is the selection.
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Current banner selected, skipping..."));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Waiting 10 seconds..."));
    EXPECT_FALSE(Has(kTag, "[MULTIBANNERAD] POLL!"));
    StepSeconds(10);
    EXPECT_EQ(CountOf(kTag, "[MULTIBANNERAD] POLL!"), 1);
    EXPECT_EQ(multi.SelectedBanner()->BannerUnitId(), "rot-a");
    StepSeconds(10);  // rot-a shown for over 20 s: the longest unshown takes over
    EXPECT_TRUE(
        Has(kTag, "[MULTIBANNERAD] Banner rot-a has been shown for over 20, forcing switch"));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Banner rot-b was last shown "));
    EXPECT_TRUE(Has(kTag,
                    "[MULTIBANNERAD] Banner \"rot-a\" (was showing: True) will be switched "
                    "with \"rot-b\""));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Hide \"rot-a\" and show \"rot-b\""));
    EXPECT_TRUE(Has(kTag, "[MULTIBANNERAD] Current banner switched to \"rot-b\""));
    EXPECT_EQ(multi.SelectedBanner()->BannerUnitId(), "rot-b");
    EXPECT_TRUE(multi.IsShowing());
    EXPECT_FALSE(multi.Banners()[0]->IsShowing());
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "rot-b")->placement, "hud");

    // Not showing: a better unit only takes the selection.
    MultipleBannerAd hidden({"hid-a", "hid-b"}, {});
    hidden.Initialize();
    hidden.Load();
    StepSeconds(6);
    EXPECT_TRUE(Has(kTag,
                    "[MULTIBANNERAD] Banner \"hid-a\" (was showing: False) will be "
                    "switched with \"hid-b\""));
    EXPECT_FALSE(Has(kTag, "[MULTIBANNERAD] Hide \"hid-a\""));
    EXPECT_EQ(hidden.SelectedBanner()->BannerUnitId(), "hid-b");
    EXPECT_FALSE(hidden.IsShowing());
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "hid-b")->shows, 0);
}

TEST_F(BannerRotationTest, WithoutAFastIdEveryCallGoesToTheDefaultUnit) {
    ConfigureFastBanner("  ");
    LaunchSdk();
    auto& banner = Business();
    EXPECT_TRUE(BannerBusinessLines("Set DEFAULT BANNER as current banner") == 1);
    EXPECT_EQ(&banner.Current(), banner.DefaultBanner().get());
    banner.Load();
    EXPECT_EQ(BannerBusinessLines("Load request made! Current banner is not fast banner"), 1);
    Service().Interstitial()->Load();  // nothing held back
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 1);
    StepSeconds(10);
    EXPECT_TRUE(banner.IsLoaded());
    banner.Show(std::string("menu"));
    EXPECT_TRUE(banner.DefaultBanner()->IsShowing());
    EXPECT_FALSE(Has(kTag, "Fast banner timeout"));
    EXPECT_FALSE(banner.MultiBanner().Initialized());
}

TEST_F(BannerRotationTest, TheFastPhaseHoldsOtherKindsUntilTheFastUnitShows) {
    ConfigureFastBanner("ban-fast");
    LaunchSdk(R"({"ban-fast": {"latencySeconds": 0.3, "revenue": 0.001},
                 "ban-default": {"latencySeconds": 1.5, "revenue": 0.003}})");
    auto& banner = Business();
    EXPECT_EQ(BannerBusinessLines("Set FAST BANNER as current banner"), 1);
    banner.Load();
    EXPECT_EQ(BannerBusinessLines("Load request made! Current banner is fast banner. Blocking "
                                  "loading of other ad types"),
              1);
    Service().Interstitial()->Load();
    Service().RewardedVideo()->Load();
    Service().AppOpen()->Load();
    Service().Mrec()->Load();
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 0);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Rewarded, "rew-default"), 0);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::AppOpen, "app-open"), 1);  // never held
    EXPECT_FALSE(MediationSdk::AdView(AdViewKind::Mrec, "mrec"));
    StepSeconds(1);
    EXPECT_TRUE(banner.FastBanner()->IsLoaded());  // loaded is not enough: held still
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 0);

    banner.Show(std::string("lobby"));  // the fast unit's Shown ends the phase
    EXPECT_EQ(BannerBusinessLines("Fast banner loaded or timed out, unblocking other ad types"), 1);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 1);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Rewarded, "rew-default"), 1);
    EXPECT_TRUE(MediationSdk::AdView(AdViewKind::Mrec, "mrec"));
    EXPECT_EQ(BannerBusinessLines("Unregister current banner (fast: True, multi: False, default: "
                                  "False)"),
              1);
    EXPECT_EQ(BannerBusinessLines("Switch to mutli banner"), 1);
    EXPECT_EQ(&banner.Current(), &banner.MultiBanner());
    EXPECT_TRUE(banner.MultiBanner().Initialized());

    // The fast unit was showing: the multi banner shows with the last tag
    // once any unit loads, though the module does not show banners by itself.
    StepSeconds(2);
    EXPECT_EQ(BannerBusinessLines("Show current banner (fast: False, multi: True, default: False)"),
              1);
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "ban-fast")->placement, "lobby");
    StepSeconds(5);  // the time-out running out later changes nothing
    EXPECT_EQ(BannerBusinessLines("Fast banner timeout"), 0);
    EXPECT_EQ(BannerBusinessLines("Switch to mutli banner"), 1);
}

TEST_F(BannerRotationTest, AFailedAndReloadedFastUnitEndsThePhaseOnceAndPaysOnce) {
    ConfigureFastBanner("ban-fast");
    adapterConfig->bannerInitialPollDelay = 2;
    LaunchSdk(R"({"ban-fast": {"fills": false, "latencySeconds": 0.3},
                 "ban-default": {"latencySeconds": 0.5, "revenue": 0.004}})");
    auto& banner = Business();
    int failures = 0, payments = 0;
    banner.FailedToLoad += [&] { ++failures; };
    banner.RevenueDataObtained += [&](const auto&, const auto&) { ++payments; };
    banner.Load();
    StepSeconds(1);
    EXPECT_EQ(failures, 1);
    banner.Load();  // the ads module's retry: the fast unit again, the phase the same
    EXPECT_EQ(BannerBusinessLines("Load request made! Current banner is fast banner"), 2);
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "ban-fast")->creations, 2);
    StepSeconds(1);
    Service().Interstitial()->Load();
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 0);

    StepSeconds(3.5);  // 5 s after the first start: one timer, one end
    EXPECT_EQ(BannerBusinessLines("Fast banner timeout! Continue normally"), 1);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "int-default"), 1);
    EXPECT_EQ(BannerBusinessLines("Switch to mutli banner"), 1);
    // The fast unit was not showing: the multi banner stays hidden.
    StepSeconds(1);
    EXPECT_EQ(BannerBusinessLines("Show current banner"), 0);

    banner.Show(std::string("hud"));  // the fast unit is the selection: its Shown again
    EXPECT_TRUE(banner.FastBanner()->IsShowing());
    EXPECT_EQ(BannerBusinessLines("Switch to mutli banner"), 1);
    EXPECT_EQ(CountOf(kTag, "[MULTIBANNERAD] Initialize"), 1);
    StepSeconds(3);  // the rotation swaps in the loaded default unit, which pays
    EXPECT_TRUE(banner.DefaultBanner()->IsShowing());
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(CountOf(kTag, "[UNITBANNERAD] OnBannerAdRevenuePaid: ban-default"), 1);
    EXPECT_EQ(CountOf(kTag, "[MULTIBANNERAD] Initial select ad call"), 1);
}

}  // namespace
}  // namespace adapter_test
