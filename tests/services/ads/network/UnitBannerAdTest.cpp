// The banner unit over the SDK stand-in: one unit per trimmed id, the load
// guards and the invalid-id line, placement by anchor or by the safe area,
// the adaptive switch, the records a loaded report and each payment make,
// and notifications of other units dropped.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/network/AdViewTest.h"
#include "services/ads/network/UnitBannerAd.h"

namespace adapter_test {
namespace {

using platform::AdViewKind;
using platform::AdViewPosition;
using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::Services::Applovin::Banners::UnitBannerAd;

class UnitBannerAdTest : public AdViewTest {};

TEST_F(UnitBannerAdTest, OneUnitPerTrimmedIdAndTheLoadGuards) {
    LaunchSdk();
    const auto unit = UnitBannerAd::New("  b-one ");
    EXPECT_EQ(unit, UnitBannerAd::New("b-one"));
    EXPECT_NE(unit, UnitBannerAd::New("b-two"));
    EXPECT_EQ(unit->BannerUnitId(), "b-one");
    EXPECT_TRUE(unit->IsDestroyed());  // until the first load
    unit->Initialize();
    unit->Initialize();
    EXPECT_EQ(CountOf(kTag, "[UNITBANNERAD] Attempt to initialize banner: b-one"), 2);
    EXPECT_EQ(CountOf(kTag, "[UNITBANNERAD] Initializing banner: b-one"), 1);

    bool loadingSeen = false;
    unit->LoadedStatusChanged += [&] { loadingSeen = unit->IsLoading(); };
    unit->Load();
    EXPECT_TRUE(loadingSeen);  // the state is set before the event
    EXPECT_FALSE(unit->IsDestroyed());
    EXPECT_EQ(unit->Data()->Format, "BANNER");
    EXPECT_TRUE(Has(kTag, "[UNITBANNERAD] Will create and load banner: b-one"));
    EXPECT_TRUE(Has(kTag, "[UNITBANNERAD] Created banner, loading: b-one"));
    unit->Load();  // loading: nothing
    StepSeconds(1);
    EXPECT_TRUE(unit->IsLoaded());
    unit->Load();  // loaded: nothing
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "b-one")->creations, 1);
    unit->Destroy();
    EXPECT_TRUE(unit->IsDestroyed());
    unit->Load();  // a destroyed unit creates the SDK banner again
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "b-one")->creations, 2);

    const auto empty = UnitBannerAd::New("   ");
    EXPECT_FALSE(empty->Enabled());
    empty->Load();
    EXPECT_TRUE(Has(kTag, "[UNITBANNERAD] Banner ID is invalid ()"));
    EXPECT_EQ(empty->Data(), nullptr);
    EXPECT_FALSE(empty->IsLoading());
}

TEST_F(UnitBannerAdTest, PlacedAtTheAnchorWithNoOffsetElseFromTheSafeArea) {
    // Density 2: the safe area is 540 by 1137 density-independent units, and
    // a banner 540 wide is 84.375 high.
    LaunchSdk("{}",
              R"("dpi": 320, "safeArea": {"x": 0, "y": 60, "width": 1080, "height": 2274}, )");
    struct Case {
        const char* id;
        int placement;
        int offset;
        bool adaptive;
        std::optional<AdViewPosition> anchor;
        float y;
    };
    const std::vector<Case> cases{
        {"p-anchor", 2, 0, true, AdViewPosition::TopRight, 0},
        {"p-top", 1, 100, false, std::nullopt, 50},
        {"p-bottom", 7, 100, true, std::nullopt, 1087.0f - 84.375f},
        {"p-centre", 3, 100, false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        adapterConfig->androidBannerPlacement = c.placement;
        adapterConfig->androidBannerVerticalOffset = c.offset;
        adapterConfig->AdaptiveBanner = c.adaptive;
        UnitBannerAd::New(c.id)->Load();
        const auto view = MediationSdk::AdView(AdViewKind::Banner, c.id);
        ASSERT_TRUE(view) << c.id;
        EXPECT_EQ(view->position, c.anchor) << c.id;
        if (!c.anchor) {
            EXPECT_FLOAT_EQ(view->x, 0) << c.id;  // the safe area's origin is not used
            EXPECT_FLOAT_EQ(view->y, c.y) << c.id;
            EXPECT_EQ(view->width, std::optional<float>(540)) << c.id;
        } else {
            EXPECT_EQ(view->width, std::nullopt) << c.id;
        }
        using Params = std::vector<std::pair<std::string, std::string>>;
        const Params expected = c.adaptive ? Params{} : Params{{"adaptive_banner", "false"}};
        EXPECT_EQ(view->extraParameters, expected) << c.id;
        EXPECT_EQ(view->backgroundColor, (std::array<float, 4>{1, 1, 1, 1})) << c.id;
        EXPECT_EQ(view->customData.rfind("{\"app_version\"", 0), 0U) << c.id;
    }
}

TEST_F(UnitBannerAdTest, ALoadedReportRewritesTheRecordAndEachPaymentMakesItsOwn) {
    LaunchSdk(R"({"b-pay": {"revenue": 0.002, "network": "NetB", "refreshSeconds": 1,
                            "adFormat": "ADAPTIVE_BANNER", "latencySeconds": 0.5},
                 "b-other": {"revenue": 0.5}, "b-fail": {"fills": false, "errorCode": -1009}})");
    const auto unit = UnitBannerAd::New("b-pay");
    const auto other = UnitBannerAd::New("b-other");
    const auto failing = UnitBannerAd::New("b-fail");
    for (const auto& u : {unit, other, failing}) u->Initialize();
    int loaded = 0, adData = 0;
    std::vector<QuorvaleGames::AdhavenModule::AdRevenueDTOPtr> payments;
    unit->Loaded += [&] { ++loaded; };
    unit->AdDataObtained += [&](const auto&) { ++adData; };
    unit->RevenueDataObtained += [&](const auto&, const auto& r) { payments.push_back(r); };

    unit->Load();
    const auto start = unit->Data()->StartLoadingTime;
    StepSeconds(1);
    ASSERT_EQ(loaded, 1);
    const auto data = unit->Data();
    EXPECT_EQ(data->Format, "ADAPTIVE_BANNER");
    EXPECT_EQ(data->Id, "b-pay");
    EXPECT_EQ(data->Source, "NetB");
    EXPECT_EQ(data->NetworkPlacement, "NetB-placement");
    EXPECT_EQ(data->Country, "US");
    EXPECT_EQ(data->WaterfallLatency, 500);
    EXPECT_GT(data->StartLoadingTime, start);  // stamped again for a refresh
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.002);

    other->Load();  // another unit's reports change nothing here
    unit->Show(std::string("menu"));
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "b-pay")->placement, "menu");
    StepSeconds(1.7);  // the impression, then a refresh (1 s, answered 0.5 s later)
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(adData, 2);
    ASSERT_EQ(payments.size(), 2U);
    EXPECT_NE(payments[0], payments[1]);
    EXPECT_DOUBLE_EQ(payments[0]->Revenue(), 0.002);
    EXPECT_DOUBLE_EQ(payments[1]->Revenue(), 0.002);
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.002);  // the last load's, not changed by payments

    std::optional<std::string> reason;
    failing->ErrorDataObtained += [&](const auto&, const auto& e) { reason = e->Reason; };
    failing->Load();
    StepSeconds(1);
    EXPECT_EQ(reason, "-1009");
    EXPECT_FALSE(failing->IsLoaded());
    EXPECT_FALSE(failing->IsLoading());
    EXPECT_TRUE(Has(kTag, "[UNITBANNERAD] OnBannerAdLoadFailed: b-fail"));

    unit->Show(std::nullopt);  // no tag: the placement stays
    EXPECT_EQ(MediationSdk::AdView(AdViewKind::Banner, "b-pay")->placement, "menu");
    unit->Dispose();  // after it the unit hears the SDK no more
    EXPECT_TRUE(unit->Initialized());
    const int loadedBefore = loaded;
    unit->Load();
    StepSeconds(1);
    EXPECT_EQ(loaded, loadedBefore);
}

}  // namespace
}  // namespace adapter_test
