/*
 * Runs an enemy's poses, aim and attack. An attack begins in TakeCoverShoot or OnShoot, which both
 * start one routine that finds the player and another that fires in timed steps. The two share the
 * target, the time of the last shot and the enemy state, and shots are fired only in the OnFire
 * state. Every third shot switches the state to Reloading, and ReadyShot or ShootTarget switches
 * it back. Damage to the player comes from the firing loop, while ShootTarget separately launches
 * a pooled bullet.
 */
#include "game/combat/enemies/EnemyAdvancedContoller.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenTargets.h"
#include "foundation/utilities/ObjectPool.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/GameManager.h"
#include "game/player/AnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "platform/ik/Rigging.h"

namespace Controller {

using Managers::CameraManager;
using GameState = CameraManager::GameState;

namespace {
constexpr float LoopStep = 0.01f;
// About 55 hours of game time, so in practice only a fight left running reaches it.
constexpr double WatchdogSeconds = 200000.0;

float Now() {
    return engine::Time::time();
}
}  // namespace

// ---- lifecycle ------------------------------------------------------------

void EnemyAdvancedContoller::Awake() {
    // This object is the template that MuzzleFlash spawns from, so it is stopped and hidden here
    // and each spawned flash is switched on separately.
    if (oneShotMuzzleFX) {
        if (auto particles = oneShotMuzzleFX->GetComponent<engine::ParticleSystem>())
            particles->Stop();
        oneShotMuzzleFX->SetActive(false);
    }
    // Components already assigned through the described fields are kept; the lookups only fill the
    // gaps.
    if (!animController) animController = GetComponent<AnimationController>();
    if (!aimIKcomponent) aimIKcomponent = GetComponent<platform::AimIK>();
    if (aimIKcomponent) {
        aimIKcomponent->solver.axis = AimOffset;
        aimIKcomponent->solver.fixTransforms = false;
    }
    if (!aimcontroller) aimcontroller = GetComponent<platform::AimController>();
    if (!lookAtController) lookAtController = GetComponent<platform::LookAtController>();
    if (!secondHandOnGun) secondHandOnGun = GetComponent<platform::TwoHandGrip>();
    // The wiring comes after the lookups because the aim controller and the two-handed grip both
    // receive the aim solver found above.
    if (aimcontroller) aimcontroller->ik = aimIKcomponent;
    if (lookAtController && !lookAtController->ik)
        lookAtController->ik = GetComponent<platform::LookAtIK>();
    if (secondHandOnGun) {
        secondHandOnGun->aim = aimIKcomponent;
        if (!secondHandOnGun->leftArmIK)
            secondHandOnGun->leftArmIK = GetComponent<platform::LimbIK>();
    }
    // Has to follow the lookups, since it acts only on controllers that are already known. The
    // enemy starts out aiming at nothing.
    ClearAim();
    // Inactive children are included, so body parts that are switched off at this point carry the
    // tag too.
    for (const auto& body : GetComponentsInChildren<engine::Rigidbody>(true))
        body->gameObject()->SetTag("Enemy");
}

void EnemyAdvancedContoller::Start() {
    autoShot = false;
    // Held weakly and locked on each use, so callers must handle a spawner that no longer exists.
    enemySpawner_ = engine::WeakHandle<EnemySpawner>(GetComponentInParent<EnemySpawner>(true));
    if (!Audio) Audio = GetComponent<engine::AudioSource>();
    // Registration is paired with the Unregister call in OnDestroy; keep the two together.
    if (Audio)
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(Audio);
    // ShootTarget launches no bullet unless this is set.
    reloadBool = true;
    if (!animator) animator = GetComponent<engine::Animator>();
    Idle();
}

// The damage event holds a delegate to this object, so it is removed here; left in place, a later
// hit would call into a destroyed enemy. The last bullet goes back to the pool and the audio
// source is unregistered.
void EnemyAdvancedContoller::OnDestroy() {
    if (const auto damage = Damageable())
        damage->DamageShootAction -=
            engine::Delegate<void()>(this, &EnemyAdvancedContoller::OnShoot);
    if (bullet)
        if (const auto& pool = ObjectPool::Instance()) pool->Recycle(bullet);
    if (Audio)
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Unregister(Audio);
}

DamageManager* EnemyAdvancedContoller::Damageable() const {
    return damageable_.Get(*this);
}

engine::Ref<EnemySpawner> EnemyAdvancedContoller::enemySpawner() const {
    return enemySpawner_.Lock();
}

// False when the spawner is gone, so such an enemy is handled as one without cover.
bool EnemyAdvancedContoller::IsCoverEnemy() const {
    const auto spawner = enemySpawner();
    return spawner && spawner->coverPath;
}

// ---- poses ----------------------------------------------------------------

void EnemyAdvancedContoller::PlayPose(Pose pose) {
    AnimSpeed(1.0f);
    const auto index = static_cast<std::size_t>(pose);
    if (!animController || index >= animString.size() || index >= animString2.size()) return;
    animController->ChangeAnimStateStringRandom(animString[index], animString2[index]);
}

void EnemyAdvancedContoller::Idle() {
    _enemyState = EnemyStates::Idle;
    PlayPose(IdlePose);
}

void EnemyAdvancedContoller::Walk() {
    // A walk order must not pull the enemy out of an attack: FireLoop fires only in OnFire, and
    // overwriting the state here would silence it. Idle has no such guard.
    if (_enemyState == EnemyStates::OnFire || _enemyState == EnemyStates::Reloading ||
        _enemyState == EnemyStates::Covering)
        return;
    _enemyState = EnemyStates::Walk;
    PlayPose(WalkPose);
}

void EnemyAdvancedContoller::Sprint() {
    AnimSpeed(1.0f);
    if (!animController || animString.empty() || animString2.empty()) return;
    // Takes the first list's opening entry when the enemy is firing or its animator is already in
    // the remembered state, otherwise the second list's. The enemy state itself is left unchanged.
    const bool first =
        _enemyState == EnemyStates::OnFire ||
        (animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animController->currentState));
    const auto& state = first ? animString.front() : animString2.front();
    animController->ChangeAnimStateString(state);
}

void EnemyAdvancedContoller::AnimSpeed(float value) {
    if (animator) animator->SetFloat("Speed", value);
}

// ---- aim ------------------------------------------------------------------

void EnemyAdvancedContoller::AimAtPlayer() {
    const auto& player = PlayerController::Instance();
    if (!player || !player->SniperRifle) return;
    const auto aimPoint = engine::RefTo(&player->SniperRifle->transform());
    if (aimcontroller) aimcontroller->target = aimPoint;
    if (lookAtController) lookAtController->target = aimPoint;
}

void EnemyAdvancedContoller::ClearAim() {
    if (aimcontroller) aimcontroller->ClearTarget();
    if (lookAtController) lookAtController->ClearTarget();
}

// Sets Target after a short wait. FireLoop runs alongside and cannot shoot until Target is set.
engine::Routine EnemyAdvancedContoller::TargetRoutine() {
    co_await engine::WaitSeconds(0.01);
    if (const auto& player = PlayerController::Instance()) Target = player->gameObject();
    AimAtPlayer();
}

// ---- alert and firing -----------------------------------------------------

void EnemyAdvancedContoller::EnemyAlert() {
    isTriggerAlert = true;
    if (const auto& waves = Managers::EnemyManager::Instance()) waves->EnemiesRunCover(true);
}

void EnemyAdvancedContoller::TakeCoverShoot(gameplay::splineMove* mover) {
    if (animController) animController->AnyStateAnimControl("TakeCover", "TakeCover", false);
    if (mover) {
        mover->ChangeSpeed(0.0f);
        mover->Pause();
    }
    // Both routines belong to one attack: the first supplies the target, the second waits for it.
    StartRoutine(TargetRoutine());
    StartRoutine(FireLoop());
    shootStartTime = Now();
}

// Arms the enemy to answer the damage event. OnShoot removes the handler again, so this has to be
// called once more before another event can trigger it.
void EnemyAdvancedContoller::GunActionChange() {
    if (const auto damage = Damageable())
        damage->DamageShootAction +=
            engine::Delegate<void()>(this, &EnemyAdvancedContoller::OnShoot);
}

void EnemyAdvancedContoller::OnShoot() {
    // Unsubscribes first, so repeated damage events do not each start another firing loop.
    if (const auto damage = Damageable())
        damage->DamageShootAction -=
            engine::Delegate<void()>(this, &EnemyAdvancedContoller::OnShoot);
    // Stops the spawner's routines and then the mover, so that neither continues to drive the
    // enemy once it stands and fights.
    if (const auto spawner = enemySpawner()) spawner->StopAllRoutines();
    if (auto mover = GetComponent<gameplay::splineMove>()) mover->Stop();
    if (animController) animController->currentState.clear();
    PlayPose(CoverPose);
    StartRoutine(TargetRoutine());
    StartRoutine(FireLoop());
    // FireLoop waits before it first reads this time, so setting it after the routines start is
    // early enough. The first shot therefore comes more than ShootRate seconds from now.
    shootStartTime = Now();
}

// A disabled animator ends the attack as well. RigReCreate switches the animator off and on within
// one call, without yielding, so the loop does not see that gap.
bool EnemyAdvancedContoller::LoopMustEnd() const {
    const auto damage = Damageable();
    return (damage && (damage->m_isDead || damage->IsDying())) || !animator || !animator->enabled();
}

// The attack loop: it wakes in short steps, fires when the conditions allow and brings a cover
// enemy back to aiming after a reload. It ends on death, a disabled animator, a level restart or
// the time limit, and also for a coward without a target.
engine::Routine EnemyAdvancedContoller::FireLoop() {
    engine::LogWarning("ENEMY ON FIRE");
    waitCoverTime_ = engine::Random::Range(3, 8);
    loopStart_ = Now();
    // Read once for the whole attack, so a spawner that disappears later does not change how this
    // enemy reloads.
    isCoverEnemy_ = IsCoverEnemy();
    // A cover enemy starts in Covering and cannot shoot until ReadyShot or ShootTarget sets
    // OnFire. Others may shoot as soon as they have a target and ShootRate has passed.
    _enemyState = isCoverEnemy_ ? EnemyStates::Covering : EnemyStates::OnFire;
    shootCount_ = 0;
    reloadStartTime_ = 0.0f;
    while (!LoopMustEnd()) {
        // Waiting at the top gives control back on every pass; without it the loop would never let
        // the frame finish.
        co_await engine::WaitSeconds(LoopStep);
        if (const auto& game = GameManager::Instance(); game && game->_restart) co_return;
        if (Now() - loopStart_ > WatchdogSeconds) {
            // A fight that never ends: the player loses it.
            const auto& waves = Managers::EnemyManager::Instance();
            if (waves && !waves->enemyList.empty())
                if (const auto& player = PlayerController::Instance())
                    player->StartRoutine(player->PlayerDying(2.0f, engine::RefTo(&transform())));
            co_return;
        }
        // ShootRate is the gap between shots in seconds, not shots per second, so a larger value
        // means slower fire. A coward with a target stays in the loop but never fires from it.
        const bool canShoot = Target && Now() - shootStartTime > ShootRate &&
                              enemyType != EnemyType::CowardEnemy &&
                              _enemyState == EnemyStates::OnFire;
        if (canShoot) {
            Shoot();
        } else if (!Target && enemyType == EnemyType::CowardEnemy) {
            co_return;
        }
        // For cover enemies only: once the random wait since the reload began is over, aim returns
        // to the player and the move out of cover is triggered. The state stays Reloading until
        // ReadyShot or ShootTarget changes it.
        if (Now() - reloadStartTime_ > static_cast<float>(waitCoverTime_) &&
            _enemyState == EnemyStates::Reloading && isCoverEnemy_) {
            AimAtPlayer();
            if (animController)
                animController->AnyStateAnimControl("CoverToAim", "CoverToAim", false);
        }
    }
}

// Fires in bursts of three in which the second shot hurts. From the start the count goes 0 to 1,
// then 1 to 2 with damage, then 2 to 3 with a reload. The next burst goes 3 to 1, 1 to 2 with
// damage and 2 to 3 again.
void EnemyAdvancedContoller::Shoot() {
    shootStartTime = Now();
    if (shootCount_ == 1) {
        HurtPlayer();
    } else {
        // The shot after a hurting one passes through here, which switches off the flash that
        // HurtPlayer left on.
        PlayerController::SetDamageFlash(false);
    }
    shootCount_ = shootCount_ == 3 ? 1 : shootCount_ + 1;
    if (Audio && SoundShoot) Audio->PlayOneShot(SoundShoot);
    MuzzleFlash();
    // Leaving OnFire is what stops the loop from shooting during the reload. Aim is dropped for
    // that time, and ReadyShot sets it again.
    if (shootCount_ == 3 && _enemyState == EnemyStates::OnFire) {
        reloadStartTime_ = Now();
        _enemyState = EnemyStates::Reloading;
        ClearAim();
        if (animController) {
            const char* trigger = isCoverEnemy_ ? "CoverReload" : "ReloadNoneCover";
            animController->AnyStateAnimControl(trigger, trigger, false);
        }
    }
}

// Damage lands only while the camera manager shows the first-person view, so a player who is not
// aiming takes none. Health is not clamped and may drop below zero, which is why the checks use
// zero or less.
void EnemyAdvancedContoller::HurtPlayer() {
    const auto& player = PlayerController::Instance();
    const auto& director = CameraManager::Instance();
    if (!player || player->Health <= 0 || !director ||
        director->currentGameState != GameState::PlayerFPS)
        return;
    // Health is lowered before the calls below, so the low-health effect, the revive offer and the
    // display all work from the new value.
    player->Health -= Damage;
    PlayerController::SetDamageFlash(false);
    player->CheckLowHealthDarkerEffect();
    if (player->Health <= 0) player->OfferReviveOrDie(engine::RefTo(&transform()));
    PlayerController::SetDamageFlash(true);
    player->UpdatePlayerUI();
}

void EnemyAdvancedContoller::MuzzleFlash() {
    if (!MuzzlePoint || !oneShotMuzzleFX) return;
    const auto& pool = ObjectPool::Instance();
    if (!pool) return;
    auto flash = pool->Spawn(oneShotMuzzleFX, MuzzlePoint->position(),
                             engine::Quaternion::identity(), MuzzlePoint.get());
    if (!flash) return;
    // The template was hidden in Awake, so the spawned flash is activated before its particles
    // play.
    flash->SetActive(true);
    if (auto particles = flash->GetComponent<engine::ParticleSystem>()) particles->Play();
    const auto self = engine::RefTo(this);
    WaitUtils::Instance()->WaitAndDo(false, 0.3f, [self, flash] {
        // After 0.3 seconds the enemy or the flash may be gone, or the flash already switched off;
        // in those cases nothing is recycled.
        if (self && flash && flash->activeSelf())
            if (const auto& p = ObjectPool::Instance()) p->Recycle(flash);
    });
}

// Launches a bullet for rifle and armoured enemies only. The direction is multiplied straight into
// the velocity, so a unit vector gives a speed of exactly ShootForce, while a longer one gives a
// faster bullet.
void EnemyAdvancedContoller::ShootTarget(engine::Vector3 position, engine::Vector3 direction) {
    const auto& player = PlayerController::Instance();
    const bool fires = enemyType == EnemyType::RifleEnemy || enemyType == EnemyType::ArmoredEnemy;
    if (fires && Target && enabled() && reloadBool && player && player->enemyBullet) {
        if (const auto& pool = ObjectPool::Instance()) {
            bullet = pool->Spawn(player->enemyBullet, position,
                                 engine::Quaternion::LookRotation(direction), nullptr);
            if (bullet) {
                if (auto body = bullet->GetComponent<engine::Rigidbody>())
                    body->SetVelocity(direction * ShootForce);
                pool->Recycle(bullet, enemyType == EnemyType::RocketEnemy ? 20.0f : 1.0f);
            }
        }
    }
    // Set whether or not a bullet was launched, so this call also ends Covering or Reloading and
    // lets FireLoop shoot again.
    _enemyState = EnemyStates::OnFire;
}

// ---- receivers ------------------------------------------------------------

void EnemyAdvancedContoller::ReadyShot() {
    _enemyState = EnemyStates::OnFire;
    AimAtPlayer();
}

void EnemyAdvancedContoller::Reload() {
    if (animController) animController->AnyStateAnimControl("Reload", "Reload", false);
}

void EnemyAdvancedContoller::ApplyAnimationMotion() {
    if (animator) animator->SetApplyRootMotion(true);
    const auto aim = aimcontroller;
    const auto look = lookAtController;
    const auto grip = secondHandOnGun;
    // The callback holds the three components rather than this controller. After 0.65 seconds it
    // enables them together, judging by the aim controller alone whether they were off; if one of
    // them is missing, none is enabled.
    WaitUtils::Instance()->WaitAndDo(true, 0.65f, [aim, look, grip] {
        if (aim && look && grip && !aim->enabled()) {
            aim->SetEnabled(true);
            look->SetEnabled(true);
            grip->SetEnabled(true);
        }
    });
}

void EnemyAdvancedContoller::EnemyHitAnimControl() {
    if (!animController) return;
    // The animation index picks the set: 0 for crouching and 1 for standing. For index 0, a roll
    // of 3 gives the left hit and a roll of 5 the general reaction. Another index leaves the clip
    // empty and plays nothing.
    const int roll = animController->randomAnimInt == 0 ? engine::Random::Range(0, 7)
                                                        : engine::Random::Range(0, 5);
    std::string clip;
    if (animController->randomAnimInt == 0)
        clip = roll < 5 ? "Hit_Crouch_Left" : "Crouch_Hit_Reaction";
    else if (animController->randomAnimInt == 1)
        clip = roll < 2 ? "OnFoot_HitReaction_Left" : "OnFoot_Hit_Reaction";
    if (clip.empty()) return;
    animController->ChangeAnimStateStringRandom(
        std::vector<engine::Value>{engine::Value(true), engine::Value(clip)});
}

void EnemyAdvancedContoller::AutoShotControl() {
    // The pending flag is set before the routine starts, so repeated calls during the wait do not
    // start more timers. An enemy that already has a target needs no automatic attack.
    if (onShoot || Target || autoShotPending_) return;
    autoShotPending_ = true;
    StartRoutine(AutoShot());
}

engine::Routine EnemyAdvancedContoller::AutoShot() {
    co_await engine::WaitSeconds(15.0);
    autoShot = true;
    if (auto players = engine::FindWithTag("Player")) Target = players;
    // The player feels the shot coming: its character root jolts, at full speed in slow motion.
    if (const auto& player = PlayerController::Instance(); player && player->tpsCharacter)
        engine::TweenPunchRotation(player->tpsCharacter->transform(), engine::Vector3::one(), 1.0f,
                                   10, 1.0f)
            ->SetIgnoreTimeScale();
    // Goes through the same entry as a damage event, so the handler is removed here too and a
    // later hit does not start a second loop.
    OnShoot();
}

void EnemyAdvancedContoller::RigReCreate() {
    const auto constraints = GetComponentsInChildren<platform::MultiAimConstraint>(true);
    if (constraints.empty()) return;
    // The aim sources are set before the rig is built, so the build uses the new target. Without a
    // target they stay as they are, and the rig is still rebuilt.
    for (const auto& constraint : constraints)
        if (Target) constraint->SetFirstSource(engine::RefTo(&Target->transform()));
    // The animator is kept off while the rig is rebuilt and switched on again afterwards, even
    // when no builder is found.
    if (animator) animator->SetEnabled(false);
    if (auto builder = GetComponentInChildren<platform::RigBuilder>(true)) builder->Build();
    if (animator) animator->SetEnabled(true);
}

// The quoted names are what data and messages refer to, so renaming a member here should leave its
// string alone. Numeric values arrive in wide types and are narrowed to the float or int the
// method takes.
void EnemyAdvancedContoller::Describe(engine::Describer& d) {
    d.Field("enemyType", enemyType)
        .Field("enemyLevelType", enemyLevelType)
        .Field("animString", animString)
        .Field("animString2", animString2)
        .Field("animator", animator)
        .Field("animController", animController)
        .Field("Damage", Damage)
        .Field("ShootRate", ShootRate)
        .Field("MuzzlePoint", MuzzlePoint)
        .Field("oneShotMuzzleFX", oneShotMuzzleFX)
        .Field("SoundShoot", SoundShoot)
        .Field("Audio", Audio)
        .Field("aimIKcomponent", aimIKcomponent)
        .Field("AimOffset", AimOffset)
        .Field("aimcontroller", aimcontroller)
        .Field("lookAtController", lookAtController)
        .Field("secondHandOnGun", secondHandOnGun)
        .Field("onShoot", onShoot)
        .Field("ShootForce", ShootForce)
        .Receiver("Idle", [this] { Idle(); })
        .Receiver("Walk", [this] { Walk(); })
        .Receiver("EnemyAlert", [this] { EnemyAlert(); })
        .Receiver("ReadyShot", [this] { ReadyShot(); })
        .Receiver("Reload", [this] { Reload(); })
        .Receiver("ApplyAnimationMotion", [this] { ApplyAnimationMotion(); })
        .Receiver("AnimReload",
                  [this](const engine::Value& v) { AnimReload(static_cast<float>(v.AsDouble())); })
        .Receiver("EnemyHitAnimControl", [this] { EnemyHitAnimControl(); })
        .Receiver("AutoShotControl", [this] { AutoShotControl(); })
        .Receiver("RigReCreate", [this] { RigReCreate(); })
        .Receiver("SetDamage",
                  [this](const engine::Value& v) { SetDamage(static_cast<int>(v.AsInt64())); })
        .Receiver("EnemyFirstStateControl", [this] { EnemyFirstStateControl(); })
        .Receiver("AnimSpeed",
                  [this](const engine::Value& v) { AnimSpeed(static_cast<float>(v.AsDouble())); });
}

}  // namespace Controller
