/*
 * Holds a character's health and takes it from the first hit to the end of its death. The two
 * ApplyDamage overloads lower hp and store how the hit happened; they do not run the death
 * themselves. FixedUpdate sees hp at or below zero on a later physics step and calls Dead, which
 * swaps in a dead-body copy or turns the character into a ragdoll. The stored hit then decides how
 * the body is pushed and whether a death camera opens. Loot, the kill count and removal from the
 * wave's list follow in the same call.
 */
#include "game/player/hits/DamageManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Effects.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/detectors/EnemyDetector.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyController.h"
#include "game/combat/enemies/EnemyLevelManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/feedback/IndicatorManager.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/AnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

using Managers::CameraManager;
using Managers::EnemyManager;
using Managers::Resources_Enum;
using GameState = CameraManager::GameState;

namespace {

constexpr const char* DeathTag = "DeathEnemy";

// Null when no level is loaded. Callers then leave the object under its present parent.
engine::Transform* LevelRoot() {
    const auto& levels = LevelManager::Instance();
    return levels && levels->CurrentLevel ? &levels->CurrentLevel->transform() : nullptr;
}

/// The camera director's single instance when one exists.
const engine::Ref<CameraManager>& Director() {
    return CameraManager::Instance();
}

}  // namespace

engine::Event<void()>& DamageManager::EnemyKilled() {
    // One event serves all damage components. Both statics are created on the first call, and the
    // second hands over a callback that clears the handlers, so that subscribers do not carry over
    // a reset.
    static engine::Event<void()> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

// ---- lifecycle ----------------------------------------------------------

DamageManager::DamageManager(const DamageManager& other)
    : engine::Component(other),
      deadbody(other.deadbody),
      DeadBodyLifeTime(other.DeadBodyLifeTime),
      hp(other.hp),
      initialHP(other.initialHP),
      IsPlayer(other.IsPlayer),
      healthBar(other.healthBar),
      m_Ragdoll(other.m_Ragdoll),
      m_HitForce(other.m_HitForce) {}

void DamageManager::Awake() {
    // Either component may be absent. The code below tests for them each time and treats a missing
    // one as a character without AI or without a two-handed grip.
    _enemyAdvanced = GetComponent<EnemyAdvancedContoller>();
    secondHand_ = GetComponent<platform::TwoHandGrip>();
}

void DamageManager::Start() {
    try {
        m_ragdollBodies = GetComponentsInChildren<engine::Rigidbody>(true);
        // Kinematic bodies leave the bones to the animation. They are released again in
        // RagdollDeath.
        if (!m_ragdollBodies.empty()) RagdollBodiesIsKinematic(true);
    } catch (const std::exception& e) {
        engine::LogError(std::string(e.what()) + "RagdollBodiesNFCrash");
    }
    ApplyHealthBarValue();
    SetOwnHP();
}

void DamageManager::SetOwnHP() {
    if (!_enemyAdvanced) return;
    const auto& tables = EnemyLevelManager::Instance();
    if (!tables) return;
    const auto data =
        tables->GetEnemyData(_enemyAdvanced->enemyLevelType, PlayerData::LastPlayedLevel());
    if (!data) return;  // the tables logged why; the enemy keeps its own health
    // Both values are set together, so the bar's ratio starts at 1. Calling this again restores
    // full health.
    hp = initialHP = data->Health;
    _enemyAdvanced->Damage = data->Damage;
}

void DamageManager::FixedUpdate() {
    if (hp > 0) {
        if (!healthBar) return;
        const auto& director = Director();
        if (auto* parent = healthBar->transform().parent();
            parent && director && director->MainCamera) {
            // The bar's parent is turned to the camera, while the bar itself is placed half a unit
            // above the head bone. The head is reached through the look-at IK, so without that the
            // bar keeps its own position.
            parent->LookAt(director->MainCamera->transform().position());
            if (_enemyAdvanced && _enemyAdvanced->lookAtController &&
                _enemyAdvanced->lookAtController->ik &&
                _enemyAdvanced->lookAtController->ik->solver.head)
                healthBar->transform().SetPosition(
                    _enemyAdvanced->lookAtController->ik->solver.head->position() +
                    engine::Vector3{0.0f, 0.5f, 0.0f});
        }
        return;
    }
    // Death is polled here, so it runs on a physics step after the fatal hit and not inside
    // ApplyDamage. deathHandled_ keeps loot and kill count from being repeated on later steps, and
    // objects tagged "Target" are left out.
    if (!CompareTag("Target") && !deathHandled_) Dead(deadsuffix);
}

void DamageManager::OnDestroy() {
    if (const auto& waits = WaitUtils::Instance()) waits->StopAllRoutines();
    // The struck part and the rig point back at this component: let go so
    // the enemy's objects can be freed.
    hitobject = {};
    _enemyAdvanced = {};
    secondHand_ = {};
    m_ragdollBodies.clear();
    deadbody.clear();
}

// ---- damage -------------------------------------------------------------

bool DamageManager::ApplyDamage(int damage, engine::Vector3 velosity,
                                const engine::Ref<engine::GameObject>& hit,
                                engine::Vector3 hitPoint, bool /*explosion*/, float distance,
                                int suffix, const engine::Ref<AsBullet>& /*bullet*/) {
    // The hit is stored before the "OnHit" message goes out and is kept afterwards: Dead runs
    // later and needs the velocity, point and struck object to push the body.
    hitvelocity = velosity;
    hitpoint = hitPoint;
    hitobject = hit;
    IsExplosionDamage = false;
    deadsuffix = suffix;
    gameObject()->SendMessage("OnHit");
    distancedamage = distance;
    // Must be read before the subtraction, as it is the only way to tell the fatal hit from later
    // hits on the corpse.
    const bool wasAlive = hp > 0;
    // Health is not clamped: 30 hp less 40 damage leaves -10. Tests for death therefore compare
    // with zero or less, not with zero itself.
    hp -= damage;
    if (hp > 0) {
        // Hitting an enemy that was not yet alerted also stirs the rest of the wave, through a
        // delayed routine run on this component.
        if (_enemyAdvanced && !_enemyAdvanced->isAlerted) {
            if (const auto& waves = EnemyManager::Instance())
                StartRoutine(waves->DelayedEnemiesRunCover(false, 0.5f));
        }
        if (_enemyAdvanced) {
            // Dropping the aim and look targets lets the flinch animation play without the IK
            // pulling the pose back to the target.
            if (_enemyAdvanced->aimcontroller) _enemyAdvanced->aimcontroller->ClearTarget();
            if (_enemyAdvanced->lookAtController) _enemyAdvanced->lookAtController->ClearTarget();
            if (_enemyAdvanced->animator) _enemyAdvanced->animator->SetTrigger("Hit");
        }
        ApplyHealthBarValue();
        return false;
    }
    LetObstacleFall();
    // Achievements count a kill once, on the change from alive to dead; later
    // hits on the body record nothing.
    if (wasAlive) {
        const bool head = hit && hit->GetComponent<Hit_Head>();
        engine::LogInfo("Enemy killed: " + gameObject()->name() + (head ? " (head shot)" : ""));
        RecordKillAchievements(hit);
    }
    // While the camera follows the bullet, a kill turns its view to the victim's head after 0.3 s.
    // The callback holds its own reference to the head and tests it, since the enemy may be gone
    // by then.
    if (const auto& director = Director();
        director && director->currentGameState == GameState::BulletFollow1) {
        const auto head = GetComponentInChildren<Hit_Head>();
        WaitUtils::Instance()->WaitAndDo(false, 0.3f, [head] {
            const auto& cams = CameraManager::Instance();
            if (head && cams && cams->activeCamera)
                cams->activeCamera->SetLookAt(engine::RefTo(&head->transform()));
        });
    }
    // True means the target is dead, which includes a hit on one that was dead already.
    return true;
}

bool DamageManager::ApplyDamage(int damage, engine::Vector3 velosity,
                                const engine::Ref<engine::GameObject>& hit, float distance,
                                bool trap) {
    // A body that has already become a ragdoll ignores blasts and reports no kill.
    if (m_isDead) return false;
    // The flags are set even when hp is already at zero. A blast that lands between a fatal shot
    // and the next FixedUpdate thus makes the death count as an explosion.
    istrap = trap;
    IsExplosionDamage = true;
    if (hp <= 0) {
        LetObstacleFall();
        return true;
    }
    hitvelocity = velosity;
    hp -= damage;
    hitobject = hit;
    gameObject()->SendMessage("OnHit");
    distancedamage = distance;
    ApplyHealthBarValue();
    if (hp <= 0) engine::LogInfo("Enemy killed: " + gameObject()->name() + " (blast)");
    return hp <= 0;
}

void DamageManager::RecordKillAchievements(const engine::Ref<engine::GameObject>& hit) const {
    const auto& achievements = AchievementManager::Instance();
    if (!achievements) return;
    // The entries add up: a head shot that kills a Basic enemy records HeadShot, TotalKill and
    // BasicEnemyKill.
    if (hit && hit->GetComponent<Hit_Head>())
        achievements->AddAchievement(AchievementType::HeadShot);
    achievements->AddAchievement(AchievementType::TotalKill);
    // Without an enemy component there is no class to record, so just the general entries count.
    if (!_enemyAdvanced) return;
    switch (_enemyAdvanced->enemyLevelType) {
        case EnemyLevelType::Armored:
            achievements->AddAchievement(AchievementType::BossEnemyKill);
            break;
        case EnemyLevelType::Advanced:
            achievements->AddAchievement(AchievementType::AdvancedEnemyKill);
            break;
        case EnemyLevelType::Basic:
            achievements->AddAchievement(AchievementType::BasicEnemyKill);
            break;
    }
}

void DamageManager::LetObstacleFall() {
    auto obstacle = GetComponentInChildren<Miscellaneous::FallingObstacles>();
    if (!obstacle) return;
    obstacle->TakeDamage();
    // The obstacle keeps its world position but leaves the enemy, so it is not removed along with
    // it. It is also no longer found among the children, so a second call does nothing.
    if (auto* root = LevelRoot()) obstacle->transform().SetParent(root, true);
}

// ---- death --------------------------------------------------------------

void DamageManager::Dead(int suffix) {
    if (IsPlayer) return;
    // With dead-body templates the character is replaced by a copy; without them its own
    // rigidbodies become the ragdoll.
    if (!deadbody.empty()) {
        SwapForDeadBody();
    } else {
        if (m_isDead) return;
        RagdollDeath();
    }
    deathHandled_ = true;
    AfterDead(suffix);
    if (auto mover = GetComponent<gameplay::splineMove>()) {
        // The path's events are dropped before it is stopped, so a dead enemy does not trigger
        // waypoint actions.
        mover->events.clear();
        mover->StopAllRoutines();
        mover->Stop();
    }
    if (auto spawner = GetComponentInParent<EnemySpawner>(true)) spawner->StopAllRoutines();
    auto& kills = VictoryModel::Current().TotalKill;
    kills.SetValue(kills.Value() + 1);
    LeaveWave();
    if (healthBar) {
        // Zero has to be set here because ApplyHealthBarValue does not show less than 0.2.
        healthBar->SetValue(0.0f);
        healthBar->gameObject()->SetActive(false);
    }
}

void DamageManager::SwapForDeadBody() {
    const auto& template_ = deadbody[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(deadbody.size())))];
    if (!template_) return;
    auto copy = engine::Instantiate(template_, transform().position(), transform().rotation());
    // The copying runs before the blast force below, so the parts are thrown from where the
    // copying left them.
    CopyTransformsRecurse(transform(), *copy);
    if (const auto& controller = EnemyController::enemy())
        copy->transform().SetParent(&controller->transform(), true);
    engine::Destroy(copy, DeadBodyLifeTime);
    try {
        const engine::Vector3 centre =
            hitobject ? hitobject->transform().position() : transform().position();
        for (const auto& body : copy->GetComponentsInChildren<engine::Rigidbody>(true)) {
            body->SetIsKinematic(false);
            // Scaling by mass gives light and heavy parts the same push in effect: a body of mass
            // 2 gets 1100 and one of mass 4 gets 2200.
            body->AddExplosionForce(body->mass() * 550.0f, centre, 15.0f, 10.0f);
        }
    } catch (const std::exception&) {
        // A body that cannot be pushed stays where it fell.
    }
    // The effect is looked up while the original is still intact, then moved to the copy so that
    // it outlives the original.
    auto fx = FindChildWithTag(transform(), "ExplosionFX");
    gameObject()->SetActive(false);
    if (fx) fx->transform().SetParent(&copy->transform(), true);
    // The object is hidden at once but kept for 0.1 s, because Dead goes on to use this component
    // for loot and for leaving the wave.
    engine::Destroy(gameObject(), 0.1f);
}

void DamageManager::RagdollDeath() {
    // Listeners are told first, while the enemy's components are still in place.
    EnemyKilled()();
    if (auto* root = LevelRoot()) transform().SetParent(root, true);
    if (auto mover = GetComponent<gameplay::splineMove>()) mover->Stop();
    if (auto outline = GetComponent<engine::Outline>()) outline->SetOutlineWidth(0.0f);
    // Collected again if Start found none or failed; otherwise the list from Start is used.
    if (m_ragdollBodies.empty()) m_ragdollBodies = GetComponentsInChildren<engine::Rigidbody>(true);
    // Must be set before the bodies are released below: RagdollBodiesIsKinematic calls FreeBody
    // only when this flag is true.
    m_isDead = true;
    if (_enemyAdvanced) {
        if (_enemyAdvanced->animator) _enemyAdvanced->animator->SetEnabled(false);
        _enemyAdvanced->StopAllRoutines();
    }
    // The handler is removed before the release below destroys the enemy component, so the event
    // does not keep a delegate bound to a destroyed object.
    if (_enemyAdvanced)
        DamageShootAction -=
            engine::Delegate<void()>(_enemyAdvanced.get(), &EnemyAdvancedContoller::OnShoot);
    RagdollBodiesIsKinematic(false);
    if (const auto& live = AsBullet::Instance()) --live->hitcount;
    if (_enemyAdvanced) engine::Destroy(engine::Ref<engine::Component>(_enemyAdvanced));
}

void DamageManager::LeaveWave() {
    const auto& waves = EnemyManager::Instance();
    // Puts the physics step back to 50 per second, even when there is no enemy manager.
    engine::Time::SetFixedDeltaTime(0.02f);
    if (!waves) return;
    auto& list = waves->enemyList;
    const auto self = gameObject();
    const auto before = list.size();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    // An enemy that died before it joined the wave's list is not the wave's
    // last death: the wave stays open for those still to join.
    if (list.size() == before) return;
    if (const auto view = TopBarViewModel::FindView(); view && view->enemyCountText)
        view->enemyCountText->SetText(std::to_string(list.size()));
    if (const auto& markers = Managers::IndicatorManager::Instance()) markers->listReset = true;
    if (const auto& controller = EnemyController::enemy()) controller->EnemySpawnerCountUpdate(1);
    // The camera opens for the last enemy of the wave if it was shot or caught by a trap. An
    // ordinary blast skips it, because that sets IsExplosionDamage without istrap.
    if (list.empty() && (!IsExplosionDamage || istrap)) OpenDeathCamera();
    if (!list.empty()) {
        const auto& director = Director();
        // While enemies remain, the player's view is directed to the cover target group. The wave
        // is reported finished only in the other branch, once the list is empty.
        if (const auto& player = PlayerController::Instance();
            player && director && director->CoverTargetGroup)
            player->lookTarget = engine::RefTo(&director->CoverTargetGroup->transform());
    } else {
        waves->EnemyDead(1.0f);
    }
}

void DamageManager::OpenDeathCamera() {
    const auto& director = Director();
    if (!director) return;
    engine::Ref<engine::Transform> focus;
    // Both flags are needed: the bullet overload clears IsExplosionDamage but leaves istrap as it
    // was.
    if (istrap && IsExplosionDamage) {
        if (hitobject) focus = engine::RefTo(&hitobject->transform());
    } else if (const auto body = GetComponentInChildren<Hit_Body>(true)) {
        focus = engine::RefTo(&body->transform());
    }
    // The focus is captured by value, so the callback does not touch this component. It may be
    // empty, and clearing the follow target leaves the camera to turn without moving along.
    director->SetGameState(GameState::EnemyDie, [focus] {
        const auto& cams = CameraManager::Instance();
        auto* row = cams ? cams->Row(GameState::EnemyDie) : nullptr;
        if (!row || !row->camera) return;
        row->camera->SetLookAt(focus);
        row->camera->SetFollow({});
    });
}

void DamageManager::RagdollBodiesIsKinematic(bool activate) {
    if (!activate) {
        // The animator and IK have to go before the bodies are released, or they would keep
        // writing the bone poses against the physics.
        DestroyRig();
        for (const auto& body : m_ragdollBodies) {
            if (!body) continue;
            body->SetUseGravity(true);
            body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
            body->SetIsKinematic(false);
        }
    }
    // A second pass, so each body is already free and under gravity before the first one is
    // pushed. In Start m_isDead is false, so there this loop only sets the kinematic state.
    for (const auto& body : m_ragdollBodies) {
        if (!body) continue;
        body->SetIsKinematic(activate);
        // FreeBody tags what it has handled, so a body is not pushed twice.
        if (m_isDead && !body->CompareTag(DeathTag)) FreeBody(*body);
    }
}

void DamageManager::FreeBody(engine::Rigidbody& body) {
    if (!IsExplosionDamage || istrap) {
        // A shot or trap pushes just the struck body, at the hit point and with a third of the
        // velocity: (0, 0, 60) becomes (0, 0, 20).
        if (hitobject && hitobject->GetComponent<engine::Rigidbody>().get() == &body)
            body.AddForceAtPosition(hitvelocity / 3.0f, hitpoint, engine::ForceMode::Impulse);
    } else {
        const engine::Vector3 centre =
            hitobject ? hitobject->transform().position() : transform().position();
        // A blast pushes each body away from one centre, with a radius of 20.
        body.AddExplosionForce(50.0f, centre, 20.0f, 1.0f, engine::ForceMode::Impulse);
    }
    // Moves the body to the layer that default raycasts skip, so a corpse does not stop later
    // shots cast that way.
    body.gameObject()->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    if (!istrap && hitobject)
        if (auto collider = hitobject->GetComponent<engine::Collider>())
            collider->SetIsTrigger(true);
    body.gameObject()->SetTag(DeathTag);
}

void DamageManager::DestroyRig() {
    // A generic lambda, since the components have different types; it accepts missing ones.
    // Removal is immediate because the caller releases the bodies right afterwards.
    const auto destroy = [](auto component) {
        if (component) engine::DestroyImmediate(engine::Ref<engine::Component>(component));
    };
    // The IK parts are reached through the enemy component, so they are destroyed before it.
    if (_enemyAdvanced) {
        destroy(_enemyAdvanced->aimIKcomponent);
        if (_enemyAdvanced->lookAtController) destroy(_enemyAdvanced->lookAtController->ik);
        if (secondHand_) destroy(secondHand_->leftArmIK);
        destroy(_enemyAdvanced->aimcontroller);
        destroy(_enemyAdvanced->lookAtController);
    }
    destroy(secondHand_);
    destroy(GetComponent<AnimationController>());
    destroy(_enemyAdvanced);
    destroy(GetComponent<engine::CharacterController>());
    destroy(GetComponent<engine::BoxCollider>());
    destroy(GetComponent<engine::Animator>());
    if (const auto detector = GetComponent<EnemyDetectors::EnemyDetector>()) detector->Dismiss();
    // If this enemy set off the detection, the claim is given up so that its id does not keep the
    // detection marked as triggered.
    if (const auto& waves = EnemyManager::Instance();
        waves && waves->TriggeredEnemyHashCode == gameObject()->GetInstanceID()) {
        waves->TriggeredEnemyHashCode = 0;
        waves->IsEnemyDetectionTriggered = false;
    }
}

void DamageManager::CopyTransformsRecurse(engine::Transform& src, engine::GameObject& dst) {
    // The pose is taken over just in the "EnemyLookAround" state. In other states the walk still
    // moves effects and pushes the struck part.
    if (const auto wrapper = GetComponent<AnimationController>();
        wrapper && wrapper->currentState == "EnemyLookAround") {
        dst.transform().SetPosition(src.position());
        dst.transform().SetRotation(src.rotation());
    }
    for (int i = 0; i < dst.transform().childCount(); ++i) {
        auto& child = dst.transform().GetChild(i);
        // Parts are paired by name. A child of the copy with no namesake here is skipped together
        // with everything below it.
        auto* match = src.Find(child.gameObject()->name());
        if (!match) continue;
        if (auto* fx = src.Find("FX")) fx->SetParent(&dst.transform(), true);
        CopyTransformsRecurse(*match, *child.gameObject());
    }
    // The part named like the struck object receives the full hit velocity as an impulse, on top
    // of the general blast in SwapForDeadBody.
    if (hitobject && dst.name() == hitobject->name())
        if (auto body = dst.GetComponent<engine::Rigidbody>())
            body->AddForce(hitvelocity, engine::ForceMode::Impulse);
}

engine::Ref<engine::GameObject> DamageManager::FindChildWithTag(engine::Transform& parent,
                                                                const std::string& tag) {
    // Depth first: a child is tested before its own children, and the parent passed in is not
    // tested. The result is empty when nothing carries the tag.
    for (int i = 0; i < parent.childCount(); ++i) {
        auto& child = parent.GetChild(i);
        if (child.gameObject()->CompareTag(tag)) return child.gameObject();
        if (auto found = FindChildWithTag(child, tag)) return found;
    }
    return {};
}

// ---- loot ---------------------------------------------------------------

void DamageManager::AfterDead(int /*suffix*/) {
    VictoryViewModel::CountDeath();
    // Used as a multiplier for weapon parts; without an enemy component it counts as 0.
    const int levelClass = _enemyAdvanced ? static_cast<int>(_enemyAdvanced->enemyLevelType) : 0;
    engine::Random::InitState(static_cast<std::uint32_t>(engine::Random::Range(0, 2147483647)));
    // The bounds exclude the upper value, so this is an even chance. A roll of 3 for class 1 drops
    // 3 * 2 * 5 = 30 parts.
    if (engine::Random::Range(0, 2) == 1)
        DropLoot(Resources_Enum::WeaponPart, engine::Random::Range(1, 5) * (levelClass + 1) * 5);
    engine::Random::InitState(static_cast<std::uint32_t>(engine::Random::Range(0, 2147483647)));
    // Another even chance, giving 5, 10, 15 or 20, whatever the enemy's class.
    if (engine::Random::Range(0, 2) == 1)
        DropLoot(Resources_Enum::FighterBagde, engine::Random::Range(1, 5) * 5);
    // One chance in six, giving an even amount from 2 to 10.
    if (engine::Random::Range(0, 6) == 1)
        DropLoot(Resources_Enum::Plaster, engine::Random::Range(1, 6) * 2);
}

void DamageManager::DropLoot(Resources_Enum resource, int amount) const {
    auto& tally = VictoryModel::Current();
    Utilities::Subject<int>* drop = resource == Resources_Enum::WeaponPart     ? &tally.WeaponPart
                                    : resource == Resources_Enum::FighterBagde ? &tally.FighterBadge
                                    : resource == Resources_Enum::Plaster      ? &tally.Plaster
                                                                               : nullptr;
    // A resource without a tally is not added up, yet the event below is still raised for it and
    // the viewer still shows it.
    if (drop) drop->SetValue(drop->Value() + amount);
    ResourceGet()(resource, amount);
    if (const auto& viewer = EnemyDamageViewer::Instance()) viewer->ThrowLoot(resource, amount);
}

// ---- reactions ----------------------------------------------------------

void DamageManager::doHitReaction(const engine::Ref<engine::GameObject>& hit,
                                  engine::Vector3 velosity) {
    if (!hit) return;
    const auto bone = hit->GetComponent<platform::RagdollBone>();
    if (!bone) {
        engine::LogError("DamageManager: " + hit->name() +
                         " has no body-part data for a hit reaction");
        return;
    }
    // Scales the member in place: from 16, a head hit gives 0.16 and any other bone 0.112. The
    // reset at the end is needed, or each hit would shrink the force further.
    m_HitForce *= bone->isHead ? 0.01f : 0.007f;
    if (healthBar) healthBar->SetValue(0.5f);
    engine::LogInfo("hit force " + std::to_string(m_HitForce));
    if (m_Ragdoll)
        m_Ragdoll->Hit(hit->GetComponent<engine::Collider>(), velosity * m_HitForce,
                       hit->transform().position());
    m_HitForce = 16.0f;
}

void DamageManager::doRagdoll(const engine::Ref<engine::GameObject>& hit,
                              engine::Vector3 /*velosity*/) {
    // The push is a fixed diagonal, (16, 16, 16) for a force of 16; the direction of the shot
    // plays no part.
    if (m_Ragdoll && hit)
        m_Ragdoll->Hit(hit->GetComponent<engine::Collider>(),
                       engine::Vector3{1.0f, 1.0f, 1.0f} * m_HitForce, hit->transform().position());
    if (auto ragdoll = GetComponent<platform::Ragdoll>()) ragdoll->SetRagdoll(true);
}

void DamageManager::EnemysEvent(float time) {
    // The callback runs later, so it holds a reference it can test in place of a bare `this`.
    const auto self = engine::RefTo(this);
    // The wave open now; its hostage cowers when the shooting starts.
    const auto& waves = Managers::EnemyManager::Instance();
    // Taken now and not in the callback, because another wave may be open once the time has
    // passed.
    const auto wave = waves ? waves->OpenSpawnPoint() : engine::Ref<engine::GameObject>();
    try {
        WaitUtils::Instance()->WaitAndDo(false, time, [self, wave] {
            engine::Time::SetFixedDeltaTime(0.02f);
            try {
                // The hostage reacts even if this enemy has died meanwhile. Its own try block
                // keeps a failure here from stopping the enemy's part below.
                if (const auto own =
                        wave ? wave->GetComponent<EnemySpawner>() : engine::Ref<EnemySpawner>())
                    own->TerrifyAlly();
            } catch (const std::exception& e) {
                engine::LogError(std::string(e.what()) + ": SpawnNFCrash");
            }
            if (!self || !self->_enemyAdvanced || self->m_isDead) return;
            try {
                auto& ai = *self->_enemyAdvanced;
                // A burning enemy does not start shooting.
                if (ai.state() == EnemyStates::OnFire) return;
                if (auto mover = self->GetComponent<gameplay::splineMove>())
                    mover->ChangeSpeed(1.0f);
                ai.AnimSpeed(1.0f);
                ai.GunActionChange();
                self->DamageShootAction();
            } catch (const std::exception& e) {
                engine::LogError(std::string(e.what()) + ": EnemysNFCrash");
            }
        });
    } catch (const std::exception& e) {
        engine::LogError(std::string(e.what()) + ": WaitandDoNFCrash");
    }
}

// ---- health bar -----------------------------------------------------------

void DamageManager::ApplyHealthBarValue() {
    if (!healthBar) return;
    // The casts matter: as integers, 60 / 100 would give 0 and not 0.6. A starting health of zero
    // counts as an empty bar.
    const float ratio =
        initialHP != 0 ? static_cast<float>(hp) / static_cast<float>(initialHP) : 0.0f;
    // The bar keeps at least a fifth of its length, so 10 of 100 hp also shows 0.2.
    healthBar->SetValue(std::max(ratio, 0.2f));
    if (!whiteBar) MakeWhiteBar();
    // A new hit cancels the pending delay, so the white bar waits again and then heads for the
    // latest value.
    if (whiteBarAnimation) whiteBarAnimation->Kill();
    if (!whiteBar) return;
    const float target = healthBar->value();
    const auto bar = whiteBar;
    // The white bar stays for 0.3 s and then shrinks to the new value over another 0.3 s, showing
    // what the hit took. It captures the bar and target by value and tests the bar, as the enemy
    // may be gone.
    whiteBarAnimation = engine::Tweens::Delayed(0.3f, [bar, target] {
        if (bar) engine::TweenFillAmount(*bar, target, 0.3f);
    });
    // Keeps the delay running at normal speed during slow motion.
    whiteBarAnimation->SetIgnoreTimeScale(true);
}

void DamageManager::MakeWhiteBar() {
    const auto& fill = healthBar->fillRect();
    // Without a fill there is nothing to clone; whiteBar stays empty and the caller stops there.
    if (!fill) return;
    auto copy = engine::Instantiate(fill->gameObject(), fill->transform().parent());
    // First among its siblings, the clone is drawn beneath the real fill and shows only where that
    // has shrunk.
    copy->transform().SetSiblingIndex(0);
    whiteBar = copy->GetComponent<engine::ui::Image>();
    if (!whiteBar) whiteBar = copy->AddComponent<engine::ui::Image>();
    whiteBar->SetFillAmount(1.0f);
    whiteBar->SetColor(engine::Color::white());
}

void DamageManager::Describe(engine::Describer& d) {
    // Besides the data, three methods are made callable by name. EnemysEvent takes its delay in
    // seconds from the value passed along.
    d.Field("deadbody", deadbody)
        .Field("DeadBodyLifeTime", DeadBodyLifeTime)
        .Field("hp", hp)
        .Field("initialHP", initialHP)
        .Field("IsPlayer", IsPlayer)
        .Field("healthBar", healthBar)
        .Field("m_Ragdoll", m_Ragdoll)
        .Field("m_HitForce", m_HitForce)
        .Receiver("EnemysEvent",
                  [this](const engine::Value& v) { EnemysEvent(static_cast<float>(v.AsDouble())); })
        .Receiver("ApplyHealthBarValue", [this] { ApplyHealthBarValue(); })
        .Receiver("SetOwnHP", [this] { SetOwnHP(); });
}

}  // namespace Controller
