// Ad revenue analytics fed through the wrappers: eCPM and cumulative-revenue
// threshold events, the duplicate guard, the stored total across a crash,
// and the ad-loaded event.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DataFiles.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "foundation/storage/Hoardly.h"
#include "services/ads/core/AdsTest.h"

namespace ads_test {
namespace {

using Names = std::vector<std::string>;

// Shares the start-up and the two name filters. The tests raise payments on the rewarded unit and
// then read what each analytics backend was sent.
class AdRevenueTest : public AdsTest {
protected:
    /// Started, with a loaded rewarded video whose payments the tests raise.
    void StartWithLoadedRewarded() {
        LaunchAds();
        ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
        service->rewarded->FinishLoad(true);
        // Starting and loading send events of their own, so the list is emptied last and holds
        // only what the payments cause.
        analytics->sent.clear();
    }
    // Keeps the order in which the events were sent, so comparing the result with a list checks
    // the order as well as the names.
    [[nodiscard]] Names EcpmEvents(const std::string& backend) const {
        Names found;
        for (const auto& name : analytics->Names(backend))
            if (name.starts_with("ecpmGreaterThan")) found.push_back(name);
        return found;
    }
    // The prefix covers both the cumulativeRevenueGreaterThan and the
    // cumulativeRevenueCountGreaterThan events, so a test sees either kind if it is sent.
    [[nodiscard]] Names CumulativeEvents(const std::string& backend) const {
        Names found;
        for (const auto& name : analytics->Names(backend))
            if (name.starts_with("cumulativeRevenue")) found.push_back(name);
        return found;
    }
};

TEST_F(AdRevenueTest, EcpmThresholdsReachedHighestFirstOrOnlyTheHighest) {
    // Each pass is a complete run: the flag is set before the launch, and Quit at the end lets the
    // next pass start afresh.
    for (const bool cumulative : {true, false}) {
        adhavenConfig->CumulativeEcpmEvents = cumulative;
        StartWithLoadedRewarded();
        // 0.6 dollars for one impression is 0.6 * 1000 = 600 dollars per thousand. That reaches
        // the thresholds 100 and 500 and misses 1000, so the cumulative mode sends 500 and then
        // 100, the other mode 500 alone.
        service->rewarded->Pay(0.6);  // eCPM 600 dollars
        const Names expected = cumulative ? Names{"ecpmGreaterThan500", "ecpmGreaterThan100"}
                                          : Names{"ecpmGreaterThan500"};
        EXPECT_EQ(EcpmEvents("adjust"), expected) << cumulative;
        EXPECT_EQ(EcpmEvents("custom"), expected) << cumulative;
        EXPECT_TRUE(Has("Adhaven", "ecpmInDollar: 600 < ecpmEventThreshold: 1000 = True"));
        EXPECT_TRUE(Has("Adhaven", "skipping this threshold..."));
        const auto firebase = analytics->Named("ecpmGreaterThan500");
        // One event went to each of the two backends. The second carries the eCPM as text in
        // cents: 600 dollars are "60000".
        ASSERT_EQ(firebase.size(), 2U);
        EXPECT_EQ(firebase[1]->parameters.at("ecpm"), engine::Value("60000"));
        Quit();
    }
}

TEST_F(AdRevenueTest, EcpmTextIsTruncatedAndHeldInThe32BitRange) {
    // The maximum is lifted so that the huge payment below is not dropped by it, and the single
    // threshold of 1 dollar is reached by both payments.
    adhavenConfig->MaxEcpmThreshold = std::numeric_limits<int>::max();
    adhavenConfig->RewardedVideoEcpmEventThresholds = {1};
    StartWithLoadedRewarded();
    struct Case {
        double revenue;
        std::string ecpm;
    };
    // 0.0123456 * 100000 = 1234.56, cut to 1234 and not rounded up to 1235. 1e6 * 100000 = 1e11
    // does not fit 32 bits and is held at 2147483647. Its eCPM of 1e9 dollars still lies under the
    // lifted maximum.
    for (const auto& c : {Case{0.0123456, "1234"}, Case{1e6, "2147483647"}}) {
        analytics->sent.clear();
        service->rewarded->Pay(c.revenue);
        const auto sent = analytics->Named("ecpmGreaterThan1");
        ASSERT_EQ(sent.size(), 2U) << c.revenue;  // the attribution and the cloud event
        EXPECT_EQ(sent[1]->parameters.at("ecpm"), engine::Value(c.ecpm)) << c.revenue;
    }
}

TEST_F(AdRevenueTest, EcpmAboveTheMaximumSendsNoEcpmEventButTheRest) {
    StartWithLoadedRewarded();
    service->rewarded->Pay(3.0);  // eCPM 3000 dollars, over 2500
    EXPECT_TRUE(EcpmEvents("adjust").empty());
    EXPECT_TRUE(EcpmEvents("custom").empty());
    EXPECT_TRUE(Has("Adhaven",
                    "ecpmInDollar (3000) is higher than maxEcpmThreshold (2500). Not sending this "
                    "event."));
    // The maximum holds back the eCPM events alone: the impression, the cumulative events and the
    // ad_revenue_total event still go out.
    EXPECT_EQ(analytics->Named("ad_impression").size(), 1U);
    EXPECT_TRUE(Has("Adhaven", "Sending ad revenue events to Adjust is disabled."));
    // Cumulative thresholds are in cents, so one payment of 3 dollars from a total of 0 crosses
    // 0.50, 1.00 and 2.00 together. The custom backend gets two events for each threshold, Adjust
    // only the first of the pair.
    EXPECT_EQ(CumulativeEvents("custom"),
              (Names{"cumulativeRevenueGreaterThan50", "cumulativeRevenueCountGreaterThan50",
                     "cumulativeRevenueGreaterThan100", "cumulativeRevenueCountGreaterThan100",
                     "cumulativeRevenueGreaterThan200", "cumulativeRevenueCountGreaterThan200"}));
    EXPECT_EQ(CumulativeEvents("adjust"),
              (Names{"cumulativeRevenueGreaterThan50", "cumulativeRevenueGreaterThan100",
                     "cumulativeRevenueGreaterThan200"}));
    EXPECT_EQ(analytics->Named("ad_revenue_total").size(), 1U);
}

TEST_F(AdRevenueTest, CumulativeThresholdFiresOnceAtTheImpressionThatCrossesIt) {
    StartWithLoadedRewarded();
    // The threshold of 50 cents lies between the old total and the new one: 0.40 + 0.15 = 0.55.
    // The next payment moves 0.55 to 0.56, and since the previous total is already past 0.50,
    // nothing fires.
    Adhaven::SetCumulativeRevenue(0.40);
    service->rewarded->Pay(0.15);
    EXPECT_EQ(CumulativeEvents("adjust"), Names{"cumulativeRevenueGreaterThan50"});
    analytics->sent.clear();
    service->rewarded->Pay(0.01);
    EXPECT_TRUE(CumulativeEvents("adjust").empty());
    EXPECT_TRUE(CumulativeEvents("custom").empty());
    // Totals are sums of doubles, so they are compared within a small tolerance and not for
    // equality.
    EXPECT_NEAR(Adhaven::CumulativeRevenue(), 0.56, 1e-12);
}

TEST_F(AdRevenueTest, ThresholdsAreTestedInListOrder) {
    // The list runs downwards on purpose: if the thresholds were sorted first, the event for 1
    // would come before the one for 5. A payment of 0.06 dollars crosses both 0.05 and 0.01.
    adhavenConfig->RewardedVideoCumulativeRevenueEventThresholds = {5, 1};
    StartWithLoadedRewarded();
    service->rewarded->Pay(0.06);
    EXPECT_EQ(CumulativeEvents("adjust"),
              (Names{"cumulativeRevenueGreaterThan5", "cumulativeRevenueGreaterThan1"}));
    std::vector<std::string> lines;
    // Only the first line of each log entry is compared. An entry without a line break is kept
    // whole, because find then returns npos and substr takes everything.
    for (const auto& e : logs.Entries())
        if (e.text.starts_with("newCumulativeRevenue:"))
            lines.push_back(e.text.substr(0, e.text.find('\n')));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"newCumulativeRevenue: 0.06 >= thresholdInDollars: 0.05 > "
                                        "previousCumulativeRevenue: 0 = True",
                                        "newCumulativeRevenue: 0.06 >= thresholdInDollars: 0.01 > "
                                        "previousCumulativeRevenue: 0 = True"}));
}

TEST_F(AdRevenueTest, DuplicateRevenueIsReportedWithTheElapsedTimeAndStillCounted) {
    StartWithLoadedRewarded();
    service->rewarded->Pay(0.01);
    // The clock is moved by hand, so the elapsed time in the report is exact: 3.25 seconds print
    // as 00:00:03.2500000, with seven decimals, followed by a bar and the repeated revenue.
    engine::Time::SetUtcNow(engine::Time::UtcNow().AddSeconds(3.25));
    service->rewarded->Pay(0.01);  // the same unit, format, source and revenue
    const auto errors = analytics->Named("ad_error_data");
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0]->parameters.at("ad_error_type"), engine::Value("RevenueDuplicate"));
    EXPECT_EQ(errors[0]->parameters.at("ad_error_reason"), engine::Value("00:00:03.2500000|0.01"));
    // The report does not drop the payment: both count towards the total, 0.01 + 0.01 = 0.02, and
    // both send an impression.
    EXPECT_NEAR(Adhaven::CumulativeRevenue(), 0.02, 1e-12);
    EXPECT_EQ(analytics->Named("ad_impression").size(), 2U);
}

TEST_F(AdRevenueTest, ReusedRecordWithANewRevenueIsNoDuplicate) {
    // The unit changes its one revenue record in place for each payment.
    StartWithLoadedRewarded();
    // The guard has to remember the values of the last payment. If it kept hold of the record
    // itself, it would compare that record with itself and report the second payment as a
    // duplicate.
    service->rewarded->Pay(0.01);
    service->rewarded->Pay(0.02);
    service->rewarded->Pay(0.03);
    EXPECT_TRUE(analytics->Named("ad_error_data").empty());
}

TEST_F(AdRevenueTest, ATotalPastAThresholdIsOnDiskByTheFramesEndAndOneBelowWaitsForACheckpoint) {
    // Revenue is not the player's: a total lost to a crash only has to stay at
    // or above every threshold already reported, so that none is sent twice.
    StartWithLoadedRewarded();
    Adhaven::SetCumulativeRevenue(0.40);
    // This frame writes out the total set by hand, so that the preferences are clean and the count
    // taken next starts from a settled state.
    Step();
    ASSERT_FALSE(engine::Preferences::IsDirty());
    // DurableWrites is a running count, so the test works with differences from this point.
    const auto before = engine::DurableWrites();
    service->rewarded->Pay(0.05);  // 0.45: below the 0.50 threshold
    Step(3);
    EXPECT_EQ(engine::DurableWrites() - before, 0U) << "below a threshold the total waits";
    EXPECT_TRUE(engine::Preferences::IsDirty()) << "stored, for the next checkpoint";
    // The store already answers with 0.45 although the file has not been written: reads see the
    // value in memory.
    EXPECT_NEAR(QuorvaleGames::HoardlyModule::Hoardly::Preferences(Adhaven::StoreId)
                    ->Get<double>(Adhaven::CumulativeRevenueKey, 0),
                0.45, 1e-12);

    service->rewarded->Pay(0.10);  // 0.55 passes it
    EXPECT_EQ(CumulativeEvents("adjust"), Names{"cumulativeRevenueGreaterThan50"});
    Step();
    // One frame is enough here, while the three frames after the smaller payment wrote nothing.
    // The difference is that 0.45 + 0.10 = 0.55 crosses the threshold of 0.50.
    EXPECT_EQ(engine::DurableWrites() - before, 1U) << "a total past a threshold is written";
    EXPECT_FALSE(engine::Preferences::IsDirty()) << "the file holds it";

    service->rewarded->Pay(0.01);
    Step();
    // 0.55 + 0.01 = 0.56 crosses no further threshold, so this total stays in memory until the
    // checkpoint makes the second write.
    engine::Preferences::Checkpoint();
    Step();
    EXPECT_EQ(engine::DurableWrites() - before, 2U) << "the next checkpoint takes the rest";
    EXPECT_FALSE(engine::Preferences::IsDirty());
}

TEST_F(AdRevenueTest, TotalSurvivesARunStoppedWithoutASave) {
    StartWithLoadedRewarded();
    service->rewarded->Pay(0.3);
    Step();  // the payment's frame ends
    // No save event ran (a crash): what a relaunch would read is already stored.
    const auto store = QuorvaleGames::HoardlyModule::Hoardly::Preferences(Adhaven::StoreId);
    EXPECT_NEAR(store->Get<double>(Adhaven::CumulativeRevenueKey, 0), 0.3, 1e-12);
    EXPECT_FALSE(store->Has(Adhaven::FirstSessionKey));
    // So the thresholds it passed do not fire again.
    analytics->sent.clear();
    service->rewarded->Pay(0.05);
    EXPECT_TRUE(CumulativeEvents("adjust").empty());
}

TEST_F(AdRevenueTest, LoadedAdBecomesItsFormatLoadedEvent) {
    LaunchAds();
    ASSERT_EQ(*StartAds(), InitializationResult::Initialized);
    service->interstitial->FinishLoad(true);  // format "INTER"
    // The event's name is built from the ad's format in lower case: "INTER" gives inter_loaded.
    const auto loaded = analytics->Named("inter_loaded");
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0]->parameters.at("ad_unit_name"), engine::Value("inter-1"));
    // Only the presence of the duration is checked, not its value.
    EXPECT_TRUE(loaded[0]->parameters.contains("ad_loading_duration"));
    EXPECT_EQ(loaded[0]->parameters.at("ad_waterfall_latency"), engine::Value(std::int64_t{0}));
    EXPECT_TRUE(Has("Adhaven", "Sending ad data events to Firebase..."));
}

}  // namespace
}  // namespace ads_test
