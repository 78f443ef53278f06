#pragma once
// An enemy tank placed in a level. It sleeps until a scene event calls
// `TankEvent`; after that event's delay it keeps turning toward the player's
// character and fires its first shell template from `FirePoint` every 3 s
// (each shell is destroyed 10 s after it appears) until it is dead. Only
// scene data lowers `hp` (or calls `Dead` directly); the check runs each
// physics step. The turned object's forward axis points away from the
// player, so the model and the fire point are oriented in the level data.
// Main thread only; the fire loop is a timed routine in game time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Controller {

class TankController : public engine::Component {
public:
    static constexpr float kShotInterval = 3.0f;
    static constexpr float kShellLifetime = 10.0f;
    static constexpr float kTurnSpeed = 0.5f;

    TankController() = default;
    /// Copies the settings (Instantiate); the copy sleeps with no listeners.
    TankController(const TankController& other);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- receivers ----
    /// Wakes the tank after `time` seconds of game time.
    void TankEvent(float time);
    void GunActionChange();
    /// Starts the fire loop (once per subscription).
    void OnShoot();
    /// Once: the tank goes under the level's root and stops firing.
    void Dead(int suffix);

    /// Turns `object` toward the horizontal direction from `destination` to
    /// itself (its forward axis points away from `destination`), by
    /// `frame time × speed` of the way.
    static void RotateDirection(engine::GameObject& object, engine::Vector3 destination,
                                float speed);

    // ---- queries ----
    [[nodiscard]] bool Firing() const { return fireLoop_.IsRunning(); }
    /// Shells fired so far.
    [[nodiscard]] int ShotsFired() const { return shotsFired_; }

    // ---- fields ----
    engine::Ref<engine::GameObject> FirePoint;
    std::vector<engine::Ref<engine::GameObject>> ShellTemplates;
    engine::Ref<engine::Camera> Cam;
    float shootStartTime = 0.0f;
    int hp = 100;
    bool m_isDead = false;

private:
    engine::Routine FireLoop();
    void TurnToPlayer();
    void FireShell();

    engine::Event<void()> TankShootAction;
    engine::RoutineHandle fireLoop_;
    int shotsFired_ = 0;
};

}  // namespace Controller
