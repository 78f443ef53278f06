/*
 * Runs the revive offer as a small state machine around outcome_. Bind calls Initialize, which
 * resets the state and the countdown; Update then feeds Tick until a button or the timeout settles
 * the matter. Open accepts a choice, WaitingForVideo holds while the ad request is pending, and
 * Decided is final for that opening. Success refills health and runs the revive action through the
 * close callback, while Defeat runs the defeat action directly and leaves closing to its caller.
 */
#include "game/flow/screens/ReviveViewModel.h"

#include <cstdint>
#include <string>

#include "engine/core/Time.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

// ---- view -------------------------------------------------------------------------------

void ReviveView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("remainingCircle", remainingCircle)
        .Field("remainingText", remainingText)
        .Field("requiredGoldText", requiredGoldText)
        .Field("reviveButton", reviveButton)
        .Field("showAdButton", showAdButton)
        .Field("rejectButton", rejectButton)
        .Field("panelSound", panelSound);
}

// ---- model ------------------------------------------------------------------------------

ReviveModel::ReviveModel() {
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        viewModel = registry->Get<ReviveViewModel>();
}

void ReviveModel::OpenPanel(Action revive, Action defeat) {
    reviveAction = std::move(revive);
    defeatAction = std::move(defeat);
    if (viewModel) viewModel->Open({});
}

// Needs a live view model and view. It resets everything an earlier opening may have changed,
// including the outcome.
void ReviveModel::Initialize() {
    // A video answer carries the number of the opening that asked for it, so raising it here makes
    // answers to earlier openings fail the check in Waiting.
    ++opening_;
    outcome_ = Outcome::Open;
    RemainingTime = viewModel->RemainingTime;
    // No displayed second is -1 at the start, so the first Tick writes the text.
    oldSecond = -1;
    Enable = true;
    auto& view = *viewModel->View();
    if (view.requiredGoldText)
        view.requiredGoldText->SetText(std::to_string(viewModel->GoldRequired));
    if (view.panelSound && PlayerData::SoundEnabled()) view.panelSound->Play();
    // Without a resources manager the gold counts as 0, which disables the button at the default
    // price of 50. Having exactly the price is enough.
    const auto& resources = Managers::ResourcesManager::Instance();
    const int gold = resources ? resources->Get(Managers::Resources_Enum::Gold) : 0;
    if (view.reviveButton) view.reviveButton->SetInteractable(gold >= viewModel->GoldRequired);
}

void ReviveModel::Tick() {
    if (!Enable) return;
    RemainingTime -= engine::Time::unscaledDeltaTime();
    // Adding one before truncating shows the second in progress: 9.5 s left gives 10 and 0.4 s
    // gives 1. Zero is reached once the remaining time drops below 0, so the last second is shown
    // in full.
    const int second = static_cast<int>(RemainingTime + 1.0f);
    auto& view = *viewModel->View();
    if (view.remainingCircle)
        view.remainingCircle->SetFillAmount(RemainingTime / viewModel->RemainingTime);
    // The text is rewritten when the whole second changes, not on each frame.
    if (second != oldSecond) {
        if (view.remainingText) view.remainingText->SetText(std::to_string(second));
        oldSecond = second;
    }
    if (second > 0) return;
    // Stops further ticks first, so the timeout cannot run a second time while the popup is
    // closing.
    Enable = false;
    viewModel->Close({});
    Defeat();
}

void ReviveModel::SendRevive(const char* type, bool revived) const {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    parameters.insert_or_assign("Type", engine::Value(type));
    parameters.insert_or_assign("Revived", engine::Value(revived ? "True" : "False"));
    Screens::SendCloudEvent("Revive", parameters);
}

// Both buttons come through here. Any choice stops the countdown, and an attempt made while a
// video is pending or after a decision returns at once.
void ReviveModel::Revive(bool spendResource) {
    if (outcome_ != Outcome::Open) return;
    Enable = false;
    if (spendResource) {
        // Decided is set before the event and the charge, so a repeated call from either cannot
        // charge twice.
        outcome_ = Outcome::Decided;
        SendRevive("Gold", true);
        viewModel->SpendResourceEvent();
        Succeed();
        return;
    }
    // Set before the request goes out, so an answer that arrives during the call itself is already
    // accepted by Waiting.
    outcome_ = Outcome::WaitingForVideo;
    const auto& game = GameManager::Instance();
    // With no game manager there is nobody to show the video, so it counts as a failed request and
    // the buttons work again.
    if (!game) {
        VideoFailed();
        return;
    }
    // Taken by value, so the callbacks keep the number of this opening even after opening_ moves
    // on.
    const unsigned opening = opening_;
    auto* self = this;
    auto vm = viewModel;  // a weak link: a late answer after the popup is gone is dropped
    // The model lives as long as its view model; an answer for an earlier
    // opening (or after the popup was replaced) is dropped.
    game->ShowRewardedVideo(
        [vm, self, opening] {
            if (!Waiting(vm.Get(), self, opening)) return;
            self->outcome_ = Outcome::Decided;
            self->SendRevive("Rewarded", true);
            self->Succeed();
        },
        [vm, self, opening] {
            if (!Waiting(vm.Get(), self, opening)) return;
            self->VideoFailed();
        },
        "Review");
}

bool ReviveModel::Waiting(const engine::Ref<ReviveViewModel>& vm, const ReviveModel* model,
                          unsigned opening) {
    // The order matters: the view model must be alive and still own this very model before the raw
    // pointer is dereferenced. The outcome test also drops a second answer, since the first one
    // moved the state away from WaitingForVideo.
    return vm && vm->Initialized() && &vm->Model() == model && model->opening_ == opening &&
           model->outcome_ == Outcome::WaitingForVideo;
}

void ReviveModel::VideoFailed() {
    // Reported once per failed request; the popup waits for another button
    // with its countdown stopped.
    SendRevive("Rewarded", false);
    outcome_ = Outcome::Open;
}

// Health is full before the close starts, so the revive action, run from the close callback, finds
// a restored player.
void ReviveModel::Succeed() {
    if (const auto& player = Controller::PlayerController::Instance())
        player->Health = player->MaxHealth();
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CloseLowHealthAnimation();
    auto action = reviveAction;
    viewModel->Close([action] {
        if (action) action();
    });
}

// Refuses only a decided outcome. A pending video is kept out by the callers: Tick is stopped by
// Enable, and the reject button requires Open.
void ReviveModel::Defeat() {
    if (outcome_ == Outcome::Decided) return;
    outcome_ = Outcome::Decided;
    Enable = false;
    SendRevive("Reject", false);
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CloseLowHealthAnimation();
    if (defeatAction) defeatAction();
}

void ReviveModel::OnReviveButtonClick() {
    Revive(true);
}
void ReviveModel::OnShowAdButtonClick() {
    Revive(false);
}

void ReviveModel::OnRejectButtonClick() {
    if (outcome_ != Outcome::Open) return;
    // Reject settles the defeat before closing, whereas the timeout in Tick begins the close
    // first.
    Defeat();
    viewModel->Close({});
}

// ---- view model ------------------------------------------------------------------------

void ReviveViewModel::Bind() {
    Buttons(true);
    Model().Initialize();
    isOpen = true;
}

// Takes the handlers off again with delegates built the same way as in Bind.
void ReviveViewModel::Unbind() {
    Buttons(false);
    isOpen = false;
}

void ReviveViewModel::Buttons(bool add) {
    auto& view = *View();
    auto& model = Model();
    const auto wire = [add](const auto& button, const engine::Delegate<void()>& handler) {
        Screens::Wire(button, handler, add);
    };
    wire(view.reviveButton, engine::Bind<void()>(&model, &ReviveModel::OnReviveButtonClick));
    wire(view.showAdButton, engine::Bind<void()>(&model, &ReviveModel::OnShowAdButtonClick));
    wire(view.rejectButton, engine::Bind<void()>(&model, &ReviveModel::OnRejectButtonClick));
}

// The model is reached only after initialization, and a stopped countdown costs nothing further
// per frame.
void ReviveViewModel::Update() {
    if (Initialized() && Model().Enable) Model().Tick();
}

engine::Ref<ReviveViewModel> ReviveViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<ReviveViewModel>() : engine::Ref<ReviveViewModel>();
}

void ReviveViewModel::AllowAgain() {
    if (const auto revive = Registered()) revive->CanRevive = true;
}

bool ReviveViewModel::IsOpen() {
    const auto revive = Registered();
    return revive && revive->isOpen;
}

void ReviveViewModel::SpendResourceEvent() {
    auto& event = SpendResource();
    // The change is signed: a price of 50 is raised as -50.
    if (event.Count() > 0) event.Invoke(Managers::Resources_Enum::Gold, -GoldRequired);
}

void ReviveViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
    d.Field("CanRevive", CanRevive)
        .Field("RemainingTime", RemainingTime)
        .Field("GoldRequired", GoldRequired);
}
