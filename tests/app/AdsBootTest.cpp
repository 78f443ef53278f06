// The packaged game's ads on a headless boot: on the banner device profile
// the fast banner loads first while the other kinds wait, and the ads page
// builds in the debug console; with the development builds' switch the
// simulated service serves the same start on its "Dummy" lines. Two boots on
// one data folder show the first session ending at the quit's save event:
// the saved "Adhaven" record says so, and the next boot sets no first-session
// cap on the interstitial.

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/CommandLine.h"
#include "app/lib/Layers.h"
#include "app/lib/SimulatedAds.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/storage/Hoardly.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "support/EngineTest.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

/// What the saved "Adhaven" record holds, read as the next launch reads it.
struct SavedAdsState {
    bool unreadable = false;
    std::optional<bool> firstSession;
    std::optional<engine::DateTime> interstitialNextShow;
};

class AdsBootTest : public testing_support::EngineTest {
protected:
    [[nodiscard]] static nlohmann::json ShippedProfile(const std::string& name) {
        std::ifstream file(std::string(SCOPELINE_SOURCE_DIR) + "/app/devices/" + name);
        nlohmann::json profile;
        file >> profile;
        return profile;
    }
    void UseBannerProfile() { SetDeviceProfile(ShippedProfile("banners.json").dump()); }
    /// The packaged game with the interstitial's first-session cap at `seconds`.
    void BootWithFirstInterstitialCap(int seconds) {
        Launch(
            [seconds](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                hooks.Add(engine::LoadPhase::BeforeFirstScene, "FirstInterstitialCap",
                          [seconds] { Adhaven::Config()->FirstInterstitialShowCap = seconds; });
            },
            SCOPELINE_ASSETS_DIR);
    }
    /// The record in the running engine's saved preferences (written at frame ends).
    [[nodiscard]] static SavedAdsState SavedRecord() {
        const auto store = QuorvaleGames::HoardlyModule::Hoardly::Preferences(Adhaven::StoreId);
        SavedAdsState state;
        state.unreadable = store->HoldsUnreadableRecord();
        if (store->Has(Adhaven::FirstSessionKey))
            state.firstSession = store->Get<bool>(Adhaven::FirstSessionKey, true);
        if (store->Has("InterstitialAdNextShowTime"))
            state.interstitialNextShow =
                store->Get<engine::DateTime>("InterstitialAdNextShowTime", engine::DateTime());
        return state;
    }
    /// The record in the data folder's file, with no engine running.
    [[nodiscard]] SavedAdsState SavedRecordOnDisk() const {
        engine::Preferences::Open(DataDir());
        auto state = SavedRecord();
        engine::Preferences::Close();
        return state;
    }
    [[nodiscard]] bool Logged(std::string_view fragment) const {
        return logs.Contains(std::string(fragment));
    }
};

TEST_F(AdsBootTest, TheFastBannerGoesFirstAndTheAdsPageBuilds) {
    UseBannerProfile();
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            app::RegisterLayers(types, hooks);
            hooks.Add(engine::LoadPhase::BeforeFirstScene, "Console",
                      [] { engine::DebugConsole::Initialize(); });
        },
        SCOPELINE_ASSETS_DIR);
    StepSeconds(30);
    EXPECT_TRUE(Logged("Registering Service: ApplovinMediationService"));
    EXPECT_TRUE(Logged("[BANNERBUSINESS] Set FAST BANNER as current banner"));
    EXPECT_TRUE(Logged("[BANNERBUSINESS] Load request made! Current banner is fast banner"));
    // The module's interstitial load waits for the fast banner's show.
    const auto at = [this](std::string_view fragment) {
        const auto& entries = logs.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.find(fragment) != std::string::npos) return i;
        return entries.size();  // absent: after everything
    };
    EXPECT_LT(at("Loading interstitial automatically."),
              at("[INTERBUSINESS] Load was requested while blocked"));
    EXPECT_LT(at("[UNITBANNERAD] OnBannerAdLoaded: sl-banner-fast"),
              at("[INTERBUSINESS] Load was requested while blocked"));
    EXPECT_TRUE(Logged("[BANNERBUSINESS] Switch to mutli banner"));
    EXPECT_TRUE(Logged("[MULTIBANNERAD] Initial select ad call"));
    EXPECT_TRUE(Logged("[MULTIBANNERAD] Hide \"sl-banner-fast\" and show \"sl-banner-default\""));
    EXPECT_TRUE(Logged("[MULTIBANNERAD] POLL!"));
    const auto dump = engine::DebugConsole::Dump();
    EXPECT_NE(dump.find("[Adhaven]"), std::string::npos);
    EXPECT_NE(dump.find("ApplovinMediationService = True"), std::string::npos) << dump;
}

TEST_F(AdsBootTest, TheQuitsSaveEndsTheFirstSessionOnDiskAndTheNextBootSetsNoFirstCap) {
    // First boot on a fresh folder: the first session's cap holds the interstitial back.
    SetDeviceProfile(ShippedProfile("ads-fill.json").dump());
    BootWithFirstInterstitialCap(60);
    StepSeconds(15);
    ASSERT_TRUE(Logged("Adhaven: Initializing ads..."));
    // Every ads setting is bound to a provider of the packaged remote settings.
    EXPECT_TRUE(Logged("Remote setting field \"firstInterstitialShowCap\" is provided by"));
    EXPECT_FALSE(Logged("doesn't have a provider"));
    EXPECT_TRUE(Adhaven::FirstSession());
    auto& interstitial = Adhaven::Interstitial();
    EXPECT_GT(interstitial.Cooldown(), 40);
    const auto firstSessionCap = interstitial.NextShowTime();
    EXPECT_FALSE(SavedRecord().firstSession.has_value());  // revenue saves leave it out
    interstitial.Show(std::string("boot-test"));
    StepSeconds(1);
    EXPECT_TRUE(Logged("Adhaven: Won't show interstitial. Wait "));
    EXPECT_FALSE(Logged("[INTERBUSINESS] Show current"));

    // The quit raises the save event: the record in the file ends the first session.
    Quit();
    const auto saved = SavedRecordOnDisk();
    EXPECT_FALSE(saved.unreadable);
    EXPECT_EQ(saved.firstSession, std::optional<bool>(false));
    EXPECT_EQ(saved.interstitialNextShow, std::optional<engine::DateTime>(firstSessionCap));

    // Second boot, an hour later on the same folder: no new first-session cap.
    auto later = ShippedProfile("ads-fill.json");
    later["wallClockUtc"] = "2026-01-01T13:00:00Z";
    SetDeviceProfile(later.dump());
    logs.Clear();
    BootWithFirstInterstitialCap(60);
    StepSeconds(15);
    ASSERT_TRUE(Logged("Adhaven: Initializing ads..."));
    EXPECT_FALSE(Adhaven::FirstSession());
    EXPECT_EQ(Adhaven::Interstitial().NextShowTime(), firstSessionCap);
    EXPECT_LT(Adhaven::Interstitial().Cooldown(), 0);
    Adhaven::Interstitial().Show(std::string("boot-test"));
    StepSeconds(1);
    EXPECT_FALSE(Logged("Won't show interstitial"));
    EXPECT_TRUE(Logged("[INTERBUSINESS] Show current"));
}

#ifdef SCOPELINE_DEV_KEYS
TEST_F(AdsBootTest, TheSimulatedServiceSwitchServesTheAdsOnDummyLines) {
    const std::vector<std::string_view> args{"--simulated-ads"};
    EXPECT_TRUE(app::ParseCommandLine(args).options.simulatedAds);
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            app::RegisterSimulatedAds(hooks);
            app::RegisterLayers(types, hooks);
        },
        SCOPELINE_ASSETS_DIR);
    StepSeconds(20);
    EXPECT_TRUE(Logged("Simulated mediation service registered ahead of the network adapter"));
    EXPECT_TRUE(Logged("Registering Service: DummyMediationService"));
    EXPECT_TRUE(Logged("Initializing Service: DummyMediationService"));
    EXPECT_TRUE(Logged("Dummy Banner Loaded"));
    EXPECT_TRUE(Logged("Dummy Interstitial Loaded"));
    EXPECT_FALSE(Logged("Initializing Service: ApplovinMediationService"));
}
#endif

}  // namespace
