/*
 * Drives the weapon-progress popup. UpdateRewardProgress sets a target percentage and Update eases
 * the shown number and picture toward it frame by frame; on reaching 100, ReachedFull plays the
 * label animation and then brings back the continue button. The claim button follows the model's
 * CanWatchAd value, whose handler sets both its pressable state and its pulse. Bind and Unbind
 * mirror each other, and the model reaches the view through a link to the registered view model.
 */
#include "game/economy/rewards/LootboxItemViewModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

using QuorvaleGames::AdhavenModule::Adhaven;

namespace {
void Show(const engine::Ref<engine::ui::Text>& text, bool show) {
    if (text) text->gameObject()->SetActive(show);
}
void Show(const engine::Ref<engine::ui::Button>& button, bool show) {
    if (button) button->gameObject()->SetActive(show);
}
}  // namespace

void LootboxItemView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("weaponImage", weaponImage)
        .Field("weaponBackgroundImage", weaponBackgroundImage)
        .Field("newWeaponText", newWeaponText)
        .Field("nextUnlockText", nextUnlockText)
        .Field("progressText", progressText)
        .Field("weaponName", weaponName)
        .Field("claimButton", claimButton)
        .Field("continueButton", continueButton)
        .Field("continueButtonText", continueButtonText);
}

// ---- model -------------------------------------------------------------------------------

LootboxItemModel::LootboxItemModel() : viewModel(LootboxItemViewModel::Registered()) {}

void LootboxItemModel::SetReward(const std::shared_ptr<engine::ui::Sprite>& icon,
                                 const std::string& name) {
    if (!viewModel) return;
    ShowLabels(false);
    const auto& view = *viewModel->View();
    if (view.weaponImage) view.weaponImage->SetSprite(icon);
    // The same picture goes on both images. Update changes the fill of weaponImage alone, so this
    // one stays whole behind the progress.
    if (view.weaponBackgroundImage) view.weaponBackgroundImage->SetSprite(icon);
    if (view.weaponName) view.weaponName->SetText(name);
}

void LootboxItemModel::ShowLabels(bool newWeapon) {
    if (!viewModel) return;
    const auto& view = *viewModel->View();
    Show(view.newWeaponText, newWeapon);
    Show(view.nextUnlockText, !newWeapon);
    Show(view.progressText, !newWeapon);
}

void LootboxItemModel::UnlockWeapon() {
    if (const auto& weapons = WeaponUpgradeManager::Instance(); weapons && rewardWeapon) {
        // The callback holds a copy of the link instead of this model and tests it, because the
        // popup may be gone when the video ends.
        auto link = viewModel;
        weapons->TryPurchaseWeaponWithRewarded(
            rewardWeapon,
            [link] {
                if (link) link->ClosePanel();
            },
            "UnlockWeapon-Lootbox-");
    }
    // Switched off right after the request, so the button stops taking presses until a later load
    // state switches it on again.
    CanWatchAd.SetValue(false);
}

void LootboxItemModel::InitializeAdStateTracking() {
    CanWatchAd.SetValue(Screens::RewardedVideoLoaded());
}

// ---- view model ------------------------------------------------------------------------

engine::Ref<LootboxItemViewModel> LootboxItemViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<LootboxItemViewModel>() : engine::Ref<LootboxItemViewModel>();
}

void LootboxItemViewModel::Buttons(bool add) {
    auto& view = *View();
    Screens::Wire(view.claimButton, engine::Bind<void()>(&Model(), &LootboxItemModel::UnlockWeapon),
                  add);
    Screens::Wire(view.continueButton,
                  engine::Bind<void()>(this, &LootboxItemViewModel::ClosePanel), add);
}

void LootboxItemViewModel::Bind() {
    Buttons(true);
    auto& model = Model();
    model.CanWatchAd.Subscribe(engine::Bind<void(bool, bool)>(
        this, &LootboxItemViewModel::OnCanWatchAdInitializedOrChanged));
    model.CanWatchAd.SetValue(false);
    model.CanWatchAd.SetValue(Screens::RewardedVideoLoaded());
    if (!model.CanWatchAd.Value()) Adhaven::RewardedVideo().Load();
    Adhaven::RewardedVideo().Loaded +=
        engine::Bind<void()>(this, &LootboxItemViewModel::RewardedVideo_Loaded);
}

void LootboxItemViewModel::Unbind() {
    Buttons(false);
    ResetItemProgress();
    engine::Resources::UnloadUnusedAssets();
    Model().CanWatchAd.Unsubscribe(engine::Bind<void(bool, bool)>(
        this, &LootboxItemViewModel::OnCanWatchAdInitializedOrChanged));
    Adhaven::RewardedVideo().Loaded -=
        engine::Bind<void()>(this, &LootboxItemViewModel::RewardedVideo_Loaded);
}

void LootboxItemViewModel::RewardedVideo_Loaded() {
    Model().CanWatchAd.SetValue(Screens::RewardedVideoLoaded());
}

void LootboxItemViewModel::UpdateRewardProgress(int percent) {
    targetProgress = static_cast<float>(percent);
    isUpdating = true;
    if (percent != 100) {
        HideClaimButton();
        return;
    }
    Show(View()->continueButton, false);
    ShowClaimButton();
}

void LootboxItemViewModel::ShowClaimButton() {
    auto& view = *View();
    // The text changes while the button is hidden; ReachedFull later shows it with this wording.
    if (view.continueButtonText)
        view.continueButtonText->SetText(LocalizationManager::Text("Lose it"));
    Show(view.continueButton, false);
    Show(view.claimButton, true);
    Model().CanWatchAd.SetValue(Screens::RewardedVideoLoaded());
}

void LootboxItemViewModel::HideClaimButton() {
    auto& view = *View();
    Show(view.claimButton, false);
    if (view.continueButtonText)
        view.continueButtonText->SetText(LocalizationManager::Text("Continue"));
    Model().CanWatchAd.SetValue(false);
}

void LootboxItemViewModel::ResetItemProgress() {
    // A showing closed short of 100 keeps its numbers, so the next one eases on from there.
    if (currentProgress != 100) return;
    previousProgress = 0.0f;
    currentProgress = 0;
    Model().ShowNextWeaponText();
}

void LootboxItemViewModel::Update() {
    if (!isUpdating || !Initialized()) return;
    // Stopping also snaps the eased value to the whole number, so the next showing starts from
    // what was displayed.
    if (targetProgress == static_cast<float>(currentProgress)) {
        isUpdating = false;
        previousProgress = static_cast<float>(currentProgress);
        return;
    }
    // progressTime is a rate: a 0.02 s frame gives t = 0.05, so from 0 toward 50 the value becomes
    // 2.5 and 3 is shown. Frames of 0.4 s or longer clamp to 1 and land on the target at once.
    const float t = std::clamp(progressTime * engine::Time::deltaTime(), 0.0f, 1.0f);
    previousProgress += (targetProgress - previousProgress) * t;
    // Rounding up ends the climb: the eased value only closes in on the target, but anything above
    // 49 already shows 50.
    currentProgress = static_cast<int>(std::ceil(previousProgress));
    auto& view = *View();
    if (view.progressText) view.progressText->SetText(std::to_string(currentProgress) + "%");
    if (view.weaponImage)
        view.weaponImage->SetFillAmount(static_cast<float>(currentProgress) / 100.0f);
    // Happens once per climb to 100, since the next Update finds the target met and stops.
    if (currentProgress == 100) ReachedFull();
}

void LootboxItemViewModel::ReachedFull() {
    Model().ShowNewWeaponText();
    if (newWeaponTextAnimation_) newWeaponTextAnimation_->Kill();
    auto& view = *View();
    // With no label there is no sequence to wait for, so the continue button returns at once;
    // otherwise it would stay hidden.
    if (!view.newWeaponText) {
        Show(view.continueButton, true);
        return;
    }
    auto& label = view.newWeaponText->transform();
    // Held weakly: the view model keeps the sequence.
    Screens::ViewModelLink<LootboxItemViewModel> link(engine::RefTo(this));
    newWeaponTextAnimation_ = engine::Tweens::Sequence();
    // 0.3 s up, 0.3 s down and a 0.5 s wait: the continue button returns 1.1 s after the sequence
    // starts.
    newWeaponTextAnimation_->Append(engine::TweenLocalScale(label, {1.7f, 1.7f, 1.0f}, 0.3f))
        .Append(engine::TweenLocalScale(label, {1.0f, 1.0f, 1.0f}, 0.3f))
        .AppendInterval(0.5f)
        .AppendCallback([link] {
            if (link) Show(link->View()->continueButton, true);
        });
}

void LootboxItemViewModel::OnCanWatchAdInitializedOrChanged(bool, bool value) {
    const auto& button = View()->claimButton;
    if (!button) return;
    if (claimPulse_) claimPulse_->Kill();
    claimPulse_.reset();
    auto& scale = button->transform();
    // A pulse killed midway would leave the button enlarged, so the scale is put back before a new
    // pulse starts from it.
    scale.SetLocalScale({1.0f, 1.0f, 1.0f});
    // An endless swing between 1.0 and 1.2, 0.5 s each way, that keeps running while the time
    // scale is 0.
    if (value)
        claimPulse_ = engine::TweenLocalScale(scale, 1.2f, 0.5f)
                          ->SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetIgnoreTimeScale(true)
                          .Handle();
    button->SetInteractable(value);
}
