/*
 * Turns a projectile's strike into visible and audible results. OnHit first freezes the
 * projectile, then reads the health of the damage component above the struck object and spawns
 * either the death effects or the milder survival effect. Because health is read at that point, a
 * derived kind has to apply its damage before it runs this base version. The sound and fire
 * helpers are not part of that path; they act on their own when called.
 */
#include "game/player/hits/AsBulletHiter.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitObjectManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

namespace {

constexpr float kBulletDestroyDelay = 0.2f;

// A copy at the hit point with the struck transform's rotation.
engine::Ref<engine::GameObject> CopyAtHit(const engine::Ref<engine::GameObject>& original,
                                          const engine::RaycastHit& hit) {
    // A hit without a transform still gives a copy, left unrotated.
    const auto rotation =
        hit.transform ? hit.transform->rotation() : engine::Quaternion::identity();
    return engine::Instantiate(original, hit.point, rotation);
}

}  // namespace

void AsBulletHiter::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    if (DoubleShotRule(hit, bullet)) return;
    ArrowHit(hit, bullet, {});
    // Objects with no damage component above them get no effects here; the projectile is still
    // stuck and destroyed.
    if (auto damage = GetComponentInParent<DamageManager>()) {
        if (damage->hp <= 0) {
            DeathEffects(hit, bullet);
        } else {
            SurvivedEffect(hit);
        }
    }
    engine::Destroy(bullet.gameObject(), kBulletDestroyDelay);
}

bool AsBulletHiter::DoubleShotRule(const engine::RaycastHit& hit, AsBullet& bullet) {
    // Nothing raises `hitcount` yet, so this stays dormant: the rule expects
    // the count of live enemy roots along the shot, taken when it is fired.
    if (bullet.hitcount <= 1) return false;
    bullet.doubleshot = true;
    if (hit.collider) hit.collider->SetEnabled(!hit.collider->CompareTag("EnemyRoot"));
    return true;
}

void AsBulletHiter::DeathEffects(const engine::RaycastHit& hit, AsBullet& bullet) {
    if (DecayFX) {
        auto decay = engine::Instantiate(DecayFX, hit.point, engine::Quaternion::identity());
        // Subtracting up tilts the shot's direction downwards: a level shot along (0, 0, 1) gives
        // (0, -1, 1), halfway between ahead and down.
        decay->transform().SetForward(bullet.transform().forward() - engine::Vector3::up());
        // The factor 3 turns the unit into seconds, so the default of 5 keeps the copy for 15 s.
        engine::Destroy(decay, 3 * DecayDuration);
    }
    if (ParticleHit) {
        auto copy = MakeHitCopy(ParticleHit, hit);
        if (ParticleSticky) {
            // Parenting makes the effect move with the body part. The name matters too, since the
            // damage component finds the copy by it.
            copy->transform().SetParent(&transform());
            copy->SetName(kFxName);
        }
        engine::Destroy(copy, 3 * ParticleLifeTime);
    }
    // The flow starts at this hitter's own position, not at the hit point, and hangs under the
    // struck transform, which is why that transform is required.
    if (ParticleFlow && hit.transform) {
        auto flow = engine::Instantiate(ParticleFlow, transform().position(),
                                        hit.transform->rotation(), hit.transform.get());
        // This replaces the world rotation given at creation with a fixed turn relative to the new
        // parent.
        flow->transform().SetLocalRotation(engine::Quaternion::Euler({-90, 0, 0}));
        engine::Destroy(flow, 3 * ParticleParticleFlowLifeTime);
    }
}

void AsBulletHiter::SurvivedEffect(const engine::RaycastHit& hit) {
    if (!ParticleHit) return;
    auto copy = MakeHitCopy(ParticleHit, hit);
    // The enemy lives: the root burst stays silent, only the children play.
    if (auto root = copy->GetComponent<engine::ParticleSystem>()) engine::DestroyImmediate(root);
    // A copy from a head hit stays where it was spawned and does not follow the head.
    if (ParticleSticky && !IsHeadHitter()) {
        copy->transform().SetParent(&transform());
        copy->SetName(kFxName);
    }
    // The first child is removed as well, so what remains visible starts at the second child. The
    // count is tested first because a copy may have no children.
    if (copy->transform().childCount() > 0) {
        engine::DestroyImmediate(copy->transform().GetChild(0).gameObject());
    }
    engine::Destroy(copy, 3 * ParticleLifeTime);
}

engine::Ref<engine::GameObject> AsBulletHiter::MakeHitCopy(const Template& original,
                                                           const engine::RaycastHit& hit) {
    auto copy = CopyAtHit(original, hit);
    // Facing along the surface normal makes the effect spray out of the surface; it overrides the
    // facing taken from the struck transform.
    copy->transform().SetForward(hit.normal);
    return copy;
}

void AsBulletHiter::ArrowHit(const engine::RaycastHit& hit, AsBullet& bullet,
                             const engine::Ref<engine::GameObject>& armored) {
    // Physics lets go of the body before it is placed, so leftover speed cannot carry it away from
    // the hit point.
    if (auto body = bullet.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    bullet.transform().SetPosition(armored ? armored->transform().position() : hit.point);
    if (bullet.rotationObject) bullet.rotationObject->SetEnabled(false);
    if (bullet.trailEffect) bullet.trailEffect->SetActive(false);
    if (auto collider = bullet.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    const auto& director = Managers::CameraManager::Instance();
    if (!director || !director->activeCamera) return;
    const auto& camName = director->activeCamera->name();
    // The match is on the object's name, so renaming either camera in the scene turns this step
    // off.
    if (camName == "BulletCam" || camName == "HalfFollowCameraRig") {
        director->activeCamera->SetFollow({});
    }
}

void AsBulletHiter::AddAudio(const engine::Vector3& /*point*/, int i) {
    if (Sounds.empty()) return;
    // An empty list is silent, but a wrong index is logged: with three clips, 0 to 2 play and 3
    // only warns.
    if (i < 0 || i >= static_cast<int>(Sounds.size())) {
        engine::Log(engine::LogType::Warning, "AddAudio: no impact clip " + std::to_string(i));
        return;
    }
    if (const auto& audio = Managers::AudioManager::Instance()) audio->ImpactShotSound(Sounds[i]);
}

void AsBulletHiter::AddHitBoxAudio(const engine::Vector3& /*point*/, const Clip& clip) {
    const auto& audio = Managers::AudioManager::Instance();
    if (!audio) return;
    if (clip) {
        audio->ImpactShotSound(clip);
    } else if (!audio->_explosionAudios.empty()) {
        audio->ImpactShotSound(audio->_explosionAudios.front());
    }
}

void AsBulletHiter::FireArrowFx(const engine::RaycastHit& hit, AsBullet& /*bullet*/,
                                const engine::Ref<engine::SkinnedMeshRenderer>& fireMesh) {
    const auto& manager = Managers::HitObjectManager::Instance();
    if (!manager || !fireMesh || !hit.transform) return;
    const auto& fires = manager->ObjectTypeFx(Managers::HitObjectType::Fire);
    if (fires.empty()) return;
    // The upper bound has to be exclusive for this index to stay in range: three effects give 0, 1
    // or 2.
    const auto pick =
        fires[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fires.size())))];
    if (!pick) return;
    auto fire =
        engine::Instantiate(pick, hit.point, hit.transform->rotation(), hit.transform.get());
    if (ParticleSticky) fire->SetName(kFxName);
    for (auto& particles : fire->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Each particle system in the copy is pointed at the enemy's mesh, so the flames cover the
        // body and not just the hit point.
        particles->shape().skinnedMeshRenderer = fireMesh;
    }
}

void AsBulletHiter::Describe(engine::Describer& d) {
    // The public data members are all listed here; a new one has to be added to be described.
    d.Field("ParticleSticky", ParticleSticky)
        .Field("ParticleHit", ParticleHit)
        .Field("ParticleFlow", ParticleFlow)
        .Field("DecayFX", DecayFX)
        .Field("ParticleLifeTime", ParticleLifeTime)
        .Field("ParticleParticleFlowLifeTime", ParticleParticleFlowLifeTime)
        .Field("DecayDuration", DecayDuration)
        .Field("Suffix", Suffix)
        .Field("Sounds", Sounds)
        .Field("HasAction", HasAction)
        .Field("BaseActionDistance", BaseActionDistance)
        .Field("bomb", bomb);
}

}  // namespace Controller
