// The ads module's interstitial and rewarded flows over the adapter and the
// SDK stand-in, whose answers come from its worker thread: the cooldown
// refusal, a rewarded video loaded, shown and rewarded with its paid
// impression in the analytics outboxes, and the retry back-off of a unit
// that never fills.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/network/AdapterTest.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "support/Outbox.h"

namespace adapter_test {
namespace {

using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::Adhaven;
using services_test::InitializationResult;

// Runs both full-screen flows from the ads module down to the SDK. StartAds writes the unit ids
// into the adapter's config, launches, then starts consent, the services the ads module works with
// and the module itself; the SDK profile refers to units by those same id strings. The tests then
// step time to let loads, shows and closes happen. They judge the outcome by the events or
// callbacks collected in a vector, by the SDK's own load counts and recorded shows, and by the
// log.
class AdsOverAdapterTest : public AdapterTest {
protected:
    /// Starts the chain up to the ads module over the registered adapter.
    void StartAds(const std::string& units, const std::string& fastIds = "") {
        adapterConfig->_androidInterstitialAdUnitID = "inter-default";
        // "fast" becomes "inter-fast" here and "rewarded-fast" below; an empty argument leaves
        // both fast ids unset, so each format has its default unit alone.
        adapterConfig->_androidFastInterstitialAdUnitId = fastIds.empty() ? "" : "inter-" + fastIds;
        adapterConfig->_androidRewardedVideoAdUnitID = "rewarded-default";
        adapterConfig->_androidFastRewardedVideoAdUnitId =
            fastIds.empty() ? "" : "rewarded-" + fastIds;
        SetDeviceProfile(R"({"sdk": {"mediation": {"initDelaySeconds": 0.3, "units": )" + units +
                         "}}}");
        LaunchServices();
        engine::Resources::Add("Config/PackrillConfig",
                               std::make_shared<QuorvaleGames::PackrillModule::PackrillConfig>());
        StartConsentAndWait();
        Start<QuorvaleGames::SkyvaneModule::Skyvane>();
        Start<QuorvaleGames::PackrillModule::Packrill>();
        Start<QuorvaleGames::CountwiseModule::Countwise>();
        const auto answer = Start<Adhaven>();
        // The slot returned by Start stays empty until the module reports, so time must pass the
        // SDK's 0.3 s start delay before it is read.
        StepSeconds(1);
        ASSERT_TRUE(answer->has_value());
        ASSERT_EQ(**answer, InitializationResult::Initialized);
    }
};

TEST_F(AdsOverAdapterTest, InterstitialCooldownRefusesThenTheTagReachesTheSdk) {
    StartAds("{}", "fast");
    StepSeconds(2);  // both units loaded
    auto& interstitial = Adhaven::Interstitial();
    ASSERT_TRUE(interstitial.IsLoaded());
    std::vector<std::string> raised;
    interstitial.FailedToShow += [&] { raised.push_back("FailedToShow"); };
    interstitial.Capped += [&] { raised.push_back("Capped"); };
    interstitial.Closed += [&](bool) { raised.push_back("Closed"); };
    // With the next permitted show 12.5 s away, Show has to refuse by itself: FailedToShow first,
    // then Capped, and no request to the SDK.
    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(12.5));
    interstitial.Show(std::string("continue"));
    EXPECT_EQ(raised, (std::vector<std::string>{"FailedToShow", "Capped"}));
    EXPECT_TRUE(MediationSdk::Shows().empty());

    // A time already past ends the cooldown without stepping 12.5 s. The two earlier entries stay
    // in raised, which is why only its last element is checked afterwards.
    interstitial.SetNextShowTime(engine::Time::UtcNow().AddSeconds(-1));
    interstitial.Show(std::string("continue"));
    StepSeconds(1);
    ASSERT_EQ(MediationSdk::Shows().size(), 1U);
    EXPECT_EQ(MediationSdk::Shows()[0].placement, "continue");
    EXPECT_EQ(raised.back(), "Closed");
    // Auto-load after close: the shown unit loads again.
    EXPECT_EQ(
        MediationSdk::LoadCount(FullScreenKind::Interstitial, MediationSdk::Shows()[0].adUnitId),
        2);
}

TEST_F(AdsOverAdapterTest, RewardedVideoIsLoadedShownAndRewardedThroughWorkerNotifications) {
    for (const std::string fast : {"", "fast"}) {
        // The profile describes both units in both rounds, but "rewarded-fast" is configured only
        // in the second. There 0.6 competes with 0.2, and the default unit must still be the one
        // shown.
        StartAds(R"({"rewarded-default": {"revenue": 0.6}, "rewarded-fast": {"revenue": 0.2}})",
                 fast);
        StepSeconds(2);
        auto& rewarded = Adhaven::RewardedVideo();
        ASSERT_TRUE(rewarded.IsLoaded()) << fast;
        std::vector<std::string> calls;
        // Both callbacks write to one vector, so comparing it with a single "watched" also rules
        // out a second reward or an abort.
        rewarded.Show([&] { calls.push_back("watched"); }, [&] { calls.push_back("aborted"); },
                      std::string("victory"));
        StepSeconds(1);
        EXPECT_EQ(calls, std::vector<std::string>{"watched"}) << fast;
        ASSERT_EQ(MediationSdk::Shows().size(), 1U) << fast;
        EXPECT_EQ(MediationSdk::Shows()[0].adUnitId, "rewarded-default") << fast;  // best revenue
        EXPECT_EQ(MediationSdk::Shows()[0].placement, "victory") << fast;
        EXPECT_TRUE(Has(kTag, "OnRewardedAdReceivedReward: rewarded-default")) << fast;
        // The paid impression reached the analytics back-ends' outboxes.
        const auto events = testing_support::OutboxEvents("firebase");
        // A revenue of 0.6 for one impression is 600 per thousand, which passes both the 100 and
        // the 500 threshold; 0.2 would be 200 and pass only the first.
        for (const char* name :
             {"rewarded_loaded", "ad_impression", "ecpmGreaterThan100", "ecpmGreaterThan500"})
            EXPECT_NE(std::find(events.begin(), events.end(), name), events.end())
                << fast << " " << name;
        Quit();
    }
}

TEST_F(AdsOverAdapterTest, ARewardedUnitThatNeverFillsIsRetriedWithBackOff) {
    StartAds(R"({"rewarded-default": {"fills": false, "errorCode": 204, "latencySeconds": 0.2}})");
    StepSeconds(0.5);
    EXPECT_TRUE(Has("Adhaven", "Retrying to load RewardedVideoAd in 2 seconds"));
    // The baseline is taken after the first failure, so the next count measures the retry alone.
    const int loads = MediationSdk::LoadCount(FullScreenKind::Rewarded, "rewarded-default");
    // Long enough for the 2 s delay but too short for the 4 s one after it, hence exactly one more
    // load.
    StepSeconds(2.1);
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Rewarded, "rewarded-default"), loads + 1);
    // The retried load fails after its 0.2 s latency, and the doubled delay is logged within this
    // step.
    StepSeconds(0.5);
    EXPECT_TRUE(Has("Adhaven", "Retrying to load RewardedVideoAd in 4 seconds"));
    EXPECT_FALSE(Adhaven::RewardedVideo().IsLoaded());
}

}  // namespace
}  // namespace adapter_test
