#pragma once
// A hostile projectile. It does not wait for collisions: when enabled and
// then every 0.8 s it casts a long ray along its flight, gives the
// damage-managed body the ray finds an area hit of 10, and marks the spot
// with a hit effect: on the player's body (which ends the bullet) or on
// anything else (the bullet flies on). The repeating cast belongs to the
// enabled bullet: disabling it (a pool taking it back) or destroying it
// stops the cast, so a reused bullet never runs two. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace Controller {

class EnemyBullet : public engine::Component {
public:
    static constexpr float kRepeatSeconds = 0.8f;
    static constexpr float kRayLength = 1000.0f;
    static constexpr int kDamage = 10;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    /// One cast along the flight (a receiver by name for the repeating call).
    void ShootRay();

    // ---- fields ----
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Vector3 positionTmp{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::GameObject> GroundHitFX;
    engine::Ref<engine::GameObject> BodyHitFX;
    /// Launch speed along the bullet's forward axis when it starts (0: the
    /// body keeps the velocity it has), so a template placed at a muzzle flies.
    float StartSpeed = 0.0f;

private:
    [[nodiscard]] engine::Vector3 FlightDirection() const;
    void RegisterAudio() const;
    void SpawnEffect(const engine::Ref<engine::GameObject>& effect, engine::Vector3 point,
                     engine::Vector3 normal) const;

    bool spent_ = false;
};

}  // namespace Controller
