// The analytics module's start: consent first, then remote settings, then
// every registered back-end, each answer on its own line; the cloud back-end
// answers once its bridge has, or at the shared start-up time-out.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/debug/DebugConsole.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/analytics/NullAnalyticsServices.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::CountwiseModule;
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
    EXPECT_FALSE(Has("Countwise", "Initializing FirebaseAnalyticsService"));

    // Consent answers; remote settings were not ready when it did, so the
    // module says so and goes on from their answer, which follows once the
    // providers have answered.
    StartConsentAndWait();
    EXPECT_FALSE(skyvane->has_value());
    StepSeconds(0.2);
    EXPECT_FALSE(answer->has_value());
    EXPECT_TRUE(Has("Countwise",
                    "Skyvane is required for Countwise. Will continue after Skyvane "
                    "initialization"));
    StepSeconds(1.5);
    EXPECT_EQ(*skyvane, InitializationResult::Initialized);
    // The bridge is ready by now: the cloud back-end answers first, inside the start loop.
    EXPECT_TRUE(
        Has("Countwise",
            "Service 1 / 6: \"FirebaseAnalyticsService\" initialization result: Initialized"));
    EXPECT_TRUE(Has("Countwise", "\"EngineAnalyticsService\" initialization result: Initialized"));
    EXPECT_TRUE(Has("Countwise",
                    "\"NullGameAnalyticsService\" initialization result: "
                    "FailedToInitialize"));
    EXPECT_TRUE(Has("Countwise",
                    "\"NullFacebookAnalyticsService\" initialization result: "
                    "FailedToInitialize"));
    EXPECT_TRUE(Has("Countwise", "\"AdmostAnalyticsService\" initialization result: Initialized"));
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(FirebaseAnalyticsService::Instance().Ready());
    EXPECT_TRUE(Has("Countwise-Firebase", "Firebase ready: True"));
}

TEST_F(CountwiseStartTest, FailedRemoteSettingsStillLetTheBackEndsStart) {
    SetDeviceProfile(R"({"sdk": {"cloud": {"neverAnswers": true}}})");
    LaunchServices(true);
    consentConfig->enabled = false;
    skyvaneConfig->enabled = false;
    EXPECT_EQ(*Start<DataUsageConsentManager>(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(*Start<Skyvane>(), InitializationResult::FailedToInitialize);

    // Both have answered, if not successfully: the back-ends start at once;
    // the cloud bridge never answers, so the shared time-out ends its wait.
    const auto answer = Start<Countwise>();
    EXPECT_TRUE(Has("Countwise", "Initializing FirebaseAnalyticsService"));
    StepSeconds(11);
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_FALSE(FirebaseAnalyticsService::Instance().Ready());
    EXPECT_TRUE(Has("Countwise-Firebase", "Initialization timeout!"));
    EXPECT_TRUE(Has("Countwise",
                    "\"FirebaseAnalyticsService\" initialization result: "
                    "FailedToInitialize"));
}

TEST_F(CountwiseStartTest, RegisteringTwiceKeepsOneEntryAndNeverReadyBackEndsOnlyWarn) {
    LaunchServices(true);
    FirebaseAnalyticsService::Instance().RegisterToModule();
    EXPECT_TRUE(Has("Countwise", "FirebaseAnalyticsService is already added to Countwise"));
    EXPECT_EQ(Countwise::Services().size(), 6u);

    auto* facebook = Countwise::Service<IFacebookAnalyticsService>();
    ASSERT_NE(facebook, nullptr);
    facebook->SendAchievedLevel("3");
    facebook->SendCustom("x", std::nullopt);
    EXPECT_EQ(CountOf("NullFacebookAnalyticsService",
                      "You are using facebook analytics service without importing it! Is this "
                      "intentional?"),
              2);
    Countwise::Service<IGameAnalyticsService>()->SendDesignEvent("d", 1.0F, std::nullopt);
    EXPECT_TRUE(Has("NullGameAnalyticsService", "You are using game analytics service"));
}

TEST_F(CountwiseStartTest, DebugPagesListEveryBackEndAndTheHapticsButtons) {
    LaunchServices(true);
    engine::DebugConsole::Initialize();
    StepSeconds(5.1);  // the pages build five real seconds after the load hooks asked
    std::vector<std::string> analytics;
    std::vector<std::string> haptics;
    for (const auto& e : engine::DebugConsole::Listing()) {
        if (e.category == "Countwise") analytics.push_back(e.name);
        if (e.category == "Vibrator") haptics.push_back(e.name);
    }
    for (const char* row :
         {"FirebaseAnalyticsService", "EngineAnalyticsService", "AdjustAnalyticsService",
          "NullGameAnalyticsService", "NullFacebookAnalyticsService"})
        EXPECT_NE(std::find(analytics.begin(), analytics.end(), row), analytics.end()) << row;
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), "CanVibrate"), haptics.end());
    EXPECT_TRUE(engine::DebugConsole::Dump().find("NullGameAnalyticsService = False") !=
                std::string::npos);
}

}  // namespace
}  // namespace services_test
