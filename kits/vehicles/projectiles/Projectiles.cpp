/*
 * Turns a spawned projectile toward its target and drives it until a timer or a hit destroys it. A
 * spawner can hand over the target with SetProjectileTarget; after that each mover steers by
 * itself in Update, by a Rigidbody velocity, by direct position steps, or by both. IMoverMissile
 * splits the work: FixedUpdate sets velocity and the saved "Lock" value, while Update turns, drops
 * a target that leaves its cone and may seek a new one. Its Start copies Target, so the target has
 * to be set before Start runs.
 */
#include "kits/vehicles/projectiles/Projectiles.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"

namespace IFly {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void IWeaponBase::Describe(engine::Describer& d) {
    d.Field("Owner", Owner)
        .Field("Target", Target)
        .Field("TargetTag", TargetTag)
        .Field("RigidbodyProjectile", RigidbodyProjectile)
        .Field("TorqueSpeedAxis", TorqueSpeedAxis)
        .Field("TorqueObject", TorqueObject);
}

void IDamageBase::Describe(engine::Describer& d) {
    d.Field("Effect", Effect)
        .Field("LifeTimeEffect", LifeTimeEffect)
        .Field("Owner", Owner)
        .Field("Damage", Damage)
        .Field("TargetTag", TargetTag);
}

// A null target clears the one held by IMoverBullet and IMoverMissile but leaves HomingMissile's
// alone, because its transform is read through the reference. HomingMissile::Start, if it runs
// afterwards, replaces this target when its own tag search finds something.
void SetProjectileTarget(engine::GameObject& projectile,
                         const engine::Ref<engine::GameObject>& target) {
    if (auto bullet = projectile.GetComponent<IMoverBullet>()) bullet->Target = target;
    if (auto missile = projectile.GetComponent<IMoverMissile>()) missile->Target = target;
    if (auto homing = projectile.GetComponent<HomingMissile>(); homing && target)
        homing->target = engine::RefTo(&target->transform());
}

namespace {
/// Turns `t` toward `point` by `step` of a slerp.
void TurnToward(engine::Transform& t, const Vector3& point, float step) {
    const Vector3 to = point - t.position();
    // LookRotation needs a direction, so a point closer than about 1e-6 units leaves the rotation
    // as it is.
    if (to.sqrMagnitude() < 1e-12f) return;
    // The step is a share of the remaining angle, so the turn slows as it closes: 0.06 takes 6% of
    // what is left.
    t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(to), step));
}
}  // namespace

// ---- IMoverBullet ------------------------------------------------------------------

void IMoverBullet::Start() {
    rb = GetComponent<engine::Rigidbody>();
    engine::Destroy(gameObject(), static_cast<float>(Lifetime));
}

void IMoverBullet::Update() {
    // Without a body the bullet neither steers nor gains speed.
    if (!rb) return;
    auto& t = transform();
    const float dt = Time::deltaTime();
    // A guided missile is moved twice: directly toward the target here, and by the body velocity
    // set below. At Speed 80 and a 0.02 s frame this direct step is about 1.6 units and cannot
    // pass the target.
    if (type == Type::Missile && Target) {
        TargetAxis = Target->transform().position();
        TurnToward(t, TargetAxis, dt);
        Speed += dt;
        t.SetPosition(Vector3::MoveTowards(t.position(), TargetAxis, Speed * dt));
    }
    if (type == Type::Bomb && Target) TurnToward(t, Target->transform().position(), dt);
    // With RigidbodyProjectile set, physics owns the path and the nose only follows the velocity,
    // which also replaces a turn made above. Otherwise the nose leads and the velocity is
    // rewritten along it.
    if (RigidbodyProjectile) {
        const Vector3 v = rb->velocity();
        // A body at rest gives no direction to look along, so the rotation is kept.
        if (v.sqrMagnitude() > 0) t.SetRotation(Quaternion::LookRotation(v.normalized()));
    } else {
        rb->SetVelocity(t.forward() * Speed);
    }
    Speed += SpeedMult * Time::fixedDeltaTime();
}

void IMoverBullet::OnCollisionEnter(const engine::Collision&) {
    // `destroy` is the effect template, not a flag; the effect takes the bullet's pose at the
    // moment of impact.
    if (destroy) engine::Instantiate(destroy, transform().position(), transform().rotation());
    engine::Destroy(gameObject());
}

void IMoverBullet::Describe(engine::Describer& d) {
    d.Field("type", type)
        .Field("Lifetime", Lifetime)
        .Field("Speed", Speed)
        .Field("SpeedMax", SpeedMax)
        .Field("SpeedMult", SpeedMult)
        .Field("RigidbodyProjectile", RigidbodyProjectile)
        .Field("TargetAxis", TargetAxis)
        .Field("Target", Target)
        .Field("destroy", destroy)
        .Field("rb", rb)
        .Field("damage", damage)
        .Field("explosionForce", explosionForce)
        .Field("explosionRadius", explosionRadius)
        .Field("rotationSpeed", rotationSpeed);
}

// ---- IMoverMissile -----------------------------------------------------------------

void IMoverMissile::Start() {
    timeCount = Time::time();
    engine::Destroy(gameObject(), LifeTime);
    // Target can be dropped or replaced in flight; Target2 keeps the one given at launch, and the
    // "Lock" value follows that.
    Target2 = Target;
    // "Lock" as it stood at launch. A missile that started while it was already 1 never resets it
    // to 0 in FixedUpdate, so it cannot clear a warning raised by an earlier missile.
    lockedPlayer = engine::Preferences::GetInt("Lock");
}

void IMoverMissile::WriteLock(int value) {
    // Every missile checks each physics step; the store changes only on a new value.
    if (engine::Preferences::GetInt("Lock") != value) engine::Preferences::SetInt("Lock", value);
}

void IMoverMissile::FixedUpdate() {
    const float step = Time::fixedDeltaTime();
    if (auto body = GetComponent<engine::Rigidbody>()) {
        // The forward speed is scaled by the step time and the noise is not: kept as the kit flies.
        const Vector3 noise{engine::Random::Range(-Noise.x, Noise.x),
                            engine::Random::Range(-Noise.y, Noise.y),
                            engine::Random::Range(-Noise.z, Noise.z)};
        body->SetVelocity(transform().forward() * Speed * step + noise);
    }
    // Tested before adding, so Speed may end up to one increment above SpeedMax.
    if (Speed < SpeedMax) Speed += SpeedMult * step;
    if (Target2 && Player && Target2 == Player)
        WriteLock(1);
    else if (lockedPlayer == 0)
        WriteLock(0);
}

void IMoverMissile::Update() {
    auto& t = transform();
    if (Target) {
        const Vector3 point = Target->transform().position();
        TurnToward(t, point, Time::deltaTime() * Damping);
        const Vector3 direction = (point - t.position()).normalized();
        // The dot product is the cosine of the angle off the nose: 0.5 drops targets more than 60
        // degrees away. It is taken after this frame's turn, so the missile gets one step to keep
        // up.
        if (Vector3::Dot(t.forward(), direction) < TargetLockDirection) Target = nullptr;
    }
    if (Seeker) Seek();
}

void IMoverMissile::Seek() {
    // Counts calls, not seconds: with DurationLock 40 the first 41 calls only count and the 42nd
    // may search. The counter is not reset, so the delay applies once per missile.
    if (timetorock <= DurationLock) {
        ++timetorock;
        return;
    }
    if (!locked && !Target) {
        const Vector3 here = transform().position();
        const Vector3 forward = transform().forward();
        // One `nearest` serves all tags, so the closest candidate wins whichever tag it has.
        // Starting at DistanceLock also rejects those at or beyond that range.
        float nearest = static_cast<float>(DistanceLock);
        for (const auto& tag : TargetTag) {
            for (const auto& candidate : engine::FindGameObjectsWithTag(tag)) {
                const Vector3 to = candidate->transform().position() - here;
                const float distance = to.magnitude();
                if (Vector3::Dot(to.normalized(), forward) < TargetLockDirection) continue;
                if (distance >= nearest) continue;
                nearest = distance;
                Target = candidate;
                locked = true;
            }
        }
    }
    // Update may have dropped the target this frame. Clearing `locked` here, after the search,
    // lets the next call look for another.
    if (!Target) locked = false;
}

void IMoverMissile::Describe(engine::Describer& d) {
    IWeaponBase::Describe(d);
    d.Field("Target2", Target2)
        .Field("Player", Player)
        .Field("Damping", Damping)
        .Field("Speed", Speed)
        .Field("SpeedMax", SpeedMax)
        .Field("SpeedMult", SpeedMult)
        .Field("Noise", Noise)
        .Field("TargetLockDirection", TargetLockDirection)
        .Field("DistanceLock", DistanceLock)
        .Field("DurationLock", DurationLock)
        .Field("Seeker", Seeker)
        .Field("LifeTime", LifeTime)
        .Field("locked", locked)
        .Field("timetorock", timetorock)
        .Field("timeCount", timeCount)
        .Field("lockedPlayer", lockedPlayer);
}

// ---- HomingMissile -----------------------------------------------------------------

void HomingMissile::Start() {
    if (targetTag.empty()) {
        engine::LogError(enterTagPls);
        return;
    }
    // The only search by tag; a target that disappears later is not looked for again.
    if (auto found = engine::FindWithTag(targetTag)) target = engine::RefTo(&found->transform());
}

void HomingMissile::Update() {
    // An empty tag stops the missile even when SetProjectileTarget gave it a target, and logs on
    // each frame.
    if (targetTag.empty()) {
        engine::LogError(enterTagPls);
        return;
    }
    auto& t = transform();
    const float dt = Time::deltaTime();
    if (!target) {
        // No tagged object (or it is gone): fly on as aimed.
        t.SetPosition(t.position() + t.forward() * speed * dt);
        return;
    }
    const Vector3 goal = target->position();
    // Nothing in these methods sets the flag back, so once within focusDistance the missile stops
    // homing for good and flies straight on, past the target if it misses.
    if (Vector3::Distance(t.position(), goal) < focusDistance) isFollowingTarget = false;
    if (!faceTarget) {
        if (isFollowingTarget) {
            // Saved while following so that the last direction is still there for the straight
            // flight.
            tempVector = (goal - t.position()).normalized();
            t.SetPosition(Vector3::MoveTowards(t.position(), goal, speed * dt));
        } else {
            t.SetPosition(t.position() + tempVector * speed * dt);
        }
        return;
    }
    // The turn is limited to rotationSpeed * dt radians and applied after the step below; a
    // rotationSpeed of 0 keeps the heading unchanged.
    const Vector3 heading =
        Vector3::RotateTowards(t.forward(), goal - t.position(), rotationSpeed * dt, 0.0f);
    t.Translate(Vector3::forward() * speed * dt, true);
    if (isFollowingTarget) t.SetRotation(Quaternion::LookRotation(heading));
}

void HomingMissile::Describe(engine::Describer& d) {
    d.Field("speed", speed)
        .Field("rotationSpeed", rotationSpeed)
        .Field("focusDistance", focusDistance)
        .Field("target", target)
        .Field("isFollowingTarget", isFollowingTarget)
        .Field("targetTag", targetTag)
        .Field("enterTagPls", enterTagPls)
        .Field("faceTarget", faceTarget)
        .Field("tempVector", tempVector);
}

}  // namespace IFly
