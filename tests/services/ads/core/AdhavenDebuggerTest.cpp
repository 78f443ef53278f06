// The ads debug page: its required entries and priorities (the start button
// only without AutoInitialize; the service view beside the start duration),
// the options' labels and priorities, the test tag reaching the shows, the
// cooldown never shown below 0, the records the wrappers report, and the
// page without a registered service.

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "services/ads/core/AdhavenDebugger.h"
#include "services/ads/core/AdsTest.h"

namespace ads_test {
namespace {

using engine::DebugConsole;
using QuorvaleGames::AdhavenModule::AdhavenDebugger;

// The required entries count upwards from the smallest int, which keeps them ahead of the options,
// whose priorities start at 0.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr const char* kPage = "Adhaven";

// Reads the page through the console, by label and priority, and presses or writes its entries as
// a person would; the effects are then checked on the recorded service.
class AdhavenDebuggerTest : public AdsTest {
protected:
    /// The page built 5 s after it was asked for, with the console up.
    void BuildPage() {
        // The console comes up before the page is asked for. The page is built with a delay of 5
        // seconds, so stepping 5.5 puts the build safely behind.
        DebugConsole::Initialize();
        AdhavenDebugger::Instance().Initialize();
        StepSeconds(5.5);
    }
    /// The page's listed entries as (label, priority).
    [[nodiscard]] static std::vector<std::pair<std::string, int>> Entries() {
        // Other pages share the same listing, so entries are picked by category. Their order is
        // kept, which lets a test compare the whole page as a sequence.
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& e : DebugConsole::Listing())
            if (e.category == kPage) entries.emplace_back(e.name, e.sortPriority);
        return entries;
    }
    // Label and priority must match together: an entry that is listed under another number counts
    // as missing.
    [[nodiscard]] static bool Lists(const std::string& label, int priority) {
        const auto entries = Entries();
        return std::find(entries.begin(), entries.end(), std::pair{label, priority}) !=
               entries.end();
    }
};

TEST_F(AdhavenDebuggerTest, RequiredEntriesAndTheOptionsTable) {
    // With AutoInitialize on, the page offers no start button, so nothing is listed at kMin + 4.
    adhavenConfig->AutoInitialize = true;
    LaunchAds(true);
    StartAds();
    BuildPage();
    // The start duration and the service view share the priority kMin + 5, so the comparison also
    // fixes which of the two is listed first.
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<std::string, int>>{{"Enabled", kMin},
                                                        {"Ready", kMin + 1},
                                                        {"State", kMin + 2},
                                                        {"InitializationDuration", kMin + 5},
                                                        {"FullMediationService", kMin + 5},
                                                        {"NoAds", kMin + 6},
                                                        {"ExpandOptions", 0}}));
    EXPECT_EQ(DebugConsole::Read(kPage, "FullMediationService"), engine::Value(true));
    EXPECT_EQ(DebugConsole::Read(kPage, "NoAds"), engine::Value(false));

    ASSERT_TRUE(DebugConsole::Press(kPage, "ExpandOptions"));
    // A sample of the options. Each ad kind has its own hundred: banner 100, interstitial 200,
    // rewarded video 300, app open 400 and Mrec 500, with the general settings from 600. Several
    // app-open labels carry no prefix, so plain "Load" and "Show" belong to that kind.
    const std::vector<std::pair<const char*, int>> table{
        {"CollapseOptions", 0},
        {"OpenDebugMenu", 1},
        {"BannerRetryAttempt", 100},
        {"AutoShowBannerAfterLoad", 102},
        {"BannerIsShowing", 105},
        {"BannerSource", 140},
        {"BannerCumulativeRevenueEventThresholds", 150},
        {"BannerDestroy", 163},
        {"FirstInterstitialShowCap", 203},
        {"InterstitialIsLoading", 206},
        {"InterstitialIsCapped", 209},
        {"InterstitialCooldown", 210},
        {"InterstitialNextShowTime", 211},
        {"InterstitialShow", 261},
        {"RewardedVideoIsLoaded", 304},
        {"RewardedVideoShow", 361},
        {"AppOpenRetryAttempt", 400},
        {"AutoLoadAppOpenAfterInit", 402},
        {"AutoLoadAppOpenAfterClose", 403},
        {"IsLoading", 406},
        {"Cooldown", 410},
        {"Source", 440},
        {"EcpmInDollar", 448},
        {"AppOpenEcpmEventThresholds", 449},
        {"Load", 460},
        {"Show", 461},
        {"AutoLoadMrecAfterInit", 501},
        {"MrecIsLoading", 503},
        {"MrecHide", 562},
        {"TestTag", 600},
        {"ClearTestTag", 601},
        {"FirstSession", 602},
        {"MaxEcpmThreshold", 609},
        {"OpenMediationDebuggerOnTestDevices", 617},
    };
    for (const auto& [label, priority] : table) EXPECT_TRUE(Lists(label, priority)) << label;
    // Expanding swaps the button for its counterpart: CollapseOptions now stands at priority 0 in
    // its place.
    EXPECT_FALSE(Lists("ExpandOptions", 0));
    // A list is shown as one text, joined by commas without spaces.
    EXPECT_EQ(DebugConsole::Read(kPage, "BannerEcpmEventThresholds"),
              engine::Value("100,500,1000"));
    EXPECT_EQ(DebugConsole::Read(kPage, "MaxEcpmThreshold"), engine::Value(2500));
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialSource"), engine::Value(""));  // no record
    ASSERT_TRUE(DebugConsole::Press(kPage, "OpenDebugMenu"));
    EXPECT_EQ(service->debugMenus, 1);
}

TEST_F(AdhavenDebuggerTest, TheTestTagReachesTheShowsAndRecordsAndCooldownsShowAsTheyStand) {
    LaunchAds(true);
    StartAds();
    BuildPage();
    ASSERT_TRUE(DebugConsole::Press(kPage, "ExpandOptions"));
    // AutoInitialize is not turned on here, so the start button is listed between the state and
    // the start duration.
    EXPECT_TRUE(Lists("Initialize", kMin + 4));

    // Writing the entry changes the debugger's own tag, which the show buttons read at each press,
    // so no rebuild of the page is needed.
    ASSERT_TRUE(DebugConsole::Write(kPage, "TestTag", engine::Value("TestTag")));
    EXPECT_EQ(AdhavenDebugger::Instance().TestTag(), "TestTag");
    ASSERT_TRUE(DebugConsole::Press(kPage, "InterstitialShow"));
    ASSERT_FALSE(service->interstitial->shows.empty());
    EXPECT_EQ(service->interstitial->shows.back(), "TestTag");
    service->interstitial->Close(false);
    ASSERT_TRUE(DebugConsole::Press(kPage, "ClearTestTag"));
    ASSERT_TRUE(DebugConsole::Press(kPage, "InterstitialShow"));
    // A cleared tag reaches the unit as no tag, not as an empty string.
    EXPECT_EQ(service->interstitial->shows.back(), std::nullopt);

    ASSERT_TRUE(DebugConsole::Press(kPage, "RewardedVideoShow"));
    service->rewarded->Close(true);
    // The page passes its own completion callback to the rewarded show, and this line is what the
    // callback logs.
    EXPECT_TRUE(Has("Adhaven", "Rewarded Video watched"));

    // A cooldown that has passed reads 0 and not capped.
    Adhaven::Interstitial().SetNextShowTime(engine::Time::UtcNow().AddSeconds(-30));
    // The next show time lies 30 seconds in the past, and the entry reads 0, not -30.
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialCooldown"), engine::Value(0.0f));
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialIsCapped"), engine::Value(false));

    // The records reported after the build; the later record replaces the earlier.
    service->interstitial->Load();
    service->interstitial->FinishLoad(true);
    service->interstitial->Pay(0.25);
    service->interstitial->Pay(0.5);
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialId"), engine::Value("inter-1"));
    // The page shows the last payment, 0.5, and not the sum of 0.75. Its eCPM is 0.5 * 100000 =
    // 50000 cents, or 500 dollars.
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialRevenue"), engine::Value("0.5"));
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialEcpm"), engine::Value("50000"));
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialEcpmInDollar"), engine::Value("500"));
    EXPECT_EQ(DebugConsole::Read(kPage, "InterstitialWaterfallLatency"), engine::Value("0"));
    // Records are kept per ad kind, so the interstitial's load and payments leave the banner's
    // entries empty.
    EXPECT_EQ(DebugConsole::Read(kPage, "BannerId"), engine::Value(""));
}

TEST_F(AdhavenDebuggerTest, WithoutAServiceThePageStillBuilds) {
    LaunchAds(true, false);
    StartAds();
    BuildPage();
    // With no service registered, an entry named "None" takes the place of the service view at the
    // same priority, and the rest of the page keeps its numbers.
    EXPECT_EQ(DebugConsole::Read(kPage, "None"), engine::Value(""));
    EXPECT_TRUE(Lists("None", kMin + 5));
    EXPECT_TRUE(Lists("NoAds", kMin + 6));
    ASSERT_TRUE(DebugConsole::Press(kPage, "ExpandOptions"));
    // Press reports that the entry exists and was pressed, not that it had an effect, so both
    // calls return true even though nothing is opened or loaded.
    EXPECT_TRUE(DebugConsole::Press(kPage, "OpenDebugMenu"));  // does nothing
    EXPECT_TRUE(DebugConsole::Press(kPage, "MrecLoad"));       // the disabled wrapper refuses
}

}  // namespace
}  // namespace ads_test
