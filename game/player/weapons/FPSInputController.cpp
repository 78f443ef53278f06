/*
 * Passes the pointer's movement to the look controller and turns the lift of a held finger into a
 * shot. Update writes mouseDirection, remembers the hold, and sends a release through
 * ReleaseMayFire and canShoot to GunHanddle::Shoot.
 */
#include "game/player/weapons/FPSInputController.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

void FPSInputController::Awake() {
    FPSmotor = GetComponent<FPSController>();
    gunHanddle = GetComponentInChildren<GunHanddle>(true);
}

void FPSInputController::Start() {
    engine::Input::SetMultiTouchEnabled(false);
    tempStability = PlayerData::GunStability();
    audiosource = GetComponent<engine::AudioSource>();
    if (audiosource) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(audiosource);
    }
}

void FPSInputController::Update() {
    engine::Input::SetSimulateMouseWithTouches(true);
    if (FPSmotor) {
        FPSmotor->mouseDirection = {engine::Input::GetAxis("Mouse X"),
                                    engine::Input::GetAxis("Mouse Y")};
    }
    if (engine::Input::GetMouseButton(0)) touchHold = true;
    // A release while the revive popup is up keeps the hold: the popup's
    // buttons take that finger, the gun never does.
    if (!touchHold || !engine::Input::GetMouseButtonUp(0) || ReviveViewModel::IsOpen()) return;
    // Cleared before the gates, so a refused release is spent and cannot fire on a later frame.
    touchHold = false;
    if (!ReleaseMayFire()) return;
    const auto& look = FPSController::fpsController();
    if (look && look->canShoot && gunHanddle) gunHanddle->Shoot();
}

// The aim button's own press may leave an interface object selected, which would refuse the
// release, so fpsButtonClicked overrides that test. The flag is cleared even if canShoot or the
// trigger then stops the shot; the next release over a control is refused again.
bool FPSInputController::ReleaseMayFire() {
    const auto& player = PlayerController::Instance();
    const bool aimButtonPress = player && player->fpsButtonClicked;
    if (engine::ui::EventSystem::Current().currentSelectedGameObject() && !aimButtonPress) {
        return false;
    }
    if (aimButtonPress) player->fpsButtonClicked = false;
    return true;
}

void FPSInputController::Describe(engine::Describer& d) {
    d.Field("gunHanddle", gunHanddle).Field("FPSmotor", FPSmotor);
}

}  // namespace Controller
