#pragma once
// Stand-in for the first-person character motor on the aim rig. It turns its
// transform from pointer deltas: yaw from x, pitch from y, each scaled by its
// sensitivity and clamped to its limits (degrees; pitch up is negative x
// rotation). A disabled motor ignores input and keeps its pose. The boost
// multiplier and speed are kept for the game to read and write. Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace platform {

class FirstPersonMotor : public engine::Component {
public:
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float boostMultiplier = 1.0f;
    float speed = 0.0f;

    /// Applies one frame's pointer movement; returns false when disabled.
    bool Look(engine::Vector2 delta);
    /// Current yaw (around y) and pitch (up positive), clamped, in degrees.
    [[nodiscard]] float yaw() const { return yaw_; }
    [[nodiscard]] float pitch() const { return pitch_; }
    /// Back to the forward pose.
    void ResetLook();

    void Describe(engine::Describer& d) override;

private:
    void ApplyRotation();

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace platform
