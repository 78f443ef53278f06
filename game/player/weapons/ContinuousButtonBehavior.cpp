#include "game/player/weapons/ContinuousButtonBehavior.h"

#include "engine/core/Time.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace Controller {

void ContinuousButtonBehavior::OnPointerDown(engine::ui::PointerEventData&) {
    isButtonPressed = true;
    if (const auto& player = PlayerController::Instance()) {
        player->fpsButtonClicked = true;
        // On the player, not on this button: the button hides itself below,
        // which would end a routine it hosts before the aim rig is switched on.
        player->StartRoutine(player->FPSOpen());
        player->ResetIKWeight();
    }
    if (const auto view = TopBarViewModel::FindView()) {
        ShowHud(view->fpsOpenButton, false);
        ShowHud(view->changeWeapon, false);
        ShowHud(view->settingsButton, false);
    }
    if (const auto& player = PlayerController::Instance())
        player->fpsOpenTime = engine::Time::time();
}

void ContinuousButtonBehavior::OnPointerUp(engine::ui::PointerEventData&) {
    isButtonPressed = false;
}

void ContinuousButtonBehavior::Describe(engine::Describer& d) {
    d.Field("isButtonPressed", isButtonPressed);
}

}  // namespace Controller
