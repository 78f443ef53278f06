// The analytics module's start: consent first, then remote settings, then
// every registered back-end.
#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::CountwiseModule::FirebaseAnalyticsService;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::SkyvaneModule::Skyvane;

class CountwiseStartTest : public ServicesTest {};

TEST_F(CountwiseStartTest, BackEndsStartOnlyAfterConsentAndRemoteSettings) {
    LaunchServices(true);
    const auto answer = Start<Countwise>();
    EXPECT_TRUE(Has("Countwise",
                    "DataUsageConsentManager is required for Countwise. Will continue after "
                    "DataUsageConsentManager initialization"));
    const auto skyvane = Start<Skyvane>();  // itself waits for consent
    Step(3);
    EXPECT_FALSE(answer->has_value());
    EXPECT_FALSE(FirebaseAnalyticsService::Instance().Ready());

    // Consent answers; remote settings were not ready when it did, so the
    // module says so and goes on from their answer, which follows at once.
    StartConsentAndWait();
    EXPECT_EQ(*skyvane, InitializationResult::Initialized);
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(FirebaseAnalyticsService::Instance().Ready());
    EXPECT_TRUE(Has("Countwise",
                    "Skyvane is required for Countwise. Will continue after Skyvane "
                    "initialization"));
    EXPECT_TRUE(Has("Countwise",
                    "Service 3 / 3: \"AdjustAnalyticsService\" initialization result: "
                    "Initialized"));
}

TEST_F(CountwiseStartTest, FailedRemoteSettingsStillLetTheBackEndsStart) {
    LaunchServices(true);
    consentConfig->enabled = false;
    skyvaneConfig->enabled = false;
    EXPECT_EQ(*Start<DataUsageConsentManager>(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(*Start<Skyvane>(), InitializationResult::FailedToInitialize);

    // Both have answered, if not successfully: the back-ends start at once.
    EXPECT_EQ(*Start<Countwise>(), InitializationResult::Initialized);
    EXPECT_TRUE(FirebaseAnalyticsService::Instance().Ready());
}

}  // namespace
}  // namespace services_test
