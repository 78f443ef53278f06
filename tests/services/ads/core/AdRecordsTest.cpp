// The ad records and the ads configuration: revenue and eCPM kept in step,
// the remote keys (three of them irregular), and the packaged asset.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "foundation/Foundation.h"
#include "services/Services.h"
#include "services/ads/core/AdRecords.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/AdhavenConfig.h"
#include "support/EngineTest.h"

namespace ads_test {
namespace {

using namespace QuorvaleGames::AdhavenModule;

// Adds nothing to the engine fixture. Tests that need a running engine or the packaged assets call
// Launch themselves; the arithmetic and reflection tests run without it.
class AdRecordsTest : public testing_support::EngineTest {};

TEST_F(AdRecordsTest, NewAdRecordIsEmptyAndTakesNoTime) {
    Launch();
    const AdDTO ad;
    EXPECT_EQ(ad.LoadingDuration(), 0);
    EXPECT_TRUE(ad.Id.empty() && ad.Format.empty() && ad.Source.empty() && ad.RawData.empty());
    EXPECT_EQ(ad.WaterfallLatency, 0);
    const AdErrorDTO error;
    EXPECT_FALSE(error.Reason.has_value());
    EXPECT_EQ(error.OpType, AdOpError::Unspecified);
}

TEST_F(AdRecordsTest, RevenueAndEcpmStayInStep) {
    AdRevenueDTO revenue;
    // eCPM is held in cents per thousand impressions and revenue in dollars per impression, so the
    // two differ by a factor of 100000: 250 / 100000 = 0.0025, and 250 cents are 2.5 dollars. The
    // way back gives 0.0125 * 100000 = 1250.
    revenue.SetEcpm(250);
    EXPECT_DOUBLE_EQ(revenue.Revenue(), 0.0025);
    EXPECT_DOUBLE_EQ(revenue.EcpmInDollar(), 2.5);
    revenue.SetRevenue(0.0125);
    EXPECT_DOUBLE_EQ(revenue.Ecpm(), 1250);
    EXPECT_DOUBLE_EQ(revenue.EcpmInDollar(), 12.5);
}

TEST_F(AdRecordsTest, EveryFieldButTheNoAdsItemHasItsRemoteKey) {
    AdhavenConfig config;
    std::map<std::string, std::string> keyOf;
    for (const auto& field : engine::ListFields(engine::DescribeOf(config))) {
        keyOf[field.name] = field.attributes.remoteKey;
        // A key alone binds nothing: remote settings follow marked fields only.
        EXPECT_EQ(field.attributes.remote, !field.attributes.remoteKey.empty()) << field.name;
        // Only list fields are read from JSON text; a scalar marked this way, or a list left
        // unmarked, fails here under its own name.
        EXPECT_EQ(field.attributes.parseJson, field.kind == "list") << field.name;
    }
    // Counted before the lookups below, because operator[] inserts a missing name with an empty
    // key. Without this check a field that had vanished could still pass as one that has no remote
    // key.
    EXPECT_EQ(keyOf.size(), 42U);  // AutoInitialize, Enabled, the item and 39 settings
    EXPECT_EQ(keyOf["Enabled"], "adsEnabled");
    EXPECT_EQ(keyOf["RewardedVideoEcpmEventThresholds"], "rewardedVideoEcpmThresholds");
    EXPECT_EQ(keyOf["TestDeviceIds"], "adsTestDevices");
    EXPECT_EQ(keyOf["_noAdsItem"], "");
    EXPECT_EQ(keyOf["AutoInitialize"], "");
    for (const auto& [name, key] : keyOf) {
        // Nothing listens under the regular form of the irregular keys.
        EXPECT_NE(key, "rewardedVideoEcpmEventThresholds");
        if (name == "Enabled" || name == "RewardedVideoEcpmEventThresholds" ||
            name == "TestDeviceIds" || key.empty())
            continue;
        // The regular key is the field name with its first letter in lower case, so
        // MaxEcpmThreshold must be bound to maxEcpmThreshold.
        std::string regular = name;
        regular[0] = static_cast<char>(std::tolower(regular[0]));
        EXPECT_EQ(key, regular) << name;
    }
}

TEST_F(AdRecordsTest, PackagedConfigurationNamesTheNoAdsItemAndTheDefaults) {
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks&) {
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
        },
        std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    const auto config = Adhaven::Config();
    // A null here has to stop the test, since the lines below dereference the pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->AutoInitialize);
    ASSERT_NE(config->NoAdsItem(), nullptr);
    EXPECT_EQ(config->NoAdsItem()->Id(), "tq-NoAds");
    EXPECT_EQ(config->RewardedVideoCumulativeRevenueEventThresholds,
              (AdhavenConfig::Thresholds{50, 100, 200}));
    EXPECT_EQ(config->CustomInterstitialRevenueEventsToFirebase,
              AdhavenConfig::EventNames{"ad_revenue_total"});
    EXPECT_EQ(config->MaxEcpmThreshold, 2500);
    EXPECT_FALSE(config->SendAdRevenueEventsToAdjust);
    // A single warning or error logged during the launch fails the test and prints its text.
    for (const auto& e : logs.Entries()) EXPECT_TRUE(e.type == engine::LogType::Log) << e.Printed();
}

}  // namespace
}  // namespace ads_test
