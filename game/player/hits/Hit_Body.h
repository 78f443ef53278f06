#pragma once
// Body and head hits: the reactions that turn the projectile's damage into a
// hit on the enemy's damage component. A head hit deals 3x, a body hit 1x
// the projectile's damage; armoured enemies must lose their helmet or body
// armour first (a non-piercing shot knocks every piece off and does no
// damage). Each damaging hit throws a floating number; as shipped, the head
// number shows the projectile's damage unmultiplied (orange, with the
// head-shot badge when it killed) and the body number 0.6x of it (white), so
// the numbers differ from the damage dealt. Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "game/player/hits/AsBulletHiter.h"

namespace Controller {

class AsBullet;
class DamageManager;
class EnemyAdvancedContoller;

namespace hits {

/// The direct damage, push and distance of one head or body hit.
struct DirectHit {
    int damage = 0;
    engine::Vector3 push{};
    float distance = 0.0f;
};
/// damage = multiplier x the projectile's damage (truncated); an explosive
/// arrow pushes by random amounts forward and up, any other by its hit force.
[[nodiscard]] DirectHit MakeDirectHit(float multiplier, const AsBullet& bullet,
                                      const engine::Vector3& point);
/// Knocks armour pieces off: each leaves its parent (for `parent`, or the
/// scene root when none), gets a body when it has none (with a convex
/// collider when `addCollider`), is pushed along the shot, and goes after 15 s.
void KnockOff(const std::vector<engine::Ref<engine::GameObject>>& pieces, const AsBullet& bullet,
              engine::Transform* parent, bool addCollider);

}  // namespace hits

class Hit_Body : public AsBulletHiter {
public:
    void Start() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    /// Lets go of the enemy's components (they point back through the last hit).
    void OnDestroy() override {
        damageManage = {};
        _enemyAdvancedContoller = {};
    }
    void Describe(engine::Describer& d) override;

    float DamageMult = 1.0f;
    engine::Ref<DamageManager> damageManage;
    engine::Ref<EnemyAdvancedContoller> _enemyAdvancedContoller;
    /// The enemy still wears its body armour.
    bool bossHitState = false;
    std::vector<engine::Ref<engine::GameObject>> body;
    engine::Ref<engine::SkinnedMeshRenderer> _fireMesh;

private:
    /// True when a missing or loose piece shows the armour is already broken.
    bool ArmourBroken();
};

}  // namespace Controller
