#pragma once
// The defeat popup after a lost level: why it was lost, what was collected,
// and a heart that empties over a 10 s countdown on the UTC wall clock (the
// game's pause does not stop it; the app in the background or without focus
// does). Continue for a rewarded video restarts the level with three extra
// shots (AdSuccess, read and cleared by the next gun reset); Retry (shown
// after 2 s) restarts it; Skip for a rewarded video counts the level as
// completed and goes to the map; the shop replaces the popup until it
// closes. When the countdown runs out while the continue offer stands, the
// level restarts as if Retry had been pressed. Without a video when it opens
// the countdown stays frozen and the continue button disabled.
//
// One way out per opening: once a restart or the skip has begun, the other
// buttons are ignored. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "foundation/utilities/Countdown.h"
#include "game/flow/screens/ScreenEvents.h"

class DefeatView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> heartIndicator;
    engine::Ref<engine::ui::Text> defeatInformation;
    engine::Ref<engine::ui::Text> weaponPartInfo;
    engine::Ref<engine::ui::Text> fighterBadgeInfo;
    engine::Ref<engine::ui::Text> plasterInfo;
    engine::Ref<engine::ui::Button> continueAdButton;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Button> retryButton;
    engine::Ref<engine::ui::Button> skipButton;
};

class DefeatViewModel;

class DefeatModel {
public:
    using Action = std::function<void()>;

    DefeatModel();
    ~DefeatModel();
    DefeatModel(const DefeatModel&) = delete;
    DefeatModel& operator=(const DefeatModel&) = delete;

    // ---- buttons ----
    void Continue();
    void Retry();
    void Skip();
    /// The skip reward: the level counts as completed and the map follows.
    void SkipButton();
    void OpenShop();

    // ---- ad state ----
    /// CanWatchAd = a rewarded video is loaded now.
    void InitializeAdState();
    void OnRewardedVideoReadyStatusChanged(bool isReady) { CanWatchAd.SetValue(isReady); }

    /// Waits `delay` seconds of real time on the defeat view model, then runs `action`.
    static void DoDelayed(float delay, Action action);

    float duration = 10.0f;
    Utilities::Subject<bool> Locked{false};
    Utilities::Subject<bool> CanWatchAd{false};
    /// Set by a watched continue video (and the map's bullet reward); the
    /// next gun reset adds three shots and clears it.
    bool AdSuccess = false;
    Action closeAction;

private:
    friend class DefeatViewModel;
    /// Starts leaving the popup; false when a way out has already begun.
    bool BeginLeaving();
    void RunCloseActionOnce();
    /// The game manager restarts the level; the popup closes with it.
    void Restart();

    Screens::ViewModelLink<DefeatViewModel> viewModel;
    bool leaving_ = false;
};

class DefeatViewModel : public Bindmere::Core::ViewModel<DefeatView, DefeatModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Awake() override;
    void Bind() override;
    void Unbind() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void Describe(engine::Describer& d) override;

    void OnCanWatchAdStateChanged(bool initial, bool value);
    void OnLockedStateChanged(bool initial, bool value);
    /// Shows the skip button (nothing in the game calls it).
    void SkipActive();
    /// Writes why the level was lost into the registered popup's information
    /// text, localised: "You Died" for "Player_Died", "Out Of Arrow" for
    /// "Bullet_Clip_Empty", "Hostage Died" for "Hostage_Kill"; other reasons
    /// leave the text as it was.
    static void ShowFailReason(const std::string& failReason);
    /// The registered popup's rewarded "more shots" flag, read and cleared (false without it).
    static bool TakeAdSuccess();

    /// The countdown of the open popup (none while closed).
    [[nodiscard]] const std::optional<Countdown>& countdownState() const { return countdown; }

    static constexpr float retryButtonDelay = 2.0f;

private:
    engine::Routine RevealRetry();
    void Buttons(bool add);

    std::optional<Countdown> countdown;
    bool blockedByAdState = false;
    engine::RoutineHandle retryReveal_;
};
