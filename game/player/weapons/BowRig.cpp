/*
 * Moves a bow's arrow from its choice to the chin and marks the moment the shot may follow.
 * CurrentArrowCheck picks Arrow and its scale, which the other arrow methods then use, so it comes
 * first. ChinDrawArrow subscribes this rig to the static ChinDraw event and starts a routine that
 * raises it; ChinDrawEvent answers by moving the arrow and, once it is there, unsubscribes and
 * sets chinDone. Drawing reads that shared state to stop both routines. The firing pose works
 * apart from this, through the player's shot flags and the camera director.
 */
#include "game/player/weapons/BowRig.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

using Managers::CameraManager;

// One event serves all code that listens to the draw, and the registered reset clears its
// subscribers.
engine::Event<ArrowRigController::BowChinDraw>& ArrowRigController::ChinDraw() {
    static engine::Event<BowChinDraw> draw;
    static const engine::ResetOnce reset([] { draw.Clear(); });
    return draw;
}

// Makes a new delegate on each call. Unsubscribing relies on delegates built from the same rig and
// method being equal.
engine::Delegate<ArrowRigController::BowChinDraw> ArrowRigController::StepHandler() {
    return engine::Delegate<BowChinDraw>(this, &ArrowRigController::ChinDrawEvent);
}

// ---- arrow choice and aim --------------------------------------------------------------

engine::Ref<engine::GameObject> ArrowRigController::CurrentArrowCheck() {
    // Stays the default type when there is no gun, no projectile or no AsBullet on it. The type is
    // read from the gun's Bullets object, so no shot has to be in flight.
    ArrowType type = ArrowType::DefaultArrow;
    if (characterControl && characterControl->Bullets)
        if (const auto bullet = characterControl->Bullets->GetComponent<AsBullet>())
            type = bullet->arrowType;
    if (const auto* model = currentArrow.Find(type); model && *model) {
        Arrow = *model;
        // Kept because ArrowResetTransform writes this scale back after the arrow has been given a
        // new parent.
        _arrowScale = Arrow->transform().localScale();
        return Arrow;
    }
    Arrow = dummyArrow;
    return Arrow;
}

void ArrowRigController::AimArrow() {
    if (!Arrow) return;
    Arrow->SetActive(true);
    // The parent is set first, since the reset that follows writes local values, which count from
    // the new parent. Without an AimTarget the arrow is left with no parent.
    Arrow->transform().SetParent(AimTarget ? AimTarget.get() : nullptr);
    ArrowResetTransform();
}

void ArrowRigController::ArrowResetTransform() {
    if (!Arrow) return;
    auto& t = Arrow->transform();
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale(_arrowScale);
}

// ---- chin draw -----------------------------------------------------------------------------

void ArrowRigController::ChinDrawArrow() {
    if (const auto source = GetComponent<engine::AudioSource>()) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(source);
        source->PlayOneShot(drawAudioClip);
    }
    if (Arrow) Arrow->SetActive(true);
    // A draw stopped by a popup left the step subscribed: never subscribe it twice.
    ChinDraw() -= StepHandler();
    ChinDraw() += StepHandler();
    StartRoutine(DrawRoutine());
}

// A missing UI manager counts as no popup, so the draw can go on without one.
bool ArrowRigController::Drawing() const {
    if (chinDone || ChinDraw().Empty()) return false;
    const auto& ui = UIManager::Instance();
    return !(ui && ui->AnyPopupActive());
}

engine::Routine ArrowRigController::DrawRoutine() {
    StartRoutine(PulseRoutine());
    while (true) {
        co_await engine::WaitRealtime(kDrawStep);
        // The step is raised before Drawing is asked. chinDone may still be true from the previous
        // draw, and the first ChinDrawEvent clears it; with the test first, a second draw would
        // end before it moved.
        if (!ChinDraw().Empty())
            ChinDraw().Invoke(
                Arrow ? engine::RefTo(&Arrow->transform()) : engine::Ref<engine::Transform>(),
                kChinPosition, engine::Vector3::zero(), kDrawSmoothTime);
        if (!Drawing()) co_return;
    }
}

// Waits first and tests last, so even a very short draw gives one pulse, and one more can follow
// up to 0.12 s after the arrow has settled. A pulse comes about every 12 draw steps.
engine::Routine ArrowRigController::PulseRoutine() {
    while (true) {
        co_await engine::WaitRealtime(kPulseStep);
        Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Soft);
        if (!Drawing()) co_return;
    }
}

void ArrowRigController::ChinDrawEvent(engine::Ref<engine::Transform> currenttarget,
                                       engine::Vector3 targetTransform, engine::Vector3 velocity,
                                       float smoothTime) {
    chinDone = false;
    if (!Arrow) return;
    // DrawRoutine passes the arrow's own transform; if the event is raised with an empty one, the
    // arrow's position is used instead.
    const engine::Vector3 from =
        currenttarget ? currenttarget->localPosition() : Arrow->transform().localPosition();
    // The velocity comes in as zero with each step, so no speed is carried from one step to the
    // next. The smoothing time is a third of the one passed in: 0.3 becomes 0.1 s.
    Arrow->transform().SetLocalPosition(engine::Vector3::SmoothDamp(
        from, targetTransform, velocity, smoothTime / 3.0f, std::numeric_limits<float>::infinity(),
        engine::Time::deltaTime()));
    // Compares squares, which saves a root: 0.015 away gives 0.000225 and counts as settled, 0.03
    // away gives 0.0009 and does not.
    if ((Arrow->transform().localPosition() - targetTransform).sqrMagnitude() < kSettledSqr) {
        ChinDraw() -= StepHandler();
        chinDone = true;
    }
}

// ---- firing pose -----------------------------------------------------------------------------

void ArrowRigController::ShotAnimIsDone() {
    const auto& player = PlayerController::Instance();
    // A repeated clip event stops here while the flag is set, so the camera is not switched again.
    if (!player || HasBits(player->shotState, ShotState::ShotAnimisReady)) return;
    // Added to the other flags, and before the director is looked up, so the pose counts as
    // reached even without a director.
    player->shotState = player->shotState | ShotState::ShotAnimisReady;
    const auto& director = CameraManager::Instance();
    if (!director) return;
    director->SetGameState(CameraManager::GameState::PlayerFPS);
    const auto& gun = Gun::gun();
    // The aim solver has to turn the point the weapon fires from, and the rocket has a different
    // one from the other weapons.
    if (director->AimIK && gun)
        director->AimIK->solver.transform =
            player->CurrentWeapon == Enumerations::CoverWeapon::Rocket ? gun->shotPoint
                                                                       : gun->SnipershotPoint;
}

// Assigns the state and so replaces all flags gathered during the aim, unlike ShotAnimIsDone,
// which adds one.
void ArrowRigController::ShotIsNotReady() {
    if (const auto& player = PlayerController::Instance())
        player->shotState = ShotState::ShotisNotReady;
}

void ArrowRigController::OnDestroyed() {
    // The static event must not call a destroyed rig.
    ChinDraw() -= StepHandler();
    SingletonBehaviour<ArrowRigController>::OnDestroyed();
}

// BowReset and DrawArrow do nothing but stay registered, so messages with those names still find a
// receiver. ChinDrawEvent is not among them, as it is reached through the ChinDraw event.
void ArrowRigController::Describe(engine::Describer& d) {
    d.Field("chinDone", chinDone)
        .Field("currentArrow", currentArrow)
        .Field("DrawTarget", DrawTarget)
        .Field("ChinTarget", ChinTarget)
        .Field("AimTarget", AimTarget)
        .Field("BowAnimation", BowAnimation)
        .Field("dummyArrow", dummyArrow)
        .Field("Arrow", Arrow)
        .Field("_arrowScale", _arrowScale)
        .Field("drawAudioClip", drawAudioClip)
        .Field("characterControl", characterControl)
        .Field("lastCallTime", lastCallTime)
        .Receiver("BowReset", [this] { BowReset(); })
        .Receiver("AimArrow", [this] { AimArrow(); })
        .Receiver("DrawArrow", [this] { DrawArrow(); })
        .Receiver("ChinDrawArrow", [this] { ChinDrawArrow(); })
        .Receiver("ShotAnimIsDone", [this] { ShotAnimIsDone(); })
        .Receiver("ShotIsNotReady", [this] { ShotIsNotReady(); });
}

}  // namespace Controller
