#pragma once
// Projectiles of the vehicle kit, placed on the templates that weapons and
// turrets spawn. Each flies on its own from creation until destroyed:
// `IMoverBullet` (bullet, guided missile, bomb or flare on its own speed),
// `IMoverMissile` (a seeker that finds and locks a tagged target) and
// `HomingMissile` (chases one tagged object). `IWeaponBase` and
// `IDamageBase` are the records launchers fill on what they spawn.
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace IFly {

/// What a launcher hands a seeker projectile (and the launcher's own base).
class IWeaponBase : public engine::Component {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> Owner;
    engine::Ref<engine::GameObject> Target;
    std::vector<std::string> TargetTag{"Enemy"};
    bool RigidbodyProjectile = false;
    engine::Vector3 TorqueSpeedAxis{0, 0, 0};
    engine::Ref<engine::GameObject> TorqueObject;
};

/// Damage data on a projectile template; the launcher fills Owner and TargetTag.
class IDamageBase : public engine::Component {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> Effect;
    float LifeTimeEffect = 3;
    engine::Ref<engine::GameObject> Owner;
    int Damage = 20;
    std::vector<std::string> TargetTag{"Enemy"};
};

class IMoverBullet : public engine::Component {
public:
    enum class Type { Bullet = 0, Missile = 1, Bomb = 2, Flare = 3 };

    void Start() override;
    /// Steers with a physics body only.
    void Update() override;
    /// Leaves its impact effect and goes.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Describe(engine::Describer& d) override;

    Type type = Type::Bullet;
    int Lifetime = 0;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;
    bool RigidbodyProjectile = false;
    engine::Vector3 TargetAxis{0, 0, 0};
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> destroy;
    engine::Ref<engine::Rigidbody> rb;
    float damage = 70;
    float explosionForce = 1000;
    float explosionRadius = 30;
    float rotationSpeed = 0;
};

class IMoverMissile : public IWeaponBase {
public:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> Target2;
    engine::Ref<engine::GameObject> Player;
    float Damping = 3;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;
    engine::Vector3 Noise{20, 20, 20};
    float TargetLockDirection = 0.5f;
    int DistanceLock = 70;
    int DurationLock = 40;
    bool Seeker = false;
    float LifeTime = 5;
    bool locked = false;
    int timetorock = 0;
    float timeCount = 0;
    int lockedPlayer = 0;

private:
    void Seek();
    /// The saved "Lock" value, written only when it changes.
    static void WriteLock(int value);
};

class HomingMissile : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    float speed = 15;
    float rotationSpeed = 0;  // radians per second
    float focusDistance = 5;
    engine::Ref<engine::Transform> target;
    bool isFollowingTarget = true;
    std::string targetTag;
    std::string enterTagPls =
        "Please enter the tag of the object you'd like to target, in the field 'Target Tag' in "
        "the Inspector.";
    bool faceTarget = false;
    engine::Vector3 tempVector{0, 0, 0};
};

constexpr auto EnumNames(IMoverBullet::Type) {
    using T = IMoverBullet::Type;
    return std::array{
        engine::EnumEntry<T>{T::Bullet, "Bullet"}, engine::EnumEntry<T>{T::Missile, "Missile"},
        engine::EnumEntry<T>{T::Bomb, "Bomb"}, engine::EnumEntry<T>{T::Flare, "Flare"}};
}

/// Hands a spawned projectile its target, whichever kind it is.
void SetProjectileTarget(engine::GameObject& projectile,
                         const engine::Ref<engine::GameObject>& target);

}  // namespace IFly
