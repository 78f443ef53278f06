/*
 * Finds its victims by casting rays rather than through collision callbacks. Enabling casts once
 * and schedules the repeats; Start records the launch point, sets the launch velocity and casts
 * again. Each cast asks FlightDirection where to look, passes damage to what it meets, then leaves
 * an effect or ends the bullet. Disabling stops the schedule and hands the audio source back.
 */
#include "game/combat/enemies/EnemyBullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/player/hits/DamageManager.h"

namespace Controller {

namespace {
constexpr const char* kShootRay = "ShootRay";
constexpr float kEffectSeconds = 1.0f;
}  // namespace

void EnemyBullet::OnEnable() {
    RegisterAudio();
    if (const auto collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(true);
        collider->SetIsTrigger(false);
    }
    // This cast does not wait for the timer, so a target already in line is hit on enabling; the
    // first repeat follows 0.8 s later.
    ShootRay();
    // A pooled bullet comes back through here: one repeating cast at a time.
    CancelInvoke(kShootRay);
    InvokeRepeating(kShootRay, kRepeatSeconds, kRepeatSeconds);
}

void EnemyBullet::Start() {
    // ShootRay measures the distance it reports with the damage from this point, so it is taken
    // before the launch and before the cast below.
    positionTmp = transform().position();
    rigidBody = GetComponent<engine::Rigidbody>();
    if (rigidBody && StartSpeed > 0.0f) rigidBody->SetVelocity(transform().forward() * StartSpeed);
    ShootRay();
    RegisterAudio();
}

void EnemyBullet::OnDisable() {
    // Cancelled ahead of the early return, so that a bullet without an audio source stops casting
    // too.
    CancelInvoke(kShootRay);
    const auto source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetClip(nullptr);
    if (const auto& audio = Managers::AudioManager::Instance()) audio->Unregister(source);
}

void EnemyBullet::OnDestroy() {
    CancelInvoke(kShootRay);
}

void EnemyBullet::RegisterAudio() const {
    const auto source = GetComponent<engine::AudioSource>();
    if (!source) return;
    if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(source);
}

// With a body the velocity decides: (0, 0, 50) gives (0, 0, 1), and a speed of 1e-5 or less gives
// zero, which ShootRay takes as a reason not to cast. Without a body the forward axis is used.
engine::Vector3 EnemyBullet::FlightDirection() const {
    if (!rigidBody) return transform().forward();
    const engine::Vector3 velocity = rigidBody->velocity();
    return velocity.magnitude() > 1e-5f ? velocity.normalized() : engine::Vector3::zero();
}

void EnemyBullet::ShootRay() {
    if (spent_) return;  // it struck the player this frame and is on its way out
    const engine::Vector3 direction = FlightDirection();
    if (direction == engine::Vector3::zero()) return;  // at rest: nothing to cast along
    engine::RaycastHit hit;
    engine::QueryParams params;
    params.maxDistance = kRayLength;
    if (!engine::Physics::Raycast(transform().position(), direction, hit, params) || !hit.collider)
        return;
    // Damage depends on the DamageManager and not on the tag, so bodies other than the player's
    // are hurt as well, and a bullet that flies on deals 10 again with each later cast that finds
    // one.
    if (const auto body = hit.collider->GetComponent<DamageManager>()) {
        const engine::Vector3 velocity =
            rigidBody ? rigidBody->velocity() : engine::Vector3::zero();
        body->ApplyDamage(kDamage, velocity, {}, engine::Vector3::Distance(positionTmp, hit.point),
                          false);
    }
    if (hit.collider->CompareTag("Player")) {
        if (!BodyHitFX) return;
        SpawnEffect(BodyHitFX, hit.point, hit.normal);
        spent_ = true;
        engine::Destroy(gameObject());
    } else if (GroundHitFX) {
        SpawnEffect(GroundHitFX, hit.point, hit.normal);
    }
}

void EnemyBullet::SpawnEffect(const engine::Ref<engine::GameObject>& effect, engine::Vector3 point,
                              engine::Vector3 normal) const {
    const auto copy = engine::Instantiate(effect, point, engine::Quaternion::LookRotation(normal));
    // The copy outlives the gap between casts: one made at 0.8 s goes at 1.8 s, after the next
    // cast at 1.6 s.
    if (copy) engine::Destroy(copy, kEffectSeconds);
}

void EnemyBullet::Describe(engine::Describer& d) {
    d.Field("rigidBody", rigidBody)
        .Field("GroundHitFX", GroundHitFX)
        .Field("BodyHitFX", BodyHitFX)
        .Field("StartSpeed", StartSpeed)
        .Receiver(kShootRay, [this] { ShootRay(); });
}

}  // namespace Controller
