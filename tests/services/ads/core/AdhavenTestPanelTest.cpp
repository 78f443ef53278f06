// The ads test panel: its buttons' interactable states follow the wrappers
// frame by frame (the destroy button keeps the scene's state), and its
// clicks reach the wrappers, a rewarded show dropping the callbacks an
// earlier show set up.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectables.h"
#include "services/ads/core/AdhavenTest.h"
#include "services/ads/core/AdsTest.h"

namespace ads_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::ui::Button;
using QuorvaleGames::AdhavenModule::AdhavenTest;

class AdhavenTestPanelTest : public AdsTest {
protected:
    /// The panel with its eight buttons, as a scene would place it.
    void MakePanel() {
        auto object = GameObject::Create("Ads Test Panel");
        const auto button = [](const char* name) {
            return GameObject::Create(name)->AddComponent<Button>();
        };
        panel = object->AddComponent<AdhavenTest>();
        panel->LoadBannerButton = button("LoadBanner");
        panel->ShowBannerButton = button("ShowBanner");
        panel->HideBannerButton = button("HideBanner");
        panel->DestroyBannerButton = button("DestroyBanner");
        panel->LoadInterstitialButton = button("LoadInterstitial");
        panel->ShowInterstitialButton = button("ShowInterstitial");
        panel->LoadRewardedButton = button("LoadRewarded");
        panel->ShowRewardedButton = button("ShowRewarded");
        panel->DestroyBannerButton->SetInteractable(false);
    }
    /// The eight states in the panel's order, as "1" and "0".
    [[nodiscard]] std::string States() const {
        std::string s;
        for (const auto* b : {&panel->LoadBannerButton, &panel->ShowBannerButton,
                              &panel->HideBannerButton, &panel->DestroyBannerButton,
                              &panel->LoadInterstitialButton, &panel->ShowInterstitialButton,
                              &panel->LoadRewardedButton, &panel->ShowRewardedButton})
            s += (*b)->interactable() ? '1' : '0';
        return s;
    }

    Ref<AdhavenTest> panel;
};

TEST_F(AdhavenTestPanelTest, InteractableStatesFollowTheWrappers) {
    adhavenConfig->AutoLoadBannerAfterInit = false;
    adhavenConfig->AutoLoadInterstitialAfterInit = false;
    adhavenConfig->AutoLoadRewardedVideoAfterInit = false;
    adhavenConfig->AutoShowBannerAfterLoad = false;
    LaunchAds();
    MakePanel();
    Step();
    // No service started: every state reads false.
    EXPECT_EQ(States(), "10001010");
    StartAds();

    panel->LoadBannerButton->Press();
    panel->LoadInterstitialButton->Press();
    Step();
    EXPECT_EQ(service->banner->loads, 1);
    EXPECT_EQ(States(), "00000010");  // loading: neither load nor show
    service->banner->FinishLoad(true);
    service->interstitial->FinishLoad(true);
    Step();
    EXPECT_EQ(States(), "01000110");  // loaded, not showing
    panel->ShowBannerButton->Press();
    Step();
    EXPECT_EQ(States(), "00100110");  // showing: show and hide swap
    panel->HideBannerButton->Press();
    Step();
    EXPECT_EQ(States(), "01000110");
    EXPECT_EQ(service->banner->hides, 1);

    panel->ShowInterstitialButton->Press();
    service->interstitial->Close(false);
    Step();
    EXPECT_EQ(States().substr(4, 2), "00");  // reloading after the close: no show
    panel->DestroyBannerButton->SetInteractable(true);
    panel->DestroyBannerButton->Press();
    Step();
    EXPECT_EQ(service->banner->destroys, 1);
    EXPECT_EQ(States().substr(0, 4), "1001");  // the destroy button keeps its own state
}

TEST_F(AdhavenTestPanelTest, ARewardedShowFromThePanelDropsEarlierCallbacks) {
    adhavenConfig->AutoLoadRewardedVideoAfterInit = false;
    LaunchAds();
    MakePanel();
    StartAds();
    Step();
    panel->LoadRewardedButton->Press();
    service->rewarded->FinishLoad(true);
    Step();
    EXPECT_EQ(States().substr(6, 2), "01");
    bool watched = false;
    Adhaven::RewardedVideo().Show([&] { watched = true; }, {}, std::string("revive"));
    panel->ShowRewardedButton->Press();  // as built: the game's callbacks are replaced
    service->rewarded->Close(true);
    EXPECT_FALSE(watched);
    ASSERT_EQ(service->rewarded->shows.size(), 2U);
    EXPECT_EQ(service->rewarded->shows.back(), std::nullopt);
}

}  // namespace
}  // namespace ads_test
