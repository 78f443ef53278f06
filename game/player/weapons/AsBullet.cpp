/*
 * Settles a shot's hits as soon as its projectile starts, then keeps the projectile flying for the
 * cameras. Awake takes the damage from the equipped weapon, Start casts the hit ray through
 * RayShoot, and HandleHit passes each struck collider to its reaction or sends it messages. Unless
 * a plain collider was struck, a projectile under gravity then searches its arc for a target,
 * which FixedUpdate steers toward. Update ends the flight once nothing holds it. The order
 * matters: the damage must be in place before Start, and the spawn position and direction before
 * the ray.
 */
#include "game/player/weapons/AsBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "foundation/utilities/ObjectPool.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/AsBulletHiter.h"
#include "game/player/hits/DamageManager.h"

namespace Controller {

namespace {

using GameState = Managers::CameraManager::GameState;

constexpr float kTriggerRadius = 2.5f;
constexpr float kDestroyAfterHit = 0.2f;
constexpr float kDestroyAfterNothingAhead = 2.0f;
constexpr float kFollowSweepRadius = 20.0f;
constexpr float kFollowSweepLength = 300.0f;
constexpr float kShotLineCos = 0.5f;  // 60 degrees off the shot line
constexpr float kRocketRearmDelay = 0.2f;

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The first component of its type ever created among those alive now, so
// the pick does not depend on where the scene placed it.
template <class T>
engine::Ref<T> FirstCreated() {
    engine::Ref<T> first;
    for (auto& found : engine::FindObjectsOfType<T>()) {
        if (!first || found->GetInstanceID() < first->GetInstanceID()) first = found;
    }
    return first;
}

}  // namespace

// The step is multiplied on the right, so the part turns about its own axes whatever way the
// projectile points. At 720 degrees per second a frame of 1/60 s adds 12 degrees; scaled time
// makes the spin slow down with slow motion.
void BulletSpin::Update() {
    transform().SetLocalRotation(
        transform().localRotation() *
        engine::Quaternion::Euler(degreesPerSecond * engine::Time::deltaTime()));
}

// Returns the reference itself, not a copy, so that Start can assign to it. The registered reset
// empties it.
engine::Ref<AsBullet>& AsBullet::Instance() {
    static engine::Ref<AsBullet> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

// Damage keeps its scene value unless the upgrade manager, the player and data for the current
// weapon are all there. This has to happen before Start, whose ray already deals the damage.
void AsBullet::Awake() {
    timeCount = engine::Time::unscaledTime();
    if (const auto& upgrades = WeaponUpgradeManager::Instance()) {
        if (const auto& player = PlayerController::Instance()) {
            if (auto data = upgrades->TakeEquipedWeaponData(player->CurrentWeapon)) {
                Damage = data->Damage();
            }
        }
    }
}

void AsBullet::Start() {
    auto trigger = gameObject()->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kTriggerRadius);
    trigger->SetIsTrigger(true);

    // The flags are cleared before the ray because RayShoot and HandleHit set firsthited and
    // destroyed again; clearing them later would wipe out the result of the shot.
    PlayerData::SetISBulletHitted(false);
    isHited = hited = firsthited = destroyed = false;
    Instance() = engine::RefTo(this);
    targetLocked.Reset();

    // RayShoot(true) and the arc search read these instead of the live transform, so they must be
    // filled in first. latestPosition gives FixedUpdate a starting point for its first distance.
    initialPosition = transform().position();
    initialDirection = transform().forward();
    pointShoot = latestPosition = initialPosition;
    rigidBodyComp = GetComponent<engine::Rigidbody>();
    doubleshot = false;

    // True means that only plain colliders were struck, and then no target is searched. False
    // covers both an empty ray and a shot that reached a hit reaction, so the search can also run
    // after a reaction.
    if (!RayShoot(true)) {
        if (rigidBodyComp && rigidBodyComp->useGravity()) {
            PredictionTrajectory();
        } else {
            FirstDetectTarget();
        }
    }
    if (const auto& director = Managers::CameraManager::Instance()) {
        if (auto* row = director->Row(GameState::BulletFollow1); row && row->camera) {
            if (auto* dolly = row->camera->GetTrackedDolly()) {
                // Without damping the follow camera keeps its place on the track with no lag
                // behind the projectile.
                dolly->XDamping = dolly->YDamping = dolly->ZDamping = 0.0f;
            }
        }
    }
    // MuzzleVelocity holds the last speed given to BulletVelocity, so a speed sent before Start is
    // applied again here and not lost.
    BulletVelocity(MuzzleVelocity);
    if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel) {
        transform().SetParent(&levels->CurrentLevel->transform());
    }
    if (const auto& player = PlayerController::Instance())
        bazookaHitString = player->bazookaHitString;
    // The choice is drawn once per projectile and stored, so every later reader sees the same
    // "Open" or "Close".
    if (bazookaHitString == "Random")
        bazookaHitString = engine::Random::Range(0, 2) == 0 ? "Open" : "Close";
}

// Also stores the speed in MuzzleVelocity, which is the speed homing keeps to. The body lookup is
// done here because a message can call this before Start has filled rigidBodyComp.
void AsBullet::BulletVelocity(float speed) {
    initialVelocity = transform().forward() * speed;
    if (auto body = GetComponent<engine::Rigidbody>()) body->SetVelocity(initialVelocity);
    MuzzleVelocity = speed;
    const float length = initialVelocity.magnitude();
    // A zero velocity has no direction, so the projectile then keeps the way it faces.
    if (length > 0.00001f) transform().SetForward(initialVelocity / length);
}

void AsBullet::setDollyPath(int followType) {
    // Follow type 3 gives index 2. The random draw has fixed bounds and does not look at the size
    // of the list, so its index goes through the same range test; a failed test logs a warning and
    // leaves dollyPath as it was.
    const int index = followType == 0 ? engine::Random::Range(0, 5) : followType - 1;
    if (index < 0 || index >= static_cast<int>(dollyPathOptions.size())) {
        engine::Log(engine::LogType::Warning,
                    "setDollyPath: no follow path " + std::to_string(index));
        return;
    }
    dollyPath = dollyPathOptions[static_cast<std::size_t>(index)];
}

// Walks the colliders on the ray from near to far. Plain ones are struck and the walk goes on
// behind them; the first one with a hit reaction ends it. The result reports plain hits only, so a
// shot that met nothing but a reaction returns false.
bool AsBullet::RayShoot(bool first) {
    // A later ray starts one step behind the projectile and covers the stretch it has just flown:
    // at 790 units per second and a physics step of 0.02 s that is 15.8 units. The start ray uses
    // the stored spawn values.
    const engine::Vector3 origin =
        first ? initialPosition
              : transform().position() - initialVelocity.normalized() * runningmMagnitude;
    const engine::Vector3 direction = first ? initialDirection : initialVelocity.normalized();
    const float length = first ? FirstRaylength : runningmMagnitude;
    if (lineRenderer) {
        if (auto line = engine::Instantiate(lineRenderer)) {
            if (auto drawn = line->GetComponent<engine::LineRenderer>()) {
                drawn->SetPositions({origin, origin + direction * length});
            }
            // The drawn line is an object of its own with its own 3 s, so it can outlast the
            // projectile.
            engine::Destroy(line, 3.0f);
        }
    }
    engine::QueryParams params;
    params.layerMask = ignoreWalkThru;
    params.maxDistance = length;
    auto hits = engine::Physics::RaycastAll(origin, direction, params);
    // The walk below depends on this order: the nearest reaction must win. Colliders at equal
    // distance stay in the order the query gave them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });

    bool plainHit = false;
    for (const auto& candidate : hits) {
        if (!candidate.collider) continue;
        const auto toHit = (candidate.point - initialPosition).normalized();
        // The angle is measured from the spawn point, not from the ray's origin. Hits of the start
        // ray lie on the shot line and give about 1; for a ray cast later, a point behind the
        // spawn position gives a negative value and is skipped.
        if (engine::Vector3::Dot(toHit, initialDirection) <= kShotLineCos) continue;
        const std::string& tag = candidate.collider->tag();
        if (AllyTagCheck(tag)) {
            // Cleared before the hit is handled, so the ally and everything farther along the ray
            // take 0 damage. Nearer colliders have already been given the full value.
            Damage = 0;
            if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel) {
                levels->CurrentLevel->LevelFail("Ally_Kill");
            }
        }
        if (!TagCheck(tag)) continue;
        // Start has put a sphere collider on the projectile itself, which must not count as a
        // target.
        if (candidate.collider->gameObject().get() == gameObject().get()) continue;
        // Must stay the last test, since asking also records the collider: one that was skipped
        // above is not marked as struck.
        if (!HittedCheck(candidate.collider)) continue;
        if (HandleHit(candidate, direction)) break;
        plainHit = true;
    }
    // Only a reaction can set the flag. After plain hits alone the projectile flies on until
    // Update ends it.
    if (destroyed) engine::Destroy(gameObject(), kDestroyAfterHit);
    return plainHit;
}

// Returns true when a reaction took the hit, which tells RayShoot to stop. Either way hit and
// firsthited describe the latest struck collider, and an earlier target lock is dropped.
bool AsBullet::HandleHit(const engine::RaycastHit& candidate, const engine::Vector3& direction) {
    hit = candidate;
    firsthited = true;
    targetLocked.Reset();
    if (auto body = candidate.collider->attachedRigidbody()) {
        // The push is scaled by frame time: a HitForce of 50 in a frame of 0.02 s gives a force of
        // length 1.
        body->AddForce(direction * static_cast<float>(HitForce) * engine::Time::deltaTime());
    }
    auto struck = candidate.collider->gameObject();
    if (auto reaction = struck->GetComponent<AsBulletHiter>()) {
        reaction->OnHit(hit, *this);
        const std::string& tag = candidate.collider->tag();
        // Worked out after OnHit, so changes the reaction makes to DestroyWhenHit or hitcount are
        // taken into account. With DestroyWhenHit off, a hitcount of 3 against a maximum of 10
        // leaves the projectile alive unless the tag decides otherwise.
        destroyed =
            DestroyWhenHit || hitcount >= HitCountMax || TagDestroyerCheck(tag) || tag == "Enemy";
        Rearm();
        return true;
    }
    struck->SendMessageUpwards(DamageMethodName, engine::Value(static_cast<float>(Damage)));
    gameObject()->SendMessageUpwards(DoHitMethodName);
    return false;
}

// Gives the player the weapon back after a reaction hit. The rocket's routine is started on the
// player and not on this projectile, which may be gone 0.2 s later. For other weapons the state is
// assigned, not combined, so it replaces the flags set before.
void AsBullet::Rearm() {
    const auto& player = PlayerController::Instance();
    if (!player) return;
    if (player->CurrentWeapon == Enumerations::CoverWeapon::Rocket) {
        player->StartRoutine(player->OpenTpsShot(kRocketRearmDelay));
        return;
    }
    player->isGunControl = true;
    if (player->characterControl) player->characterControl->SetActive(true);
    player->shotState = ShotState::ShotisReady;
}

void AsBullet::PredictionTrajectory() {
    const auto g = rigidBodyComp && rigidBodyComp->useGravity() ? engine::Physics::gravity()
                                                                : engine::Vector3{0, 0, 0};
    const int steps = static_cast<int>(DetectorLength);
    const float speed = initialVelocity.magnitude();
    if (steps <= 0 || speed <= 0.0f) return;
    const float s = 1.0f / speed;
    auto p = initialPosition;
    auto v = initialVelocity;
    for (int i = 0; i < steps; ++i) {
        const auto next = p + v * s + g * (s * s / 2.0f);
        if (RayPrediction(p, next)) return;
        // The wind counts as an acceleration beside gravity. It changes only the velocity here, so
        // it first moves the point in the next step.
        v = v + (g + WindSpeed) * s;
        p = next;
    }
}

// Casts one unit from lastPoint, which matches the step length of the arc; currentPoint only gives
// the direction. Only objects whose reaction has HasAction set can be locked.
bool AsBullet::RayPrediction(const engine::Vector3& lastPoint,
                             const engine::Vector3& currentPoint) {
    engine::QueryParams params;
    params.maxDistance = 1.0f;
    for (const auto& found :
         engine::Physics::RaycastAll(lastPoint, (currentPoint - lastPoint).normalized(), params)) {
        if (!found.collider) continue;
        auto target = found.collider->gameObject();
        auto reaction = target->GetComponent<AsBulletHiter>();
        if (!reaction || !reaction->HasAction) continue;
        targetLocked = target;
        // Keeps the struck spot relative to the target. A hit at height 2 on a target standing at
        // height 0 stores an offset of 2 upward, and FixedUpdate adds it to the target's position
        // of that moment.
        targetLockedOffset = found.point - target->transform().position();
        // The action-camera package would take its first-detection notice
        // here; without it the lock alone ends the search.
        if (!firsthited) return true;
    }
    return false;
}

void AsBullet::FirstDetectTarget() {
    // Only the action-camera package listens to this detection; without it
    // the ray changes nothing, so it is not cast.
}

int AsBullet::DoubleShotCount(const engine::Vector3& point, const engine::Vector3& direction,
                              float raySize) {
    engine::QueryParams params;
    params.maxDistance = raySize;
    params.layerMask = engine::LayerMask::GetMask({"DoubleShot"});
    int count = 0;
    for (const auto& found : engine::Physics::SphereCastAll(point, 0.065f, direction, params)) {
        if (!found.collider || !found.collider->CompareTag("EnemyRoot")) continue;
        auto damage = found.collider->GetComponent<DamageManager>();
        if (damage && damage->hp > 0) ++count;
    }
    // Replaces the count that HandleHit compares with HitCountMax, so a call also affects when the
    // projectile is destroyed.
    hitcount = count;
    return count;
}

bool AsBullet::RayHumanPrediction(const engine::Vector3& from, const engine::Vector3& to) {
    engine::QueryParams params;
    params.maxDistance = 1.0f;
    const auto found = engine::Physics::RaycastAll(from, (to - from).normalized(), params);
    return std::any_of(found.begin(), found.end(), [](const engine::RaycastHit& h) {
        return h.collider && h.collider->CompareTag("Human");
    });
}

void AsBullet::DestroyExploded(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    constexpr float kDelay = 17.0f;
    for (const auto& object : objects) {
        if (!object) continue;
        if (!object->GetComponentsInChildren<Controller::EnemySpawner>(true).empty()) continue;
        engine::Destroy(object, kDelay);
    }
}

engine::Routine AsBullet::Dispose(engine::Ref<engine::GameObject> object, float seconds) {
    return ObjectPool::Dispose(std::move(object), seconds);
}

void AsBullet::FixedUpdate() {
    const auto position = transform().position();
    runningmMagnitude = (position - latestPosition).magnitude();
    // A projectile that has not moved would leave a later ray without length, so the full start
    // length stands in.
    if (runningmMagnitude == 0.0f) runningmMagnitude = FirstRaylength;
    if (rigidBodyComp && targetLocked && Homing) {
        const auto aim = targetLocked->transform().position() + targetLockedOffset;
        // The whole velocity is replaced in each physics step, so the speed stays at
        // MuzzleVelocity and the pull of gravity does not build up while homing.
        rigidBodyComp->SetVelocity((aim - position).normalized() * MuzzleVelocity);
    }
    latestPosition = position;
}

// Each hold lasts 1.2 s and is either renewed or ends the flight. Outside the follow views the
// first check already ends it, so the projectile goes about 3.2 s after it woke: 1.2 s of hold and
// 2 s of delay.
void AsBullet::Update() {
    if (lookAheadEnded_) return;
    if (engine::Time::unscaledTime() - timeCount <= kLookAheadHold) return;
    // A kinematic or inactive projectile is left waiting without a new hold, so the check runs as
    // soon as the state changes back.
    if (rigidBodyComp && rigidBodyComp->isKinematic()) return;
    if (!gameObject()->activeInHierarchy()) return;

    if (InFollowView()) {
        engine::QueryParams params;
        params.maxDistance = kFollowSweepLength;
        engine::RaycastHit ahead;
        if (engine::Physics::SphereCast(transform().position(), kFollowSweepRadius,
                                        transform().forward(), ahead, params)) {
            timeCount = engine::Time::unscaledTime();
            return;
        }
    }
    if (FollowHoldsForSpawner()) {
        // Restarted on unscaled time like every other hold, so slow motion
        // cannot end the follow early.
        timeCount = engine::Time::unscaledTime();
        return;
    }
    RestoreEnemySpeeds();
    // Latches the end, so the enemy speeds are restored and the destruction is ordered only once.
    lookAheadEnded_ = true;
    engine::Destroy(gameObject(), kDestroyAfterNothingAhead);
}

bool AsBullet::InFollowView() const {
    const auto& director = Managers::CameraManager::Instance();
    if (!director) return false;
    const auto state = director->currentGameState;
    return state == GameState::BulletFollow1 || state == GameState::BulletFollow2;
}

// Holds only in the first follow view, while the spawner has isFollow set. An exception is logged
// and counts as no hold, so the flight can still end.
bool AsBullet::FollowHoldsForSpawner() const {
    try {
        const auto& director = Managers::CameraManager::Instance();
        if (!director || director->currentGameState != GameState::BulletFollow1) return false;
        // The enemy behaviours share the level's spawner.
        auto spawner = FirstCreated<EnemySpawner>();
        return spawner && spawner->isFollow;
    } catch (const std::exception& e) {
        engine::Log(engine::LogType::Warning, std::string("Vyx WARNING : ") + e.what());
        return false;
    }
}

// Sets the path speed of every listed enemy that has a mover, but the animation speed only where
// hp is above 0; the animators of dead enemies are left alone.
void AsBullet::RestoreEnemySpeeds() {
    const auto& enemies = Managers::EnemyManager::Instance();
    if (!enemies) return;
    for (const auto& enemy : enemies->enemyList) {
        if (!enemy) continue;
        if (auto mover = enemy->GetComponent<gameplay::splineMove>()) mover->ChangeSpeed(1.0f);
        auto damage = enemy->GetComponent<DamageManager>();
        if (damage && damage->hp > 0) {
            if (auto animator = enemy->GetComponentInChildren<engine::Animator>()) {
                animator->SetSpeed(1.0f);
            }
        }
    }
}

// Both endings lead here, the 0.2 s after a hit and the 2 s after the last hold, so neither has to
// ask for the camera itself.
void AsBullet::OnDestroy() {
    const auto& director = Managers::CameraManager::Instance();
    if (!director) return;
    director->OpenCam(GameState::PlayerCover, 1.5f, false,
                      std::vector<GameState>{GameState::PlayerFPS, GameState::PlayerTPS,
                                             GameState::HostageBombCam});
}

// True means the tag may be struck. The sense is the reverse of the two tests below, which are
// true when the tag is in their list.
bool AsBullet::TagCheck(const std::string& tag) const {
    return !Contains(IgnoreTag, tag);
}
bool AsBullet::AllyTagCheck(const std::string& tag) const {
    return Contains(AllyTag, tag);
}
bool AsBullet::TagDestroyerCheck(const std::string& tag) const {
    return Contains(DestroyerTag, tag);
}

// Compares the collider objects themselves, so two colliders on one enemy count as two.
bool AsBullet::HittedCheck(const engine::Ref<engine::Collider>& collider) {
    for (const auto& seen : hittedList) {
        if (seen.get() == collider.get()) return false;
    }
    hittedList.push_back(collider);
    return true;
}

// The strings are the names by which scene data and messages reach these members, so they have to
// stay the same when a member is renamed. State that Start sets up, such as targetLocked, is left
// out.
void AsBullet::Describe(engine::Describer& d) {
    d.Field("arrowType", arrowType)
        .Field("Homing", Homing)
        .Field("Damage", Damage)
        .Field("DamageMethodName", DamageMethodName)
        .Field("DoHitMethodName", DoHitMethodName)
        .Field("MuzzleVelocity", MuzzleVelocity)
        .Field("LifeTime", LifeTime)
        .Field("DestroyDuration", DestroyDuration)
        .Field("HitForce", HitForce)
        .Field("HitCountMax", HitCountMax)
        .Field("DestroyWhenHit", DestroyWhenHit)
        .Field("RunningRaylength", RunningRaylength)
        .Field("FirstRaylength", FirstRaylength)
        .Field("DetectorLength", DetectorLength)
        .Field("IgnoreTag", IgnoreTag)
        .Field("DestroyerTag", DestroyerTag)
        .Field("AllyTag", AllyTag)
        .Field("WindSpeed", WindSpeed)
        .Field("lineRenderer", lineRenderer)
        .Field("rotationObject", rotationObject)
        .Field("trailEffect", trailEffect)
        .Field("dollyPathOptions", dollyPathOptions)
        .Field("rocketTrail", rocketTrail)
        .Field("hitcount", hitcount)
        .Receiver(
            "BulletVelocity",
            [this](const engine::Value& v) { BulletVelocity(static_cast<float>(v.AsDouble())); })
        .Receiver("setDollyPath",
                  [this](const engine::Value& v) { setDollyPath(static_cast<int>(v.AsInt64())); });
}

}  // namespace Controller
