// The multi-unit full-screen ads over the SDK stand-in: the first unit
// loading alone until it answers or its time-out runs out, the selection by
// revenue with the forced switch, load blocking and the reload after a close.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/network/AdapterTest.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/MultiFullScreenAds.h"

namespace adapter_test {
namespace {

using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::AdhavenModule::Services::Applovin::MultiFullScreenAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials::MultiInterstitialAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos::MultiRewardedVideoAd;

using MultiFullScreenAdsTest = AdapterTest;

// The first unit's phase ends by an answer, good or bad, or by the time-out, and the second unit
// starts then. Each case checks 0.2 s either side of that moment: at 1.8 s and 2.2 s for an answer
// after 2, at 9.8 s and 10.2 s for the time-out.
TEST_F(MultiFullScreenAdsTest, FirstUnitLoadsAloneUntilItAnswersOrItsTimeoutRunsOut) {
    struct Case {
        const char* name;
        std::string fast;  // the first unit's behaviour
        double answersAfter;
        bool timesOut;
    };
    const std::vector<Case> cases = {
        {"loaded", R"({"latencySeconds": 2})", 2, false},
        {"failed", R"({"latencySeconds": 2, "fills": false})", 2, false},
        {"time-out", R"({"latencySeconds": 30})", 10, true},
    };
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        LaunchSdk(R"({"fast": )" + c.fast + "}");
        launched = true;
        MultiInterstitialAd multi({"fast", "default"});
        int loaded = 0;
        multi.Loaded += [&] { ++loaded; };
        multi.Initialize();
        EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] Load request to fast as first ad!")) << c.name;
        StepSeconds(c.answersAfter - 0.2);
        EXPECT_EQ(Loads("fast"), 1) << c.name;
        EXPECT_EQ(Loads("default"), 0) << c.name;
        StepSeconds(0.4);
        EXPECT_EQ(Loads("default"), 1) << c.name;
        // Nothing more once the phase has ended: neither the later time-out
        // nor the first unit's late answer starts another round.
        StepSeconds(25);
        EXPECT_EQ(CountOf(kTag, "[MULTIINTERAD] Continue after first ad..."), 1) << c.name;
        EXPECT_EQ(Loads("default"), 1) << c.name;
        // Loaded counts both units. A failed first unit leaves one; in the time-out case the first
        // unit's answer at 30 s still counts, since the clock ends at 35.2 s.
        EXPECT_EQ(loaded, c.name == std::string("failed") ? 1 : 2) << c.name;
        // In the 2 s cases the clock passes 10 s as well, but with the phase over the timer must
        // stay silent.
        EXPECT_EQ(CountOf(kTag, "[MULTIINTERAD] First interstitial timeout. Continue..."),
                  c.timesOut ? 1 : 0)
            << c.name;
    }
}

TEST_F(MultiFullScreenAdsTest, WithoutAFirstAdTimeoutTheFirstUnitWaitsForAModuleLoad) {
    // Zero means no timer, so a first unit that never answers keeps the second one waiting until a
    // load is asked for.
    adapterConfig->_androidFirstRewardedVideoTimeout = 0;
    LaunchSdk(R"({"fast": {"neverAnswers": true}})");
    MultiRewardedVideoAd multi({"fast", "default"});
    multi.Initialize();
    multi.Initialize();
    EXPECT_EQ(CountOf(kTag,
                      "[MULTIREWARDEDAD] Attempt to initialize already initialized ad "
                      "instance"),
              1);
    StepSeconds(30);
    EXPECT_EQ(Loads("fast", FullScreenKind::Rewarded), 1);
    EXPECT_EQ(Loads("default", FullScreenKind::Rewarded), 0);
    // A load asked for from outside goes to both units and does not wait for the first one.
    multi.Load();
    EXPECT_EQ(Loads("default", FullScreenKind::Rewarded), 1);
    EXPECT_EQ(Loads("fast", FullScreenKind::Rewarded), 1);  // still loading: ignored
}

// The second unit pays twice as much as the first, and the shows come 0, 59 and 61 s after the
// first show. With an interval of 60 the second wins until that time has passed since it became
// the choice, then the first is shown despite its lower revenue. An interval of 0 turns the forced
// switch off.
TEST_F(MultiFullScreenAdsTest, BestRevenueIsShownUntilItHasStayedTheChoiceForTheInterval) {
    struct Case {
        const char* name;
        float interval;
        std::vector<std::string> shown;  // at 0 s, 59 s and 61 s
    };
    const std::vector<Case> cases = {
        {"interval 60", 60, {"second", "second", "first"}},
        {"interval 0", 0, {"second", "second", "second"}},
    };
    bool launched = false;
    for (const auto& c : cases) {
        for (const auto kind : {FullScreenKind::Interstitial, FullScreenKind::Rewarded}) {
            if (launched) Quit();
            adapterConfig->_androidInterstitialForceSwitchInterval = c.interval;
            adapterConfig->_androidRewardedVideoForceSwitchInterval = c.interval;
            LaunchSdk(R"({"first": {"revenue": 0.01}, "second": {"revenue": 0.02}})");
            launched = true;
            std::unique_ptr<MultiFullScreenAd> multi;
            if (kind == FullScreenKind::Interstitial)
                multi = std::make_unique<MultiInterstitialAd>(
                    std::vector<std::string>{"first", "second"});
            else
                multi = std::make_unique<MultiRewardedVideoAd>(
                    std::vector<std::string>{"first", "second"});
            const std::string trace =
                std::string(c.name) + (kind == FullScreenKind::Rewarded ? " rewarded" : "");
            multi->Initialize();
            StepSeconds(2);
            // Stops here unless the second unit has loaded; without its revenue the first show
            // could go to the other unit and the later checks would mislead.
            ASSERT_DOUBLE_EQ(multi->Units()[1]->Revenue(), 0.02) << trace;
            multi->Show(std::string("level_end"));
            StepSeconds(59);
            multi->Show(std::string("level_end"));
            StepSeconds(2);
            multi->Show(std::string("level_end"));
            EXPECT_EQ(ShownIds(), c.shown) << trace;
            // The switch date is set when the choice moves, not when it stays.
            const std::string tag =
                kind == FullScreenKind::Rewarded ? "[MULTIREWARDEDAD] " : "[MULTIINTERAD] ";
            // Staying must not renew the date: if the show at 59 s did, only 2 s would have passed
            // at 61 s and the switch would not come.
            EXPECT_EQ(CountOf(kTag, tag + "second switched to at: "), 1) << trace;
            EXPECT_EQ(CountOf(kTag, tag + "first switched to at: "), c.interval > 0 ? 1 : 0)
                << trace;
            EXPECT_EQ(multi->Selected()->AdUnitId(), c.shown.back()) << trace;
            EXPECT_TRUE(Has(kTag, tag + "second - rev: 0.02 - time passed: 00:00:00 - score: 0.02"))
                << trace;
        }
    }
}

// With no answers neither unit has a revenue to win by, and a show does not wait for a load.
TEST_F(MultiFullScreenAdsTest, UnitsNotLoadedYetTieAndTheFirstOfTheListIsShown) {
    LaunchSdk(R"({"fast": {"neverAnswers": true}, "default": {"neverAnswers": true}})");
    MultiInterstitialAd multi({"fast", "default"});
    multi.Initialize();
    multi.Show(std::nullopt);
    EXPECT_EQ(ShownIds(), std::vector<std::string>{"fast"});
    EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] Current interstitial switched to \"fast\""));

    // An empty list is allowed: Initialize and Show both pass without units, and the SDK's single
    // show is still the one from the ad above.
    MultiInterstitialAd empty({});
    EXPECT_FALSE(empty.Enabled());
    empty.Initialize();
    empty.Show(std::nullopt);
    EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] No current Interstitial!"));
    EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] Empty selection, skip"));
    EXPECT_EQ(MediationSdk::Shows().size(), 1U);
}

TEST_F(MultiFullScreenAdsTest, LoadsHeldWhileBlockedReplayAsOne) {
    adapterConfig->_androidFirstInterstitialTimeout = 0;
    LaunchSdk(R"({"fast": {"fills": false}, "default": {"fills": false}})");
    MultiInterstitialAd multi({"fast", "default"});
    multi.BlockLoad();
    multi.Initialize();  // the first unit's own load is not held
    EXPECT_EQ(Loads("fast"), 1);
    StepSeconds(1);  // it fails; the continuation's load is held
    multi.Load();
    multi.Load();
    EXPECT_EQ(Loads("default"), 0);
    // One line comes from the continuation and two from the loads above; all three are folded into
    // one request.
    EXPECT_EQ(CountOf(kTag, "[MULTIINTERAD] Loading is blocked, will load once unblocked"), 3);
    // The replay reaches both units, as neither is loading or loaded now: default goes from 0
    // loads to 1, fast from 1 to 2.
    multi.UnblockLoad();
    EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] Load was requested while blocked, loading now..."));
    EXPECT_EQ(Loads("default"), 1);
    EXPECT_EQ(Loads("fast"), 2);  // its last load failed: it starts again
    multi.UnblockLoad();
    EXPECT_EQ(Loads("default"), 1);
}

// The loads are counted inside the Closed handler, so the reload has to be requested before the
// event is raised. Two come from the start, one per unit; with the setting on, the shown unit adds
// a third, while the other is still loaded and is left alone.
TEST_F(MultiFullScreenAdsTest, ACloseReloadsTheIdleUnitsBeforeItIsRaised) {
    for (const bool autoLoad : {true, false}) {
        adhavenConfig->AutoLoadInterstitialAfterClose = autoLoad;
        LaunchSdk();
        MultiInterstitialAd multi({"fast", "default"});
        multi.Initialize();
        StepSeconds(2);
        // Stays at -1 if Closed is never raised, so a missing event fails the check in both
        // passes.
        int loadsAtClose = -1;
        multi.Closed += [&](bool closed) {
            EXPECT_TRUE(closed);
            loadsAtClose = Loads("default") + Loads("fast");
        };
        multi.Show(std::nullopt);
        StepSeconds(1);
        EXPECT_EQ(loadsAtClose, autoLoad ? 3 : 2) << autoLoad;  // the shown unit loads again
        Quit();
    }
}

}  // namespace
}  // namespace adapter_test
