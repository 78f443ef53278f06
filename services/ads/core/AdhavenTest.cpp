/*
 * Connects a panel of scene buttons to the ad wrappers. Start attaches one action to each button,
 * and LateUpdate then polls the wrappers and enables or disables the buttons to match, so no state
 * is kept here.
 */
#include "services/ads/core/AdhavenTest.h"

#include <functional>

#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"

namespace QuorvaleGames::AdhavenModule {

namespace {

// A button the scene left unassigned is skipped and its action dropped, so a panel may hold only
// some of the buttons.
void OnClick(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (button) button->onClick().AddListener(std::move(action));
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

}  // namespace

// Listeners are added, not replaced, so running this twice would make one press act twice.
void AdhavenTest::Start() {
    // Bound to the wrappers the module made once for the run.
    OnClick(LoadBannerButton, [] { Adhaven::Banner().Load(); });
    OnClick(ShowBannerButton, [] { Adhaven::Banner().Show(std::nullopt); });
    OnClick(HideBannerButton, [] { Adhaven::Banner().Hide(); });
    OnClick(DestroyBannerButton, [] { Adhaven::Banner().Destroy(); });
    OnClick(LoadInterstitialButton, [] { Adhaven::Interstitial().Load(); });
    OnClick(ShowInterstitialButton, [] { Adhaven::Interstitial().Show(std::nullopt); });
    OnClick(LoadRewardedButton, [] { Adhaven::RewardedVideo().Load(); });
    OnClick(ShowRewardedButton, [] { Adhaven::RewardedVideo().Show({}, {}, std::nullopt); });
}

void AdhavenTest::LateUpdate() {
    const auto& banner = Adhaven::Banner();
    const auto& interstitial = Adhaven::Interstitial();
    const auto& rewarded = Adhaven::RewardedVideo();
    SetInteractable(LoadBannerButton, !banner.IsLoading() && !banner.IsLoaded());
    // With a banner loaded, exactly one of show and hide is enabled, depending on whether it is
    // showing; with none loaded, both are disabled.
    SetInteractable(ShowBannerButton, banner.IsLoaded() && !banner.IsShowing());
    SetInteractable(HideBannerButton, banner.IsShowing() && banner.IsLoaded());
    SetInteractable(LoadInterstitialButton, !interstitial.IsLoading() && !interstitial.IsLoaded());
    // Unlike the banner's, this test ignores whether the ad is already showing.
    SetInteractable(ShowInterstitialButton, interstitial.IsLoaded());
    SetInteractable(LoadRewardedButton, !rewarded.IsLoading() && !rewarded.IsLoaded());
    SetInteractable(ShowRewardedButton, rewarded.IsLoaded());
}

// These names tie the scene's button references to the members, so a renamed string no longer
// matches data saved under the old one.
void AdhavenTest::Describe(engine::Describer& d) {
    d.Field("LoadBannerButton", LoadBannerButton)
        .Field("ShowBannerButton", ShowBannerButton)
        .Field("HideBannerButton", HideBannerButton)
        .Field("DestroyBannerButton", DestroyBannerButton)
        .Field("LoadInterstitialButton", LoadInterstitialButton)
        .Field("ShowInterstitialButton", ShowInterstitialButton)
        .Field("LoadRewardedButton", LoadRewardedButton)
        .Field("ShowRewardedButton", ShowRewardedButton);
}

}  // namespace QuorvaleGames::AdhavenModule
