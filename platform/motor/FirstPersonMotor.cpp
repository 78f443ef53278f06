/*
 * Accumulates pointer deltas into a yaw and a pitch and writes them to the transform as one local
 * rotation.
 */
#include "platform/motor/FirstPersonMotor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace platform {

bool FirstPersonMotor::Look(engine::Vector2 delta) {
    if (!enabled()) return false;
    // The sum is clamped, not the delta, so movement past a limit is not stored up: with the
    // defaults, yaw 350 and delta 1 give 365, held at 360, and turning back responds at once.
    yaw_ = engine::Mathf::Clamp(yaw_ + delta.x * sensitivityX, minimumX, maximumX);
    pitch_ = engine::Mathf::Clamp(pitch_ + delta.y * sensitivityY, minimumY, maximumY);
    ApplyRotation();
    return true;
}

// Works while disabled too, and sets zero without consulting the limits.
void FirstPersonMotor::ResetLook() {
    yaw_ = 0.0f;
    pitch_ = 0.0f;
    ApplyRotation();
}

void FirstPersonMotor::Describe(engine::Describer& d) {
    d.Field("sensitivityX", sensitivityX)
        .Field("sensitivityY", sensitivityY)
        .Field("minimumX", minimumX)
        .Field("maximumX", maximumX)
        .Field("minimumY", minimumY)
        .Field("maximumY", maximumY)
        .Field("boostMultiplier", boostMultiplier)
        .Field("speed", speed);
}

void FirstPersonMotor::ApplyRotation() {
    // Replaces the whole local rotation, so roll or any rotation set elsewhere is lost. Pitch is
    // negated because up is positive here.
    transform().SetLocalRotation(engine::Quaternion::Euler(-pitch_, yaw_, 0.0f));
}

}  // namespace platform
