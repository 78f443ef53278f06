#pragma once
// The health component of every enemy (and of a few other damageable
// objects). Two kinds of damage reach it: a direct hit (head and body
// reactions), which alerts the wave on the first hit that does not kill,
// plays "Hit" and records the kill achievements once, on the change from
// alive to dead; and area damage (boxes, explosions, traps, enemy bullets),
// refused once the enemy is dead. At the next physics step after health runs
// out the enemy dies: it becomes a ragdoll on layer "Ignore Raycast" tagged
// "DeathEnemy" (raising EnemyKilled), or is swapped for a dead-body copy;
// either way it drops loot, leaves the wave's list and counters, and the last
// enemy of a wave opens the death camera (direct or trap kills) and clears
// the wave 1 s later. While alive, a world-space bar shows health (never
// below a fifth) with a white trail that follows 0.3 s later.
// Main thread only; delays are timed routines (game time unless stated).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "game/economy/items/Resources_Enum.h"
#include "platform/ik/IkComponents.h"
#include "platform/ragdoll/Ragdoll.h"

namespace Controller {

class AsBullet;
class EnemyAdvancedContoller;

class DamageManager : public engine::Component {
public:
    // ---- static events ----
    /// The loot an enemy's body drops, applied by the resources manager.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<DamageManager>();
    }
    /// Raised at each ragdoll death (not at a dead-body swap).
    [[nodiscard]] static engine::Event<void()>& EnemyKilled();

    DamageManager() = default;
    /// A copy (Instantiate) takes the fields; its shoot-back event starts empty.
    DamageManager(const DamageManager& other);

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- damage ----
    /// Area form (boxes, explosions, traps, enemy bullets); false on a dead
    /// enemy. True when health is at 0 or less afterwards.
    virtual bool ApplyDamage(int damage, engine::Vector3 velosity,
                             const engine::Ref<engine::GameObject>& hit, float distance, bool trap);
    /// Direct form (head and body hits); true when the hit left health at 0 or less.
    virtual bool ApplyDamage(int damage, engine::Vector3 velosity,
                             const engine::Ref<engine::GameObject>& hit, engine::Vector3 hitpoint,
                             bool explosion, float distance, int suffix,
                             const engine::Ref<AsBullet>& bullet);
    /// Loot after a death.
    virtual void AfterDead(int suffix);

    // ---- reactions and death ----
    /// The ragdoll's hit reaction on one body part (needs its bone data).
    void doHitReaction(const engine::Ref<engine::GameObject>& hit, engine::Vector3 velosity);
    /// Editor events only: frees the ragdoll on the struck part.
    void doRagdoll(const engine::Ref<engine::GameObject>& hit, engine::Vector3 velosity);
    /// After `time` s wakes this enemy up to shoot back.
    void EnemysEvent(float time);
    void Dead(int suffix);
    void RagdollBodiesIsKinematic(bool activate);
    void ApplyHealthBarValue();
    /// Health and shot damage from the enemy level tables; the enemy keeps
    /// its own health when the tables give nothing.
    void SetOwnHP();
    void CopyTransformsRecurse(engine::Transform& src, engine::GameObject& dst);
    [[nodiscard]] static engine::Ref<engine::GameObject> FindChildWithTag(engine::Transform& parent,
                                                                          const std::string& tag);

    // ---- queries ----
    [[nodiscard]] bool IsDying() const { return hp <= 0; }
    [[nodiscard]] const engine::Ref<EnemyAdvancedContoller>& enemyAdvanced() const {
        return _enemyAdvanced;
    }

    // ---- fields ----
    /// The enemy behaviour subscribes its shooting here.
    engine::Event<void()> DamageShootAction;
    std::vector<engine::Ref<engine::GameObject>> deadbody;
    float DeadBodyLifeTime = 60.0f;
    int hp = 100;
    int initialHP = 100;
    bool IsPlayer = false;
    bool IsExplosionDamage = true;
    bool istrap = false;
    int deadsuffix = 0;
    engine::Vector3 hitvelocity{};
    engine::Ref<engine::GameObject> hitobject;
    engine::Vector3 hitpoint{};
    float distancedamage = 0.0f;
    engine::Ref<engine::ui::Slider> healthBar;
    engine::Ref<engine::ui::Image> whiteBar;
    engine::TweenPtr whiteBarAnimation;
    bool m_isDead = false;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollBodies;
    engine::Ref<platform::HitReaction> m_Ragdoll;
    float m_HitForce = 16.0f;

private:
    void RecordKillAchievements(const engine::Ref<engine::GameObject>& hit) const;
    void LetObstacleFall();
    void SwapForDeadBody();
    void RagdollDeath();
    void LeaveWave();
    void OpenDeathCamera();
    void MakeWhiteBar();
    void FreeBody(engine::Rigidbody& body);
    void DropLoot(Managers::Resources_Enum resource, int amount) const;
    void DestroyRig();

    engine::Ref<EnemyAdvancedContoller> _enemyAdvanced;
    engine::Ref<platform::TwoHandGrip> secondHand_;
    bool deathHandled_ = false;
};

}  // namespace Controller
