/*
 * Paces an AI weapon's volleys with two timers and spawns its shots. FixedUpdate refills
 * ammunition, advances attackTimer and decides whether to call Attack; Attack advances bulletTimer
 * and fires once it has run long enough. attackTimer is cleared only when a volley is complete, so
 * Attack keeps being called through the whole volley. Flare is a separate motion cycle with its
 * own state, sharing only Spawn and the ammunition count.
 */
#include "kits/vehicles/weapons/IWeapon.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "kits/vehicles/projectiles/Projectiles.h"

namespace IFly {

using engine::Time;
using engine::Vector3;

void IWeapon::Start() {
    // Racks carry one round per hard point, whatever count was set before, so a rack with an empty
    // BulletOut never fires. Other types keep their set count and refill to numberOfBulletsTmp.
    if (type == Type::Missile || type == Type::Bomb)
        numberOfBullets = numberOfBulletsTmp = static_cast<int>(BulletOut.size());
}

void IWeapon::FixedUpdate() {
    // Reload is a standing permission, not a one-time request: while it is set, the weapon refills
    // each time it runs dry. Resetting currentOuter restarts the rack at its first point.
    if (Reload && numberOfBullets <= 0) {
        numberOfBullets = numberOfBulletsTmp;
        currentOuter = 0;
        for (auto& point : BulletOut)
            if (point) point->gameObject()->SetActive(true);
    }
    attackTimer += Time::fixedDeltaTime();
    if (!Target) EnemyInRange = false;
    if (LookAtTarget && Target) transform().LookAt(Target->transform());
    // With the defaults a volley starts after more than 3 s and its five shots each need more than
    // 0.1 s of bulletTimer, so a cycle takes a little over 3.5 s. `fire` skips the 3 s wait but
    // not the gap between shots.
    if (attackTimer > timeBetweenAttacks && EnemyInRange && Target) Attack();
    if (fire) Attack();
}

engine::Ref<engine::GameObject> IWeapon::Spawn(const Vector3& position,
                                               const engine::Quaternion& rotation) {
    if (!Bullet) return {};
    auto shot = engine::Instantiate(Bullet, position, rotation);
    // With no target the shot keeps whatever its template holds.
    if (Target) SetProjectileTarget(*shot, Target);
    return shot;
}

void IWeapon::Attack() {
    bulletTimer += Time::fixedDeltaTime();
    if (!(bulletTimer > timeBetweenBullets && bulletCount < bulletsPerVolley &&
          numberOfBullets > 0))
        return;
    if (type == Type::Gun) Spawn(transform().position(), transform().rotation());
    if (!BulletOut.empty() && numberOfBullets > 0) {
        // currentOuter is public and the list can shrink; the clamp keeps the index valid, and the
        // list is known not to be empty here.
        currentOuter =
            engine::Mathf::Clamp(currentOuter, 0, static_cast<int>(BulletOut.size()) - 1);
        auto& point = BulletOut[static_cast<std::size_t>(currentOuter)];
        if (point) {
            Spawn(point->position(), point->rotation());
            // Hidden only after its pose has been used for the shot.
            if (type == Type::Missile || type == Type::Bomb) point->gameObject()->SetActive(false);
        }
        if (BulletOut.size() > 1)
            currentOuter = (currentOuter + 1) % static_cast<int>(BulletOut.size());
    }
    bulletTimer = 0;
    --numberOfBullets;
    ++bulletCount;
    // A volley can span a reload: a two-point rack with five shots per volley fires 2, 2 and 1,
    // and only then starts the wait between attacks.
    if (bulletCount >= bulletsPerVolley) {
        attackTimer = 0;
        bulletCount = 0;
        ++attackCount;
    }
}

void IWeapon::Flare() {
    auto& t = transform();
    const float dt = Time::deltaTime();
    float height;
    if (!landed) {
        // landingTime is progress from 0 to 1, not seconds: the descent takes 0.2 s and the climb
        // below 0.5 s. Height is a world y value, so the ground is taken to be at 0.
        landingTime += 5 * dt;
        height = floatHeight * (1 - engine::Mathf::Clamp01(landingTime));
    } else {
        landingTime += 2 * dt;
        height = floatHeight * engine::Mathf::Clamp01(landingTime);
    }
    Vector3 p = t.position();
    p.y = height;
    t.SetPosition(p);
    if (!landed && height <= 0) {
        landed = true;
        landingTime = 0;
        if (!usedSpecial) {
            usedSpecial = true;
            // A fan about the up axis, centred on the heading.
            const float yaw = t.eulerAngles().y;
            // With yaw 90, 10 degrees between shots and five bullets, the first yaw is 90 - 20 =
            // 70 and the fan runs 70, 80, 90, 100, 110. The bullets are not deducted from the
            // count.
            const float first =
                yaw - angleBetweenBullets * static_cast<float>(numberOfBullets - 1) / 2;
            for (int i = 0; i < numberOfBullets; ++i)
                Spawn(p + Vector3{0, 0.5f, 0},
                      engine::Quaternion::Euler(
                          0, first + angleBetweenBullets * static_cast<float>(i), 0));
        }
    } else if (landed && height >= floatHeight) {
        // Back at full height, the cycle is armed again and the next call starts a new descent.
        landed = usedSpecial = false;
        landingTime = 0;
    }
}

void IWeapon::Describe(engine::Describer& d) {
    d.Field("type", type)
        .Field("Target", Target)
        .Field("timeBetweenAttacks", timeBetweenAttacks)
        .Field("bulletsPerVolley", bulletsPerVolley)
        .Field("timeBetweenBullets", timeBetweenBullets)
        .Field("numberOfBullets", numberOfBullets)
        .Field("numberOfBulletsTmp", numberOfBulletsTmp)
        .Field("angleBetweenBullets", angleBetweenBullets)
        .Field("AttackRange", AttackRange)
        .Field("Reload", Reload)
        .Field("Bullet", Bullet)
        .Field("BulletOut", BulletOut)
        .Field("currentOuter", currentOuter)
        .Field("player", player)
        .Field("EnemyInRange", EnemyInRange)
        .Field("floatHeight", floatHeight)
        .Field("LookAtTarget", LookAtTarget)
        .Field("fire", fire);
}

}  // namespace IFly
