// The second ad platform's analytics back-end, the attribution id handed to
// that platform once its bridge has started, and the links that open the
// application reaching the attribution SDK.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/adplatform/AdPlatformSdk.h"
#include "platform/attribution/AppLinks.h"
#include "platform/attribution/AttributionSdk.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/AdmostAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::CountwiseModule;
using platform::AdPlatformSdk;
using platform::AttributionSdk;
using QuorvaleGames::Rigwright::QVAdmostBridge;
using QuorvaleGames::SkyvaneModule::Skyvane;

class AdmostAndLinksTest : public ServicesTest {
protected:
    // Consent comes first, then the remote settings, then analytics. The clock is not moved after
    // the last start, so each test decides how far the bridges get, and the returned answer may
    // still be open.
    Answer StartAnalytics() {
        StartConsentAndWait();
        Start<Skyvane>();
        return Start<Countwise>();
    }
    static AdmostAnalyticsService& Admost() { return AdmostAnalyticsService::Instance(); }
};

// A call made before the start is held and replayed, and one made afterwards runs at once. Both
// end in the same "not available" line, which is how the test counts them.
TEST_F(AdmostAndLinksTest, TheBackEndStartsWithItsBridgeAndSendsNothing) {
    LaunchServices(true);
    // The service can be looked up right after launch, before any module has started, and it is
    // the same object as the singleton.
    ASSERT_EQ(Countwise::Service<IAdmostAnalyticsService>(), &Admost());
    Admost().SendCustom("level_up", AnalyticsParameters{{"level", 3}});
    EXPECT_TRUE(
        Has("Countwise-Admost", "SendCustom will be invoked after successful initialization"));
    StartAnalytics();
    StepSeconds(1.5);
    ASSERT_TRUE(Admost().Ready());
    EXPECT_TRUE(Has("Countwise", "\"AdmostAnalyticsService\" initialization result: Initialized"));
    EXPECT_TRUE(Has("Countwise-Admost", "SendCustom invoked after successful initialization"));
    // The count of 1 is the held level_up call being replayed; the direct call below brings it to
    // 2.
    EXPECT_EQ(CountOf("Countwise-Admost", "Sending custom events is not available"), 1);
    Admost().SendCustom("again", std::nullopt);
    EXPECT_EQ(CountOf("Countwise-Admost", "Sending custom events is not available"), 2);
}

// The same checks run for both profiles, because the back-end cannot tell a bridge that failed
// from one that is merely slow: either way the wait runs out with the reason Timeout.
TEST_F(AdmostAndLinksTest, ABridgeThatDoesNotStartInTimeLeavesTheBackEndFailed) {
    // A bridge that fails never calls back; one that starts after the shared
    // time-out comes too late.
    for (const auto& profile : {R"({"sdk": {"adplatform": {"initError": "bad app id"}}})",
                                R"({"sdk": {"adplatform": {"initDelaySeconds": 14}}})"}) {
        SCOPED_TRACE(profile);
        // The profile has to be in place before the launch that is meant to use it.
        SetDeviceProfile(profile);
        LaunchServices(true);
        Admost().SendCustom("held", std::nullopt);
        const auto answer = StartAnalytics();
        // Sixteen seconds also covers the bridge that answers at 14, so the checks below show that
        // a late answer does not bring the back-end back to life.
        StepSeconds(16);
        EXPECT_FALSE(Admost().Ready());
        EXPECT_TRUE(Has("Countwise-Admost", "Initialized with failure. Reason: Timeout"));
        EXPECT_TRUE(Has("Countwise",
                        "\"AdmostAnalyticsService\" initialization result: "
                        "FailedToInitialize"));
        EXPECT_EQ(*answer, InitializationResult::Initialized) << "the module goes on";
        // The held call would have written this line had it been replayed, so its absence shows
        // that a failed start leaves held calls unrun.
        EXPECT_FALSE(Has("Countwise-Admost", "Sending custom events is not available"));
        // Ends this launch so that the next profile begins with a new one.
        Quit();
    }
}

// The id is known after about 0.5 seconds and the bridge is ready after about 3, so there is a
// stretch in which the id has to wait. The test looks once inside that stretch and once after it.
TEST_F(AdmostAndLinksTest, TheAttributionIdReachesTheAdPlatformOnlyOnceItsBridgeStarted) {
    SetDeviceProfile(R"({"sdk": {"attribution": {"adid": "adid-99", "attributionDelaySeconds": 0.5},
                                 "adplatform": {"initDelaySeconds": 3}}})");
    skyvaneConfig->enabled = false;  // analytics starts at once after consent
    LaunchServices(true);
    StartAnalytics();
    StepSeconds(1.5);  // the attribution changed on an SDK thread; the bridge has not started
    ASSERT_TRUE(AdjustAnalyticsService::Instance().Ready());
    EXPECT_EQ(AdjustAnalyticsService::Instance().GetAttribution().adid, "adid-99");
    EXPECT_FALSE(QVAdmostBridge::Instance().Ready());
    EXPECT_EQ(AdPlatformSdk::AttributionUserId(), "");
    // The steps now add up to 4 seconds, past the bridge's 3, and the waiting id is handed over
    // without a new attribution change.
    StepSeconds(2.5);
    EXPECT_TRUE(QVAdmostBridge::Instance().Ready());
    EXPECT_EQ(AdPlatformSdk::AttributionUserId(), "adid-99");
    // Exactly one hand-over: the id must not be sent again for both the attribution change and the
    // bridge's start.
    EXPECT_EQ(CountOf("Countwise-Adjust", "Setting adjust ad id to admost. Adjust Ad Id: adid-99"),
              1);
}

// Links come from three places: the URL the application was launched with, one activated by hand,
// and one scripted in the profile. All must reach the SDK, in the order in which they occurred.
TEST_F(AdmostAndLinksTest, TheLaunchUrlAndLaterLinksGoToTheAttributionSdk) {
    // The second scripted link has a time but no URL. It is reported in the log and left out,
    // while the valid entry beside it still fires.
    SetDeviceProfile(R"({"sdk": {"links": {"launchUrl": "scopeline://mission/3",
                                           "deepLinks": [{"at": 20, "url": "scopeline://shop"},
                                                         {"at": 21}]}}})");
    LaunchServices(true);
    EXPECT_EQ(platform::AppLinks::LaunchUrl(), "scopeline://mission/3");
    StartAnalytics();
    StepSeconds(1.5);
    ASSERT_TRUE(AdjustAnalyticsService::Instance().Ready());
    EXPECT_TRUE(Has("Countwise-Adjust", "the launch URL is set"));
    // The launch URL was known before the attribution SDK started, so it is kept until then and
    // opened once.
    EXPECT_EQ(AttributionSdk::OpenedUrls(), (std::vector<std::string>{"scopeline://mission/3"}));
    EXPECT_TRUE(logs.Contains("holds an entry without a time and a URL"));

    platform::AppLinks::Activate("scopeline://event/winter");
    StepSeconds(20);  // the scripted link fires at its time
    // The hand-activated link comes before the scripted one because it was opened before the clock
    // reached 20.
    EXPECT_EQ(AttributionSdk::OpenedUrls(),
              (std::vector<std::string>{"scopeline://mission/3", "scopeline://event/winter",
                                        "scopeline://shop"}));
}

}  // namespace
}  // namespace services_test
