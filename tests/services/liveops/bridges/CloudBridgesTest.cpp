// The cloud-SDK and online-services bridges: their starts against the SDK
// stand-ins, their failures, and the attribution id handed to each SDK as a
// user id once the attribution back-end has started.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cloud/CloudSdk.h"
#include "platform/online/OnlineServices.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/bridges/QVOnlineServicesBridge.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using platform::CloudSdk;
using platform::OnlineServices;
using QuorvaleGames::CountwiseModule::AdjustAnalyticsService;
using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::Rigwright::QVFirebaseBridge;
using QuorvaleGames::Rigwright::QVOnlineServicesBridge;
using QuorvaleGames::SkyvaneModule::Skyvane;

// Holds the start order shared by the bridge tests. Each test sets its device profile and config
// first, then launches, then calls the helper.
class CloudBridgesTest : public ServicesTest {
protected:
    /// The online-services bridge (the others start from their hooks), then
    /// consent, remote settings and the analytics module.
    void StartBridgesAndAnalytics() {
        QVOnlineServicesBridge::Instance().Initialize();
        StartConsentAndWait();
        // The analytics module waits for consent and for the remote settings, so both are started
        // ahead of it; the steps that follow give the asynchronous answers time to arrive.
        Start<Skyvane>();
        Start<Countwise>();
        StepSeconds(1.5);
    }
};

TEST_F(CloudBridgesTest, BothStartAndTakeTheAttributionIdAsTheirUserId) {
    // The profile is the only source of "adid-7" here, so finding it in both SDKs proves that it
    // travelled through the attribution back-end.
    SetDeviceProfile(R"({"sdk": {"attribution": {"adid": "adid-7"}}})");
    LaunchServices(true);
    StartBridgesAndAnalytics();

    EXPECT_TRUE(QVFirebaseBridge::Instance().Ready());
    EXPECT_NE(QVFirebaseBridge::Instance().FirebaseApp(), nullptr);
    EXPECT_TRUE(Has("Firebase Bridge", "Firebase app initialization completed."));
    EXPECT_TRUE(Has("Firebase Bridge", "Initialization complete with result: Initialized"));
    EXPECT_TRUE(QVOnlineServicesBridge::Instance().Ready());
    EXPECT_TRUE(Has("OnlineServicesBridge", "Online services initialization completed."));
    EXPECT_EQ(OnlineServices::EnvironmentName(), "production");

    // The id checks below mean nothing unless the attribution back-end has started, so the test
    // stops here if it has not.
    ASSERT_TRUE(AdjustAnalyticsService::Instance().Ready());
    EXPECT_EQ(AdjustAnalyticsService::AdjustID(), "adid-7");
    EXPECT_EQ(CloudSdk::DefaultInstance().crashReporterUserId, "adid-7");
    EXPECT_EQ(OnlineServices::ExternalUserId(), "adid-7");
}

TEST_F(CloudBridgesTest, WithoutAStartedAttributionTheBridgesStillStartAndSetNoId) {
    // Cleared before the launch, so the back-end meets an empty token when it starts.
    adjustConfig->androidAppToken.clear();  // the attribution back-end fails
    LaunchServices(true);
    StartBridgesAndAnalytics();
    EXPECT_TRUE(Has("Countwise-Adjust", "App Token is invalid."));
    // The bridges do not depend on attribution for their own result: both are ready, and only the
    // user id stays empty.
    EXPECT_TRUE(QVFirebaseBridge::Instance().Ready());
    EXPECT_TRUE(QVOnlineServicesBridge::Instance().Ready());
    EXPECT_EQ(CloudSdk::DefaultInstance().crashReporterUserId, "");
    EXPECT_EQ(OnlineServices::ExternalUserId(), "");
}

TEST_F(CloudBridgesTest, FailedStartsNameTheirCauseAndSetNoId) {
    struct Case {
        // The tag names the log source and also selects which bridge is checked in the loop.
        std::string profile, tag, line;
    };
    // Three ways to fail: the cloud dependencies are unavailable, the online services' start
    // itself fails, or that start finishes but leaves the wrong state.
    const std::vector<Case> cases = {
        {R"({"sdk": {"cloud": {"dependencyStatus": "UnavailableMissing"}}})", "Firebase Bridge",
         "Firebase app init result: UnavailableMissing"},
        {R"({"sdk": {"onlineServices": {"fails": true}}})", "OnlineServicesBridge",
         "Couldn't initialized."},
        {R"({"sdk": {"onlineServices": {"endState": "Uninitialized"}}})", "OnlineServicesBridge",
         "Online services initialization failed with state: Uninitialized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetDeviceProfile(c.profile);
        // Each case gets a launch of its own, closed by Quit(), because the profile has to be in
        // place before the services start.
        LaunchServices(true);
        StartBridgesAndAnalytics();
        EXPECT_TRUE(Has(c.tag, c.line));
        EXPECT_TRUE(Has(c.tag, "Initialization complete with result: FailedToInitialize"));
        // Only the bridge that the profile breaks is checked; the state of the other one is left
        // open.
        if (c.tag == "Firebase Bridge") {
            EXPECT_FALSE(QVFirebaseBridge::Instance().Ready());
            EXPECT_EQ(CloudSdk::DefaultInstance().crashReporterUserId, "");
        } else {
            EXPECT_FALSE(QVOnlineServicesBridge::Instance().Ready());
            EXPECT_EQ(OnlineServices::ExternalUserId(), "");
        }
        Quit();
    }
}

TEST_F(CloudBridgesTest, TheOnlineServicesStartOnceForTheBridgeAndTheLoadingScreen) {
    LaunchServices(true);
    // Stands in for the loading screen, which asks for the online services before the bridge does.
    auto first = OnlineServices::InitializeAsync();
    QVOnlineServicesBridge::Instance().Initialize();
    StepSeconds(1);
    EXPECT_TRUE(QVOnlineServicesBridge::Instance().Ready());
    // This counts requests, one from the test and one from the bridge. The second joins the first:
    // the state ends as Initialized and the bridge logs a single completion line.
    EXPECT_EQ(OnlineServices::InitializeCalls(), 2);
    EXPECT_EQ(OnlineServices::CurrentState(), OnlineServices::State::Initialized);
    EXPECT_EQ(CountOf("OnlineServicesBridge", "Online services initialization completed."), 1);
}

}  // namespace
}  // namespace services_test
