/*
 * Connects the start menu's three buttons to the start of play, the shop and the daily reward.
 * Each action also closes the menu, and the two popups open only if their view models are
 * registered. The game manager's firstSession flag is the shared state: StartGame clears it, and
 * the daily reward's callback reads it to decide whether the menu returns.
 */
#include "game/flow/screens/StartMenuViewModel.h"

#include "foundation/screens/UIModule.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"

void StartMenuView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("tapToPlayButton", tapToPlayButton)
        .Field("shopButton", shopButton)
        .Field("dailyRewardButton", dailyRewardButton);
}

// Without a UI module the link stays empty, which is why each action tests it before closing.
StartMenuModel::StartMenuModel() {
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        viewModel = registry->Get<StartMenuViewModel>();
}

void StartMenuModel::Close() {
    // Play starts first and does not depend on the view model.
    StartGame();
    if (viewModel) viewModel->Close({});
}

void StartMenuModel::OpenShop() {
    // Without a shop the menu stays, so the player is never left at the cover
    // with nothing to press; the shop's close brings the menu back.
    const auto& ui = UIManager::Instance();
    if (!ui || !ViewModels::ShopViewModel::Registered()) return;
    ui->ShowShopPopup({});
    if (viewModel) viewModel->Close({});
}

void StartMenuModel::OpenDailyReward() {
    if (!DailyRewardViewModel::Registered()) return;
    DailyRewardViewModel::OpenPopup([] {
        const auto& game = GameManager::Instance();
        const auto& ui = UIManager::Instance();
        // The flag is read when the callback runs, so the menu does not return once play has
        // begun.
        if (game && game->firstSession && ui) ui->ShowStartMenuPopup({});
    });
    if (viewModel) viewModel->Close({});
}

// Each part is tested separately, so an absent animator or path does not keep the first session
// from ending.
void StartMenuModel::StartGame() {
    const auto& player = Controller::PlayerController::Instance();
    if (player && player->_animationController)
        player->_animationController->AnyStateAnimControl("Walk", "Walk", false);
    if (const auto& game = GameManager::Instance()) game->firstSession = false;
    if (player && player->playerPath) player->playerPath->StartMove();
}

// Used for attaching and detaching alike, so both cover the same buttons.
void StartMenuViewModel::Buttons(bool add) {
    auto& view = *View();
    auto& model = Model();
    const auto wire = [add](const auto& button, const engine::Delegate<void()>& handler) {
        Screens::Wire(button, handler, add);
    };
    wire(view.shopButton, engine::Bind<void()>(&model, &StartMenuModel::OpenShop));
    wire(view.dailyRewardButton, engine::Bind<void()>(&model, &StartMenuModel::OpenDailyReward));
    wire(view.tapToPlayButton, engine::Bind<void()>(&model, &StartMenuModel::Close));
}
