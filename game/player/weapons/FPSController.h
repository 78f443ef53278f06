#pragma once
// The first-person look controller on the aim rig. While the player aims
// (armed, and the scope is ready or the aim button is up) it turns the
// rig's rotating root with the finger: sensitivities and their multipliers,
// smoothing, yaw and pitch limits, the recoil kick `stunY` (it raises the
// lowest pitch the unsmoothed aim may take and decays by 1/20 a frame) and
// the breathing sway. A finger resting within 75 px of a screen edge pans
// the view toward that side's yaw limit, gives a light haptic and clears
// `canShoot`, which keeps the value of the last frame the finger moved.
// `fpsController()` is the one created last. Main thread only.

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Light.h"

namespace Controller {

class FPSController : public engine::Component {
public:
    static constexpr float kEdgeZone = 75.0f;
    static constexpr float kStunDecay = 20.0f;

    [[nodiscard]] static engine::Ref<FPSController>& fpsController();

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    // ---- operations ----
    /// `scopeSensitivity` from the saved "AimSensitivity" (default 1).
    void SetStartingAimSensitivity();
    void FpsControllerReset();
    void Stun(float val) { stunY = val; }
    void Aim(engine::Vector2 dir) { mouseDirection = dir; }
    void CameraForceRotation(engine::Vector3 /*axis*/) {}
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);
    /// The shared gate of the physics step and the frame.
    [[nodiscard]] bool IsAiming() const;

    void Describe(engine::Describer& d) override;

    // ---- scene data and look state ----
    engine::Vector2 mouseDirection{0, 0};
    engine::Ref<engine::Camera> FPSCamera;
    engine::Ref<engine::Light> NightVisionSpot;
    engine::Ref<engine::Light> NightVisionSpotCamera;
    /// The rig's rotating root.
    engine::Ref<engine::GameObject> FPSmain;
    float sensitivityXMult = 1.0f;
    float sensitivityYMult = 1.0f;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float Speed = 30.0f;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationXtemp = 0.0f;
    float rotationYtemp = 0.0f;
    engine::Quaternion originalRotation = engine::Quaternion::identity();
    float noisedeltaX = 0.0f;
    float noisedeltaY = 0.0f;
    float stunY = 0.0f;
    float breathHolderValtarget = 1.0f;
    float breathHolderVal = 1.0f;
    bool canShoot = true;
    engine::Vector3 direction{0, 0, 0};
    engine::Vector3 rotationDif{0, 0, 0};
    engine::Vector3 lastRotation{0, 0, 0};
    engine::Vector3 localCameraPositionTemp{0, 0, 0};
    engine::Quaternion localCameraRotationTemp = engine::Quaternion::identity();
    engine::Vector3 localCameraRotationOffset{0, 0, 0};
    /// Where the finger pressed (pixels); the look starts once it has left.
    float vertical = 0.0f;
    float horizontal = 0.0f;
    float scopeSensitivity = 0.5f;
    /// The motor's boost multiplier, eased toward 1 while aiming.
    float boostMultiplier = 1.0f;
    /// The edge-pan lines the heads-up bar draws.
    bool LeftTouchLine = false;
    bool RightTouchLine = false;

private:
    void Sway();
    void Look();
    void ResetLook();
};

}  // namespace Controller
