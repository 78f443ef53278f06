// The ads module: its start over the registered mediation service, the tester
// check against the advertising id (answered on the attribution SDK's worker
// thread) and the first-session flag kept until the global save event.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "services/ServicesTest.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/ApplovinMediationService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using QuorvaleGames::AdhavenModule::Adhaven;
using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::SkyvaneModule::Skyvane;

class AdhavenTest : public ServicesTest {
protected:
    /// Consent and remote settings answered, then the ads module started.
    Answer StartOnline() {
        StartConsentAndWait();
        Start<Skyvane>();
        return Start<Adhaven>();
    }
};

TEST_F(AdhavenTest, StartWithoutServiceFails) {
    LaunchServices(false);
    EXPECT_EQ(*Start<Adhaven>(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Adhaven",
                    "There isn't any adhaven service registered. Please import a adhaven service"));
}

TEST_F(AdhavenTest, StartWaitsForRemoteSettingsThenStartsTheService) {
    LaunchServices(true);
    ASSERT_EQ(Adhaven::Service(), &ApplovinMediationService::Instance());
    const auto answer = Start<Adhaven>();
    EXPECT_TRUE(Has("Adhaven",
                    "Skyvane is required for Adhaven. Will continue after Skyvane initialization"));
    EXPECT_FALSE(answer->has_value());
    EXPECT_FALSE(ApplovinMediationService::Instance().Ready());

    StartConsentAndWait();
    Start<Skyvane>();
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(ApplovinMediationService::Instance().Ready());
    EXPECT_TRUE(Has("Adhaven", "Initializing Service: ApplovinMediationService"));
    EXPECT_TRUE(Has("Adhaven-Applovin", "arrives with the ads network adapter"));
}

TEST_F(AdhavenTest, TesterCheckMatchesTheAdvertisingIdOnceItsAnswerArrives) {
    struct Case {
        std::string advertisingId;
        bool tester;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"tester-1", true, "Ad ID is in the testers list."},
        {"Tester-1", false, "Ad ID isn't in the testers list."},  // exact match only
        {"someone-else", false, "Ad ID isn't in the testers list."},
        {"", false, "Ad ID is invalid."},
    };
    adhavenConfig->TestDeviceIds = {"tester-0", "tester-1"};
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        logs.Clear();
        SetDeviceProfile(R"({"advertisingId": ")" + c.advertisingId +
                         R"(", "sdk": {"attribution": {"adIdDelaySeconds": 0.5}}})");
        LaunchServices(true);
        launched = true;
        EXPECT_EQ(*StartOnline(), InitializationResult::Initialized) << c.advertisingId;

        // The start does not wait for the check; the answer comes from a
        // worker thread and takes effect only once the main thread runs it.
        EXPECT_FALSE(Adhaven::IsTesterDevice()) << c.advertisingId;
        EXPECT_FALSE(Has("Adhaven", "Ad ID")) << c.advertisingId;
        StepSeconds(1);
        EXPECT_EQ(Adhaven::IsTesterDevice(), c.tester) << c.advertisingId;
        EXPECT_EQ(CountOf("Adhaven", c.line), 1) << c.advertisingId;
    }
}

TEST_F(AdhavenTest, FirstSessionEndsAtTheFirstGlobalSave) {
    LaunchServices(true);
    ASSERT_EQ(*StartOnline(), InitializationResult::Initialized);
    EXPECT_TRUE(Adhaven::FirstSession());

    // Values set in between stay in memory: nothing is written before the event.
    Adhaven::Store().Set<double>("CumulativeRevenue", 0.25);
    Step(2);
    EXPECT_FALSE(engine::Preferences::HasKey(Adhaven::StoreId));

    engine::Engine::Get().SendPause(true);  // going to the background raises the save
    EXPECT_FALSE(Adhaven::FirstSession());
    EXPECT_TRUE(engine::Preferences::HasKey(Adhaven::StoreId));

    Relaunch();
    EXPECT_FALSE(Adhaven::FirstSession());
    EXPECT_DOUBLE_EQ(Adhaven::Store().Get<double>("CumulativeRevenue", 0), 0.25);
}

}  // namespace
}  // namespace services_test
