// The business full-screen ads: the multi-unit ad when a fast id is set,
// else the default unit; the tag of a show reaching the SDK; the module's
// loads held while blocked and replayed as one.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/network/AdapterTest.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/BusinessFullScreenAds.h"

namespace adapter_test {
namespace {

using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::AdhavenModule::Services::Applovin::BusinessFullScreenAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::MultiFullScreenAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::UnitFullScreenAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials::BusinessInterstitialAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos::BusinessRewardedVideoAd;

class BusinessFullScreenAdsTest : public AdapterTest {
protected:
    /// Launches with these ids for both full-screen kinds and starts the SDK.
    void LaunchWithIds(const std::string& fast, const std::string& defaultId) {
        // The ids go in before the SDK starts, and the tests make their ads after this call, so
        // the choice between multi and default sees the current case's ids.
        adapterConfig->_androidFastInterstitialAdUnitId = fast;
        adapterConfig->_androidFastRewardedVideoAdUnitId = fast;
        adapterConfig->_androidInterstitialAdUnitID = defaultId;
        adapterConfig->_androidRewardedVideoAdUnitID = defaultId;
        LaunchSdk();
    }
    // Any kind but interstitial gives a rewarded ad, so passing AppOpen here would quietly test
    // the wrong class.
    static std::unique_ptr<BusinessFullScreenAd> Make(FullScreenKind kind) {
        if (kind == FullScreenKind::Interstitial) return std::make_unique<BusinessInterstitialAd>();
        return std::make_unique<BusinessRewardedVideoAd>();
    }
};

// Makes six passes, three id cases by two kinds, each with its own launch. The choice is checked
// first on the type behind Current, then through the id that reaches the SDK.
TEST_F(BusinessFullScreenAdsTest, MultiAdWithAFastIdElseTheDefaultUnitAndTheTagReachesTheSdk) {
    struct Case {
        std::string fast;
        bool multi;
        std::string shownId;  // neither unit has loaded: the first of the list is shown
    };
    const std::vector<Case> cases = {
        {"fast", true, "fast"},
        {" \t", false, "default"},  // blank after trimming counts as unset
        {"", false, "default"},
    };
    bool launched = false;
    for (const auto& c : cases) {
        for (const auto kind : {FullScreenKind::Interstitial, FullScreenKind::Rewarded}) {
            // A running launch is ended before the next one; the flag skips this on the first
            // pass, when nothing has been launched.
            if (launched) Quit();
            LaunchWithIds(c.fast, "default");
            launched = true;
            const bool rewarded = kind == FullScreenKind::Rewarded;
            const std::string trace = "'" + c.fast + "'" + (rewarded ? " rewarded" : "");
            auto ad = Make(kind);
            // The cast gives null for a lone unit. Initialize has not run yet, so the choice must
            // already be readable before it.
            const bool isMulti = dynamic_cast<MultiFullScreenAd*>(ad->Current().get()) != nullptr;
            EXPECT_EQ(isMulti, c.multi) << trace;
            if (!rewarded) {
                EXPECT_TRUE(Has(kTag, c.multi ? "[INTERBUSINESS] Select multi ad"
                                              : "[INTERBUSINESS] Select default ad"))
                    << trace;
            }
            ad->Initialize();
            if (rewarded && !c.multi) {
                // The multi ad is built anyway but never started.
                const auto& business = static_cast<BusinessRewardedVideoAd&>(*ad);
                for (const auto& unit : business.MultiAd()->Units())
                    EXPECT_FALSE(unit->Initialized()) << trace;
                EXPECT_TRUE(business.DefaultAd()->Initialized()) << trace;
            }
            // No time is stepped before this, so the show goes out while nothing has loaded; it is
            // passed on without waiting for an ad.
            ad->Show(std::string("level_end"));
            // ASSERT leaves the test when the list is empty, which keeps the index below in range.
            // Expecting exactly one on every pass also needs a new launch to start with no earlier
            // shows.
            ASSERT_EQ(MediationSdk::Shows().size(), 1U) << trace;
            const auto show = MediationSdk::Shows()[0];
            EXPECT_EQ(show.kind, kind) << trace;
            EXPECT_EQ(show.adUnitId, c.shownId) << trace;
            EXPECT_EQ(show.placement, "level_end") << trace;
            if (rewarded) {
                EXPECT_TRUE(Has(kTag, "[REWARDEDBUSINESS] Show request for ad UnitRewardedVideoAd"))
                    << trace;
            }
        }
    }
}

// Two loads are folded into one pending request, the next unblock carries it out, and a further
// unblock finds nothing left. No step moves the clock, so the counts come from the calls alone,
// not from SDK answers.
TEST_F(BusinessFullScreenAdsTest, TwoLoadsWhileBlockedGiveOneLoadOnUnblock) {
    for (const auto kind : {FullScreenKind::Interstitial, FullScreenKind::Rewarded}) {
        LaunchWithIds("", "default");
        const bool rewarded = kind == FullScreenKind::Rewarded;
        auto ad = Make(kind);
        ad->Initialize();
        int statusChanges = 0;
        ad->LoadedStatusChanged += [&] { ++statusChanges; };
        ad->UnblockLoad();  // nothing held: lines only
        EXPECT_EQ(MediationSdk::LoadCount(kind, "default"), 0);
        ad->BlockLoad();
        ad->Load();
        ad->Load();
        ad->Show(std::nullopt);  // shows pass while held
        EXPECT_EQ(MediationSdk::Shows().size(), 1U);
        EXPECT_EQ(MediationSdk::LoadCount(kind, "default"), 0);
        ad->UnblockLoad();
        EXPECT_EQ(MediationSdk::LoadCount(kind, "default"), 1);
        EXPECT_EQ(statusChanges, 1);  // forwarded from the unit
        ad->UnblockLoad();
        EXPECT_EQ(MediationSdk::LoadCount(kind, "default"), 1);
        if (rewarded) {
            EXPECT_TRUE(Has(kTag,
                            "[REWARDEDBUSINESS] Loading is blocked! Any load request will be "
                            "carried out when unblocked"));
            // Three unblocks ran: before the block, after it and once more. Each leaves this line,
            // while the replay line appears for the middle one alone.
            EXPECT_EQ(CountOf(kTag, "[REWARDEDBUSINESS] Loading is no longer blocked!"), 3);
            EXPECT_EQ(CountOf(kTag,
                              "[REWARDEDBUSINESS] Load was requested while blocked, load "
                              "now..."),
                      1);
            EXPECT_EQ(CountOf(kTag, "[REWARDEDBUSINESS] Load request for ad UnitRewardedVideoAd"),
                      1);
        } else {
            EXPECT_EQ(CountOf(kTag, "[INTERBUSINESS] Load is blocked, will load once unblocked..."),
                      2);
            EXPECT_EQ(CountOf(kTag, "[INTERBUSINESS] Unblock loading"), 3);
            EXPECT_EQ(CountOf(kTag, "[INTERBUSINESS] Load current"), 1);
        }
        // Both passes launch, so each ends its own; the show count of one above needs the earlier
        // list gone.
        Quit();
    }
}

// With a fast id the current ad is the multi ad, which relays both units, so the default unit's
// events are expected here too.
TEST_F(BusinessFullScreenAdsTest, EventsOfTheCurrentAdReachTheListeners) {
    LaunchWithIds("fast", "default");
    BusinessInterstitialAd ad;
    ad.Initialize();  // the multi ad's first unit loads by itself
    std::vector<std::string> raised;
    ad.Loaded += [&] { raised.push_back("Loaded"); };
    ad.AdDataObtained += [&](const auto& data) { raised.push_back("Data " + data->Id); };
    ad.Closed += [&](bool closed) { raised.push_back(closed ? "Closed true" : "Closed false"); };
    // Long enough for both units in turn: the fast one answers, which starts the default one, and
    // that answers as well.
    StepSeconds(2);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show(std::string("menu"));
    StepSeconds(0.3);  // closed, and the reload after the close not yet answered
    // Comparing the whole list fixes the order as well as the number: a unit's Loaded comes before
    // its data, and the default unit follows the fast one.
    EXPECT_EQ(raised, (std::vector<std::string>{"Loaded", "Data fast", "Loaded", "Data default",
                                                "Closed true"}));
    EXPECT_TRUE(Has(kTag, "[INTERBUSINESS] OnLoaded"));
    // The default unit reported last, yet the data follows the selection and not the latest
    // report.
    EXPECT_EQ(ad.Data()->Id, "fast");  // the selected unit's record
}

}  // namespace
}  // namespace adapter_test
