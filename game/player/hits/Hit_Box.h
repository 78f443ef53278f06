#pragma once
// Boxes and props, optionally owned by an enemy: area damage to the owner,
// the sound and effect of the box's surface kind, and the owner's audio
// muted. The box neither sticks the projectile nor runs the base reaction.

#include "engine/physics/Rigidbody.h"
#include "game/combat/feedback/HitObjectType.h"
#include "game/player/hits/AsBulletHiter.h"

namespace Controller {

class DamageManager;

class Hit_Box : public AsBulletHiter {
public:
    void Start() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    /// The impact effect of the box's surface kind at the hit.
    void HitBoxFx(const engine::RaycastHit& hit, AsBullet& bullet);
    void Describe(engine::Describer& d) override;

    float DamageMult = 1.0f;
    engine::Ref<DamageManager> damageManage;
    engine::Ref<engine::Rigidbody> rg;
    Managers::HitObjectType _objectType = Managers::HitObjectType::Default;
    bool setMainParent = false;
};

/// Anything that needs only the base reaction.
class Hit_Normal : public AsBulletHiter {};

}  // namespace Controller
