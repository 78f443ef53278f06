#pragma once
// The top bar: the game scene's always-open screen layer. During a level it
// is the HUD (level number, health bar, bullet and enemy counts, weapon swap,
// the aim button, the med-kit button, the damage flash and the low-health
// darkening with its heartbeat); on the map it shows the currency counters,
// the settings button and the bottom menu bar. A screen triple: TopBarView
// holds the widgets, TopBarViewModel (on the UI manager's object, found
// through UIModule::Get<TopBarViewModel>()) binds them, TopBarModel holds the
// observable values many screens write and the low-health logic.
//
// Clocks: the counters count up in real time; the damage flash and the
// low-health pulse run on game time and freeze while a popup pauses the game.
// The aim, weapon-swap, med-kit and settings buttons are their objects (the
// fighting code shows and hides them); their Button components sit on them.
// Main thread only.

#include <memory>
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "foundation/utilities/NumberAnimator.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/flow/screens/ScreenEvents.h"

class TopBarView : public Bindmere::Views::SimpleView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> moneyIndicatorShopButton;
    engine::Ref<engine::Animator> moneyIndicatorAnimator;
    engine::Ref<engine::ui::Text> levelIndicator;
    engine::Ref<engine::ui::Text> medKitCount;
    engine::Ref<engine::ui::Text> currentLevelText;
    engine::Ref<engine::ui::Text> nextLevelText;
    engine::Ref<engine::ui::Text> bulletIndicator;
    engine::Ref<engine::ui::Text> moneyIndicator;
    engine::Ref<engine::ui::Text> enemyCountText;
    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<engine::GameObject> settingsButton;
    /// The aim button (opens the scope); the gun's aim input reads it.
    engine::Ref<engine::GameObject> fpsOpenButton;
    engine::Ref<engine::GameObject> buletView;
    engine::Ref<engine::GameObject> reloadingPanel;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::GameObject> bottomMenuBar;
    engine::Ref<engine::GameObject> rightTouchLine;
    engine::Ref<engine::GameObject> leftTouchLine;
    engine::Ref<engine::ui::Image> damageEffect;
    engine::Ref<engine::ui::Slider> playerHealthBarSlider;
    engine::Ref<engine::ui::Image> playerHealthBarWhite;
    engine::Ref<engine::GameObject> useMedKitButton;
    engine::Ref<engine::GameObject> medkitGetWithAddObject;
    engine::Ref<engine::GameObject> changeWeapon;
    engine::Ref<engine::GameObject> pistolChangeImage;
    engine::Ref<engine::GameObject> sniperChangeImage;
    engine::Ref<engine::GameObject> topBarRoot;
    engine::Ref<engine::ui::Button> topBarSettingButton;
    engine::Ref<engine::ui::Text> goldIndicator;
    engine::Ref<engine::ui::Text> mMoneyIndicator;
    engine::Ref<engine::ui::Text> ticketCountIndicator;
    engine::Ref<engine::ui::RectTransform> moneyObject;
    engine::Ref<engine::ui::RectTransform> goldObject;
    engine::Ref<engine::ui::RectTransform> ticketObject;
    engine::Ref<engine::ui::Button> moneyButton;
    engine::Ref<engine::ui::Button> goldButton;
    engine::Ref<engine::ui::Image> characterLifeBarFaceBackground;
    engine::Ref<engine::ui::Image> lowHealthDarker;
    engine::Ref<engine::AudioSource> heartBeat;
};

class TopBarViewModel;

class TopBarModel {
public:
    /// Looks up the registered top bar (none in a scene without one).
    TopBarModel();

    // ---- observable values ----
    Utilities::Subject<int> Money{0};
    Utilities::Subject<int> Bullet{0};
    Utilities::Subject<int> Level{0};
    Utilities::Subject<bool> LevelIndicatorVisible{false};
    Utilities::Subject<bool> SettingsButtonState{true};
    Utilities::Subject<bool> ShowMoney{true};
    Utilities::Subject<bool> RightTouchLine{false};
    Utilities::Subject<bool> LeftTouchLine{false};
    /// A change to true flashes the damage overlay.
    Utilities::Subject<bool> DamageEffect{false};
    Utilities::Subject<int> EMoney{0};
    Utilities::Subject<int> EGold{0};
    Utilities::Subject<int> ETicket{0};

    // ---- resource counters ----
    /// EMoney, EGold and ETicket from the resources manager's counters.
    void UpdateTopBar();
    /// The resources manager's ResourceUpgraded handler; the arguments are not used.
    void ResourceUpgradeValues(Managers::Resources_Enum kind, int value);

    // ---- buttons ----
    void OpenSettingsPopup();
    void OpenShop() { ShowMoney.SetValue(!ShowMoney.Value()); }

    // ---- health ----
    /// Tints the health bar's face by the active character (grey without one).
    void GetCharacterHealthBarColor();
    /// After the player's health changed: starts, tunes or ends the low-health effect.
    void CheckLowHealthDarkerEffect();
    void CloseLowHealthAnimation();
    /// One game-time step of the low-health pulse.
    void LowHealthDarkerAnimation();

    /// The current peak opacity of the darkening and the pulse phase (degrees).
    [[nodiscard]] float LowHealthRatio() const { return lowHealthRatio; }
    [[nodiscard]] float SinValue() const { return sinValue; }

private:
    void SetCounters(bool reportUnknown);

    Screens::ViewModelLink<TopBarViewModel> _viewModel;
    float lowHealthRatio = 0.0f;
    float sinValue = 0.0f;
};

class TopBarViewModel : public Bindmere::Core::ViewModel<TopBarView, TopBarModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Awake() override;
    void Update() override;
    void Bind() override;
    void Unbind() override;
    void Describe(engine::Describer& d) override;

    // ---- button handlers ----
    void GoToStore();
    void OpenSettingsFromTopbar();
    void FpsOpen();
    void ChangeWeapon();
    void UseMedKit();
    /// Refreshes the med-kit count, the button and the rewarded-video marker.
    void InitializeMedKitButton();

    // ---- what the flow shows (each does nothing without a registered top bar) ----
    /// Game start: coins, the level number and its indicator, then the bar opens.
    static void OpenAtGameStart();
    /// The map: money shown, the map's bar, menu and settings button up, no level number.
    static void ShowMapBar();
    /// Back to a level: the level number in white, the map's bar and menu down, opened.
    static void ShowLevelBar();
    /// The model's Money follows the coins owned.
    static void ShowCoins();
    static void SetShowMoney(bool show);
    /// The in-level settings button takes presses or not.
    static void SetSettingsInteractable(bool interactable);

    // ---- observable handlers (initial call, value) ----
    void OnMoneyChanged(bool initial, int value);
    void OnEMoneyChanged(bool initial, int value);
    void OnEGoldChanged(bool initial, int value);
    void OnETicketChanged(bool initial, int value);
    void OnLevelChanged(bool initial, int value);
    void OnShowMoneyChanged(bool initial, bool value);
    void OnSettingsButtonStateChanged(bool initial, bool value);
    void OnLevelIndicatorVisibleChanged(bool initial, bool value);
    void TouchLine(bool initial, bool value);
    void DamageEffect(bool initial, bool value);

    /// The registered top bar's view, or none (no HUD in this scene).
    [[nodiscard]] static engine::Ref<TopBarView> FindView();
    /// The registered top bar's model, or null before the screens are initialised.
    [[nodiscard]] static TopBarModel* FindModel();

    // ---- settings (scene values replace the defaults) ----
    static constexpr float DefaultHealthLimitRatio = 0.5f;
    float HealthLimitRatio = DefaultHealthLimitRatio;
    float Frequency = 180.0f;
    float MaxAlpha = 0.3f;
    bool EnableLowHealthDarkerAnimation = false;

    std::optional<NumberAnimator> EmoneyAnimator;
    std::optional<NumberAnimator> EgoldAnimator;
    std::optional<NumberAnimator> EticketAnimator;
    std::optional<NumberAnimator> moneyAnimator;

    /// The player's maximum health when no character sets one.
    static constexpr int DefaultCharacterHealth = 100;

private:
    void OpenSettingsInLevel();
    void ToggleMoney();
    static void Counter(std::optional<NumberAnimator>& animator, bool initial, int value);
    void ButtonListener(engine::ui::Button* button, void (TopBarViewModel::*handler)(), bool add);
    void Buttons(bool add);
    void Subscriptions(bool subscribe);
    [[nodiscard]] engine::ui::Button* ButtonOn(const engine::Ref<engine::GameObject>& object) const;

    bool subscribedToResources_ = false;
};

/// Shows or hides a HUD object that may be absent.
inline void ShowHud(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}
