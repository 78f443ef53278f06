/*
 * Turns the aim rig's root with the finger, or pans it when the finger is at a screen edge.
 * FixedUpdate stores where a press landed, and Update runs Look while the held pointer is away
 * from that point. Look adds mouseDirection, which the aim input writes, to the unsmoothed angles
 * rotationXtemp and rotationYtemp, eases rotationX and rotationY after them and turns FPSmain
 * toward the result. The gun code shares its state: a shot sets stunY, canShoot gates the release,
 * and rotationDif leans the gun.
 */
#include "game/player/weapons/FPSController.h"

#include <cmath>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace Controller {

namespace {

constexpr float kPressMove = 1.0f;
constexpr float kLookMove = 2.0f;

float ScreenWidth() {
    return static_cast<float>(engine::Engine::Get().Device().screenWidth);
}

// Tests each axis on its own and strictly: with a limit of 2, a move of (2, 2) does not count and
// (3, 0) does.
bool MovedFrom(float x, float y, float fromX, float fromY, float pixels) {
    return std::fabs(x - fromX) > pixels || std::fabs(y - fromY) > pixels;
}

}  // namespace

engine::Ref<FPSController>& FPSController::fpsController() {
    static engine::Ref<FPSController> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

void FPSController::Awake() {
    fpsController() = engine::RefTo(this);
    vertical = horizontal = 0.0f;
    SetStartingAimSensitivity();
}

void FPSController::SetStartingAimSensitivity() {
    scopeSensitivity = engine::Preferences::GetFloat("AimSensitivity", 1.0f);
}

void FPSController::Start() {
    engine::Input::SetMultiTouchEnabled(false);
    if (!FPSCamera) FPSCamera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
        FPSCamera->SetEnabled(true);
    }
}

// Clears the smoothed and unsmoothed angles together; with only one pair at zero, the next Look
// would ease from one to the other and swing the view.
void FPSController::ResetLook() {
    rotationX = rotationY = rotationXtemp = rotationYtemp = 0.0f;
    mouseDirection = {0, 0};
}

void FPSController::OnDisable() {
    ResetLook();
}

void FPSController::FpsControllerReset() {
    ResetLook();
    transform().SetRotation(engine::Quaternion::identity());
}

// Wraps by one turn at most before clamping: 370 becomes 10, but -800 becomes -440 and ends at
// min. Exactly 360 is not wrapped.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

// False as soon as GunHanddle::Shoot has spent isGunControl, so the look stops with the shot until
// the player is armed again. shotState is tested as a bit here, so other bits may be set beside
// FpsisReady.
bool FPSController::IsAiming() const {
    const auto& player = PlayerController::Instance();
    if (!player || !player->isGunControl) return false;
    if ((static_cast<int>(player->shotState) & static_cast<int>(ShotState::FpsisReady)) != 0) {
        return true;
    }
    const auto view = TopBarViewModel::FindView();
    return view && view->fpsOpenButton && view->fpsOpenButton->activeInHierarchy();
}

void FPSController::FixedUpdate() {
    if (!IsAiming()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        const auto pointer = engine::Input::mousePosition();
        // The point is taken on the press and does not follow the finger, so Update measures the
        // distance from where the finger went down.
        if (MovedFrom(pointer.x, pointer.y, horizontal, vertical, kPressMove)) {
            vertical = pointer.y;
            horizontal = pointer.x;
        }
    }
    const float k = engine::Mathf::Clamp01(3.0f * engine::Time::deltaTime());
    localCameraRotationOffset =
        localCameraRotationOffset + (engine::Vector3{0, 0, 0} - localCameraRotationOffset) * k;
}

// Each frame the sway closes a hundredth of the gap to a random target. With noise 0.1 and a roll
// of 10 the target is at most 0.2. The time scale multiplies the step, so at scale 0 the sway
// holds still.
void FPSController::Sway() {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0.0f;
        return;
    }
    const float t = engine::Time::time();
    const float scale = engine::Time::timeScale();
    const auto rx = static_cast<float>(engine::Random::Range(-10, 10));
    const auto ry = static_cast<float>(engine::Random::Range(-10, 10));
    noisedeltaX += scale * (noiseX * std::cos(t) * rx / 5.0f - noisedeltaX) / 100.0f;
    noisedeltaY += scale * (noiseY * std::sin(t) * ry / 5.0f - noisedeltaY) / 100.0f;
}

void FPSController::Update() {
    if (!IsAiming()) return;
    // Boost, recoil and sway settle before the finger is tested, so they go on while no finger is
    // down. They do stand still while IsAiming is false: a kick set by a shot starts to fade when
    // aiming resumes.
    boostMultiplier += (1.0f - boostMultiplier) * engine::Time::deltaTime();
    stunY += (0.0f - stunY) / kStunDecay;
    Sway();
    if (!engine::Input::GetMouseButton(0)) return;
    const auto pointer = engine::Input::mousePosition();
    if (!MovedFrom(pointer.x, pointer.y, horizontal, vertical, kLookMove)) return;
    Look();
}

void FPSController::Look() {
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp +=
        mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // k is the share of the old gap that is kept, not the share that is closed. Speed 30 with a
    // fixed step of 0.02 s gives 0.6, so a gap of 10 degrees shrinks to 6 in one call.
    const float k = engine::Mathf::Clamp01(Speed * engine::Time::fixedDeltaTime());
    rotationX = rotationXtemp + (rotationX - rotationXtemp) * k;
    rotationY = rotationYtemp + (rotationY - rotationYtemp) * k;
    // A full turn starts again from zero. Both values are cleared, or the blend would unwind the
    // whole turn on the next call.
    if (rotationX >= 360.0f || rotationX <= -360.0f) rotationX = rotationXtemp = 0.0f;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationXtemp = ClampAngle(rotationXtemp, minimumX, maximumX);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY + stunY, maximumY);

    if (!FPSmain) return;
    auto& root = FPSmain->transform();
    const auto qx = engine::Quaternion::AngleAxis(rotationX, engine::Vector3::up());
    const auto qy = engine::Quaternion::AngleAxis(rotationY, engine::Vector3::left());
    const auto e = root.localRotation().eulerAngles();
    // The pan targets keep the present pitch and roll and replace the yaw alone. The limits must
    // be narrower than a full turn to name two sides: -60 and 60 do, while -360 and 360 both mean
    // yaw 0.
    const auto qMax = engine::Quaternion::Euler(e.x, maximumX, e.z);
    const auto qMin = engine::Quaternion::Euler(e.x, minimumX, e.z);
    const float x = engine::Input::mousePosition().x;
    const float dt = engine::Time::deltaTime();
    // Left is tested first, so the two flags are never both set. On a screen 1080 pixels wide,
    // left covers x up to 75 and right starts at 1005.
    const bool left = x <= kEdgeZone;
    const bool right = !left && x >= ScreenWidth() - kEdgeZone;
    LeftTouchLine = left;
    RightTouchLine = right;
    if (auto* topBar = TopBarViewModel::FindModel()) {
        topBar->LeftTouchLine.SetValue(left);
        topBar->RightTouchLine.SetValue(right);
    }
    if (left || right) {
        // Taken before this frame's pan step. The free look below builds on this rotation, so it
        // goes on from the panned view when the finger leaves the edge.
        originalRotation = root.localRotation();
        root.SetLocalRotation(
            engine::Quaternion::Slerp(root.localRotation(), left ? qMin : qMax, dt * sensitivityX));
        const auto q = root.localRotation();
        rotationX = rotationXtemp = q.y;
        rotationY = rotationYtemp = q.x;
        Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Light);
        canShoot = false;
    } else {
        root.SetLocalRotation(engine::Quaternion::Slerp(root.localRotation(),
                                                        originalRotation * qx * qy, dt * Speed));
        canShoot = true;
    }
    const auto rolled = root.localRotation().eulerAngles();
    // Blending combined yaw and pitch can tilt the view, so roll is removed after either branch.
    root.SetLocalRotation(engine::Quaternion::Euler(rolled.x, rolled.y, 0.0f));
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.0f;
    if (FPSCamera) {
        const auto now = FPSCamera->transform().eulerAngles();
        rotationDif = now - lastRotation;
        lastRotation = now;
    }
}

// Lists references and tuning, not running state such as rotationX or stunY. Awake replaces
// scopeSensitivity with the saved preference.
void FPSController::Describe(engine::Describer& d) {
    d.Field("FPSCamera", FPSCamera)
        .Field("NightVisionSpot", NightVisionSpot)
        .Field("NightVisionSpotCamera", NightVisionSpotCamera)
        .Field("FPSmain", FPSmain)
        .Field("sensitivityXMult", sensitivityXMult)
        .Field("sensitivityYMult", sensitivityYMult)
        .Field("sensitivityX", sensitivityX)
        .Field("sensitivityY", sensitivityY)
        .Field("minimumX", minimumX)
        .Field("maximumX", maximumX)
        .Field("minimumY", minimumY)
        .Field("maximumY", maximumY)
        .Field("Speed", Speed)
        .Field("noiseX", noiseX)
        .Field("noiseY", noiseY)
        .Field("Noise", Noise)
        .Field("scopeSensitivity", scopeSensitivity)
        .Receiver("FpsControllerReset", [this] { FpsControllerReset(); })
        .Receiver("Stun",
                  [this](const engine::Value& v) { Stun(static_cast<float>(v.AsDouble())); });
}

}  // namespace Controller
