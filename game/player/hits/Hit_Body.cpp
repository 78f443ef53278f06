/*
 * Resolves a projectile strike on an enemy's body into either lost armour or dealt damage. `Start`
 * finds the owning components further up the hierarchy, and a strike without a damage component
 * merely marks the projectile as spent. `OnHit` first refreshes the armour state, then takes one
 * of two exclusive paths: knocking the pieces off, or building a `DirectHit`, applying it and
 * running the base reaction. The helpers in `hits` hold no state, which lets the head hit-box use
 * them too.
 */
#include "game/player/hits/Hit_Body.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/weapons/AsBullet.h"
#include "platform/ragdoll/Ragdoll.h"

namespace Controller {

namespace hits {

DirectHit MakeDirectHit(float multiplier, const AsBullet& bullet, const engine::Vector3& point) {
    DirectHit result;
    // The cast drops the fraction: a multiplier of 1.5 on 25 damage gives 37.5, dealt as 37.
    result.damage = static_cast<int>(multiplier * static_cast<float>(bullet.Damage));
    // Both numbers are drawn on every hit, whatever the arrow.
    const int forward = engine::Random::Range(0, 500);
    const int up = engine::Random::Range(300, 550);
    const auto axis = bullet.transform().forward();
    // An explosive arrow's push ignores `HitForce` and adds lift; the other arrows push straight
    // along the shot.
    result.push =
        bullet.arrowType == ArrowType::ExplosiveArrow
            ? axis * static_cast<float>(forward) + engine::Vector3::up() * static_cast<float>(up)
            : axis * static_cast<float>(bullet.HitForce);
    result.distance = (point - bullet.pointShoot).magnitude();
    return result;
}

void KnockOff(const std::vector<engine::Ref<engine::GameObject>>& pieces, const AsBullet& bullet,
              engine::Transform* parent, bool addCollider) {
    for (const auto& piece : pieces) {
        if (!piece) continue;
        piece->transform().SetParent(parent, true);
        // A piece that already has a rigidbody gets neither collider nor impulse, but it is still
        // reparented and timed for removal.
        if (!piece->GetComponent<engine::Rigidbody>()) {
            if (addCollider) piece->AddComponent<engine::MeshCollider>();
            auto body = piece->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(false);
            body->AddForce(bullet.transform().forward() * 5.0f, engine::ForceMode::Impulse);
        }
        engine::Destroy(piece, 15.0f);
    }
}

}  // namespace hits

namespace {

void RequestHitSound(Managers::HitObjectType type, const engine::RaycastHit& hit) {
    if (const auto& sounds = Managers::HitSfxManager::Instance())
        sounds->RequestSound(type, hit.transform.get(), hit.point, 0.3f, 0.03f);
}

// Null when there is no level manager or no current level, which `KnockOff` then passes on as the
// new parent.
engine::Transform* LevelRoot() {
    const auto& levels = LevelManager::Instance();
    return levels && levels->CurrentLevel ? &levels->CurrentLevel->transform() : nullptr;
}

}  // namespace

void Hit_Body::Start() {
    // The enemy's own components: its root object is the level's root here,
    // whose first damage component may belong to another enemy.
    if (!damageManage) damageManage = GetComponentInParent<DamageManager>();
    if (!_enemyAdvancedContoller)
        _enemyAdvancedContoller = GetComponentInParent<EnemyAdvancedContoller>();
}

bool Hit_Body::ArmourBroken() {
    for (const auto& piece : body) {
        // One missing or loose piece condemns the whole set: with three pieces and the second
        // gone, all three references are dropped. A rigidbody is the mark of a loose piece because
        // `KnockOff` adds one. An empty list returns false and leaves `bossHitState` as it was.
        if (!piece || piece->GetComponent<engine::Rigidbody>()) {
            body.clear();
            bossHitState = false;
            return true;
        }
    }
    return false;
}

void Hit_Body::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    if (!damageManage) {
        bullet.isHited = true;
        return;
    }
    RequestHitSound(Managers::HitObjectType::Human, hit);
    // Called for its side effect: it may clear `bossHitState` and `body`, which the condition
    // below reads, so it has to come first.
    ArmourBroken();
    const bool armoured =
        _enemyAdvancedContoller && _enemyAdvancedContoller->enemyType == EnemyType::ArmoredEnemy;
    // A piercing arrow skips this branch and does damage while the armour stays on.
    if (bossHitState && armoured && bullet.arrowType != ArrowType::PiercingArrow && !body.empty()) {
        ArrowHit(hit, bullet, body.front());
        engine::DestroyImmediate(engine::Ref<engine::Component>(engine::RefTo(&bullet)));
        const auto parts = GetComponentsInChildren<platform::RagdollBone>();
        // The bone index is drawn from the list's size, so an empty list must be ruled out first.
        if (!parts.empty()) {
            const auto& part = parts[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(parts.size())))];
            damageManage->doHitReaction(
                part->gameObject(),
                bullet.transform().forward() * static_cast<float>(bullet.HitForce));
        }
        hits::KnockOff(body, bullet, LevelRoot(), false);
        // With the list empty and the flag down, the next strike takes the damage path.
        body.clear();
        bossHitState = false;
        bullet.isHited = true;
        return;
    }
    const auto strike = hits::MakeDirectHit(DamageMult, bullet, hit.point);
    damageManage->ApplyDamage(strike.damage, strike.push, gameObject(), hit.point, false,
                              strike.distance, Suffix, engine::RefTo(&bullet));
    // The death flag is read after `ApplyDamage`, so an enemy that is dead by then does not catch
    // fire.
    if (bullet.arrowType == ArrowType::FireArrow && !damageManage->m_isDead)
        FireArrowFx(hit, bullet, _fireMesh);
    AsBulletHiter::OnHit(hit, bullet);
    // The shown number is truncated as well: 33 damage gives 19.8 and reads 19.
    if (const auto& numbers = EnemyDamageViewer::Instance())
        numbers->ThrowDamageText(static_cast<int>(static_cast<float>(bullet.Damage) * 0.6f),
                                 engine::Color::white(), false);
    bullet.isHited = true;
}

void Hit_Body::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("DamageMult", DamageMult)
        .Field("damageManage", damageManage)
        .Field("bossHitState", bossHitState)
        .Field("body", body)
        .Field("_fireMesh", _fireMesh);
}

}  // namespace Controller
