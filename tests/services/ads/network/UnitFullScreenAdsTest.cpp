// The SDK unit cycle of the full-screen ads over the SDK stand-in: load
// guards and blocking, the records filled from the SDK's notifications
// (answered on its worker thread and applied on the main thread), other
// units' notifications ignored, error reasons, the rewarded watched flag and
// the custom data of a show.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/ads/network/AdapterTest.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/UnitFullScreenAds.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace adapter_test {
namespace {

using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::AdOpError;
using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials::InterstitialAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials::UnitInterstitialAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos::RewardedVideoAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos::UnitRewardedVideoAd;

using UnitFullScreenAdsTest = AdapterTest;

// Three units take the three paths through Load: one that goes out, one that is blocked, and one
// with a blank id. The first shows that a unit holds back a repeated load both while the request
// is in flight and once the ad is ready, so its load count stays at 1 from the first Load to the
// end.
TEST_F(UnitFullScreenAdsTest, LoadGuardsAndABlockedLoadReplayedOnce) {
    LaunchSdk();
    // The spaces around the id are trimmed when the unit is created, so the SDK counts its loads
    // under "inter-a" and the log lines carry that form.
    const auto unit = UnitInterstitialAd::Create("  inter-a ");
    unit->Initialize();
    EXPECT_EQ(unit->AdUnitId(), "inter-a");
    // Starts as true, so the check below passes only if the handler has run and found the unit not
    // loading.
    bool loadingSeen = true;
    unit->LoadedStatusChanged += [&] { loadingSeen = unit->IsLoading(); };
    unit->Load();
    EXPECT_FALSE(loadingSeen);  // raised before the flag is set
    EXPECT_TRUE(unit->IsLoading());
    EXPECT_EQ(unit->Data()->Format, "INTER");
    // The first request is still unanswered because the clock has not moved, so this call ends at
    // the guard and leaves only a log line.
    unit->Load();
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "inter-a"), 1);
    EXPECT_TRUE(Has(kTag, "[UNITINTERAD] IsLoading: True, IsLoaded: False inter-a"));
    StepSeconds(1);
    EXPECT_TRUE(unit->IsLoaded());
    unit->Load();
    EXPECT_TRUE(Has(kTag, "[UNITINTERAD] IsLoading: False, IsLoaded: True inter-a"));
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "inter-a"), 1);

    const auto blocked = UnitInterstitialAd::Create("inter-b");
    blocked->BlockLoad();
    blocked->Load();
    // Two loads are turned away and two unblocks follow, yet the SDK gets one load: the block
    // remembers that a load was wanted, not how often, and the replay uses that memory up.
    blocked->Load();
    EXPECT_TRUE(Has(kTag, "[UNITINTERAD] Load blocked for inter-b"));
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "inter-b"), 0);
    blocked->UnblockLoad();
    blocked->UnblockLoad();
    // No time is stepped between the unblock and this count, so the replayed load goes out within
    // UnblockLoad itself.
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::Interstitial, "inter-b"), 1);

    // An id of nothing but a space leaves the unit disabled. Load then stops before it makes a
    // record, which is why Data() stays null, while the first unit had its record as soon as Load
    // returned.
    const auto empty = UnitInterstitialAd::Create(" ");
    EXPECT_FALSE(empty->Enabled());
    empty->Load();
    EXPECT_TRUE(Has(kTag, "[UNITINTERAD] Interstitial ID is invalid"));
    EXPECT_EQ(empty->Data(), nullptr);
}

// Three rewarded units share one SDK. Two have the same id and one has another, so a single load
// shows what a notification does to the unit that asked, to a unit with the same id that never
// asked, and to a unit it is not meant for.
TEST_F(UnitFullScreenAdsTest, NotificationsFillTheRecordsOnTheMainThreadAndSkipOtherUnits) {
    LaunchSdk(R"({"rw-a": {"revenue": 0.25, "network": "NetX", "latencySeconds": 0.5}})");
    const auto unit = UnitRewardedVideoAd::Create("rw-a");
    const auto other = UnitRewardedVideoAd::Create("rw-b");
    const auto twin = UnitRewardedVideoAd::Create("rw-a");  // never loads: holds no record
    for (const auto& u : {unit, other, twin}) u->Initialize();
    // Clears the lines written during initialization, so the later check that no line names rw-b
    // covers only the load and its answer.
    logs.Clear();
    const auto mainThread = std::this_thread::get_id();
    // A default thread id belongs to no thread, so the comparison with the main thread fails if
    // Loaded is never raised.
    std::thread::id loadedOn;
    int dataEvents = 0, twinLoaded = 0, twinData = 0, otherEvents = 0;
    unit->Loaded += [&] { loadedOn = std::this_thread::get_id(); };
    unit->AdDataObtained += [&](const auto&) { ++dataEvents; };
    twin->Loaded += [&] { ++twinLoaded; };
    twin->AdDataObtained += [&](const auto&) { ++twinData; };
    other->Loaded += [&] { ++otherEvents; };

    unit->Load();
    // The profile delays the answer by 0.5 seconds: at 0.2 the unit is still loading, and the next
    // step brings the clock to 1.2, past the answer.
    StepSeconds(0.2);
    EXPECT_TRUE(unit->IsLoading());  // not yet answered
    StepSeconds(1);
    EXPECT_EQ(loadedOn, mainThread);
    EXPECT_FALSE(unit->IsLoading());
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.25);
    EXPECT_EQ(dataEvents, 1);
    const auto data = unit->Data();
    EXPECT_EQ(data->Id, "rw-a");
    EXPECT_EQ(data->Source, "NetX");
    EXPECT_EQ(data->Country, "US");
    EXPECT_EQ(data->MediationSource, "AppLovin");
    // The latency is given in seconds and kept in milliseconds: 0.5 becomes 500.
    EXPECT_EQ(data->WaterfallLatency, 500);
    EXPECT_EQ(otherEvents, 0);
    EXPECT_FALSE(Has(kTag, "rw-b"));
    // The twin takes the notification: flags and record-free events only.
    EXPECT_EQ(twinLoaded, 1);
    // The data event needs a record to hand over. The twin never called Load and so has none, and
    // its count stays at 0 although Loaded was raised once.
    EXPECT_EQ(twinData, 0);
    EXPECT_EQ(twin->Data(), nullptr);

    // Show: the tag reaches the SDK; the reward makes the close a watched one.
    std::vector<bool> closes;
    double paid = 0;
    unit->Closed += [&](bool watched) { closes.push_back(watched); };
    // The revenue arrives through its own event during the show, separately from the close, and
    // must match the 0.25 set in the profile.
    unit->RevenueDataObtained +=
        [&](const auto&, const auto& revenue) { paid = revenue->Revenue(); };
    unit->Show(std::string("victory"));
    StepSeconds(1);
    // Comparing the whole list checks two things at once: the close was raised exactly once, and
    // it was reported as watched.
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(paid, 0.25);
    EXPECT_FALSE(unit->IsShowing());
    EXPECT_FALSE(unit->IsLoaded());  // the SDK no longer reports it ready
    // Stops the test if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(MediationSdk::Shows().size(), 1U);
    EXPECT_EQ(MediationSdk::Shows()[0].placement, "victory");
}

// The first part makes loads fail and reads the error record; the second follows one rewarded unit
// through a refused show, a good load and a show that ends without a reward.
TEST_F(UnitFullScreenAdsTest, FailuresGiveReasonsFromCodesAndAnUnrewardedCloseIsFalse) {
    LaunchSdk(R"({"in-204": {"fills": false, "errorCode": 204},
                 "in-neg": {"fills": false, "errorCode": -5001},
                 "rw-stingy": {"rewards": false}})");
    // Each pass uses a new unit and new counters. The reason is the SDK's code written as text
    // with its sign kept, so -5001 must come out as "-5001".
    for (const auto& [id, reason] :
         std::vector<std::pair<std::string, std::string>>{{"in-204", "204"}, {"in-neg", "-5001"}}) {
        const auto unit = UnitInterstitialAd::Create(id);
        unit->Initialize();
        int failed = 0, errors = 0;
        unit->FailedToLoad += [&] { ++failed; };
        unit->ErrorDataObtained += [&](const auto&, const auto&) { ++errors; };
        unit->Load();
        StepSeconds(1);
        EXPECT_EQ(failed, 1) << id;
        // One failed load raises both events once: FailedToLoad, which carries nothing, and
        // ErrorDataObtained, which hands over the records.
        EXPECT_EQ(errors, 1) << id;
        EXPECT_FALSE(unit->IsLoading()) << id;
        EXPECT_EQ(unit->ErrorData()->OpType, AdOpError::Load) << id;
        EXPECT_EQ(unit->ErrorData()->Reason, reason) << id;
        EXPECT_TRUE(Has(kTag, "[UNITINTERAD] OnInterstitialLoadFailed: " + id)) << id;
    }

    const auto stingy = UnitRewardedVideoAd::Create("rw-stingy");
    stingy->Initialize();
    std::vector<bool> closes;
    int showFailures = 0;
    stingy->Closed += [&](bool watched) { closes.push_back(watched); };
    stingy->FailedToShow += [&] { ++showFailures; };
    stingy->Show(std::nullopt);  // nothing loaded: still passed on, the SDK refuses
    StepSeconds(0.5);
    EXPECT_EQ(showFailures, 1);
    // The SDK's list counts show requests, including those it refuses, so this entry exists
    // although nothing was displayed.
    EXPECT_EQ(MediationSdk::Shows().size(), 1U);
    stingy->Load();
    StepSeconds(1);
    EXPECT_EQ(stingy->ErrorData()->Reason, std::nullopt);  // a new load's record is fresh
    stingy->Show(std::nullopt);
    StepSeconds(1);
    // The single false belongs to the second show. The refused one raised FailedToShow and no
    // close, otherwise the list would hold two entries.
    EXPECT_EQ(closes, std::vector<bool>{false});
}

// The device model holds both quotes and a backslash, the characters that would break the custom
// data if they were pasted into it unescaped.
TEST_F(UnitFullScreenAdsTest, ShowSendsTheDeviceTextsAsEscapedJson) {
    // The second argument is a piece of the device profile that ends in a comma, so that further
    // members can follow it. Once the profile is parsed, the model reads Pixel "8"\Pro.
    LaunchSdk("{}", R"("version": "2.1.0", "deviceModel": "Pixel \"8\"\\Pro", )");
    const auto unit = UnitInterstitialAd::Create("inter-a");
    unit->Initialize();
    // Nothing has been loaded and no time is stepped: the request is recorded with its custom data
    // at the moment of the call, whether or not an ad is ready.
    unit->Show(std::string("menu"));
    ASSERT_EQ(MediationSdk::Shows().size(), 1U);
    // Parsing throws if the model's quotes were left unescaped, so reaching the next lines already
    // shows that the text is valid JSON.
    const auto custom = nlohmann::json::parse(MediationSdk::Shows()[0].customData);
    EXPECT_EQ(custom["app_version"], "2.1.0");
    EXPECT_EQ(custom["device_model"], "Pixel \"8\"\\Pro");
    EXPECT_EQ(custom["os_version"], "Android OS 13 / API-33");
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test on the raw text.
    EXPECT_EQ(MediationSdk::Shows()[0].customData.rfind("{\"app_version\"", 0), 0U);  // entry order
}

// A second listener on the SDK looks at the unit from the worker thread, between the arrival of
// the notification and the moment the main thread handles it.
TEST_F(UnitFullScreenAdsTest, AWorkerNotificationChangesNothingUntilTheMainThreadDrains) {
    LaunchSdk(R"({"inter-a": {"latencySeconds": 0.5}})");
    const auto unit = UnitInterstitialAd::Create("inter-a");
    unit->Initialize();
    int loaded = 0;
    unit->Loaded += [&] { ++loaded; };
    // Listens after the unit: it sees the unit just after the unit's intake,
    // on the SDK's thread, while the main thread is held.
    struct Seen {
        // All three defaults differ from the values expected below, so a probe that is never
        // called fails each check.
        bool onWorker = false;
        bool loading = false;
        int loadedEvents = -1;
    } seen;
    const auto mainThread = std::this_thread::get_id();
    platform::FullScreenListeners probe;
    // The probe keeps references to locals of this test, so they must outlive every notification
    // it can receive; here the clock is stepped only while they are in scope.
    probe.loaded = [&](const std::string&, const platform::MediationAdInfo&) {
        seen = {std::this_thread::get_id() != mainThread, unit->IsLoading(), loaded};
    };
    MediationSdk::SubscribeFullScreen(FullScreenKind::Interstitial, probe);
    unit->Load();
    StepSeconds(1);
    EXPECT_TRUE(seen.onWorker);
    EXPECT_TRUE(seen.loading);  // the handler was only posted
    EXPECT_EQ(seen.loadedEvents, 0);
    EXPECT_EQ(loaded, 1);  // and ran once the main thread drained its queue
    EXPECT_FALSE(unit->IsLoading());
}

// These classes hold no id of their own. They look it up in the configuration whenever it is
// needed, and they do not compare it with the id in a notification, so they react to any unit of
// their format.
TEST_F(UnitFullScreenAdsTest, ConfiguredUnitsReadTheirIdAtEachUseAndTakeEveryNotification) {
    // The spaces are deliberate: the SDK must see the id exactly as configured, so the profile
    // below uses the same spaced key.
    adapterConfig->_androidInterstitialAdUnitID = " cfg-inter ";
    adapterConfig->_androidRewardedVideoAdUnitID = "";
    LaunchSdk(R"({" cfg-inter ": {"revenue": 0.4}, "cfg-rewarded": {"revenue": 0.4}})");
    const auto interstitial = InterstitialAd::Create();
    const auto rewarded = RewardedVideoAd::Create();
    interstitial->Initialize();
    rewarded->Initialize();
    EXPECT_TRUE(Has(kTag, "[INTERSTITIALAD] Initializing ad"));
    EXPECT_TRUE(Has(kTag, "[REWARDEDAD] Attempt to initialize ad"));
    EXPECT_TRUE(interstitial->Enabled());
    EXPECT_FALSE(rewarded->Enabled());
    rewarded->Load();
    EXPECT_TRUE(Has(kTag, "Rewarded Video ID is invalid"));

    interstitial->Load();  // the configured id, untrimmed
    EXPECT_EQ(Loads(" cfg-inter "), 1);
    EXPECT_EQ(interstitial->Data()->Id, " cfg-inter ");
    // The id is read again at each use.
    adapterConfig->_androidRewardedVideoAdUnitID = "cfg-rewarded";
    EXPECT_TRUE(rewarded->Enabled());
    rewarded->Load();
    EXPECT_EQ(Loads("cfg-rewarded", FullScreenKind::Rewarded), 1);
    StepSeconds(1);
    EXPECT_TRUE(interstitial->IsLoaded());
    // The profile gives this id a revenue of 0.4, so the 0 shows that the value was dropped, not
    // that there was none.
    EXPECT_DOUBLE_EQ(interstitial->Revenue(), 0);  // not kept by these classes

    // Another unit's notifications reach them too.
    int loaded = 0;
    // Attached after the unit's own load has finished, so the one event counted below can come
    // only from the load of "other".
    interstitial->Loaded += [&] { ++loaded; };
    const auto other = UnitInterstitialAd::Create("other");
    other->Initialize();
    other->Load();
    StepSeconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(Has(kTag, "OnInterstitialLoaded: other"));
    // The two spaces in the text are one from the message and one from the untrimmed id.
    EXPECT_FALSE(Has(kTag, "Load requested for  cfg-inter "));  // no load lines of their own
}

}  // namespace
}  // namespace adapter_test
