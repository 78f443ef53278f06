/*
 * Switches the listed cars between simulated and frozen through the kinematic flag of their
 * bodies, with the frozen state set at start.
 */
#include "game/combat/enemies/EnemyCarController.h"

#include "engine/physics/Rigidbody.h"

namespace Controller {

void EnemyCarController::Start() {
    CloseDriving();
}

void EnemyCarController::CloseDriving() {
    OpenDriving(false);
}

void EnemyCarController::OpenDriving(bool drive) {
    for (const auto& car : enemyCar) {
        if (!car) continue;
        // The flag is the inverse of the argument: drive true clears kinematic, so forces move the
        // car again.
        if (const auto body = car->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(!drive);
    }
}

void EnemyCarController::Describe(engine::Describer& d) {
    // An event value that is not a bool counts as false and freezes the cars.
    d.Field("enemyCar", enemyCar)
        .Receiver("CloseDriving", [this] { CloseDriving(); })
        .Receiver("OpenDriving",
                  [this](const engine::Value& v) { OpenDriving(v.Is<bool>() && v.Get<bool>()); });
}

}  // namespace Controller
