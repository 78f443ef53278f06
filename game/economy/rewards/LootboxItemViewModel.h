#pragma once
// The weapon-progress popup, opened after a win while weapons remain to
// unlock: the next weapon's picture filled to the percentage, the percentage
// easing up from where the last showing left it (rounded up, on game time),
// and at 100 % the new-weapon label with a short scale punch, a claim button
// that unlocks the weapon for a rewarded video, and, 0.5 s after the punch,
// the continue button reading "Lose it". The claim button is pressable and
// pulses only while a video is loaded; a video not loaded when the popup
// opens is asked for, and the wrapper's loaded event switches the button on.
// A showing that reached 100 % starts the next one from 0. Main thread only.

#include <string>

#include "engine/core/Delegate.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/player/weapons/WeaponData.h"

class LootboxItemView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> weaponImage;
    engine::Ref<engine::ui::Image> weaponBackgroundImage;
    engine::Ref<engine::ui::Text> newWeaponText;
    engine::Ref<engine::ui::Text> nextUnlockText;
    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::ui::Text> weaponName;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::ui::Text> continueButtonText;
};

class LootboxItemViewModel;

class LootboxItemModel {
public:
    LootboxItemModel();

    /// The weapon's picture on both images and its name; the next-unlock labels shown.
    void SetReward(const std::shared_ptr<engine::ui::Sprite>& icon, const std::string& name);
    void ShowNewWeaponText() { ShowLabels(true); }
    void ShowNextWeaponText() { ShowLabels(false); }
    /// The claim button: a rewarded video at "UnlockWeapon-Lootbox-" + the
    /// weapon's name; earned, the weapon is owned and the popup closes.
    void UnlockWeapon();
    /// The claim button's state from whether a video is loaded now.
    void InitializeAdStateTracking();
    void OnRewardedReadyStatusChanged(bool isReady) { CanWatchAd.SetValue(isReady); }

    std::shared_ptr<Models::WeaponData> rewardWeapon;
    Utilities::Subject<bool> CanWatchAd{true};

private:
    void ShowLabels(bool newWeapon);

    Screens::ViewModelLink<LootboxItemViewModel> viewModel;
};

class LootboxItemViewModel : public Bindmere::Core::ViewModel<LootboxItemView, LootboxItemModel> {
public:
    /// Easing rate of the shown percentage, per second of game time.
    static constexpr float progressTime = 2.5f;

    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    /// Eases the shown percentage toward the target while one is set.
    void Update() override;

    /// Eases toward `percent`; exactly 100 offers the weapon, anything else
    /// only lets the player go on.
    void UpdateRewardProgress(int percent);
    void ShowClaimButton();
    void HideClaimButton();
    void ClosePanel() { Close({}); }
    /// After a showing that reached 100 %, the next eases from 0.
    void ResetItemProgress();
    void OnCanWatchAdInitializedOrChanged(bool initial, bool value);
    void RewardedVideo_Loaded();

    [[nodiscard]] int CurrentProgress() const { return currentProgress; }
    [[nodiscard]] bool IsUpdating() const { return isUpdating; }

    /// The registered popup, or none.
    [[nodiscard]] static engine::Ref<LootboxItemViewModel> Registered();

private:
    void Buttons(bool add);
    void ReachedFull();

    float previousProgress = 0.0f;
    int currentProgress = 0;
    float targetProgress = 0.0f;
    bool isUpdating = false;
    engine::SequencePtr newWeaponTextAnimation_;
    engine::TweenPtr claimPulse_;
};
