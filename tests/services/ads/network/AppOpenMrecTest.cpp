// The app-open unit and the MREC over the SDK stand-in: every app-open
// callback taken whatever its unit id, the failure reasons, a display
// failure before any load still carrying a record; the MREC created
// centred, blockable, one creation per load, one revenue record per load
// (whose later payments the revenue analytics keep apart from duplicates:
// tests/services/ads/core/AdRevenueTest).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/network/AdViewTest.h"
#include "services/ads/network/AppOpenAd.h"
#include "services/ads/network/MrecAd.h"

namespace adapter_test {
namespace {

using platform::AdViewKind;
using platform::FullScreenKind;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::AdDTOPtr;
using QuorvaleGames::AdhavenModule::AdErrorDTOPtr;
using QuorvaleGames::AdhavenModule::AdOpError;
using QuorvaleGames::AdhavenModule::AdRevenueDTOPtr;
using QuorvaleGames::AdhavenModule::Services::Applovin::AppOpenAd;
using QuorvaleGames::AdhavenModule::Services::Applovin::MrecAd;

// Exercises the app-open and MREC objects that the started adapter holds. SetUp puts their unit
// ids into the config ahead of the launch; each test then launches with its own unit profile,
// subscribes to the ad's events and compares what was raised with the state the SDK reports. Later
// steps build on earlier ones within a test, since the same ad object and the same event vectors
// are used to the end.
class AppOpenMrecTest : public AdViewTest {
protected:
    void SetUp() override {
        AdViewTest::SetUp();
        adapterConfig->_androidAppOpenAdUnitID = "ao-unit";
        adapterConfig->_androidMrecAdUnitID = "mrec-unit";
    }
    // The getter returns an interface, and a cast to a reference throws std::bad_cast on a wrong
    // type instead of giving null. It dereferences the unit, so it may be called only after
    // LaunchSdk.
    static AppOpenAd& AppOpen() { return dynamic_cast<AppOpenAd&>(*Service().AppOpen()); }
    static MrecAd& Mrec() { return dynamic_cast<MrecAd&>(*Service().Mrec()); }
};

TEST_F(AppOpenMrecTest, TheAppOpenUnitTakesEveryCallbackAndReportsItsFailures) {
    // Only "ao-unit" is configured for the adapter. The other two are known to the SDK alone and
    // are loaded directly on it further down.
    LaunchSdk(R"({"ao-unit": {"revenue": 0.03, "network": "OpenNet"},
                 "ao-other": {"revenue": 0.5}, "ao-fail": {"fills": false, "errorCode": -5602}})");
    auto& unit = AppOpen();
    std::vector<std::string> events;
    std::vector<AdErrorDTOPtr> errors;
    unit.Loaded += [&] { events.push_back("Loaded"); };
    unit.LoadedStatusChanged += [&] { events.push_back("Status"); };
    unit.AdDataObtained += [&](const AdDTOPtr& ad) { events.push_back("Data " + ad->Format); };
    unit.Shown += [&] { events.push_back("Shown"); };
    unit.Closed += [&](bool closed) { events.push_back(closed ? "Closed true" : "Closed false"); };
    unit.RevenueDataObtained += [&](const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        // std::to_string prints six decimals, so 0.03 becomes "0.030000" and its first four
        // characters are "0.03".
        events.push_back("Paid " + std::to_string(r->Revenue()).substr(0, 4));
    };
    unit.FailedToShow += [&] { events.push_back("FailedToShow"); };
    unit.ErrorDataObtained += [&](const AdDTOPtr& ad, const AdErrorDTOPtr& e) {
        // A failed ASSERT leaves only this handler, before the push, so the size checks in the
        // test body would fail as well.
        ASSERT_NE(ad, nullptr);  // a record even for a show before any load
        errors.push_back(e);
    };

    unit.Show(std::nullopt);  // before any load: the SDK refuses
    StepSeconds(0.2);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0]->OpType, AdOpError::Display);
    EXPECT_EQ(errors[0]->Reason, "-23");
    EXPECT_EQ(unit.Data()->Format, "APPOPEN");
    EXPECT_TRUE(Has(kTag, "OnAppOpenAdFailedToDisplay: ao-unit"));
    // Drops what the refused show raised, so that the exact comparisons below start with the first
    // load.
    events.clear();

    unit.Load();
    unit.Load();  // loading: silent
    EXPECT_EQ(MediationSdk::LoadCount(FullScreenKind::AppOpen, "ao-unit"), 1);
    EXPECT_EQ(events, std::vector<std::string>{"Status"});
    StepSeconds(1);
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_EQ(unit.Data()->Source, "OpenNet");
    unit.Show(std::string("resume"));
    StepSeconds(1);
    // Status comes once when loading begins and once after Loaded. Nothing follows "Closed true",
    // so closing does not start another load here.
    EXPECT_EQ(events, (std::vector<std::string>{"Status", "Loaded", "Status", "Data APPOPEN",
                                                "Shown", "Paid 0.03", "Closed true"}));
    EXPECT_FALSE(unit.IsShowing());
    EXPECT_EQ(MediationSdk::Shows().back().placement, "resume");

    // Another unit id's callbacks are this unit's too.
    MediationSdk::LoadFullScreen(FullScreenKind::AppOpen, "ao-other");
    StepSeconds(1);
    EXPECT_TRUE(Has(kTag, "OnAppOpenAdLoaded: ao-other"));
    // The record now carries the foreign id, although the configured one is still "ao-unit".
    EXPECT_EQ(unit.Data()->Id, "ao-other");

    MediationSdk::LoadFullScreen(FullScreenKind::AppOpen, "ao-fail");
    StepSeconds(1);
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[1]->OpType, AdOpError::Load);
    // The profile's errorCode arrives unchanged as text, in the second error after the display
    // failure above.
    EXPECT_EQ(errors[1]->Reason, "-5602");

    // The config is consulted at each call, so clearing the id on a running unit disables it at
    // once and Load only logs.
    adapterConfig->_androidAppOpenAdUnitID = "";
    EXPECT_FALSE(unit.Enabled());
    EXPECT_FALSE(unit.IsLoaded());
    unit.Load();
    EXPECT_TRUE(Has(kTag, "App Open ID is invalid"));
}

TEST_F(AppOpenMrecTest, TheMrecIsCentredBlockableAndKeepsOneRecordPerLoad) {
    LaunchSdk(R"({"mrec-unit": {"revenue": 0.004, "refreshSeconds": 1, "latencySeconds": 0.3}})");
    auto& mrec = Mrec();
    std::vector<AdRevenueDTOPtr> records;
    std::vector<double> paid;
    mrec.RevenueDataObtained += [&](const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        records.push_back(r);
        // The amount is copied during the event because both payments hand over the same record;
        // reading it later through records could not tell them apart.
        paid.push_back(r->Revenue());
    };
    bool loadingSeen = true;
    mrec.LoadedStatusChanged += [&] { loadingSeen = mrec.IsLoading(); };

    // While blocked, Load creates no view, and the two requests merge into one. With the extra
    // Load made during loading, three calls still give one creation.
    mrec.BlockLoad();
    mrec.Load();
    mrec.Load();
    EXPECT_FALSE(MediationSdk::AdView(AdViewKind::Mrec, "mrec-unit"));
    mrec.UnblockLoad();  // one held load goes out
    mrec.Load();         // loading: nothing
    const auto view = MediationSdk::AdView(AdViewKind::Mrec, "mrec-unit");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->creations, 1);
    EXPECT_EQ(view->position, platform::AdViewPosition::Centered);
    // rfind with position 0 looks only at the start, so this is a prefix test and the rest of the
    // JSON may vary.
    EXPECT_EQ(view->customData.rfind("{\"app_version\"", 0), 0U);
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(mrec.Data()->Format, "MREC");

    StepSeconds(0.5);
    EXPECT_TRUE(mrec.IsLoaded());
    mrec.Show(std::string(""));  // an empty tag sets no placement
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Mrec, "mrec-unit")->placement, "");
    // With a refresh every second, 1.5 s holds the impression and one refresh but not a second
    // one.
    StepSeconds(1.5);  // the impression and a refresh: two payments, one record
    ASSERT_EQ(records.size(), 2U);
    // Compares pointers, so both payments must deliver the very same object, not two equal ones.
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(paid, (std::vector<double>{0.004, 0.004}));

    mrec.Hide();
    mrec.Destroy();
    EXPECT_TRUE(mrec.IsDestroyed());
    EXPECT_FALSE(mrec.IsLoaded());
    adapterConfig->_androidMrecAdUnitID = "";
    mrec.Load();
    EXPECT_TRUE(Has(kTag, "Mrec ID is invalid"));
    EXPECT_FALSE(mrec.Enabled());
}

}  // namespace
}  // namespace adapter_test
