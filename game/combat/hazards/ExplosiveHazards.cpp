/*
 * Turns arrow hits on props into blasts and throws. For barrels and electrical boxes, OnHit
 * decides whether to call the shared Explosive::Explode, which asks the subclass for the blast
 * point and the effect, collects colliders, sorts them through Push, sets up the camera targets
 * and then deals damage. The order matters: explosionPos must be stored before the effect and the
 * query use it, and the victim list must be filled before framing and damage. Mines have their own
 * Explode that deals no damage, and falling obstacles only switch a body from held to free.
 */
#include "game/combat/hazards/ExplosiveHazards.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "foundation/utilities/ObjectPool.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/combat/world/LevelRoot.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Box.h"
#include "game/player/weapons/AsBullet.h"

namespace Miscellaneous {

using Managers::CameraManager;
using GameState = Managers::CameraManager::GameState;

namespace {

/// Points the camera of `state`'s row at `target` (follow and look).
void AimRowAt(GameState state, const engine::Ref<engine::Transform>& target) {
    const auto& director = CameraManager::Instance();
    auto* row = director ? director->Row(state) : nullptr;
    // If any part is missing, the row's camera keeps its earlier targets.
    if (!row || !row->camera || !target) return;
    row->camera->SetFollow(target);
    row->camera->SetLookAt(target);
}

void PlayFirstExplosionClip(const engine::Ref<engine::AudioSource>& source) {
    const auto& audio = Managers::AudioManager::Instance();
    // Stays silent when the source, the audio manager or the clip list is missing.
    if (!source || !audio || audio->_explosionAudios.empty()) return;
    source->SetClip(audio->_explosionAudios.front());
    audio->Play(source);
}

}  // namespace

void ExplosionMulti::Describe(engine::Describer& d) {
    d.Field("expList", expList);
}

// ---- shared blast -----------------------------------------------------------

void Explosive::Start() {
    EnsureAudio();
}

void Explosive::EnsureAudio() {
    // A source already on the object is kept as it is; only one added here is registered.
    if (GetComponent<engine::AudioSource>()) return;
    auto source = gameObject()->AddComponent<engine::AudioSource>();
    if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(source);
}

void Explosive::Update() {
#ifdef SCOPELINE_DEV_KEYS
    // The empty record carries no transform, so FrameVictims adds no hit target for this blast.
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) Explode({});
#endif
}

void Explosive::OnDestroy() {
    if (const auto& audio = Managers::AudioManager::Instance())
        audio->Unregister(GetComponent<engine::AudioSource>());
    // Explode has moved the effect out from under this object, so it is not destroyed along with
    // it and has to go back to the pool separately.
    if (explosionFX && explosionFX->activeInHierarchy()) {
        if (const auto& pool = ObjectPool::Instance()) pool->Recycle(explosionFX);
    }
    for (const auto& outline : gameObject()->GetComponentsInChildren<engine::Outline>(true))
        outline->SetOutlineWidth(0.0f);
    AsBulletHiter::OnDestroy();
}

void Explosive::AfterHit(Controller::AsBullet& bullet) {
    if (const auto& director = CameraManager::Instance()) director->Explode = true;
    bullet.isHited = true;
    PlayerData::AddToArrowExplosionShotCount(1);
    world::FirstOutlineWidth(*gameObject(), 0.0f);
}

void Explosive::Explode(engine::RaycastHit rayhit) {
    // Any slow motion ends with a blast.
    engine::Time::SetTimeScale(1.0f);
    // A fixed step of 0.02 s gives 50 physics steps per second at normal time scale.
    engine::Time::SetFixedDeltaTime(0.02f);
    // Stored before SpawnEffect, because the electrical box places its effect at explosionPos, and
    // before the sphere query and the push, which use it as their centre.
    explosionPos = ExplosionPoint();
    // The callback below captures this reference by value, so it does not depend on a bare pointer
    // to the prop, and AimRowAt skips an empty target.
    const auto self = engine::RefTo(&transform());
    const auto& director = CameraManager::Instance();
    if (const auto level = world::CurrentLevel(); level && level->SaveHostageLevel && director)
        director->SetGameState(GameState::HostageBombCam,
                               [self] { AimRowAt(GameState::HostageBombCam, self); });
    if (!explosionEffects.empty()) {
        explosionFX = SpawnEffect(explosionEffects.front());
        // Detached with its world pose kept: the prop is destroyed after 6 s, while the effect's
        // scheduled return to the pool comes only at 15 s.
        if (explosionFX) explosionFX->transform().SetParent(nullptr, true);
    }
    engine::Destroy(gameObject(), 6.0f);

    engine::QueryParams everything;
    // The query takes in all layers, so props and enemies are found whatever layer they are on.
    everything.layerMask = engine::Physics::AllLayers;
    Colliders = engine::Physics::OverlapSphere(explosionPos, kBlastReach, everything);
    auto* root = world::LevelRoot();
    if (root) transform().SetParent(root, true);
    // Every outline in the scene goes dark once anything is caught (setting
    // it per caught collider, as the design reads, gives the same result).
    if (!Colliders.empty()) {
        for (const auto& outline : engine::FindObjectsOfType<engine::Outline>())
            outline->SetOutlineWidth(0.0f);
    }
    // Filled by Push with the loose objects it throws; they are destroyed at the end of this
    // method's delay, not at once, so their flight can be seen.
    std::vector<engine::Ref<engine::GameObject>> collected;
    for (const auto& collider : Colliders) {
        if (!collider) continue;
        Push(*collider, collected);
    }
    Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Medium);
    // Runs before the damage loop because it leaves out enemies already marked dead; afterwards,
    // this blast's own victims could be missing from the shot.
    FrameVictims(rayhit);
    for (const auto& enemy : humanObjList) {
        if (!enemy) continue;
        if (root) enemy->transform().SetParent(root, true);
        // The cast drops the fraction before doubling: a power of 75.9 becomes 75 and deals 150,
        // not 151.
        enemy->ApplyDamage(static_cast<int>(explosionPower) * 2, engine::Vector3{0, 0, 1},
                           gameObject(), 0.0f, TrapDamage());
    }
    if (const auto& player = Controller::PlayerController::Instance();
        player && player->mineExplosionShakeSource)
        player->mineExplosionShakeSource->GenerateImpulse(1.0f);
    // Asked for after FrameVictims, so the target group is already filled when the explosion
    // camera is requested.
    if (director) director->SetGameState(GameState::Explosion);
    if (explosionFX) {
        if (const auto& pool = ObjectPool::Instance()) pool->Recycle(explosionFX, 15.0f);
    }
    for (const auto& object : collected)
        engine::Destroy(object, static_cast<float>(explodeObjDestroyTime));
}

// Sorts one caught collider: enemies go to the damage list, loose bodies are thrown and noted for
// removal. Nothing filters out the blasting prop itself, so a barrel whose own collider carries a
// body is pushed too and plays its sound through ExplodeSelfOnly.
void Explosive::Push(engine::Collider& collider,
                     std::vector<engine::Ref<engine::GameObject>>& collected) {
    const auto enemy = collider.GetComponentInParent<Controller::DamageManager>();
    // An enemy with ten colliders in reach is still listed once and so takes one damage call per
    // blast.
    if (enemy && std::find(humanObjList.begin(), humanObjList.end(), enemy) == humanObjList.end())
        humanObjList.push_back(enemy);
    const auto object = collider.gameObject();
    if (auto body = collider.GetComponent<engine::Rigidbody>();
        body && object->tag() != "Player" && !enemy) {
        // A trigger would pass through the scenery, so the thrown body is made solid first.
        collider.SetIsTrigger(false);
        if (auto neighbour = collider.GetComponent<ExplosionObjects>())
            neighbour->ExplodeSelfOnly();
        // A kinematic body ignores forces, so this has to come before the push.
        body->SetIsKinematic(false);
        // radiusexp belongs to the force alone; which colliders get here is decided by
        // kBlastReach.
        body->AddExplosionForce(explosionPower, explosionPos, radiusexp, 100.0f);
        collected.push_back(object);
    }
    // Independent of the body test above: a hit box is moved under the level root even when it was
    // not pushed.
    if (collider.GetComponent<Controller::Hit_Box>()) {
        if (auto* root = world::LevelRoot()) object->transform().SetParent(root, true);
    }
}

void Explosive::FrameVictims(const engine::RaycastHit& rayhit) {
    const auto& director = CameraManager::Instance();
    auto* row = director ? director->Row(GameState::Explosion) : nullptr;
    if (!row || !row->CoverTargetGroup) return;
    auto& group = *row->CoverTargetGroup;
    // The group belongs to the camera row and outlasts a blast, so targets of an earlier one are
    // removed first.
    group.Clear();
    for (const auto& enemy : humanObjList) {
        if (!enemy || enemy->m_isDead) continue;
        if (auto body = enemy->GetComponentInChildren<Controller::Hit_Body>())
            group.AddMember(engine::RefTo(&body->transform()), 2.0f, 1.0f);
    }
    // An empty hit record adds nothing here, and the shot then rests on the living victims alone.
    if (rayhit.transform) group.AddMember(rayhit.transform, 4.0f, 1.0f);
}

void Explosive::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("explosionEffects", explosionEffects)
        .Field("explosionFX", explosionFX)
        .Field("explosionPos", explosionPos)
        .Field("radius", radius)
        .Field("radiusexp", radiusexp)
        .Field("explosionPower", explosionPower)
        .Field("humanObjList", humanObjList)
        .Field("explodeObjDestroyTime", explodeObjDestroyTime);
}

// ---- barrels ----------------------------------------------------------------

void ExplosionObjects::Start() {
    explosionMulti = engine::FindObjectOfType<ExplosionMulti>();
    if (auto* root = world::LevelRoot()) {
        // Moves every tagged object, not just this one. Each barrel repeats it with the same
        // outcome, so their start order does not matter.
        for (const auto& object : engine::FindGameObjectsWithTag("ExplosionObject"))
            object->transform().SetParent(root, true);
    }
    // This override does not call the base Start, so the audio setup is invoked directly.
    EnsureAudio();
}

void ExplosionObjects::OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) {
    if (explosionMulti) {
        AddAudio(hit.point, 0);
        auto& members = explosionMulti->expList;
        const auto self = gameObject();
        // Removed before the emptiness test, so the last member's own hit sets off the blast: with
        // three members, the hits leave 2, 1 and 0. Hitting a removed or unlisted barrel changes
        // no count and explodes only if the list is already empty.
        members.erase(std::remove(members.begin(), members.end(), self), members.end());
        AsBulletHiter::OnHit(hit, bullet);
        if (members.empty()) Explode(hit);
    } else {
        ArrowHit(hit, bullet, {});
        Explode(hit);
    }
    // Reached on both paths, so a group hit that leaves other members standing also counts for the
    // achievement and in AfterHit.
    AchievementManager::AddAchievement(AchievementType::ExplodeBarrel);
    AfterHit(bullet);
}

void ExplosionObjects::ExplodeSelfOnly() {
    PlayFirstExplosionClip(GetComponent<engine::AudioSource>());
    // Only the group's sound is guarded by this flag; the barrel's own clip above plays on each
    // call.
    if (bomb) return;
    if (explosionMulti) {
        if (auto groupSound = explosionMulti->GetComponent<engine::AudioSource>())
            groupSound->Stop();
    }
    bomb = true;
}

engine::Vector3 ExplosionObjects::ExplosionPoint() const {
    // A zero vector means no point was set. Explode stores the result, so a second blast reuses
    // the first point even if the barrel has moved, unless that point was the world origin.
    return explosionPos == engine::Vector3::zero() ? transform().position() : explosionPos;
}

engine::Ref<engine::GameObject> ExplosionObjects::SpawnEffect(const Template& effect) {
    const auto& pool = ObjectPool::Instance();
    if (!pool) return {};
    auto spawned =
        pool->Spawn(effect, transform().position(), engine::Quaternion::identity(), &transform());
    // The effect sits on the barrel's origin even when a preset explosionPos puts the blast centre
    // elsewhere.
    if (spawned) spawned->transform().SetLocalPosition(engine::Vector3::zero());
    return spawned;
}

void ExplosionObjects::Describe(engine::Describer& d) {
    Explosive::Describe(d);
    d.Field("explosionMulti", explosionMulti);
}

// ---- electrical boxes ---------------------------------------------------------

void ElectricalBoxObject::OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) {
    AchievementManager::AddAchievement(AchievementType::ElectricPanel);
    ArrowHit(hit, bullet, {});
    // No group rule applies here: each hit sets off a blast at once.
    Explode(hit);
    AfterHit(bullet);
    if (shootLockArrow) engine::Destroy(shootLockArrow);
}

engine::Vector3 ElectricalBoxObject::ExplosionPoint() const {
    // Read afresh for each blast, so a moved FXPOS moves the next blast with it.
    return FXPOS ? FXPOS->transform().position() : transform().position();
}

engine::Ref<engine::GameObject> ElectricalBoxObject::SpawnEffect(const Template& effect) {
    const auto& pool = ObjectPool::Instance();
    if (!pool) return {};
    auto spawned = pool->Spawn(effect, explosionPos, engine::Quaternion::identity(), &transform());
    if (spawned)
        spawned->transform().SetLocalRotation(engine::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
    return spawned;
}

void ElectricalBoxObject::Describe(engine::Describer& d) {
    Explosive::Describe(d);
    d.Field("FXPOS", FXPOS).Field("shootLockArrow", shootLockArrow);
}

// ---- mines --------------------------------------------------------------------

void ExplosionMine::Update() {
#ifdef SCOPELINE_DEV_KEYS
    // Shares C with the player's developer key: one press does both.
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) Explode();
#endif
}

void ExplosionMine::OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) {
    // No state guards this call, so every hit repeats the whole throw.
    Explode();
    AsBulletHiter::OnHit(hit, bullet);
}

void ExplosionMine::Explode() {
    // Without an effect point only the effects are skipped; the swaps and throws below still run.
    if (explosionPos) {
        for (const auto& effect : explosionEffects) {
            if (!effect) continue;
            // Each template gets its own copy under the point, unlike the shared blast, which
            // spawns only the first one from the pool.
            auto copy = engine::Instantiate(effect, explosionPos.get());
            copy->transform().SetLocalPosition(engine::Vector3::zero());
        }
    }
    for (const auto& object : truck)
        if (object) object->SetActive(true);
    for (const auto& object : closingObjects)
        if (object) object->SetActive(false);
    for (const auto& ragdoll : ragdollObjects) {
        if (!ragdoll) continue;
        // Activated before its bodies are gathered, so the search runs on a live hierarchy.
        ragdoll->SetActive(true);
        // Frees only the ragdoll's root body; child bodies keep their own kinematic setting.
        if (auto own = ragdoll->GetComponent<engine::Rigidbody>()) own->SetIsKinematic(false);
        for (const auto& body : ragdoll->GetComponentsInChildren<engine::Rigidbody>())
            rigidbodys.push_back(body);
    }
    // Covers bodies already in the list as well as those just gathered. A body listed twice
    // receives two impulses in the same run.
    for (const auto& body : rigidbodys) {
        if (!body) continue;
        const auto forward = body->transform().forward();
        // Only the x part of the facing counts, so nothing is thrown in depth: facing (1, 0, 0)
        // gives (30, 15, 0), facing (0, 0, 1) gives (0, 15, 0). As an impulse it is divided by
        // mass, so a body of mass 3 gains 10 sideways and 5 upwards in the first case.
        body->AddForce(engine::Vector3{30.0f * forward.x, 15.0f, 0.0f}, engine::ForceMode::Impulse);
    }
}

void ExplosionMine::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("explosionEffects", explosionEffects)
        .Field("explosionPos", explosionPos)
        .Field("ragdollObjects", ragdollObjects)
        .Field("closingObjects", closingObjects)
        .Field("truck", truck)
        .Field("rigidbodys", rigidbodys);
}

// ---- falling obstacles ----------------------------------------------------------

void FallingObstacles::Start() {
    // Kinematic from the start, so gravity cannot pull the prop down before TakeDamage frees it.
    if (fallingBody) fallingBody->SetIsKinematic(true);
}

void FallingObstacles::TakeDamage() {
    // Calling this again changes nothing, since the body is already free.
    if (fallingBody) fallingBody->SetIsKinematic(false);
}

void FallingObstacles::Describe(engine::Describer& d) {
    d.Field("fallingBody", fallingBody);
    d.Receiver("TakeDamage", [this] { TakeDamage(); });
}

}  // namespace Miscellaneous
