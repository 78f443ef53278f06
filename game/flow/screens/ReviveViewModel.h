#pragma once
// The revive popup: when enemy fire takes the player's health to 0 in the
// scope, one chance per level attempt to revive, for gold or for a rewarded
// video, with a 10 s countdown in unscaled time (the popup pauses the game).
// A revive restores full health; a reject or the countdown running out runs
// the defeat action (the dying sequence).
//
// Each outcome is decided once: after a revive or the defeat has started,
// further clicks are ignored, so gold is charged at most once; a video
// request stops the countdown and ignores clicks until its outcome. "Revive"
// goes to analytics once per outcome: a gold revive and a reject when they
// happen, a video revive only when the video was watched, an aborted or
// failed video as not revived. Main thread only.

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/flow/screens/ScreenEvents.h"

class ReviveView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> remainingCircle;
    engine::Ref<engine::ui::Text> remainingText;
    engine::Ref<engine::ui::Text> requiredGoldText;
    engine::Ref<engine::ui::Button> reviveButton;
    engine::Ref<engine::ui::Button> showAdButton;
    engine::Ref<engine::ui::Button> rejectButton;
    engine::Ref<engine::AudioSource> panelSound;
};

class ReviveViewModel;

class ReviveModel {
public:
    using Action = std::function<void()>;

    ReviveModel();

    /// Keeps both actions and opens the popup.
    void OpenPanel(Action reviveAction, Action defeatAction);
    /// Prepares an opening: countdown, gold price and the gold button.
    void Initialize();
    /// One countdown step (unscaled frame time).
    void Tick();
    void Revive(bool spendResource);
    void Defeat();

    void OnReviveButtonClick();
    void OnShowAdButtonClick();
    void OnRejectButtonClick();

    float RemainingTime = 0.0f;
    int oldSecond = -1;
    bool Enable = false;
    Action reviveAction;
    Action defeatAction;

private:
    enum class Outcome { Open, WaitingForVideo, Decided };

    void SendRevive(const char* type, bool revived) const;
    void Succeed();
    void VideoFailed();
    /// Whether a video answer still belongs to `model`'s current request.
    [[nodiscard]] static bool Waiting(const engine::Ref<ReviveViewModel>& vm,
                                      const ReviveModel* model, unsigned opening);

    Screens::ViewModelLink<ReviveViewModel> viewModel;
    Outcome outcome_ = Outcome::Open;
    unsigned opening_ = 0;  // numbers openings so a late video answer is dropped
};

class ReviveViewModel : public Bindmere::Core::ViewModel<ReviveView, ReviveModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// The registered revive popup, or none.
    [[nodiscard]] static engine::Ref<ReviveViewModel> Registered();
    /// A level is torn down: its next attempt has its one offer again.
    static void AllowAgain();
    /// Whether the registered popup is open (releases do not fire then).
    [[nodiscard]] static bool IsOpen();

    /// Raises SpendResource with (Gold, -GoldRequired) when it has subscribers.
    void SpendResourceEvent();
    /// (Gold, minus the price) of a revive paid with gold.
    [[nodiscard]] static Managers::ResourceEvent& SpendResource() {
        return Managers::StaticResourceEvent<ReviveViewModel>();
    }

    bool CanRevive = true;
    float RemainingTime = 10.0f;
    int GoldRequired = 50;
    /// True between Bind and Unbind; the touch input does not fire on release then.
    bool isOpen = false;

private:
    void Buttons(bool add);
};
