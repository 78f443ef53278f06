// Aim transitions: opening aim with the cover's pose, placing the cameras
// for it, the firing-pose bit, the return to the stop pose after a rocket
// hit, the weapon-pose blend and the full-body IK switch.

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/Cover.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

using Enumerations::CoverWeapon;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

namespace {
// Gives null when the director, the row for the state or its camera is missing, so callers must
// test the result.
engine::ThirdPersonFollow* FollowOf(GameState state) {
    const auto& director = CameraManager::Instance();
    if (!director) return nullptr;
    auto* row = director->Row(state);
    return row && row->camera ? row->camera->GetThirdPersonFollow() : nullptr;
}

/// Camera placement for one pose; unset values stay as they were.
struct PoseCameras {
    std::optional<float> arm, side, shoulderZ, explosionSide;
    std::optional<engine::Vector3> crossHair;
    bool coverPos = false;
};

// Matches the pose by its exact name. The three plain aim poses set only the camera sides to 0.5,
// and a name not listed here gets the last line: arm 1.15 and side 0.8, with the explosion camera
// left alone.
PoseCameras PlacementFor(const std::string& pose) {
    const engine::Vector3 low{0.05f, 0.003f, -1.03f};
    if (pose == "StandAim" || pose == "CrouchAim" || pose == "CrawlAim")
        return {std::nullopt, 0.5f, std::nullopt, 0.5f, std::nullopt, false};
    if (pose == "Kestrelle_Stand_Emerging_Right")
        return {1.65f, 0.87f, std::nullopt, 0.87f, std::nullopt, true};
    if (pose == "Kestrelle_EmergingLeft")
        return {1.65f, 0.23f, std::nullopt, 0.23f, std::nullopt, true};
    if (pose == "Kestrelle_CrouchCoverShotLeft")
        return {1.65f, 0.23f, std::nullopt, 0.23f, low, true};
    if (pose == "Kestrelle_CrouchCoverShotRight") return {1.65f, 0.7f, 0.25f, 0.7f, low, true};
    return {1.15f, 0.8f, std::nullopt, std::nullopt, std::nullopt, false};
}
}  // namespace

engine::Routine PlayerController::FPSOpen() {
    engine::Time::SetFixedDeltaTime(0.02f);
    coverFirstShoot = false;
    fpsAnimation();
    // The aim trigger gets 0.3 seconds to play before the character object is switched on.
    co_await engine::WaitSeconds(0.3);
    if (characterControl) characterControl->SetActive(true);
    if (const auto& gun = Gun::gun(); gun && gun->Bullets != CurrentBullet)
        CurrentBullet = gun->Bullets;
}

void PlayerController::fpsAnimation() {
    PlayTrigger(aimAnimString, false);
}

// Both values must go to zero together. RampAimIK works the weight out from iktimer, so with the
// timer left at ikduration the weight would be back at 1 on the next ramp step.
void PlayerController::ResetIKWeight() {
    ikWeight = 0.0f;
    iktimer = 0.0f;
}

// The drawn name overwrites RandomAim, so later calls keep the same pose until RandomAim is set
// again. The draw has to come before SetCamSide, which looks the placement up by that name.
void PlayerController::SetAimString() {
    if (aimAnimString == "RandomAim")
        aimAnimString =
            engine::EnumToString(static_cast<Cover::AimType>(engine::Random::Range(1, 3)));
    SetCamSide();
}

// The crosshair target and the scope's shoulder depth are zeroed first because most poses leave
// them unset. Without that, the values of a low crouch pose would carry over into the next pose.
// Arm length and side have no such reset and keep their last value when a pose leaves them out.
void PlayerController::SetCamSide() {
    const auto& director = CameraManager::Instance();
    if (director && director->CrossHairLookAt)
        director->CrossHairLookAt->transform().SetLocalPosition(engine::Vector3::zero());
    auto* scope = FollowOf(GameState::PlayerFPS);
    auto* cover = FollowOf(GameState::PlayerCover);
    auto* explosion = FollowOf(GameState::Explosion);
    if (scope) scope->ShoulderOffset.z = 0.0f;
    const PoseCameras place = PlacementFor(aimAnimString);
    for (auto* follow : {scope, cover}) {
        if (!follow) continue;
        if (place.arm) follow->VerticalArmLength = *place.arm;
        if (place.side) follow->CameraSide = *place.side;
    }
    // Shoulder depth goes to the scope camera alone, while arm and side above are shared with the
    // cover camera.
    if (scope && place.shoulderZ) scope->ShoulderOffset.z = *place.shoulderZ;
    if (explosion && place.explosionSide) explosion->CameraSide = *place.explosionSide;
    if (place.crossHair && director && director->CrossHairLookAt)
        director->CrossHairLookAt->transform().SetLocalPosition(*place.crossHair);
    if (place.coverPos && _animationController && _animationController->animAll)
        _animationController->animAll->SetFloat("CoverPos", 0.0f);
}

void PlayerController::ShotAnimIsDone() {
    // The bit makes this run once per aim: a repeated call would otherwise set the camera state
    // again and restart the time-out stamp below.
    if (!Instance() || HasBits(shotState, ShotState::ShotAnimisReady)) return;
    shotState = shotState | ShotState::ShotAnimisReady;
    const auto& director = CameraManager::Instance();
    if (director) director->SetGameState(GameState::PlayerFPS);
    const auto& gun = Gun::gun();
    if (director && director->AimIK && gun) {
        // A weapon class other than Sniper or Pistol uses the gun's general shotPoint.
        engine::Ref<engine::Transform> point =
            CurrentWeapon == CoverWeapon::Sniper   ? gun->SnipershotPoint
            : CurrentWeapon == CoverWeapon::Pistol ? gun->PistolshotPoint
                                                   : gun->shotPoint;
        director->AimIK->solver.transform = point;
    }
    // AimTimeOut counts its one second from this stamp.
    fpsOpenTime = engine::Time::time();
}

// Assigns the whole value where ShotAnimIsDone adds a bit, so flags set earlier do not survive.
void PlayerController::ShotIsNotReady() {
    shotState = ShotState::ShotisNotReady;
}

// Returns the view from the first-person character to the third-person one after two waits. With a
// time of 2 it waits 2 seconds of real time and then 1 more, so the swap comes about 3 seconds
// after the call. The enemy list is checked only at the start, so enemies dying during the waits
// do not cancel it.
engine::Routine PlayerController::OpenTpsShot(float time) {
    const auto& enemies = Managers::EnemyManager::Instance();
    if (!enemies || enemies->enemyList.empty()) co_return;
    co_await engine::WaitRealtime(time);
    // A player who has set off walking by the end of the first wait keeps the walking view; the
    // state is not checked again after the second.
    if (playerState == PlayerState::Walk) co_return;
    co_await engine::WaitSeconds(time * 0.5);
    if (const auto& look = FPSController::fpsController(); look && look->FPSmain)
        look->FPSmain->transform().SetLocalPosition(engine::Vector3::zero());
    // Names other than StandAim and CrouchAim, CrawlAim among them, end in StopProne.
    PlayTrigger(aimAnimString == "StandAim"    ? "Stop"
                : aimAnimString == "CrouchAim" ? "StopCrouch"
                                               : "StopProne");
    if (characterControl) characterControl->SetActive(false);
    if (tpsCharacter) tpsCharacter->SetActive(true);
}

// The handle is kept so that StopAnimateRoutine can end the blend early.
void PlayerController::ChangeCoverState() {
    coverAnimationRoutine = StartRoutine(AnimateValue(0.3f));
}

// Time is added before the value is written, so the first frame already moves the blend and the
// last one lands exactly on its end. With a duration of 0.3 and frames of 0.15, the pistol gets
// 0.5 and then 1, and other weapons 0.5 and then 0.
engine::Routine PlayerController::AnimateValue(float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float v = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (_animationController && _animationController->animAll)
            _animationController->animAll->SetFloat(
                "Weapon", CurrentWeapon == CoverWeapon::Pistol ? v : 1.0f - v);
        if (elapsed >= duration) break;
        co_await engine::NextFrame();
    }
    // Reached only when the blend runs to its end; a routine stopped earlier does not bring the
    // aim button back.
    if (const auto view = TopBarViewModel::FindView()) ShowHud(view->fpsOpenButton, true);
}

engine::Routine PlayerController::AnimateValueOverTime(float duration) {
    // Starts at 0, so the first pass writes weight 0 when the duration is positive. The director
    // is fetched again on each pass because it may disappear between frames, which ends the
    // routine.
    for (float elapsed = 0.0f;; elapsed += engine::Time::deltaTime()) {
        const auto& director = Managers::CameraManager::Instance();
        if (!director) co_return;
        // A duration of zero or less gives full weight at once and avoids the division.
        const float weight = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        if (director->AimIK) director->AimIK->solver.IKPositionWeight = weight;
        if (director->LookAtIK) director->LookAtIK->solver.IKPositionWeight = 0.0f;
        if (weight >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

void PlayerController::StopAnimateRoutine() {
    if (coverAnimationRoutine) StopRoutine(coverAnimationRoutine);
}

// Half weight with the solver running for the sniper rifle; for other weapons the weight is zeroed
// and the solver switched off.
void PlayerController::fullbodyIK() {
    if (!Character || !Character->BipedIK) return;
    const bool sniper = CurrentWeapon == CoverWeapon::Sniper;
    Character->BipedIK->solver.IKPositionWeight = sniper ? 0.5f : 0.0f;
    Character->BipedIK->SetEnabled(sniper);
}

// The flag affects the weight only. With the sniper rifle and false, the solver stays enabled at
// weight 0.
void PlayerController::fullbodyIKNonAnim(bool enable) {
    if (!Character || !Character->BipedIK) return;
    const bool sniper = CurrentWeapon == CoverWeapon::Sniper;
    Character->BipedIK->solver.IKPositionWeight = enable && sniper ? 0.5f : 0.0f;
    Character->BipedIK->SetEnabled(sniper);
}

}  // namespace Controller
