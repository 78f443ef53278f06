/*
 * Runs the popup shown after a lost level: a draining countdown and buttons that lead to a
 * restart, a skip or the shop. Bind sets up one opening with a new countdown, handlers and
 * subscriptions, and Unbind takes them down. The buttons call the model, whose Locked and
 * CanWatchAd values flow back to the view model's handlers and from there to the view. Update
 * drains the heart and calls Retry when time runs out. The ways out share the model's leaving_
 * flag, so the first one begun wins, and AdSuccess carries the reward of a watched video into the
 * next gun reset.
 */
#include "game/flow/screens/DefeatViewModel.h"

#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/CrossPromoViewModel.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"

namespace {
void SetShowMoney(bool value) {
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->ShowMoney.SetValue(value);
}
}  // namespace

// ---- view -------------------------------------------------------------------------------

void DefeatView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("heartIndicator", heartIndicator)
        .Field("defeatInformation", defeatInformation)
        .Field("weaponPartInfo", weaponPartInfo)
        .Field("fighterBadgeInfo", fighterBadgeInfo)
        .Field("plasterInfo", plasterInfo)
        .Field("continueAdButton", continueAdButton)
        .Field("shopButton", shopButton)
        .Field("retryButton", retryButton)
        .Field("skipButton", skipButton);
}

// ---- model ------------------------------------------------------------------------------

DefeatModel::DefeatModel() {
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        viewModel = registry->Get<DefeatViewModel>();
}

DefeatModel::~DefeatModel() {
    CanWatchAd.SetValue(false);
}

void DefeatModel::InitializeAdState() {
    CanWatchAd.SetValue(Screens::RewardedVideoLoaded());
}

void DefeatModel::DoDelayed(float delay, Action action) {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    const auto vm = registry ? registry->Get<DefeatViewModel>() : engine::Ref<DefeatViewModel>();
    // Without a registered view model there is nothing to run the wait on, and the action is
    // dropped rather than run at once.
    if (!vm) return;
    Screens::DoDelayed(*vm, delay, std::move(action));
}

// Stays claimed until the next Bind clears it, so a second tap or a late video reward gets false
// and must do nothing more.
bool DefeatModel::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void DefeatModel::RunCloseActionOnce() {
    // The member is emptied before the call: the action runs once at most, and a new closeAction
    // that it sets is not wiped afterwards.
    auto action = std::move(closeAction);
    closeAction = {};
    if (action) action();
}

// Called by the button and by Update when the countdown ends. The restart happens at once, while
// the money display and the close action follow a second later, after the popup has been told to
// close.
void DefeatModel::Retry() {
    if (!BeginLeaving()) return;
    // Cleared before the restart, so that the gun reset which follows adds no extra shots.
    AdSuccess = false;
    DoDelayed(1.0f, [this] {
        SetShowMoney(false);
        RunCloseActionOnce();
    });
    CanWatchAd.SetValue(false);
    Restart();
}

void DefeatModel::Restart() {
    if (const auto& game = GameManager::Instance()) game->RetryGame();
    if (viewModel) viewModel->CloseImmediate();
}

void DefeatModel::Continue() {
    if (leaving_) return;
    Locked.SetValue(true);
    AdSuccess = false;
    if (const auto& game = GameManager::Instance()) {
        game->ShowRewardedVideo(
            [this] {
                // The way out is claimed when the reward arrives, not at the tap, so an unfinished
                // video does not use up the popup's one exit. If Retry or the countdown got there
                // first, the reward is ignored.
                if (!BeginLeaving()) return;
                Locked.SetValue(false);
                CanWatchAd.SetValue(false);
                DoDelayed(0.05f, [this] {
                    // Must be set before Restart, because the gun reset of the new attempt reads
                    // it through TakeAdSuccess.
                    AdSuccess = true;
                    SetShowMoney(false);
                    RunCloseActionOnce();
                    Restart();
                });
            },
            {}, "DefeatRewardVideo");
    }
    Locked.SetValue(false);
}

void DefeatModel::Skip() {
    if (leaving_) return;
    Locked.SetValue(true);
    AdSuccess = false;
    if (const auto& game = GameManager::Instance())
        game->ShowRewardedVideo([this] { SkipButton(); }, {}, "GetSkipRewardShow");
    Locked.SetValue(false);
}

void DefeatModel::SkipButton() {
    if (!BeginLeaving()) return;
    // Raised before the fade, so that InitializeCrossPromo below decides its panels by the new
    // count: a player with 1 completed level now has 2, enough for the map panel.
    PlayerData::AddToLastPlayedLevel(1);
    Locked.SetValue(false);
    CanWatchAd.SetValue(false);
    const auto& ui = UIManager::Instance();
    if (!ui) return;
    // The callback holds its own copy of the link and tests it, so it does not depend on this
    // model.
    auto vm = viewModel;
    ui->FadeIn(
        {},
        [vm] {
            // The player loses gun control and stops on its path before the level is disposed.
            // SkipGame comes last, once the level and the popup have been dealt with.
            if (const auto& player = Controller::PlayerController::Instance()) {
                player->isGunControl = false;
                if (player->playerPath) player->playerPath->ChangeSpeed(0.0f);
            }
            if (const auto promo = CrossPromoViewModel::Registered()) promo->InitializeCrossPromo();
            if (const auto& levels = LevelManager::Instance()) levels->DisposeLevel();
            if (vm) vm->CloseImmediate();
            if (const auto& game = GameManager::Instance()) game->SkipGame();
        },
        1.0f, 0.0f);
}

// Does not claim the way out, since the player comes back here. The return goes through Open and a
// new Bind, so the countdown starts again from its full duration.
void DefeatModel::OpenShop() {
    const auto& ui = UIManager::Instance();
    if (leaving_ || !ui) return;
    // The shop replaces the popup; its close brings the popup back, bound anew.
    auto vm = viewModel;
    ui->ShowShopPopup([vm] {
        SetShowMoney(true);
        if (vm) vm->Open({});
    });
}

// ---- view model ------------------------------------------------------------------------

void DefeatViewModel::Awake() {
    // Keeps Update off until Bind has made a countdown.
    SetEnabled(false);
}

void DefeatViewModel::Bind() {
    auto& model = Model();
    auto& view = *View();
    model.leaving_ = false;
    // Has to exist before CanWatchAd is subscribed, because that handler freezes the countdown and
    // does nothing to it when there is none.
    countdown.emplace(model.duration);
    blockedByAdState = false;
    if (view.heartIndicator) view.heartIndicator->SetFillAmount(1.0f);
    if (view.retryButton) view.retryButton->SetInteractable(true);
    Buttons(true);
    model.Locked.Subscribe(
        engine::Bind<void(bool, bool)>(this, &DefeatViewModel::OnLockedStateChanged));
    model.CanWatchAd.Subscribe(
        engine::Bind<void(bool, bool)>(this, &DefeatViewModel::OnCanWatchAdStateChanged));
    SetEnabled(true);
    if (view.retryButton) {
        // A reveal tween from an earlier opening could still be scaling the button; RevealRetry
        // targets the transform so that this call finds it.
        engine::Tweens::Kill(view.retryButton->transform());
        view.retryButton->gameObject()->SetActive(false);
        retryReveal_ = StartRoutine(RevealRetry());
    }
    // The tally of what this level collected comes with the victory screen's model.
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CloseLowHealthAnimation();
}

engine::Routine DefeatViewModel::RevealRetry() {
    co_await engine::WaitRealtime(retryButtonDelay);
    const auto& button = View()->retryButton;
    // The popup may have closed during the wait, and the button must not appear then.
    if (!button || !View()->IsActive()) co_return;
    button->gameObject()->SetActive(true);
    auto& t = button->transform();
    t.SetLocalScale(engine::Vector3::zero());
    // Ignores the time scale, so the button still grows while the game is paused. OutBack goes
    // slightly past full size before it settles.
    engine::TweenLocalScale(t, engine::Vector3::one(), 0.1f)
        ->SetEase(engine::Ease::OutBack)
        .SetIgnoreTimeScale()
        .SetTarget(t);
}

// Mirrors Bind: each handler is removed with the same object and method it was added with.
// Stopping the reveal keeps it from acting on a closed popup, and countdownState reads as none
// afterwards.
void DefeatViewModel::Unbind() {
    SetEnabled(false);
    Buttons(false);
    auto& model = Model();
    model.Locked.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &DefeatViewModel::OnLockedStateChanged));
    model.CanWatchAd.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &DefeatViewModel::OnCanWatchAdStateChanged));
    if (retryReveal_) StopRoutine(retryReveal_);
    countdown.reset();
}

// Keeps no record of what is bound, so each call with true needs one with false before the next.
void DefeatViewModel::Buttons(bool add) {
    auto& view = *View();
    auto& model = Model();
    const auto wire = [add](const auto& button, const engine::Delegate<void()>& handler) {
        Screens::Wire(button, handler, add);
    };
    wire(view.retryButton, engine::Bind<void()>(&model, &DefeatModel::Retry));
    wire(view.skipButton, engine::Bind<void()>(&model, &DefeatModel::Skip));
    wire(view.continueAdButton, engine::Bind<void()>(&model, &DefeatModel::Continue));
    wire(view.shopButton, engine::Bind<void()>(&model, &DefeatModel::OpenShop));
}

void DefeatViewModel::OnCanWatchAdStateChanged(bool /*initial*/, bool value) {
    if (const auto& button = View()->continueAdButton) button->SetInteractable(value);
    if (!countdown) return;
    // blockedByAdState makes each change count once: a second false does not block again, and a
    // true without an earlier block leaves the countdown alone.
    if (!value && !blockedByAdState) {
        countdown->SetBlockState(true);
        blockedByAdState = true;
    } else if (value && blockedByAdState) {
        countdown->SetBlockState(false);
        blockedByAdState = false;
    }
}

void DefeatViewModel::OnLockedStateChanged(bool /*initial*/, bool value) {
    if (View()->screenBlocker()) View()->ToggleScreenBlocker(value);
}

void DefeatViewModel::Update() {
    if (!countdown || !Initialized()) return;
    auto& view = *View();
    // The fill is the share of time left: 7.5 s of 10 gives 0.75. The duration must therefore not
    // be zero.
    if (view.heartIndicator)
        view.heartIndicator->SetFillAmount(
            static_cast<float>(countdown->RemainingSeconds() / Model().duration));
    // A disabled continue button means no automatic restart. Disabling it here also makes the
    // condition false in the next frame, so Retry is called once, and AdSuccess holds it back when
    // a watched video is already restarting the level.
    if (countdown->Finished() && view.continueAdButton && view.continueAdButton->interactable() &&
        !Model().AdSuccess) {
        view.continueAdButton->SetInteractable(false);
        Model().Retry();
    }
}

void DefeatViewModel::OnApplicationPause(bool paused) {
    if (countdown && View()->IsActive()) countdown->SetBlockState(paused);
}

void DefeatViewModel::OnApplicationFocus(bool focused) {
    if (countdown && View()->IsActive()) countdown->SetBlockState(!focused);
}

void DefeatViewModel::SkipActive() {
    if (const auto& button = View()->skipButton) button->gameObject()->SetActive(true);
}

void DefeatViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
}

void DefeatViewModel::ShowFailReason(const std::string& failReason) {
    // Each pair holds the reported reason and the key looked up in LocalizationManager. The reason
    // has to match exactly, including case.
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"Player_Died", "You Died"},
        {"Bullet_Clip_Empty", "Out Of Arrow"},
        {"Hostage_Kill", "Hostage Died"}};
    const auto& registry = Bindmere::Core::UIModule::Instance();
    const auto defeat =
        registry ? registry->Get<DefeatViewModel>() : engine::Ref<DefeatViewModel>();
    if (!defeat || !defeat->View() || !defeat->View()->defeatInformation) return;
    for (const auto& [reason, key] : kTexts)
        if (failReason == reason) {
            defeat->View()->defeatInformation->SetText(LocalizationManager::Text(key));
            return;
        }
}

bool DefeatViewModel::TakeAdSuccess() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    const auto defeat =
        registry ? registry->Get<DefeatViewModel>() : engine::Ref<DefeatViewModel>();
    // The flag is cleared as it is read, so one video pays for one gun reset and a second call
    // returns false.
    if (!defeat || !defeat->Initialized() || !defeat->Model().AdSuccess) return false;
    defeat->Model().AdSuccess = false;
    return true;
}
