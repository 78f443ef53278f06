#pragma once
// The heads-up bar as the fighting Parts drive it: the aim, weapon-switch,
// med-kit and settings buttons the camera director shows and hides, the
// bullet counter and the live enemy count. Found through the screen
// registry (UIModule::Get<TopBarViewModel>()). Its model's observable values
// (money, bullets, edge-pan lines, damage flash) come with the screens.
// Main thread only.

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"

class TopBarView : public Bindmere::Views::SimpleView {
public:
    void Describe(engine::Describer& d) override {
        SimpleView::Describe(d);
        d.Field("fpsOpenButton", fpsOpenButton)
            .Field("changeWeapon", changeWeapon)
            .Field("useMedKitButton", useMedKitButton)
            .Field("settingsButton", settingsButton)
            .Field("bulletIndicator", bulletIndicator)
            .Field("pistolChangeImage", pistolChangeImage)
            .Field("sniperChangeImage", sniperChangeImage)
            .Field("reloadingPanel", reloadingPanel)
            .Field("enemyCountText", enemyCountText)
            .Field("playerHealthBarSlider", playerHealthBarSlider)
            .Field("playerHealthBarWhite", playerHealthBarWhite);
    }

    engine::Ref<engine::GameObject> fpsOpenButton;
    engine::Ref<engine::GameObject> changeWeapon;
    engine::Ref<engine::GameObject> useMedKitButton;
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::ui::Text> bulletIndicator;
    engine::Ref<engine::GameObject> pistolChangeImage;
    engine::Ref<engine::GameObject> sniperChangeImage;
    engine::Ref<engine::GameObject> reloadingPanel;
    engine::Ref<engine::ui::Text> enemyCountText;
    /// The player's health and the white trail under it.
    engine::Ref<engine::ui::Slider> playerHealthBarSlider;
    engine::Ref<engine::ui::Image> playerHealthBarWhite;
};

class TopBarModel {
public:
    /// The hit flash the enemy fire switches on and off.
    Utilities::Subject<bool> DamageEffect{false};
};

class TopBarViewModel : public Bindmere::Core::ViewModel<TopBarView, TopBarModel> {
public:
    void Bind() override {}
    void Unbind() override {}

    /// The registered top bar's view, or none (no HUD in this scene).
    [[nodiscard]] static engine::Ref<TopBarView> FindView();

    /// The health fraction at or below which health counts as low.
    float HealthLimitRatio = 0.3f;
};

/// Shows or hides a HUD object that may be absent.
inline void ShowHud(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}
