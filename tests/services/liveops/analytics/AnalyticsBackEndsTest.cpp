// The cloud and attribution back-ends against their SDK stand-ins: typed
// parameters, the send-at-once rule and its retry, consent, the attribution
// start, held calls, deep links, the attribution change from an SDK thread,
// the stored id and offline mode.
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "foundation/runtime/PauseStateManager.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/cloud/CloudAnalytics.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "support/Outbox.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::CountwiseModule;
using platform::AttributionSdk;
using platform::CloudAnalytics;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::Rigwright::QVFirebaseBridge;
using QuorvaleGames::SkyvaneModule::Skyvane;
using testing_support::Outbox;

class AnalyticsBackEndsTest : public ServicesTest {
protected:
    /// Consent, remote settings, the cloud bridge and the analytics module, all started.
    Answer StartAll() {
        // The order matters: consent must be answered before the modules start, and the analytics
        // module is started after the remote settings.
        StartConsentAndWait();
        Start<Skyvane>();
        auto answer = Start<Countwise>();
        StepSeconds(1.5);  // the providers' steps and the bridges' answers
        return answer;
    }
    static FirebaseAnalyticsService& Cloud() { return FirebaseAnalyticsService::Instance(); }
    static AdjustAnalyticsService& Adjust() { return AdjustAnalyticsService::Instance(); }
};

// Parameters of ten kinds go out in one event, so the test also shows that a kind the SDK cannot
// take costs only that parameter and not the whole event.
TEST_F(AnalyticsBackEndsTest, ExtraParametersKeepTheirTypeAndUnsignedValuesStayWhole) {
    LaunchServices(true);
    StartAll();
    Cloud().SendCustom("typed", AnalyticsParameters{
                                    {"int", 5},
                                    {"float", 1.5F},
                                    {"long", std::int64_t{-9000000000}},
                                    {"double", 2.25},
                                    {"text", "hi"},
                                    {"uint", 4000000000U},
                                    {"ulong", std::uint64_t{9223372036854775807ULL}},
                                    {"huge", std::numeric_limits<std::uint64_t>::max()},
                                    {"flag", true},
                                    {"none", nullptr},
                                });
    // Throws if nothing was sent, so a missing event ends the test here.
    const auto line = Outbox("firebase").at(0);
    EXPECT_EQ(line["event"], "typed");
    const auto& p = line["params"];
    EXPECT_EQ(p["int"], 5);
    EXPECT_EQ(p["float"], 1.5);
    EXPECT_EQ(p["long"], -9000000000);
    EXPECT_EQ(p["double"], 2.25);
    EXPECT_EQ(p["text"], "hi");
    // This value needs all 32 bits of an unsigned int. Read as a signed int it would wrap below
    // zero, so it has to be widened to a long first.
    EXPECT_EQ(p["uint"], 4000000000);  // not -294,967,296
    // The largest value a signed long can hold, and so the last unsigned one that still goes out
    // as a number.
    EXPECT_EQ(p["ulong"], 9223372036854775807);
    // Above that limit the value is sent as decimal text, which keeps every digit, and a log line
    // names the parameter.
    EXPECT_EQ(p["huge"], "18446744073709551615");
    EXPECT_TRUE(Has("Countwise-Firebase", "Parameter huge is ulong beyond the long range"));
    // A bool and a null are dropped and logged by name; neither is turned into a number or text.
    EXPECT_FALSE(p.contains("flag"));
    EXPECT_FALSE(p.contains("none"));
    EXPECT_TRUE(Has("Countwise-Firebase",
                    "Parameter flag isn't int, float, long, double or string. Thus it won't be "
                    "sent"));
    EXPECT_TRUE(Has("Countwise-Firebase", "Parameter none isn't int"));
}

// Compares events sent with no parameters, with an empty set and with filled ones, both in what
// reaches the SDK and in the text of the log line.
TEST_F(AnalyticsBackEndsTest, StandardEventsCarryTheirParametersAndLogLines) {
    LaunchServices(true);
    StartAll();
    Cloud().SendLevelEnd("level3", false, std::nullopt);
    Cloud().SendTutorialBegin(std::nullopt);
    // An empty set is not the same as none in the log: this call still writes the "Parameters:"
    // heading, while the one above writes just the event name.
    Cloud().SendTutorialEnd(AnalyticsParameters{});
    Cloud().SendAdImpression(0.02, "net", "unit", "BANNER", "applovin", "USD", std::nullopt);
    const auto lines = Outbox("firebase");
    ASSERT_EQ(lines.size(), 4u);
    // The bool of a level end is sent as the text "False", unlike a bool among the extra
    // parameters, which is dropped.
    EXPECT_EQ(lines[0]["params"]["success"], "False");
    EXPECT_EQ(lines[1]["event"], CloudAnalytics::EventTutorialBegin);
    EXPECT_TRUE(Has("Countwise-Firebase", "SendTutorialBegin (tutorial_begin)"));
    EXPECT_TRUE(Has("Countwise-Firebase", "SendTutorialEnd (tutorial_complete\nParameters:\n)"));
    EXPECT_EQ(lines[3]["params"]["value"], 0.02);
    EXPECT_EQ(lines[3]["params"]["ad_platform"], "applovin");
    EXPECT_TRUE(Has("Countwise-Firebase",
                    "SendLevelEnd (level_end\nParameters:\nlevel_name: "
                    "level3\nsuccess: False\n)"));
}

// This back-end does not wait for its own start. It tries each event at once and holds back only
// one whose send threw, to repeat it after initialization.
TEST_F(AnalyticsBackEndsTest, SendsGoOutBeforeTheStartAndAreHeldOnlyAfterAThrow) {
    // Makes just one send fail, so "first" throws and "second" goes through although the back-end
    // is in the same state.
    SetDeviceProfile(R"({"sdk": {"cloudAnalytics": {"failingSends": 1}}})");
    LaunchServices(true);
    StartConsentAndWait();                      // consent answered; the back-end has not started
    Cloud().SendCustom("first", std::nullopt);  // throws inside the SDK
    Cloud().SendCustom("second", std::nullopt);
    EXPECT_TRUE(Has("Countwise-Firebase",
                    "SendCustom (first) produced an exception, sending WhenInitialized"));
    EXPECT_TRUE(
        Has("Countwise-Firebase", "SendCustom will be invoked after successful initialization"));
    EXPECT_EQ(testing_support::OutboxEvents("firebase"), (std::vector<std::string>{"second"}));

    StartAll();
    // The held event comes last: the retry follows the start, and "second" had already gone out by
    // then. Events can therefore overtake one another when a send fails.
    EXPECT_EQ(testing_support::OutboxEvents("firebase"),
              (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(Has("Countwise-Firebase", "SendCustom invoked after successful initialization"));
}

// Each case stores a consent value, sends an early event to both back-ends, starts everything and
// then reads what the SDKs were told and what was sent.
TEST_F(AnalyticsBackEndsTest, StoredConsentDecidesCollectionAndPersonalisation) {
    struct Case {
        int stored;
        bool collection;
        const char* personalised;
    };
    // The values are not a plain yes and no: 1 allows collection and personalised ads, 2 refuses
    // both, and 0 allows collection while personalisation stays off.
    for (const auto& c : {Case{1, true, "true"}, Case{2, false, "false"}, Case{0, true, "false"}}) {
        SCOPED_TRACE(c.stored);
        LaunchServices(true);
        // Stored after consent has answered, so the consent flow leaves it as it is.
        StartConsentAndWait();
        engine::Preferences::SetInt("userConsent", c.stored);
        // Both events are sent before the back-ends start, so the stored value must also hold for
        // an early send and for a call that is held and replayed later.
        Cloud().SendCustom("early", std::nullopt);
        Adjust().SendCustom("early", std::nullopt);
        StartAll();
        EXPECT_EQ(CloudAnalytics::CollectionEnabled(), c.collection);
        EXPECT_EQ(CloudAnalytics::UserProperties().at(
                      CloudAnalytics::UserPropertyAllowAdPersonalizationSignals),
                  c.personalised);
        // A refusal sends nothing to either SDK.
        EXPECT_EQ(Outbox("firebase").size(), c.collection ? 1u : 0u);
        EXPECT_EQ(Outbox("adjust").size(), c.collection ? 1u : 0u);
        Quit();
        // The sent events and the preferences outlast a launch, so they are removed here.
        // Otherwise the next case would count the events of this one.
        std::filesystem::remove(DataDir() / "analytics-firebase.jsonl");
        std::filesystem::remove(DataDir() / "analytics-adjust.jsonl");
        engine::Preferences::DeleteAll();
    }
}

// Non-default settings are chosen so that each must have been passed on to show up in the SDK's
// start values. Two calls made before the start check that the queue keeps its order.
TEST_F(AnalyticsBackEndsTest, AttributionStartHandsTheSdkItsSettingsAndFlushesHeldCallsInOrder) {
    // Settings are changed before the launch, ahead of the start that hands them to the SDK.
    adjustConfig->environment = AdjustEnvironment::Sandbox;
    adjustConfig->urlStrategy = AdjustUrlStrategy::DataResidencyEU;
    adjustConfig->skAdNetworkHandling = false;
    LaunchServices(true);
    Adjust().SendCustom("one", AnalyticsParameters{{"n", 1}});
    Adjust().SendECPMEvent("ecpmGreaterThan5", 5.5, "USD");
    EXPECT_EQ(CountOf("Countwise-Adjust", "will be invoked after successful initialization"), 2);
    // Unlike the cloud back-end, this one sends nothing before its start, even when the SDK would
    // not have thrown.
    EXPECT_TRUE(Outbox("adjust").empty());

    StartAll();
    const auto& config = AttributionSdk::StartedWith();
    // Stops the test if the SDK was never started, because the lines below read the settings
    // inside.
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->appToken, "test-app-token");
    // The Sandbox environment reaches the SDK as the number 0.
    EXPECT_EQ(config->environment, 0);
    EXPECT_EQ(config->urlStrategy, "data-residency-eu");
    EXPECT_FALSE(config->skAdNetworkHandling);
    EXPECT_EQ(config->sceneObjectName, "Adjust");
    const auto lines = Outbox("adjust");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "one");
    // Custom parameters are sent to this SDK as text, so the int 1 arrives as "1"; the revenue of
    // the ECPM event below stays a number.
    EXPECT_EQ(lines[0]["params"]["n"], "1");
    EXPECT_EQ(lines[1]["params"]["revenue"], 5.5);
    EXPECT_TRUE(Has("Countwise-Adjust", "Send ECPM event: ecpmGreaterThan5 (ecpmGreaterThan5)"));
    // The SDK's own answers reach the log from its thread through the main thread.
    EXPECT_TRUE(Has("Countwise-Adjust", "Event tracked successfully!"));
}

// With no token the start is refused. A call held before it and a call made after it must both
// stay unsent, so the back-end does not fall back to sending directly.
TEST_F(AnalyticsBackEndsTest, EmptyAppTokenLeavesHeldCallsUnrun) {
    adjustConfig->androidAppToken.clear();
    LaunchServices(true);
    Adjust().SendCustom("never", std::nullopt);
    StartAll();
    EXPECT_TRUE(Has("Countwise-Adjust", "App Token is invalid."));
    EXPECT_FALSE(Adjust().Ready());
    Adjust().SendCustom("still_never", std::nullopt);
    EXPECT_TRUE(Outbox("adjust").empty());
}

// The source text is turned into one of the SDK's own source names. An unknown source or a revenue
// of zero stops the event before it is sent.
TEST_F(AnalyticsBackEndsTest, AdRevenueMapsItsSourceAndRefusesBadValues) {
    LaunchServices(true);
    StartAll();
    struct Case {
        const char* source;
        double revenue;
        const char* expected;  // empty: refused
    };
    // The first four vary in case and wording. "admost-admob" names two platforms and has to come
    // out as admost_sdk, not admob_sdk. The last two are refused, one for its source and one for
    // its revenue.
    const std::vector<Case> cases = {
        {"AppLovin MAX", 0.1, "applovin_max_sdk"},
        {"ADMOB", 0.1, "admob_sdk"},
        {"admost-admob", 0.1, "admost_sdk"},
        {"IronSource", 0.1, "ironsource_sdk"},
        {"unity", 0.1, ""},
        {"applovin", 0, ""},
    };
    // The outbox keeps growing over the loop, so the running total tells whether the current case
    // added a line: it is 4 after the fourth case and must still be 4 after the sixth.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        Adjust().SendAdRevenue(c.revenue, "net", "unit", "placement", c.source, "USD");
        const auto lines = Outbox("adjust");
        if (*c.expected) {
            // The total is raised inside the check, which evaluates its argument once, so it moves
            // only for cases that should send.
            ASSERT_EQ(lines.size(), ++sent) << c.source;
            EXPECT_EQ(lines.back()["params"]["source"], c.expected);
        } else {
            EXPECT_EQ(lines.size(), sent) << c.source;
        }
    }
    EXPECT_TRUE(Has("Countwise-Adjust", "source is invalid!"));
    EXPECT_TRUE(Has("Countwise-Adjust", "Revenue value is invalid."));
}

// The SDK finds the link about a second after its start, and the back-end reports it as an event
// of its own because the deeplink setting is on.
TEST_F(AnalyticsBackEndsTest, DeferredDeepLinkSendsOnDeeplinkWhenConfigured) {
    SetDeviceProfile(R"({"sdk": {"attribution": {"deferredDeeplink": "scopeline://mission/4",
                                                  "deeplinkDelaySeconds": 1}}})");
    adjustConfig->deeplink = true;
    LaunchServices(true);
    StartAll();
    // Leaves time for the link's delay and for the event that follows it.
    StepSeconds(1.5);
    EXPECT_TRUE(Has("Countwise-Adjust", "Deeplink URL: scopeline://mission/4"));
    const auto lines = Outbox("adjust");
    // Nothing else is sent in this test, so a single line also shows that the link was reported
    // once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "onDeeplink");
    EXPECT_EQ(lines[0]["params"]["deeplink"], "scopeline://mission/4");
}

// The callback is registered before the start and must still be in force when the SDK reports the
// change from its own thread two seconds later.
TEST_F(AnalyticsBackEndsTest, AttributionChangeFromTheSdkThreadReachesTheCallbackOnTheMainThread) {
    SetDeviceProfile(R"({"sdk": {"attribution": {"adid": "adid-42", "network": "Paid",
                                                  "attributionDelaySeconds": 2}}})");
    LaunchServices(true);
    // Before the SDK has reported anything, the attribution can already be read and gives empty
    // values.
    EXPECT_EQ(Adjust().GetAttribution().costAmount, 0.0);  // the empty attribution
    std::vector<std::string> networks;
    const auto mainThread = std::this_thread::get_id();
    Adjust().SetAttributionChangeCallback([&](const IAttributionInfo& info) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        // Copies the network name out, so nothing depends on how long the info object lives after
        // the callback.
        networks.push_back(info.network);
    });
    StartAll();
    // StartAll steps 1.5 seconds after the start, short of the 2-second delay. The extra second
    // below brings it to 2.5, past the change.
    EXPECT_TRUE(networks.empty());
    StepSeconds(1);
    EXPECT_EQ(networks, (std::vector<std::string>{"Paid"}));
    EXPECT_EQ(Adjust().GetAttribution().adid, "adid-42");
}

// Follows the id from the attribution SDK into the local store, from there to the cloud SDK as its
// user id, and over a relaunch.
TEST_F(AnalyticsBackEndsTest, AttributionIdIsStoredAndBecomesTheCloudUserId) {
    SetDeviceProfile(R"({"sdk": {"attribution": {"adid": "adid-7"}}})");
    LaunchServices(true);
    EXPECT_EQ(AdjustAnalyticsService::AdjustID(), "");  // the SDK knows none before its start
    // Puts an id into the store beforehand, so the check after the start shows that the SDK's id
    // replaces a stored one.
    AdjustAnalyticsService::SetAdjustID("older-id");
    StartAll();
    EXPECT_EQ(AdjustAnalyticsService::AdjustID(), "adid-7");
    EXPECT_EQ(CloudAnalytics::UserId(), "adid-7");
    EXPECT_TRUE(Has("Countwise-Firebase", "Firebase user id set to: adid-7"));

    Relaunch();
    // Nothing has been started since the relaunch, so the id can come only from the store.
    EXPECT_EQ(AdjustAnalyticsService::AdjustID(), "adid-7");  // kept in its store
}

// The back-end follows the pause state and passes each change to the SDK as a pause or a resume.
TEST_F(AnalyticsBackEndsTest, PauseStateDrivesTheSdkHooksAfterItsFirstReport) {
    LaunchServices(true);
    StartAll();
    EXPECT_TRUE(AttributionSdk::Lifecycle().empty());  // the current value is not a change
    QuorvaleGames::Rigwright::PauseStateManager::Paused().SetValue(true);
    QuorvaleGames::Rigwright::PauseStateManager::Paused().SetValue(false);
    // No time is stepped after the two changes, so both hooks have run by the time SetValue
    // returns, in the order of the changes.
    EXPECT_EQ(AttributionSdk::Lifecycle(), (std::vector<std::string>{"pause", "resume"}));
}

// A reachability of 0 switches the SDK to offline mode, and both 2 and 1 count as online. If the
// start ends at 5 seconds, say, the checks fall at 5, 35 and 65, one in each stretch. A start that
// took 30 seconds or more would move every check into the wrong stretch.
TEST_F(AnalyticsBackEndsTest, OfflineModeFollowsReachability) {
    // The consent flow takes a few seconds of the clock before the start.
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 2}, {"at": 30, "value": 0},
                                          {"at": 60, "value": 1}]})");
    LaunchServices(true);
    StartAll();
    EXPECT_FALSE(AttributionSdk::OfflineMode());
    StepSeconds(30);
    EXPECT_TRUE(AttributionSdk::OfflineMode());
    StepSeconds(30);
    EXPECT_FALSE(AttributionSdk::OfflineMode());
}

class EngineBackEndTest : public ServicesTest {};

// Five calls are made before anything has started. They are all held, then run in order once the
// module starts, and their arguments are checked only at that point.
TEST_F(EngineBackEndTest, CallsAreHeldUntilTheStartAndLevelsGoByIndexFirst) {
    LaunchServices(true);
    auto* engineAnalytics = Countwise::Service<IEngineAnalyticsService>();
    // Stops the test if the lookup finds no service, because every call below goes through this
    // pointer.
    ASSERT_NE(engineAnalytics, nullptr);
    // Both an index and a name are given. The index wins, and the name is left out of what is
    // sent.
    engineAnalytics->SendLevelEnd(5, "Docks", std::nullopt);
    engineAnalytics->SendLevelStart(std::nullopt, "Docks",
                                    AnalyticsParameters{{"mode", "story"}, {"none", nullptr}});
    engineAnalytics->SendLevelStart(6, std::nullopt, AnalyticsParameters{{"mode", "story"}});
    engineAnalytics->SendStoreOpen(IEngineAnalyticsService::StoreType::Premium, std::nullopt);
    // An empty name is still put in the queue, which is why five calls are held but four are sent:
    // it is refused when it is replayed.
    engineAnalytics->SendCustom("", std::nullopt);
    EXPECT_EQ(CountOf("Countwise-Engine", "will be invoked after successful initialization"), 5);
    EXPECT_TRUE(Outbox("engine").empty());

    StartConsentAndWait();
    Start<Skyvane>();
    Start<Countwise>();
    StepSeconds(1.5);
    const auto lines = Outbox("engine");
    ASSERT_EQ(lines.size(), 4u);  // in the order made; the empty custom name is refused
    EXPECT_EQ(lines[0]["event"], "levelComplete");
    EXPECT_EQ(lines[0]["params"]["levelIndex"], 5);
    EXPECT_FALSE(lines[0]["params"].contains("levelName"));
    EXPECT_EQ(lines[1]["params"]["levelName"], "Docks");
    EXPECT_TRUE(lines[1]["params"].contains("none"));  // sent, if left out of the log text
    // The third call was made with an index and no name, so the index is sent; the second had only
    // a name and fell back to that.
    EXPECT_EQ(lines[2]["params"]["levelIndex"], 6);
    // The store type is sent as the name of its enum value.
    EXPECT_EQ(lines[3]["params"]["storeType"], "Premium");
    EXPECT_TRUE(Has("Countwise-Engine", "eventName is invalid!"));
    // A level start by name writes no Debug line; by index it does.
    EXPECT_EQ(CountOf("Countwise-Engine", "SendLevelStart, \nParameters:\nmode: story\n"), 1);
    EXPECT_TRUE(Has("Countwise-Engine", "SendLevelEnd, \n"));
}

}  // namespace
}  // namespace services_test
