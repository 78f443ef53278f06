// The packaged game's ads on a headless boot: on the banner device profile
// the fast banner loads first while the other kinds wait, and the ads page
// builds in the debug console; with the development builds' switch the
// simulated service serves the same start on its "Dummy" lines.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/CommandLine.h"
#include "app/lib/Layers.h"
#include "app/lib/SimulatedAds.h"
#include "engine/debug/DebugConsole.h"
#include "support/EngineTest.h"

namespace {

class AdsBootTest : public testing_support::EngineTest {
protected:
    void UseBannerProfile() {
        std::ifstream file(std::string(SCOPELINE_SOURCE_DIR) + "/app/devices/banners.json");
        nlohmann::json profile;
        file >> profile;
        SetDeviceProfile(profile.dump());
    }
    [[nodiscard]] bool Logged(std::string_view fragment) const {
        return logs.Contains(std::string(fragment));
    }
};

TEST_F(AdsBootTest, TheFastBannerGoesFirstAndTheAdsPageBuilds) {
    UseBannerProfile();
    Launch([](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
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

#ifdef SCOPELINE_DEV_KEYS
TEST_F(AdsBootTest, TheSimulatedServiceSwitchServesTheAdsOnDummyLines) {
    const std::vector<std::string_view> args{"--simulated-ads"};
    EXPECT_TRUE(app::ParseCommandLine(args).options.simulatedAds);
    Launch([](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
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
