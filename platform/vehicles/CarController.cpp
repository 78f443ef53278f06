/*
 * Takes a car out of action a single time, keeping the first reason given and disabling the
 * component.
 */
#include "platform/vehicles/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace platform {

void CarController::SwitchOff(const std::string& reason) {
    // Tests its own private flag because engineRunning is a public field that other code can set;
    // turning that back on does not re-arm the switch-off.
    if (switchedOff_) return;
    switchedOff_ = true;
    reason_ = reason;
    engineRunning = false;
    SetEnabled(false);
    engine::Log(engine::LogType::Log, gameObject()->name() + " switched off: " + reason,
                "CarController");
}

void CarController::Describe(engine::Describer& d) {
    d.Field("engineRunning", engineRunning).Field("drivers", drivers);
}

}  // namespace platform
