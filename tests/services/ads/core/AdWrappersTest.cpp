// The five ad-kind wrappers driven through a recording mediation service:
// pacing, retry with back-off, the banner under full-screen ads, the
// rewarded completion callbacks, and kinds the service does not serve.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "services/ads/core/AdsTest.h"

namespace ads_test {
namespace {

// Drives the wrappers from both ends: a test calls the public wrapper as the game would, then
// plays the mediation side by finishing, failing or closing the recorded unit behind it.
class AdWrappersTest : public AdsTest {
protected:
    // The plain service has no app-open or Mrec unit; tests that need an app-open ad pass true.
    // Configuration that the start reads, such as the first show caps, must be set before this
    // call.
    void StartOnline(bool fullService = false) {
        LaunchAds(fullService);
        ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    }
};

TEST_F(AdWrappersTest, InterstitialDuringItsCooldownFailsToShowAsCapped) {
    StartOnline();
    auto& interstitial = Adhaven::Interstitial();
    // Both handlers write to one list, so the test also fixes the order: the failure is raised
    // before the cap.
    std::vector<std::string> raised;
    interstitial.FailedToShow += [&] { raised.push_back("FailedToShow"); };
    interstitial.Capped += [&] { raised.push_back("Capped"); };
    const int loads = service->interstitial->loads;
    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(12.5));

    interstitial.Show(std::string("continue"));
    EXPECT_EQ(raised, (std::vector<std::string>{"FailedToShow", "Capped"}));
    EXPECT_TRUE(Has("Adhaven", "Won't show interstitial. Wait 12.5 seconds..."));
    EXPECT_TRUE(interstitial.IsCapped());
    EXPECT_TRUE(service->interstitial->shows.empty());
    // A refused show must not ask the unit for a new load either.
    EXPECT_EQ(service->interstitial->loads, loads);

    // Once the cooldown has run out the unit is asked, loaded or not.
    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(-1));
    interstitial.Show(std::string("continue"));
    ASSERT_EQ(service->interstitial->shows.size(), 1U);
    EXPECT_EQ(service->interstitial->shows[0], std::optional<std::string>("continue"));
}

TEST_F(AdWrappersTest, FailedLoadsRetryWithBackOffOnlineAndResetOnLoad) {
    StartOnline();
    auto& unit = *service->interstitial;
    // The delay doubles with each failure in a row, from 2 seconds up to a ceiling of 64. The
    // second 64 shows that the seventh failure waits no longer than the sixth.
    for (const int delay : {2, 4, 8, 16, 32, 64, 64}) {
        const int loads = unit.loads;
        unit.FinishLoad(false);
        EXPECT_TRUE(Has(
            "Adhaven", "Retrying to load InterstitialAd in " + std::to_string(delay) + " seconds"));
        // The retry is pinned from both sides: with a delay of 2 there is no new load at 1.9
        // seconds and exactly one at 2.1.
        StepSeconds(delay - 0.1);
        EXPECT_EQ(unit.loads, loads) << delay;
        StepSeconds(0.2);
        EXPECT_EQ(unit.loads, loads + 1) << delay;
    }
    // The attempt count goes on rising after the delay has reached its ceiling; only a successful
    // load sets it back to 0.
    EXPECT_EQ(Adhaven::Interstitial().RetryAttempt(), 7);
    unit.FinishLoad(true);
    EXPECT_EQ(Adhaven::Interstitial().RetryAttempt(), 0);
    // The error record of each failure went to the analytics.
    EXPECT_EQ(analytics->Named("ad_error_data").size(), 7U);
}

TEST_F(AdWrappersTest, FailedLoadOfflineSchedulesNothing) {
    // The device starts out reachable, so that the module can start, and is offline by the time
    // the load fails.
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 1}, {"at": 1, "value": 0}]})");
    StartOnline();
    StepSeconds(3);
    auto& unit = *service->rewarded;
    const int loads = unit.loads;
    unit.FinishLoad(false);
    // 70 seconds is longer than the longest back-off of 64, so a retry scheduled at any step would
    // have run by now.
    StepSeconds(70);
    EXPECT_EQ(unit.loads, loads);
    // A failure while offline is not counted, so it does not lengthen the first delay of a later
    // series.
    EXPECT_EQ(Adhaven::RewardedVideo().RetryAttempt(), 0);
    EXPECT_FALSE(Has("Adhaven", "Retrying to load"));
}

TEST_F(AdWrappersTest, FullScreenAdsHideAVisibleBannerAndShowItAgainWithANullTag) {
    StartOnline();
    auto& banner = *service->banner;
    banner.FinishLoad(true);  // shows itself after loading
    ASSERT_EQ(banner.shows.size(), 1U);

    service->interstitial->FinishLoad(true);
    Adhaven::Interstitial().Show(std::string("level_end"));
    EXPECT_EQ(banner.hides, 1);
    EXPECT_FALSE(banner.showing);
    service->interstitial->Close(false);
    ASSERT_EQ(banner.shows.size(), 2U);
    // The banner comes back with no tag at all: the tag of the interstitial that covered it,
    // "level_end", must not be passed on.
    EXPECT_EQ(banner.shows[1], std::nullopt);

    // With the banner hidden by the game, a full-screen close leaves it alone.
    Adhaven::Banner().Hide();
    service->rewarded->FinishLoad(true);
    Adhaven::RewardedVideo().Show(std::string("victory"));
    service->rewarded->Close(true);
    EXPECT_EQ(banner.shows.size(), 2U);
    // The two hides are the interstitial's and the game's own. The rewarded video found the banner
    // hidden already and added none, which is why its close has nothing to bring back.
    EXPECT_EQ(banner.hides, 2);
}

TEST_F(AdWrappersTest, CloseCapsAndReloadsOnlyWhileAutoLoadAfterCloseIsOn) {
    struct Case {
        bool autoLoad;
        int loadsAfterClose;
        bool capMoves;
    };
    for (const Case c : {Case{true, 1, true}, Case{false, 0, false}}) {
        adhavenConfig->InterstitialShowCap = 45;
        adhavenConfig->AutoLoadInterstitialAfterClose = c.autoLoad;
        // With loading after the start turned off, the unit's load count begins at 0, so the
        // number checked below comes from the close alone.
        adhavenConfig->AutoLoadInterstitialAfterInit = false;
        StartOnline();
        auto& interstitial = Adhaven::Interstitial();
        std::vector<bool> closes;
        interstitial.Closed += [&](bool value) { closes.push_back(value); };
        // Ends any cooldown left by the start. The show is then allowed, and the cooldown measured
        // after the close is the one the close has set: 45 seconds, or 0 when it sets none.
        interstitial.SetNextShowTime(engine::Time::UtcNow());
        interstitial.Show(std::nullopt);
        service->interstitial->Close(false);
        EXPECT_EQ(closes, std::vector<bool>{true}) << c.autoLoad;  // the unit's flag is ignored
        EXPECT_EQ(service->interstitial->loads, c.loadsAfterClose) << c.autoLoad;
        EXPECT_NEAR(interstitial.Cooldown(), c.capMoves ? 45 : 0, 0.01) << c.autoLoad;
        Quit();
    }
}

TEST_F(AdWrappersTest, RewardedCompletionRunsTheMatchingCallbackOnce) {
    StartOnline();
    auto& rewarded = Adhaven::RewardedVideo();
    std::vector<std::string> calls;
    std::vector<bool> closes;
    rewarded.Closed += [&](bool watched) { closes.push_back(watched); };
    const auto show = [&](const std::string& who) {
        // The callbacks copy the name because they run after this lambda has returned; the list is
        // captured by reference, as it outlives them.
        rewarded.Show([&calls, who] { calls.push_back(who + " watched"); },
                      [&calls, who] { calls.push_back(who + " aborted"); }, std::string("victory"));
    };

    show("first");
    service->rewarded->Close(true);
    show("second");
    service->rewarded->Close(false);
    // A second show before the first completes drops the first pair uncalled.
    show("third");
    // The unit holds one pair of callbacks, so the close that follows runs the fourth pair and
    // neither callback of the third.
    show("fourth");
    service->rewarded->Close(true);
    show("fifth");
    service->rewarded->FailShow();
    service->rewarded->Close(true);  // a stray close after the failure runs nothing

    EXPECT_EQ(calls, (std::vector<std::string>{"first watched", "second aborted", "fourth watched",
                                               "fifth aborted"}));
    // Four closes for five shows: the third was replaced and the fifth failed. The stray close
    // still raises Closed, hence the last true, although no callback was left to run.
    EXPECT_EQ(closes, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(Has("Adhaven",
                    "AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video "
                    "automatically."));
}

TEST_F(AdWrappersTest, KindsTheServiceDoesNotServeAreDisabled) {
    StartOnline();
    auto& appOpen = Adhaven::AppOpen();
    auto& mrec = Adhaven::Mrec();
    EXPECT_FALSE(appOpen.Enabled());
    EXPECT_FALSE(appOpen.IsLoaded() || appOpen.IsLoading() || appOpen.IsShowing());
    EXPECT_EQ(appOpen.Data(), nullptr);
    EXPECT_FALSE(mrec.Enabled() || mrec.IsLoaded() || mrec.IsDestroyed());
    EXPECT_EQ(mrec.RevenueData(), nullptr);
    // Cleared so that the counts below cover just the six calls that follow.
    logs.Clear();
    appOpen.Load();
    appOpen.Show(std::nullopt);
    mrec.Load();
    mrec.Show(std::nullopt);
    mrec.Hide();
    mrec.Destroy();  // does nothing at all
    EXPECT_EQ(CountOf("Adhaven", "App open is disabled"), 2);
    EXPECT_EQ(CountOf("Adhaven", "Mrec is disabled"), 3);
    // An empty text matches every line under the tag, so the total of 2 + 3 = 5 shows that Destroy
    // logged nothing.
    EXPECT_EQ(CountOf("Adhaven", ""), 5);
}

TEST_F(AdWrappersTest, BannerDestroyWorksUnderNoAdsWhileHideOnlyLogs) {
    adhavenConfig->SetNoAdsItem(noAdsItem);
    StartOnline();
    service->banner->FinishLoad(true);
    // Owning the item disables the banner at once. From here Hide stops at the disabled check,
    // while Destroy goes past it and finds the banner destroyed already.
    Packrill::AddItem(kNoAdsId, 1);  // hides and destroys it
    logs.Clear();
    Adhaven::Banner().Hide();
    EXPECT_TRUE(Has("Adhaven", "Banner is disabled"));
    Adhaven::Banner().Destroy();
    EXPECT_TRUE(Has("Adhaven", "Banner is already destroyed"));
    Adhaven::Banner().Load();
    // The one load is from before the item was owned; the call above was refused.
    EXPECT_EQ(service->banner->loads, 1);
}

TEST_F(AdWrappersTest, AppOpenShowIgnoresItsCooldownButAFailureThenIsCapped) {
    adhavenConfig->FirstAppOpenShowCap = 20;
    StartOnline(true);
    auto& appOpen = Adhaven::AppOpen();
    EXPECT_TRUE(Has("Adhaven", "AppOpenAdNextShowTime is "));
    ASSERT_NEAR(appOpen.Cooldown(), 20, 0.01);
    int capped = 0;
    appOpen.Capped += [&] { ++capped; };
    // 20 seconds of cooldown are left, yet the unit is asked to show. The cooldown is looked at
    // only once the show fails, which raises Capped and logs the wait.
    appOpen.Show(std::nullopt);
    EXPECT_EQ(Full().appOpen->shows.size(), 1U);
    Full().appOpen->FailShow();
    EXPECT_EQ(capped, 1);
    EXPECT_TRUE(Has("Adhaven", "Can't show open ads. Wait 20 seconds..."));
}

TEST_F(AdWrappersTest, AFullScreenShowIsPendingFromTheAskToItsCloseOrFailure) {
    StartOnline(true);
    auto& interstitial = Adhaven::Interstitial();
    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(30));
    interstitial.Show(std::nullopt);
    EXPECT_FALSE(interstitial.ShowPending()) << "a show refused for the cooldown never starts";

    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(-1));
    interstitial.Show(std::nullopt);
    EXPECT_TRUE(interstitial.ShowPending()) << "on the screen until it closes";
    service->interstitial->Close(true);
    EXPECT_FALSE(interstitial.ShowPending());

    auto& rewarded = Adhaven::RewardedVideo();
    rewarded.Show(std::nullopt);
    EXPECT_TRUE(rewarded.ShowPending());
    service->rewarded->FailShow();
    EXPECT_FALSE(rewarded.ShowPending());

    // A close handler that shows again leaves the new show pending.
    auto& appOpen = Adhaven::AppOpen();
    // The count limits the handler to the first close; otherwise each close would open another ad.
    // The pending flag has to be cleared before the handlers run, since clearing it afterwards
    // would wipe out the show started here.
    appOpen.Closed += [&](bool) {
        if (Full().appOpen->shows.size() == 1) appOpen.Show(std::nullopt);
    };
    appOpen.Show(std::nullopt);
    Full().appOpen->Close(true);
    EXPECT_EQ(Full().appOpen->shows.size(), 2U);
    EXPECT_TRUE(appOpen.ShowPending());
    Full().appOpen->Close(true);
    EXPECT_FALSE(appOpen.ShowPending());
}

TEST_F(AdWrappersTest, NextShowTimeLineUsesTheInvariantGeneralDate) {
    adhavenConfig->FirstInterstitialShowCap = 10;
    LaunchAds();
    // The clock is set after the launch and before the start, because the start works out the next
    // show time: 13:45:00 plus the cap of 10 seconds gives 13:45:10.
    engine::Time::SetUtcNow(engine::DateTime(2024, 6, 15, 13, 45, 0, engine::DateTimeKind::Utc));
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    EXPECT_TRUE(Has("Adhaven", "InterstitialAdNextShowTime is 06/15/2024 13:45:10"));
}

}  // namespace
}  // namespace ads_test
