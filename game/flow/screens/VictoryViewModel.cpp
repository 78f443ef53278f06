/*
 * Drives the victory popup from opening to closing. Bind connects the buttons, counters and ad
 * state to the shared tally, then starts the loot-box fill, the multiplier choice and the wait for
 * Continue; Unbind takes the button, counter and ad-state handlers off again, because the tally
 * outlives the popup. One routine handle carries the pending reveal of Continue, so an
 * interstitial can stop it and start it afresh. The tweens and the reveal wait ignore the time
 * scale, so they run on while the game is paused.
 */
#include "game/flow/screens/VictoryViewModel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Culture.h"
#include "engine/core/Timing.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

// Builds a counter's text callback: a plus sign, then the number with grouped thousands and no
// decimals. In an English culture 1500 reads "+ 1,500" with blank set and "+1,500" without.
NumberAnimator::Formatter Plus(bool blank) {
    return [blank](int value) {
        return foundation::Format(engine::Culture::Current(), blank ? "+ {0:n0}" : "+{0:n0}",
                                  value);
    };
}

// Switches the whole button object, not just its interactable flag. A button missing from the view
// is passed over, so callers need no check of their own.
void Show(const engine::Ref<engine::ui::Button>& button, bool show) {
    if (button) button->gameObject()->SetActive(show);
}

// Text made up only of blanks must return early, since substr throws when it starts at npos. For "
// ab " the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Callers must test the result: without a UI module the reference is empty.
engine::Ref<VictoryViewModel> VictoryViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<VictoryViewModel>() : engine::Ref<VictoryViewModel>();
}

// The count sits on the screen object and not in the shared tally, so it lasts only as long as
// that screen does.
void VictoryViewModel::CountHeadShot() {
    if (const auto victory = Registered()) ++victory->HeadShotCount;
}

void VictoryViewModel::CountDeath() {
    if (const auto victory = Registered()) ++victory->TotalDeadCount;
}

// The real-time clock lets the action run even while the time scale is zero.
void VictoryViewModel::StartDelay(float delay, std::function<void()> action) {
    engine::Timing::RunDelayed(*this, delay, std::move(action), engine::TimingClock::Realtime);
}

// ---- bind -------------------------------------------------------------------------------

void VictoryViewModel::OnDestroy() {
    // bound_ holds from Bind to Unbind, so a popup that was already closed is not unbound a second
    // time.
    if (bound_) Unbind();
}

void VictoryViewModel::Bind() {
    bound_ = true;
    auto& model = Model();
    auto& view = *View();
    GamblingController::SpinRewardChanged() +=
        engine::Bind<void(float)>(this, &VictoryViewModel::OnSpinRewardChanged);
    if (view.continueButton) {
        view.continueButton->SetInteractable(true);
        view.continueButton->onClick().AddListener(
            engine::Bind<void()>(&model, &VictoryModel::Continue));
    }
    // Continue is interactable and wired by now, so hiding its object is what keeps it from being
    // pressed before the reveal.
    Show(view.continueButton, false);
    if (view.mapButton)
        view.mapButton->onClick().AddListener(
            engine::Bind<void()>(&model, &VictoryModel::MapButtonControl));
    if (view.crossPromoLargeCloseButton)
        view.crossPromoLargeCloseButton->onClick().AddListener(
            engine::Bind<void()>(&model, &VictoryModel::CrossPromoLargeClose));
    if (view.multiplyRewardAdButton)
        view.multiplyRewardAdButton->onClick().AddListener(
            engine::Bind<void()>(&model, &VictoryModel::RewardedContinue));
    Show(view.mapButton, false);
    // The colon and the unit are added here, around the translated words. A best distance of 12.5
    // ends the line with ":  12.50m".
    if (view.bestDistance)
        view.bestDistance->SetText(Trim(LocalizationManager::Text("Best Distance : m")) + ":  " +
                                   foundation::Format("{0:0.00}", PlayerData::BestDistance()) +
                                   "m");
    BindCounters();
    if (view.contentRoot())
        if (const auto source = view.contentRoot()->GetComponent<engine::AudioSource>())
            if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(source);
    model.CanWatchAd.Subscribe(
        engine::Bind<void(bool, bool)>(this, &VictoryViewModel::OnCanWatchAdInitializedOrChanged));
    // The value is shared and outlives the popup, so it is reset before the real load state is
    // read from the ad service below.
    model.CanWatchAd.SetValue(false);
    if (const auto topBar = TopBarViewModel::FindView()) {
        ShowHud(topBar->topBarRoot, true);
        if (topBar->topBarSettingButton)
            topBar->topBarSettingButton->gameObject()->SetActive(false);
    }
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CloseLowHealthAnimation();
    model.ResourceUpgradeValues();
    model.CanWatchAd.SetValue(Adhaven::RewardedVideo().IsLoaded());
    GamblingSystemController();
    // A video is requested only when none is loaded. If CanWatchAd turns true later, the
    // subscription above lights the multiply button while the popup is open.
    if (!model.CanWatchAd.Value()) Adhaven::RewardedVideo().Load();
    InitializeContinueButtonState();
    // An interstitial over the popup restarts the wait for Continue: Shown stops it and Closed
    // begins it again. Both handlers remove themselves, Shown as soon as it runs and Closed once
    // its reveal is done.
    Adhaven::Interstitial().Closed +=
        engine::Bind<void(bool)>(this, &VictoryViewModel::AfterIntersButton);
    Adhaven::Interstitial().Shown +=
        engine::Bind<void()>(this, &VictoryViewModel::BeforeIntersButton);
}

void VictoryViewModel::BindCounters() {
    auto& model = Model();
    auto& view = *View();
    struct Row {
        engine::Ref<engine::ui::Text> text;
        Utilities::Subject<int>* value;
        float duration;
        bool blank;
    };
    // Three rows have a duration of 0 and the other seven one of 1.5. Only the completion row
    // drops the space after the plus sign.
    const Row rows[] = {{view.earnedMoneyIndicator, &model.EarnedMoney, 1.5f, true},
                        {view.headMoneyIndicator, &model.HeadMoney, 0.0f, true},
                        {view.oneShotTwoKillIndicator, &model.OneShotMoney, 0.0f, true},
                        {view.completeIndicator, &model.LevelComplete, 1.5f, false},
                        {view.eMoneyIndicator, &model.Money, 1.5f, true},
                        {view.eGoldIndicator, &model.Gold, 1.5f, true},
                        {view.eWeaponPartIndicator, &model.WeaponPart, 1.5f, true},
                        {view.eFighterBadgeIndicator, &model.FighterBadge, 1.5f, true},
                        {view.ePlasterIndicator, &model.Plaster, 1.5f, true},
                        {view.exMoneyIndicator, &model.ExMoney, 0.0f, true}};
    counters_.clear();
    for (const auto& row : rows) {
        Counter counter{row.value,
                        std::make_shared<NumberAnimator>(row.text, row.duration, Plus(row.blank)),
                        {}};
        // The handler captures this bare pointer. The shared_ptr in the same Counter keeps the
        // animator alive, and moving the Counter into the vector does not move the animator
        // itself.
        NumberAnimator* animator = counter.animator.get();
        counter.handler =
            Utilities::Subject<int>::SubscriptionCallback([animator](bool initial, int value) {
                // The initial call sets the starting number directly; later changes go through
                // UpdateValue.
                if (initial)
                    animator->InitializeValue(value);
                else
                    animator->UpdateValue(value);
            });
        counters_.push_back(std::move(counter));
    }
    // Subscribing waits until the Counters are in the vector, so the handler passed here is the
    // stored one that UnbindCounters hands back.
    for (auto& counter : counters_) counter.value->Subscribe(counter.handler);
}

void VictoryViewModel::UnbindCounters() {
    // Unsubscribing must come before the clear, which releases the animators that the handlers
    // point to.
    for (auto& counter : counters_) counter.value->Unsubscribe(counter.handler);
    counters_.clear();
}

// ---- loot box, multiplier, continue -----------------------------------------------------

void VictoryViewModel::ShowLootBoxProgress() {
    auto& view = *View();
    const auto& boxes = LootBoxManager::Instance();
    const auto progress =
        boxes ? boxes->GetLootBoxProgress(PlayerData::LastPlayedLevel()) : LootBoxProgress{};
    // The whole loot-box section shows only when the progress names a box; the fill needs the
    // image as well.
    if (view.lootBoxRoot) view.lootBoxRoot->SetActive(progress.box != nullptr);
    if (!progress.box || !view.lootBoxImage) return;
    // The references are copied into the callback because the tween goes on calling it after this
    // method has returned.
    const auto image = view.lootBoxImage;
    const auto text = view.lootBoxText;
    // The cast cuts the fraction off, so a fill of 0.456 reads "%45". The label follows the
    // image's actual fill and not the target.
    const auto showFill = [image, text] {
        if (image && text)
            text->SetText("%" + std::to_string(static_cast<int>(100.0f * image->fillAmount())));
    };
    // The old fill and its label are set first, so the tween starts from them. Going from 0.25 to
    // 0.5, the label climbs from %25 to %50 in 0.8 s.
    image->SetFillAmount(progress.before);
    showFill();
    engine::TweenFillAmount(*image, progress.after, 0.8f)
        ->SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale(true)
        .OnUpdate(showFill);
}

void VictoryViewModel::GamblingSystemController() {
    auto& view = *View();
    // Level 7 leaves a remainder of 1 and gets the fixed X2; level 8 leaves 0 and gets the
    // spinning bar. An even level without a bar in the view also falls back to X2.
    const bool odd = PlayerData::LastPlayedLevel() % 2 != 0;
    if (odd || !view.gambling) {
        if (view.gambling) view.gambling->gameObject()->SetActive(false);
        if (view.claimCount) view.claimCount->SetText("X2");
        return;
    }
    // Passed on before the object is activated, so the bar has its setting when the spin starts.
    view.gambling->showBar = view.showGampling;
    view.gambling->gameObject()->SetActive(true);
    view.gambling->StartSpin();
}

void VictoryViewModel::OnSpinRewardChanged(float value) {
    // The event belongs to the class and not to this screen, so a change may arrive while no view
    // is attached. A value of 2.5 shows as "X2.5".
    if (View() && View()->claimCount)
        View()->claimCount->SetText("X" + foundation::Format("{0}", value));
}

void VictoryViewModel::InitializeContinueButtonState() {
    ShowLootBoxProgress();
    auto& view = *View();
    // A tween still running on a button would go on writing its transform and fight the coming
    // reveal.
    if (view.continueButton) engine::Tweens::Kill(&view.continueButton->transform());
    if (view.mapButton) engine::Tweens::Kill(&view.mapButton->transform());
    Show(view.continueButton, false);
    // At most one reveal may be pending. Stopping the old one makes the delay count from now.
    if (_coruntine) StopRoutine(_coruntine);
    _coruntine = StartRoutine(RevealContinueAfter(continueButtonDelay(), false));
}

// The flag tells the two callers apart. After the opening it is false, and the Closed handler
// stays for an interstitial still to come; after an interstitial it is true, and the handler goes
// once the button is out.
engine::Routine VictoryViewModel::RevealContinueAfter(float seconds, bool unsubscribeAfter) {
    co_await engine::WaitRealtime(seconds);
    RevealContinue();
    if (unsubscribeAfter)
        Adhaven::Interstitial().Closed -=
            engine::Bind<void(bool)>(this, &VictoryViewModel::AfterIntersButton);
}

void VictoryViewModel::RevealContinue() {
    const auto& button = View()->continueButton;
    if (!button) return;
    button->gameObject()->SetActive(true);
    // The tween starts from the current scale, so zero makes the button pop out of nothing.
    // OutBack carries it slightly past full size before it settles at 1.
    button->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::TweenLocalScale(button->transform(), engine::Vector3{1.0f, 1.0f, 1.0f}, 0.1f)
        ->SetEase(engine::Ease::OutBack)
        .SetIgnoreTimeScale(true);
}

void VictoryViewModel::BeforeIntersButton() {
    // Both cases are covered: a reveal still waiting is stopped, and a button already shown is
    // hidden again.
    if (_coruntine) StopRoutine(_coruntine);
    Show(View()->continueButton, false);
    Adhaven::Interstitial().Shown -=
        engine::Bind<void()>(this, &VictoryViewModel::BeforeIntersButton);
}

// Starts the full delay over. If the popup opens at 0 s and the interstitial closes at 10 s,
// Continue appears at 11.75 s.
void VictoryViewModel::AfterIntersButton(bool) {
    Show(View()->continueButton, false);
    if (_coruntine) StopRoutine(_coruntine);
    _coruntine = StartRoutine(RevealContinueAfter(continueButtonDelay(), true));
}

void VictoryViewModel::OnCanWatchAdInitializedOrChanged(bool, bool value) {
    auto& view = *View();
    const auto& button = view.multiplyRewardAdButton;
    const auto& container = view.multiplyRewardAdButtonContainer;
    auto* graphic = button ? button->GetComponent<engine::ui::Graphic>().get() : nullptr;
    // The container's tween serves as the sign that the pulse is running; no separate flag is
    // kept.
    const bool animating = container && engine::Tweens::IsTweening(&container->transform());
    // The old pulse is ended before a new one may start. Without this a second true would stack
    // another pair of endless loops on the first, and the scale could stay anywhere between 1 and
    // 1.2.
    if (animating) {
        if (graphic) engine::Tweens::Kill(graphic);
        engine::Tweens::Kill(&container->transform());
        container->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (value) {
        if (graphic) {
            graphic->SetColor(engine::Color{0.75f, 0.75f, 0.75f, 1.0f});
            // Minus one loops without end, and Yoyo runs each second pass backwards: half a second
            // to green, half a second back to grey.
            engine::TweenColor(*graphic, engine::Color{0.0f, 1.0f, 0.0f, 1.0f}, 0.5f)
                ->SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetIgnoreTimeScale(true);
        }
        if (container) {
            container->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            engine::TweenLocalScale(container->transform(), engine::Vector3{1.2f, 1.2f, 1.2f}, 0.5f)
                ->SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetIgnoreTimeScale(true);
        }
    } else if (animating && graphic) {
        // Greyed only when a pulse was just stopped; a button that was not pulsing keeps its own
        // colour.
        graphic->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    if (button) button->SetInteractable(value);
}

// ---- unbind -----------------------------------------------------------------------------

void VictoryViewModel::Unbind() {
    // Cleared first, so a later OnDestroy leaves the closed popup alone. Each removal below must
    // name the same object and method that Bind used.
    bound_ = false;
    auto& model = Model();
    auto& view = *View();
    if (view.continueButton)
        view.continueButton->onClick().RemoveListener(
            engine::Bind<void()>(&model, &VictoryModel::Continue));
    if (view.mapButton)
        view.mapButton->onClick().RemoveListener(
            engine::Bind<void()>(&model, &VictoryModel::MapButtonControl));
    if (view.crossPromoLargeCloseButton)
        view.crossPromoLargeCloseButton->onClick().RemoveListener(
            engine::Bind<void()>(&model, &VictoryModel::CrossPromoLargeClose));
    if (view.multiplyRewardAdButton)
        view.multiplyRewardAdButton->onClick().RemoveListener(
            engine::Bind<void()>(&model, &VictoryModel::RewardedContinue));
    UnbindCounters();
    // Every VictoryModel shares this subject, so a subscription left behind would go on calling
    // into a closed screen.
    model.CanWatchAd.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &VictoryViewModel::OnCanWatchAdInitializedOrChanged));
    GamblingController::SpinRewardChanged() -=
        engine::Bind<void(float)>(this, &VictoryViewModel::OnSpinRewardChanged);
    if (view.contentRoot())
        if (const auto source = view.contentRoot()->GetComponent<engine::AudioSource>())
            if (const auto& audio = Managers::AudioManager::Instance()) audio->Unregister(source);
    if (view.showGampling && view.gambling) view.gambling->gameObject()->SetActive(false);
}

// ---- data -------------------------------------------------------------------------------

void VictoryView::Describe(engine::Describer& d) {
    // The base view's fields come first. A widget added to the class needs an entry here too, or
    // it is not described.
    AnimatedView::Describe(d);
    d.Field("earnedMoneyIndicator", earnedMoneyIndicator)
        .Field("headMoneyIndicator", headMoneyIndicator)
        .Field("oneShotTwoKillIndicator", oneShotTwoKillIndicator)
        .Field("exMoneyIndicator", exMoneyIndicator)
        .Field("eMoneyIndicator", eMoneyIndicator)
        .Field("eGoldIndicator", eGoldIndicator)
        .Field("eWeaponPartIndicator", eWeaponPartIndicator)
        .Field("eFighterBadgeIndicator", eFighterBadgeIndicator)
        .Field("ePlasterIndicator", ePlasterIndicator)
        .Field("completeIndicator", completeIndicator)
        .Field("lootBoxImage", lootBoxImage)
        .Field("lootBoxText", lootBoxText)
        .Field("bestDistance", bestDistance)
        .Field("goldIndicator", goldIndicator)
        .Field("mMoneyIndicator", mMoneyIndicator)
        .Field("ticketCountIndicator", ticketCountIndicator)
        .Field("headShotCount", headShotCount)
        .Field("totalKillCount", totalKillCount)
        .Field("multiplyRewardAdButton", multiplyRewardAdButton)
        .Field("multiplyRewardAdButtonContainer", multiplyRewardAdButtonContainer)
        .Field("continueButton", continueButton)
        .Field("mapButton", mapButton)
        .Field("crossPromoLargeCloseButton", crossPromoLargeCloseButton)
        .Field("crossPromoLargePopup", crossPromoLargePopup)
        .Field("lootBoxRoot", lootBoxRoot)
        .Field("topPanel", topPanel)
        .Field("claimCount", claimCount)
        .Field("gambling", gambling)
        .Field("showGampling", showGampling);
}

// Adds no fields of its own: the counts and the routine handle are run-time state.
void VictoryViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
}
