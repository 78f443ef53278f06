#pragma once
// An enemy's head hit-box: 3x damage, the helmet rule of armoured enemies,
// the orange number with the head-shot badge on a kill, and the victory
// screen's head-shot count. See Hit_Body.h for the shared rules.

#include <vector>

#include "game/player/hits/Hit_Body.h"

namespace Controller {

class Hit_Head : public AsBulletHiter {
public:
    void Start() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    /// Lets go of the enemy's components (they point back through the last hit).
    void OnDestroy() override {
        damageManage = {};
        _enemyAdvancedContoller = {};
    }
    /// Loose helmets do not bounce on an armoured head.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Describe(engine::Describer& d) override;

    float DamageMult = 3.0f;
    engine::Ref<DamageManager> damageManage;
    engine::Ref<EnemyAdvancedContoller> _enemyAdvancedContoller;
    /// The enemy still wears its helmet.
    bool bossHitState = false;
    std::vector<engine::Ref<engine::GameObject>> helmets;
    engine::Ref<engine::SkinnedMeshRenderer> _fireMesh;
};

}  // namespace Controller
