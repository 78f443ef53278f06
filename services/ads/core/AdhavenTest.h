#pragma once
// A scene panel of eight buttons that drive the ads module's banner,
// interstitial and rewarded-video wrappers directly, for testers: load, show,
// hide and destroy the banner, load and show the other two. Late in every
// frame it enables only the buttons whose action fits the wrappers' state
// (the destroy button keeps what the scene gave it). It adds no checks of
// its own: the wrappers' gates apply. A rewarded show from here passes no
// callbacks, so it drops those a caller set up for an earlier show.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectables.h"

namespace QuorvaleGames::AdhavenModule {

class AdhavenTest : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    engine::Ref<engine::ui::Button> LoadBannerButton;
    engine::Ref<engine::ui::Button> ShowBannerButton;
    engine::Ref<engine::ui::Button> HideBannerButton;
    engine::Ref<engine::ui::Button> DestroyBannerButton;
    engine::Ref<engine::ui::Button> LoadInterstitialButton;
    engine::Ref<engine::ui::Button> ShowInterstitialButton;
    engine::Ref<engine::ui::Button> LoadRewardedButton;
    engine::Ref<engine::ui::Button> ShowRewardedButton;
};

}  // namespace QuorvaleGames::AdhavenModule
