#pragma once
// Explosive props the player shoots to kill the enemies around them. A blast
// (Explode) ends any slow motion, gathers every collider within 20 units of
// its point (the editor's `radius` is only a drawing aid), pushes the loose
// bodies that belong to no enemy, throws neighbouring explosives without
// setting them off, damages every enemy it reached through the area form of
// the damage component (2 x power), frames the victims with the explosion
// camera and shakes the player's camera; in a hostage level the hostage-bomb
// camera is asked for first. Barrels (ExplosionObjects) may be grouped: with
// an ExplosionMulti in the scene, every barrel follows the group rule and the
// blast comes with the last member's hit. Electrical boxes count their blast
// as a trap. Mines (ExplosionMine) are a scripted throw of a truck and
// ragdolls and can go off again. The enemy list of a barrel keeps every enemy
// it ever reached, so a second blast damages them again (kept as designed).
// Keyboard shortcuts (M: blast, C: mine) exist only with SCOPELINE_DEV_KEYS.
// Main thread only; delays run on scaled game time.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/hits/AsBulletHiter.h"

namespace Controller {
class DamageManager;
}

namespace Miscellaneous {

/// A group of explosives that must all be hit before the last one blows.
class ExplosionMulti : public engine::Component {
public:
    void Describe(engine::Describer& d) override;

    /// The members not hit yet.
    std::vector<engine::Ref<engine::GameObject>> expList;
};

/// What barrels and electrical boxes share: the fields and the blast.
class Explosive : public Controller::AsBulletHiter {
public:
    static constexpr float kBlastReach = 20.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    /// The blast; `rayhit` may be an empty record (the countdown bomb).
    void Explode(engine::RaycastHit rayhit);

    // ---- scene data ----
    std::vector<Template> explosionEffects;
    /// The spawned effect (the template list is never overwritten).
    engine::Ref<engine::GameObject> explosionFX;
    engine::Vector3 explosionPos{0, 0, 0};
    float radius = 0.0f;
    float radiusexp = 0.0f;
    float explosionPower = 0.0f;
    std::vector<engine::Ref<Controller::DamageManager>> humanObjList;
    int explodeObjDestroyTime = 5;
    std::vector<engine::Ref<engine::Collider>> Colliders;

protected:
    /// Where the blast happens (stored in explosionPos by Explode).
    [[nodiscard]] virtual engine::Vector3 ExplosionPoint() const = 0;
    /// Spawns the first effect template under this object; the spawned copy.
    virtual engine::Ref<engine::GameObject> SpawnEffect(const Template& effect) = 0;
    /// Whether the damage counts as a trap kill.
    [[nodiscard]] virtual bool TrapDamage() const = 0;
    /// Counting, camera flag and outline after a hit that set the blast off.
    void AfterHit(Controller::AsBullet& bullet);
    /// Adds an audio source when there is none and registers it.
    void EnsureAudio();

private:
    void Push(engine::Collider& collider, std::vector<engine::Ref<engine::GameObject>>& collected);
    void FrameVictims(const engine::RaycastHit& rayhit);
};

/// An explosive barrel or object.
class ExplosionObjects : public Explosive {
public:
    void Start() override;
    void OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) override;
    /// A neighbouring blast reached this object: its explosion sound, and the
    /// group's sound stopped the first time.
    void ExplodeSelfOnly();
    void Describe(engine::Describer& d) override;

    engine::Ref<ExplosionMulti> explosionMulti;

protected:
    [[nodiscard]] engine::Vector3 ExplosionPoint() const override;
    engine::Ref<engine::GameObject> SpawnEffect(const Template& effect) override;
    [[nodiscard]] bool TrapDamage() const override { return false; }
};

/// An electrical box: the same blast, counted as a trap.
class ElectricalBoxObject : public Explosive {
public:
    void OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> FXPOS;
    engine::Ref<engine::GameObject> shootLockArrow;

protected:
    [[nodiscard]] engine::Vector3 ExplosionPoint() const override;
    engine::Ref<engine::GameObject> SpawnEffect(const Template& effect) override;
    [[nodiscard]] bool TrapDamage() const override { return true; }
};

/// A mine: shows the truck, hides the closing objects and throws the ragdolls.
class ExplosionMine : public Controller::AsBulletHiter {
public:
    void Update() override;
    void OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) override;
    /// Can run again; each run gathers the ragdoll bodies once more.
    void Explode();
    void Describe(engine::Describer& d) override;

    std::vector<Template> explosionEffects;
    engine::Ref<engine::Transform> explosionPos;
    std::vector<engine::Ref<engine::GameObject>> ragdollObjects;
    std::vector<engine::Ref<engine::GameObject>> closingObjects;
    std::vector<engine::Ref<engine::GameObject>> truck;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;
};

/// A prop held above an enemy that falls when the enemy dies.
class FallingObstacles : public engine::Component {
public:
    void Start() override;
    void TakeDamage();
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Rigidbody> fallingBody;
};

}  // namespace Miscellaneous
