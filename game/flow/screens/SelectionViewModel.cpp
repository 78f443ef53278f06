/*
 * Lets the player pick one of two paths and applies the choice to the rest of the level. Bind
 * clears the latch, wires the buttons and has the model fill both sides from the current level's
 * data. Choose then switches the enemies, saves the path, schedules the player's route and the
 * camera, updates achievement and hostage state, reports the choice and closes the popup. The two
 * scheduled steps run later on their own, so they look up their managers again instead of relying
 * on the popup.
 */
#include "game/flow/screens/SelectionViewModel.h"

#include "engine/core/Asset.h"
#include "engine/core/Timing.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"

namespace {

// None gives an empty text, Custom gives the level's own string as it stands, and any other value
// uses its enumerator name as the localization key. Renaming an enumerator therefore changes the
// key that is looked up.
template <class E>
std::string SideText(E value, const std::string& custom) {
    if (value == E::None) return {};
    if (value == E::Custom) return custom;
    return LocalizationManager::Text(engine::EnumToString(value));
}

void Show(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void ShowPicture(const engine::Ref<engine::ui::Image>& image, ResourceEnums::SelectionImage name) {
    if (!image) return;
    // The sprite is found by enumerator name under SelectionPopup, so asset names and enumerators
    // must stay in step.
    image->SetSprite(engine::Resources::Load<engine::ui::Sprite>("SelectionPopup/" +
                                                                 engine::EnumToString(name)));
}

/// The enemies switch to `path`: the open wave closes, the path's spawn list
/// comes in and its first wave opens.
void SwitchEnemies(int path) {
    const auto& waves = Managers::EnemyManager::Instance();
    // The old wave is closed while the old path is still selected, and the new one is created
    // after the new spawn list is chosen.
    if (waves) waves->closeAll();
    if (const auto& enemies = Controller::EnemyController::enemy()) {
        // The list selection takes no argument, so the path has to be stored before it is called.
        enemies->selectedPathId = path;
        enemies->SelectEnemySpawnList();
    }
    if (waves) waves->EnemyCreate();
}

}  // namespace

void SelectionView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("selectionAButton", selectionAButton)
        .Field("selectionBButton", selectionBButton)
        .Field("selectionAText", selectionAText)
        .Field("selectionBText", selectionBText)
        .Field("selectionAContent", selectionAContent)
        .Field("selectionBContent", selectionBContent)
        .Field("selectionAImage", selectionAImage)
        .Field("selectionBImage", selectionBImage)
        .Field("circleAImage", circleAImage)
        .Field("circleBImage", circleBImage);
}

SelectionModel::SelectionModel() {
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        viewModel = registry->Get<SelectionViewModel>();
}

// With no current level or no view model it returns early and the widgets keep what they showed
// before.
void SelectionModel::fillAreas() {
    const auto& levels = LevelManager::Instance();
    if (!levels || !levels->CurrentLevel || !viewModel) return;
    const auto& level = *levels->CurrentLevel;
    SetSelectionTexts(level);
    ShowPicture(viewModel->View()->selectionAImage, level.SelectionAImage);
    ShowPicture(viewModel->View()->selectionBImage, level.SelectionBImage);
}

void SelectionModel::SetSelectionTexts(const LevelBehaviour& level) {
    auto& view = *viewModel->View();
    Show(view.selectionAText, SideText(level.selectionLeftHeader, level.SelectionACustomHeader));
    Show(view.selectionBText, SideText(level.selectionRightHeader, level.SelectionBCustomHeader));
    Show(view.selectionAContent,
         SideText(level.selectionLeftContent, level.SelectionACustomContent));
    Show(view.selectionBContent,
         SideText(level.selectionRightContent, level.SelectionBCustomContent));
}

// Reads the path from the game manager, so it must be called after Choose has stored it there.
// Without a manager an empty path is sent.
void SelectionModel::SendSelectionAnalytics() {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    const auto& game = GameManager::Instance();
    parameters.insert_or_assign("Selected_Path",
                                engine::Value(game ? game->Selected_Path : std::string()));
    Screens::SendCloudEvent("SelectedPath", parameters);
}

void SelectionModel::Choose(int path) {
    // The latch lets one choice through per opening, so a second click, on either button, cannot
    // switch enemies or add the achievement again. Bind releases it.
    if (chosen_) return;
    chosen_ = true;
    const bool sideA = path == 1;
    SwitchEnemies(path);
    PlayerData::SetLastSelectedPath(path);
    // The lambda captures just the side, so it stays valid after the popup has closed. The player
    // and its route are checked when it runs, as either may be gone by then.
    engine::Timing::RunDelayed(0.3, [sideA] {
        const auto& player = Controller::PlayerController::Instance();
        if (!player) return;
        const auto& route = sideA ? player->SelectA_playerWaypoint : player->SelectB_playerWaypoint;
        if (!route) return;
        route->SetAction();
        route->ManageWaypoint();
    });
    // Timed from the same moment as the step above, so the camera follows the start of the route
    // by about 0.3 s.
    engine::Timing::RunDelayed(0.6, [] {
        if (const auto& director = Managers::CameraManager::Instance())
            director->SetGameState(Managers::CameraManager::GameState::PlayerTPS);
    });
    AchievementManager::AddAchievement(AchievementType::PathSelection);
    if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel) {
        auto& level = *levels->CurrentLevel;
        // A chosen side with no hostage has nobody to rescue, so the level's hostage is marked as
        // saved at once. A side with a hostage leaves the flag unchanged.
        if (!(sideA ? level.SelectionAHostage : level.SelectionBHostage)) level.hostageSaved = true;
    }
    if (const auto& game = GameManager::Instance()) game->Selected_Path = sideA ? "A" : "B";
    SendSelectionAnalytics();
    // Tweens are stopped before closing starts, so they no longer drive the circle or the buttons
    // during the close.
    if (viewModel) viewModel->KillAnimations();
    // Lanes are touched only when there are at least two, since the index passed is 0 for side A
    // and 1 for side B.
    if (const auto& player = Controller::PlayerController::Instance();
        player && player->WaypointLanes.size() >= 2)
        player->DestroyWaypointLanes(sideA ? 0 : 1);
    if (viewModel) viewModel->Close({});
}

void SelectionViewModel::Bind() {
    auto& view = *View();
    // Released before the buttons are wired, so the first click of this opening is accepted.
    Model().chosen_ = false;
    Buttons(true);
    // Fills and button visibility are restored on each opening, whatever state the last one ended
    // in.
    if (view.circleAImage) view.circleAImage->SetFillAmount(1.0f);
    if (view.circleBImage) view.circleBImage->SetFillAmount(1.0f);
    if (view.selectionAButton) view.selectionAButton->gameObject()->SetActive(true);
    if (view.selectionBButton) view.selectionBButton->gameObject()->SetActive(true);
    Model().fillAreas();
    isActive = true;
}

void SelectionViewModel::Unbind() {
    Buttons(false);
    KillAnimations();
    isActive = false;
}

// Runs from Choose and again from Unbind, which also covers a popup that goes away without a
// choice. Tweens are found by their target: the image for the circle, the transform for a button.
void SelectionViewModel::KillAnimations() {
    auto& view = *View();
    if (view.circleAImage) engine::Tweens::Kill(*view.circleAImage);
    if (view.selectionAButton) engine::Tweens::Kill(view.selectionAButton->transform());
    if (view.selectionBButton) engine::Tweens::Kill(view.selectionBButton->transform());
}

// Adding and removing share one path, so a new button needs a single line here to be both wired
// and released.
void SelectionViewModel::Buttons(bool add) {
    auto& view = *View();
    auto& model = Model();
    const auto wire = [add](const auto& button, const engine::Delegate<void()>& handler) {
        Screens::Wire(button, handler, add);
    };
    wire(view.selectionAButton, engine::Bind<void()>(&model, &SelectionModel::SelectAPath));
    wire(view.selectionBButton, engine::Bind<void()>(&model, &SelectionModel::SelectBPath));
}
