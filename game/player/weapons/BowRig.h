#pragma once
// The bow rig: animates the arrow of a bow-carrying character. Its clips'
// events pick the arrow model matching the loaded projectile's ArrowType,
// draw it to the chin with a smooth motion and a soft haptic pulse, place it
// on the aim target, and mark the firing pose as the player's own event
// does. The draw runs two routines on real time (they keep going while the
// game is paused) until the arrow settles at the chin or a popup opens.
// One scene component, a single instance. Main thread only.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/player/weapons/AsBullet.h"

namespace engine {
class Animator;
}

namespace Controller {

class Gun;

class ArrowRigController : public QuorvaleGames::Rigwright::SingletonBehaviour<ArrowRigController> {
public:
    using BowChinDraw = void(engine::Ref<engine::Transform> currenttarget,
                             engine::Vector3 targetTransform, engine::Vector3 velocity,
                             float smoothTime);

    /// Raised every 0.01 s (real time) of a chin draw.
    [[nodiscard]] static engine::Event<BowChinDraw>& ChinDraw();

    /// Chin position of the arrow, and the draw's steps.
    static constexpr engine::Vector3 kChinPosition{0.0f, -0.4f, 0.0f};
    static constexpr double kDrawStep = 0.01;
    static constexpr double kPulseStep = 0.12;
    static constexpr float kDrawSmoothTime = 0.3f;
    /// Squared distance at which the arrow counts as at the chin (0.02).
    static constexpr float kSettledSqr = 0.0004f;

    // ---- reached by the player controller and by clip events ----
    /// Called when the player leaves aim; nothing to reset.
    void BowReset() {}
    /// The arrow model for the loaded projectile's type, else the dummy arrow.
    engine::Ref<engine::GameObject> CurrentArrowCheck();
    void AimArrow();
    void DrawArrow() {}
    /// Sound, arrow shown, and the draw and pulse routines started.
    void ChinDrawArrow();
    /// The firing pose is reached: once per aim, as the player's own event.
    void ShotAnimIsDone();
    void ShotIsNotReady();

    /// One step of the draw toward the chin; unsubscribes itself once there.
    void ChinDrawEvent(engine::Ref<engine::Transform> currenttarget,
                       engine::Vector3 targetTransform, engine::Vector3 velocity, float smoothTime);
    void ArrowResetTransform();

    void Describe(engine::Describer& d) override;

    // ---- fields ----
    bool chinDone = false;
    foundation::SerializableDictionary<Controller::ArrowType, engine::Ref<engine::GameObject>>
        currentArrow;
    engine::Ref<engine::Transform> DrawTarget;
    engine::Ref<engine::Transform> ChinTarget;
    engine::Ref<engine::Transform> AimTarget;
    engine::Ref<engine::Animator> BowAnimation;
    engine::Ref<engine::GameObject> dummyArrow;
    engine::Ref<engine::GameObject> Arrow;
    engine::Vector3 _arrowScale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<engine::AudioClip> drawAudioClip;
    engine::Ref<Gun> characterControl;
    float lastCallTime = 0.0f;

protected:
    void OnDestroyed() override;

private:
    engine::Routine DrawRoutine();
    engine::Routine PulseRoutine();
    /// The draw goes on: not settled, still listened to, and no popup open.
    [[nodiscard]] bool Drawing() const;
    [[nodiscard]] engine::Delegate<BowChinDraw> StepHandler();
};

}  // namespace Controller
