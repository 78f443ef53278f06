/*
 * Handles a strike on a box or prop, passing damage to an owning enemy if there is one and giving
 * sound and effect feedback either way. `Start` settles the owner and the rigidbody once, and
 * `OnHit` relies on both the owner reference and the surface kind set on the box.
 */
#include "game/player/hits/Hit_Box.h"

#include "engine/audio/AudioSource.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/HitVfxManager.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

void Hit_Box::Start() {
    // An owning enemy's damage component, when the box belongs to one.
    if (!damageManage) damageManage = GetComponentInParent<DamageManager>();
    if (!rg) rg = GetComponent<engine::Rigidbody>();
    // Detaching has to follow the owner lookup above: once the box has no parent, a search up the
    // hierarchy can no longer reach the enemy.
    if (setMainParent) {
        transform().SetParent(nullptr, true);
        if (rg) rg->SetCenterOfMass({1.0f, 0.0f, 0.0f});
    }
}

void Hit_Box::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // A box without an owner leaves `isHited` untouched here and goes straight on to the feedback.
    if (damageManage) {
        damageManage->ApplyDamage(
            static_cast<int>(DamageMult * static_cast<float>(bullet.Damage)),
            bullet.transform().forward() * static_cast<float>(bullet.HitForce), gameObject(),
            (hit.point - bullet.pointShoot).magnitude(), false);
        bullet.isHited = true;
    }
    if (const auto& sounds = Managers::HitSfxManager::Instance())
        sounds->RequestSound(_objectType, hit.transform.get(), hit.point, 0.3f, 0.03f);
    HitBoxFx(hit, bullet);
    if (auto audio = GetComponentInParent<engine::AudioSource>()) audio->SetMute(true);
}

void Hit_Box::HitBoxFx(const engine::RaycastHit& hit, AsBullet& /*bullet*/) {
    if (const auto& effects = Managers::HitVfxManager::Instance())
        effects->RequestVFX(_objectType, hit);
}

void Hit_Box::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("DamageMult", DamageMult)
        .Field("damageManage", damageManage)
        .Field("rg", rg)
        .Field("_objectType", _objectType)
        .Field("setMainParent", setMainParent);
}

}  // namespace Controller
