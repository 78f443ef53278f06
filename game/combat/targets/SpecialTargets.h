#pragma once
// The level's special targets, each a hit reaction the level designer places:
// reward chests, the rope that binds a hostage, a bear trap under an enemy
// with the trigger that knows who stands in it, a heavy object shot loose to
// crush the enemies below, ropes that hold things, breakable barriers, the
// hostage or ally who must not be shot, and double-shot markers. Outline
// highlights on a target are switched off once it has been used. Both chests
// pay the player's coins into the inventory's coin item, show that balance
// on the top bar and fly ten coin pictures (the coin chest's from where it
// shows on the screen to the HUD's counter). Main thread only; delays run on
// scaled game time.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Effects.h"
#include "game/player/hits/AsBulletHiter.h"

namespace Controller {

class DamageManager;

/// What both chests share: their animator, found on the chest when created.
class Chest : public AsBulletHiter {
public:
    static constexpr int kReward = 250;
    void Awake() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Animator> chestAnim;
};

/// A reward chest: 250 money and 250 coins, once (its box collider goes).
class Hit_Chest : public Chest {
public:
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
};

/// A coin chest: 250 coins, once, with its opening animation.
class Hit_MoneyChest : public Chest {
public:
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
};

/// A double-shot marker: the shot counts as a hit.
class Hit_DoubleShot : public AsBulletHiter {
public:
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
};

/// The rope that binds the hostage (its parent): shooting it frees the hostage.
class Hit_Lock : public AsBulletHiter {
public:
    static constexpr int kLoot = 50;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Animator> AllyAnimator;
    engine::Ref<engine::GameObject> Rope;

private:
    void BackToFight(std::size_t liveEnemies);
    static void PayLoot();
};

/// The trigger of a bear trap: the last enemy to step in, cleared when one leaves.
class TrapDetector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    engine::Ref<DamageManager> damageManager;
};

/// A bear trap: snaps shut and deals 5000 area damage to the enemy in it.
class Hit_Trap : public AsBulletHiter {
public:
    static constexpr int kDamage = 5000;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Animator> TrapAnimator;
    engine::Ref<TrapDetector> trapDetector;
};

/// A heavy object shot loose: pushes what is near, then crushes the enemies
/// below once its "SmashSide" collider lands in its trigger.
class Hit_Bonus : public AsBulletHiter {
public:
    static constexpr int kCrushDamage = 150000;
    static constexpr float kExtraAimTime = 5.0f;
    void Start() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    float explosionPower = 0.0f;
    engine::Vector3 explosionPos{0, 0, 0};
    float radius = 0.0f;
    float radiusexp = 0.0f;
    engine::Vector3 enemyPos{0, 0, 0};
    Template smokeEffect;
    engine::Vector3 effectPos{0, 0, 0};
    engine::Ref<engine::GameObject> ShootLockArrow;
    bool effectState = false;
    engine::Ref<engine::Outline> line;

private:
    void Crush(engine::Collider& landing);
};

/// A rope or line holding something: what it holds falls.
class Hit_Line : public AsBulletHiter {
public:
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
};

/// A breakable barrier: pushes its loose bodies away and becomes unhittable.
class Hit_Barrier : public AsBulletHiter {
public:
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    void Describe(engine::Describer& d) override;

    float explosionPower = 0.0f;
    engine::Vector3 explosionPos{0, 0, 0};
    float radius = 0.0f;
    float radiusexp = 0.0f;
};

/// The hostage or ally: shooting it fails the level with "Hostage_Kill".
class Hit_Ally : public AsBulletHiter {
public:
    void Start() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Animator> anim;
};

/// Every rigid body in `colliders` (but "Player"-tagged ones) made loose and
/// pushed from `centre`; their objects, for a later destroy.
std::vector<engine::Ref<engine::GameObject>> PushLooseBodies(
    const std::vector<engine::Ref<engine::Collider>>& colliders, engine::Vector3 centre,
    float power, float forceRadius, engine::Transform* newParent, bool detachToRoot);

}  // namespace Controller
