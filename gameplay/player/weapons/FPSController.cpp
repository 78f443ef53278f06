/*
 * Keeps a static reference to the controller that woke last and describes the fields scene data
 * can fill. The reset empties the reference, so none is carried into another launch.
 */
#include "gameplay/player/weapons/FPSController.h"

#include "engine/core/StaticRegistry.h"

namespace Controller {

engine::Ref<FPSController>& FPSController::fpsController() {
    static engine::Ref<FPSController> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

void FPSController::Awake() {
    fpsController() = engine::RefTo(this);
}

void FPSController::Describe(engine::Describer& d) {
    d.Field("sensitivityX", sensitivityX)
        .Field("sensitivityY", sensitivityY)
        .Field("scopeSensitivity", scopeSensitivity)
        .Field("FPSmain", FPSmain);
}

}  // namespace Controller
