/*
 * Turns trigger contacts into camera changes and level endings. The trigger handlers work through
 * three shared helpers: one passes a failure reason to the current level, one asks for the
 * explosion camera and aims it, one queues an action on WaitUtils. Queued actions and camera
 * callbacks hold no pointer to the trigger and look up the singletons again when they run. The
 * police and vehicle parts stand apart: one restores a stored pose, the other sets a mover's
 * speed, both on request through a receiver.
 */
#include "game/combat/hazards/LevelTriggers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/world/LevelRoot.h"
#include "game/combat/world/splineMove.h"
#include "game/player/PlayerController.h"

namespace Controller {

using Managers::CameraManager;
using GameState = Managers::CameraManager::GameState;

namespace {

// The level is looked up at call time, so a delayed call reaches whichever level is current by
// then; with none, the reason is dropped.
void FailCurrentLevel(const std::string& reason) {
    if (const auto level = world::CurrentLevel()) level->LevelFail(reason);
}

/// Asks for the explosion camera with its row camera on `target`, then `more`.
void MineCamera(const engine::Ref<engine::Transform>& target, std::function<void()> more) {
    const auto& director = CameraManager::Instance();
    // Without a director `more` is not run either: a mine contact then skips the shake and the
    // player's explosion, while its separately queued failure still goes ahead.
    if (!director) return;
    director->SetGameState(GameState::MineExplosionCam, [target, more = std::move(more)] {
        const auto& cams = CameraManager::Instance();
        if (auto* row = cams ? cams->Row(GameState::MineExplosionCam) : nullptr;
            row && row->camera && target) {
            row->camera->SetFollow(target);
            row->camera->SetLookAt(target);
        }
        // Kept outside the row check, so the follow-up runs even when the row, its camera or the
        // target is missing. CarCameraLine passes an empty function, which this test skips.
        if (more) more();
    });
}

void AfterGameSeconds(float seconds, std::function<void()> action) {
    // With no WaitUtils host the action is dropped, not run at once.
    if (const auto& waits = WaitUtils::Instance())
        waits->WaitAndDo(false, seconds, std::move(action));
}

}  // namespace

// ---- mine line ------------------------------------------------------------------

void MineLine::OnTriggerEnter(engine::Collider& /*other*/) {
    // Every contact blows the mine again (no once-guard).
    const auto target =
        MineTarget ? engine::RefTo(&MineTarget->transform()) : engine::Ref<engine::Transform>();
    // With no MineTarget nothing is spawned and the camera row is not aimed, but the camera state
    // and the failure still follow.
    if (MineExplosion && target)
        engine::Instantiate(MineExplosion, target->position(), engine::Quaternion{0, 0, 0, 0});
    MineCamera(target, [] {
        const auto& player = PlayerController::Instance();
        if (!player) return;
        if (player->mineExplosionShakeSource)
            player->mineExplosionShakeSource->GenerateImpulse(1.0f);
        player->ExplodePlayer();
    });
    // Queued outside the camera callback, so the delay counts from the contact and not from the
    // camera change.
    AfterGameSeconds(kFailDelay, [] { FailCurrentLevel("Mine_Exploded"); });
}

// Fails at once, without the explosion, camera or delay of a contact.
void MineLine::Fail() {
    FailCurrentLevel("Mine_Exploded");
}

void MineLine::Describe(engine::Describer& d) {
    d.Field("MineExplosion", MineExplosion).Field("MineTarget", MineTarget);
    d.Receiver("Fail", [this] { Fail(); });
}

// ---- end of line -----------------------------------------------------------------

void EndOfLine::OnTriggerEnter(engine::Collider& /*other*/) {
    FailCurrentLevel("End_Of_Line");
}

// ---- car-chase line ----------------------------------------------------------------

void CarCameraLine::OnTriggerEnter(engine::Collider& other) {
    // Nothing here clears the flag again, so later contacts stop at this line.
    if (triggered) return;
    if (const auto& player = PlayerController::Instance()) {
        player->isGunControl = false;
        player->shotState = ShotState::ShotisNotReady;
    }
    triggered = true;
    MineCamera(engine::RefTo(&other.transform()), {});
    // The wait starts even if no player was found above; the log line is written whether or not
    // there is a player to escape.
    AfterGameSeconds(kEscapeDelay, [] {
        if (const auto& player = PlayerController::Instance()) player->Escape();
        engine::Log(engine::LogType::Log, "ESCAPED");
    });
}

void CarCameraLine::Fail() {
    FailCurrentLevel("End_Of_Line");
}

void CarCameraLine::Describe(engine::Describer& d) {
    d.Field("triggered", triggered);
    d.Receiver("Fail", [this] { Fail(); });
}

// ---- police prop ------------------------------------------------------------------------

void PoliceController::OnEnable() {
    // An "Enemy" object keeps whatever its pose fields already hold. For others, each enabling
    // overwrites the pose, so Reset returns to the latest one.
    if (gameObject()->tag() == "Enemy") return;
    selfPosIni = transform().position();
    selfRotIni = transform().rotation();
}

void PoliceController::Start() {
    if (auto source = GetComponent<engine::AudioSource>()) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(source);
    }
}

void PoliceController::Reset() {
    transform().SetPositionAndRotation(selfPosIni, selfRotIni);
    // A kinematic body ignores forces and gravity, so it stays at the restored pose.
    if (auto body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void PoliceController::Describe(engine::Describer& d) {
    d.Field("selfPosIni", selfPosIni).Field("selfRotIni", selfRotIni);
    d.Receiver("Reset", [this] { Reset(); });
}

}  // namespace Controller

namespace Behaviours {

void VehicleBehaviour::Start() {
    // Replaces whatever the field held; with no splineMove on the object StartStop does nothing.
    vehicleMove = GetComponent<gameplay::splineMove>();
}

void VehicleBehaviour::StartStop(bool starter) {
    if (vehicleMove) vehicleMove->speed = starter ? 2.0f : 0.0f;
}

void VehicleBehaviour::Describe(engine::Describer& d) {
    d.Field("vehicleType", vehicleType).Field("isEnemy", isEnemy).Field("vehicleMove", vehicleMove);
    d.Receiver("StartStop", [this](const engine::Value& v) {
        bool on = false;
        // A value that cannot be read as a bool counts as false, so it sets the speed to 0.
        StartStop(v.TryGet(on) && on);
    });
}

}  // namespace Behaviours
