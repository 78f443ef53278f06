// The packaged analytics events map holds every event the packaged ads
// configuration can send: the eCPM, cumulative-revenue and count events of
// each kind's thresholds, the custom revenue events, the load events of the
// five formats and the error event, each with both tokens set.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Foundation.h"
#include "services/Services.h"
#include "services/ads/core/Adhaven.h"
#include "services/liveops/analytics/Countwise.h"
#include "support/EngineTest.h"

namespace ads_test {
namespace {

using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::CountwiseModule::CountwiseUtility;

// Collects the event names that the packaged ads configuration can produce and looks each one up
// in the packaged analytics map. Names with a number are built by CountwiseUtility from the
// configured thresholds, so a change of threshold, tag or format changes what the map must
// contain. The map as a whole is validated at the end.
class AdEventsMapTest : public testing_support::EngineTest {};

TEST_F(AdEventsMapTest, EveryEventOfThePackagedAdsConfigurationIsMapped) {
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks&) {
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
        },
        std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    const auto ads = QuorvaleGames::AdhavenModule::Adhaven::Config();
    const auto analytics = Countwise::Config();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(analytics, nullptr);

    // A set, because kinds may share a threshold: the name holds the number but not the ad format,
    // so equal thresholds give one name.
    std::set<std::string> names = {"ad_error_data"};
    for (const char* format : {"inter", "rewarded", "banner", "appopen", "mrec"})
        names.insert(std::string(format) + "_loaded");
    for (const auto* list : {&ads->BannerEcpmEventThresholds, &ads->InterstitialEcpmEventThresholds,
                             &ads->RewardedVideoEcpmEventThresholds,
                             &ads->AppOpenEcpmEventThresholds, &ads->MrecEcpmEventThresholds})
        for (const int threshold : *list)
            names.insert(CountwiseUtility::GetECPMEventName(threshold));
    for (const auto* list : {&ads->BannerCumulativeRevenueEventThresholds,
                             &ads->InterstitialCumulativeRevenueEventThresholds,
                             &ads->RewardedVideoCumulativeRevenueEventThresholds,
                             &ads->AppOpenCumulativeRevenueEventThresholds,
                             &ads->MrecCumulativeRevenueEventThresholds})
        for (const int cents : *list) {
            // Each threshold needs two entries in the map, one for the revenue event and one for
            // the count event.
            names.insert(CountwiseUtility::GetCumulativeRevenueEventName(cents));
            names.insert(CountwiseUtility::GetCumulativeRevenueCountEventName(cents));
        }
    // These lists already hold complete event names, so they go in without a tag or number.
    for (const auto* list :
         {&ads->CustomBannerRevenueEventsToFirebase,
          &ads->CustomInterstitialRevenueEventsToFirebase,
          &ads->CustomRewardedVideoRevenueEventsToFirebase,
          &ads->CustomAppOpenRevenueEventsToFirebase, &ads->CustomMrecRevenueEventsToFirebase})
        names.insert(list->begin(), list->end());
    // Requires a threshold of 500 in at least one eCPM list, so empty lists cannot let the loop
    // below pass on a handful of names.
    EXPECT_TRUE(names.count("ecpmGreaterThan500"));  // the names are the tags' own

    for (const auto& name : names) {
        const auto* entry = analytics->FindEvent(name);
        // Fatal, since the entry is dereferenced next: the test stops at the first missing name.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->token, name);
        EXPECT_FALSE(entry->adjustToken().empty()) << name;
    }
    std::string errors;
    auto severity = QuorvaleGames::CountwiseModule::ValidationSeverity::None;
    // Covers every entry, including those the ads never send. A warning alone makes it return
    // false, and the findings are then printed.
    EXPECT_TRUE(QuorvaleGames::CountwiseModule::CountwiseConfig::ValidateEvents(&analytics->events,
                                                                                errors, severity))
        << errors;
}

}  // namespace
}  // namespace ads_test
