/*
 * Resolves a projectile strike on the head, where a helmet can absorb the shot. `Start` finds the
 * owning components, and `OnHit` either strips the helmets and ends there, or applies the
 * multiplied damage, runs the base reaction and reports the result to the damage numbers and the
 * head-shot count. `OnCollisionEnter` works apart from that path and filters physics contacts.
 */
#include "game/player/hits/Hit_Head.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

void Hit_Head::Start() {
    // The enemy's own components (see Hit_Body::Start).
    if (!damageManage) damageManage = GetComponentInParent<DamageManager>();
    if (!_enemyAdvancedContoller)
        _enemyAdvancedContoller = GetComponentInParent<EnemyAdvancedContoller>();
}

void Hit_Head::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    if (const auto& sounds = Managers::HitSfxManager::Instance())
        sounds->RequestSound(Managers::HitObjectType::Head, hit.transform.get(), hit.point, 0.3f,
                             0.03f);
    // The sound has already been requested by now, so a head without a damage component is still
    // heard; nothing else happens to it.
    if (!damageManage) return;
    const bool armoured =
        _enemyAdvancedContoller && _enemyAdvancedContoller->enemyType == EnemyType::ArmoredEnemy;
    // All four conditions must hold for the helmet to absorb the shot. A piercing arrow fails the
    // third and damages the head with the helmets still on.
    if (bossHitState && armoured && bullet.arrowType != ArrowType::PiercingArrow &&
        !helmets.empty()) {
        ArrowHit(hit, bullet, helmets.front());
        // The reaction is applied to the head object itself, whereas the body picks a random
        // ragdoll bone.
        damageManage->doHitReaction(
            gameObject(), bullet.transform().forward() * static_cast<float>(bullet.HitForce));
        hits::KnockOff(helmets, bullet, nullptr, true);
        helmets.clear();
        bossHitState = false;
        // The projectile goes last because the reaction and `KnockOff` still read its transform
        // and force.
        engine::DestroyImmediate(engine::Ref<engine::Component>(engine::RefTo(&bullet)));
        return;
    }
    // With the default multiplier of 3, a projectile of 40 damage deals 120 here while the number
    // below reads 40.
    const auto strike = hits::MakeDirectHit(DamageMult, bullet, hit.point);
    const bool killed =
        damageManage->ApplyDamage(strike.damage, strike.push, gameObject(), hit.point, false,
                                  strike.distance, Suffix, engine::RefTo(&bullet));
    if (bullet.arrowType == ArrowType::FireArrow) FireArrowFx(hit, bullet, _fireMesh);
    AsBulletHiter::OnHit(hit, bullet);
    // As shipped, the head number shows the projectile's damage, not the 3x dealt.
    if (const auto& numbers = EnemyDamageViewer::Instance())
        numbers->ThrowDamageText(bullet.Damage, engine::Color{1.0f, 0.5f, 0.0f, 1.0f}, killed);
    // Counts a head hit that reached the damage path, whether or not it killed; a shot absorbed by
    // the helmet returns earlier.
    VictoryViewModel::CountHeadShot();
    bullet.isHited = true;
}

void Hit_Head::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.rigidbody || !_enemyAdvancedContoller ||
        _enemyAdvancedContoller->enemyType != EnemyType::ArmoredEnemy)
        return;
    const auto own = GetComponent<engine::Collider>();
    // Contact is switched off for this pair of colliders alone, so other objects still collide
    // with the head.
    if (own && collision.collider) engine::Physics::IgnoreCollision(*own, *collision.collider);
}

void Hit_Head::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("DamageMult", DamageMult)
        .Field("damageManage", damageManage)
        .Field("bossHitState", bossHitState)
        .Field("helmets", helmets)
        .Field("_fireMesh", _fireMesh);
}

}  // namespace Controller
