// The ad record of the three unit families over the ad-mediation SDK, from
// the start of a load to the loaded report: one ad information fills each
// kind's record as that kind's own code always did.

#include <string>

#include <gtest/gtest.h>

#include "services/ads/core/AdRecordFill.h"
#include "services/ads/network/AdViewUnit.h"
#include "services/ads/network/AdapterTest.h"
#include "services/ads/network/AppOpenAd.h"
#include "services/ads/network/UnitFullScreenAds.h"

namespace adapter_test {
namespace {

using namespace QuorvaleGames::AdhavenModule;
namespace Applovin = QuorvaleGames::AdhavenModule::Services::Applovin;

using AdRecordFillTest = AdapterTest;

struct KindRow {
    const char* kind;
    AdRecordFill fill;
    const char* startFormat;       ///< the kind's own, until the SDK names one
    const char* networkPlacement;  ///< as the loaded record holds it
};

TEST_F(AdRecordFillTest, EachKindFillsItsRecordFromOneAdInfo) {
    LaunchSdk();  // the SDK's configuration gives the country: "US"
    platform::MediationAdInfo info;
    info.adUnitIdentifier = "sdk-unit";
    info.adFormat = "ADAPTIVE_BANNER";
    info.networkName = "NetZ";
    info.networkPlacement = "netz-slot-7";
    info.placement = "victory";
    info.creativeIdentifier = "creative-42";
    info.revenue = 0.5;  // a payment's, not the record's
    info.latencyMillis = 1250;

    const KindRow rows[] = {
        {"ad view", Applovin::AdViewUnit::kRecordFill, "MREC", "netz-slot-7"},
        {"full screen", Applovin::UnitFullScreenAd::kRecordFill, "INTER", "netz-slot-7"},
        {"app open", Applovin::AppOpenAd::kRecordFill, "APPOPEN", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto record = StartAdRecord("asked-unit", row.startFormat);
        EXPECT_EQ(record->Id, "asked-unit");
        EXPECT_EQ(record->Format, row.startFormat);
        EXPECT_EQ(record->MediationSource, "AppLovin");
        const auto started = record->StartLoadingTime;
        StepSeconds(0.5);

        FillAdRecord(*record, info, row.fill);
        EXPECT_EQ(record->NetworkPlacement, row.networkPlacement);
        // Every kind takes the SDK's unit id and format over its own.
        EXPECT_EQ(record->Id, "sdk-unit");
        EXPECT_EQ(record->Format, "ADAPTIVE_BANNER");
        EXPECT_EQ(record->Tag, "victory");
        EXPECT_EQ(record->Source, "NetZ");
        EXPECT_EQ(record->Country, "US");
        EXPECT_EQ(record->CreativeId, "creative-42");
        EXPECT_EQ(record->WaterfallLatency, 1250);
        EXPECT_EQ(record->MediationSource, "AppLovin");
        EXPECT_TRUE(record->RawData.empty());
        EXPECT_EQ(record->StartLoadingTime, started);
        EXPECT_NEAR(record->LoadingDuration(), 0.5, 0.02);
    }
}

}  // namespace
}  // namespace adapter_test
