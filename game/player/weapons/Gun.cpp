/*
 * Fires the equipped weapon and runs its ammunition cycle. GunHanddle::Shoot spends the player's
 * armed state, calls Gun::Shoot on the current gun and then tells the listeners of
 * PlayerShootAction. Gun::Shoot loads the tuning of the weapon class, asks Refused, spawns the
 * projectiles and sets the state that CycleStep carries through cooldown, bolt and reload, frame
 * by frame. SpawnProjectile also predicts a kill and may ask the camera director to follow the
 * bullet. AnimatorGun keeps the same cycle but drives an animator with triggers.
 */
#include "game/player/weapons/Gun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/AsBulletHiter.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/weapons/AimReticle.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/FPSController.h"
#include "platform/motor/FirstPersonMotor.h"

namespace Controller {

namespace {

using Enumerations::CoverWeapon;
using GameState = Managers::CameraManager::GameState;

// Share of the reload animation that must have played before the clip is filled: a reload of 2 s
// counts as done after 1.6 s.
constexpr float kReloadDoneAt = 0.8f;
// Shorter than the reticle's ray below: a target 500 units away can set the reticle's focus, but
// no kill is predicted for it.
constexpr float kPredictionRay = 300.0f;
constexpr float kTargetRay = 1000.0f;

// Without a player the class is Sniper, so callers need no null case of their own.
CoverWeapon CurrentClass() {
    const auto& player = PlayerController::Instance();
    return player ? player->CurrentWeapon : CoverWeapon::Sniper;
}

/// The top bar's bullet counter; its "x" text is the reload code's, which
/// counts against the weapon's capacity, not the level's clip.
void ShowBulletCount(int clip) {
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->Bullet.SetValue(clip);
}

void ShowBulletView() {
    if (auto view = TopBarViewModel::FindView()) ShowHud(view->buletView, true);
}

}  // namespace

// ---- the shot trigger ----

void GunHanddle::Start() {
    // A list set in the scene is kept as it is; its order gives the indices that SwitchGun takes.
    if (Guns.empty()) {
        for (auto& found : gameObject()->GetComponentsInChildren<Gun>()) Guns.push_back(found);
    }
    for (auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        // Gun::Awake reads the field of view only if it already has a camera. Setting both here
        // gives AfterCycle a value to ease back to.
        g->fovTemp = FPScamera->fieldOfView();
    }
    SwitchGun(0);
}

// Does nothing while the camera is disabled. An index outside the list still switches every gun
// off: GunIndex and CurrentGun keep their old values, and Refused then turns shots down because
// that gun is not active.
void GunHanddle::SwitchGun(int index) {
    if (FPScamera && !FPScamera->enabled()) return;
    for (auto& g : Guns) {
        if (g) g->SetActive(false);
    }
    if (index < 0 || index >= static_cast<int>(Guns.size())) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<std::size_t>(index)];
    if (CurrentGun) CurrentGun->SetActive(true);
}

void GunHanddle::Shoot() {
    const auto& player = PlayerController::Instance();
    if (!CurrentGun || !player || !player->isGunControl) return;
    if (!player->characterControl || !player->characterControl->activeInHierarchy()) return;
    // An exact comparison, unlike the bit test in FPSController::IsAiming: any other bit set
    // beside ShotisReady blocks the shot.
    if (player->shotState != ShotState::ShotisReady) return;
    // The armed state is spent even when the gun then refuses the shot.
    player->isGunControl = false;
    player->shotState = ShotState::ShotisNotReady;
    CurrentGun->Shoot();
    // CurrentGun->Shoot reports nothing back, so the counter, the haptic and PlayerShootAction
    // follow a refused pull too. The count comes from the gun that woke last, which need not be
    // CurrentGun.
    if (const auto& g = Gun::gun()) ShowBulletCount(g->Clip);
    Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Rigid);
    PlayerShootAction.Invoke();
}

void GunHanddle::OnDestroy() {
    PlayerShootAction.Clear();
    Guns.clear();
    CurrentGun.Reset();
}

void GunHanddle::Describe(engine::Describer& d) {
    d.Field("FPScamera", FPScamera)
        .Field("Guns", Guns)
        .Field("GunIndex", GunIndex)
        .Field("CurrentGun", CurrentGun)
        .Receiver("Shoot", [this] { Shoot(); });
}

// ---- the gun ----

engine::Ref<Gun>& Gun::gun() {
    // Holds the gun that woke last. Awake assigns through the returned reference, and
    // ResetForLevel and the bullet counter read it.
    static engine::Ref<Gun> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

engine::Event<void()>& Gun::GunShooted() {
    // Raised once for each projectile, not for each pull: a BulletNum of 3 raises it three times.
    // It is raised even if no prefab was there to spawn.
    static engine::Event<void()> shot;
    static const engine::ResetOnce reset([] { shot.Clear(); });
    return shot;
}

// The trigger is reached through the player controller, so SubscribeToTrigger returns without
// subscribing if the controller or its characterControl is not there yet. The local pose is stored
// as the rest pose around which UpdateFixedGun sways the gun.
void Gun::Awake() {
    SubscribeToTrigger();
    gun() = engine::RefTo(this);
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    audiosource = GetComponent<engine::AudioSource>();
    FPSmotor = transform().root().gameObject()->GetComponentInChildren<FPSController>(true);
    Zooming = false;
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView();
    // The chamber holds one round at most, whatever the scene data says.
    AmmoIn = std::min(AmmoIn, 1);
}

void Gun::UpdateFixedGun() {
    if (!FPSmotor || !Active) return;
    const auto motor = FPSmotor->GetComponent<platform::FirstPersonMotor>();
    // Half the motor's speed, at most 10; no motor counts as standing still. Speed 6 gives pace 3
    // and the strong bob, speed 3 gives 1.5 and the default one, speed 1 gives 0.5 and the resting
    // case.
    const float pace = std::min(0.5f * (motor ? motor->speed : 0.0f), 10.0f);
    float amplitude = 0.1f;
    float rate = 1.0f;
    if (pace > 2.0f) {
        amplitude = 0.2f;
        rate = 1.4f;
    } else if (pace < 1.0f) {
        amplitude = 0.05f;
        // Rate 0 freezes the bob: the sine term is 0 and the cosine term 1, so the gun rests 0.3 *
        // 0.05 = 0.015 above its stored position.
        rate = 0.0f;
    }
    const float t = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    auto& self = transform();
    // The vertical term runs at twice the frequency of the horizontal one, so the gun dips twice
    // for each swing from side to side. Both start from the stored position, so the sway cannot
    // drift.
    const engine::Vector3 swayed{positionTemp.x + 0.2f * std::sin(5.0f * rate * t) * amplitude,
                                 positionTemp.y + 0.3f * std::cos(10.0f * rate * t) * amplitude,
                                 positionTemp.z};
    self.SetLocalPosition(
        engine::Vector3::Lerp(self.localPosition(), swayed, std::clamp(4.0f * dt, 0.0f, 1.0f)));
    // rotationDif is the camera's turn in the last Look, which makes the gun lean with the view.
    // It is added to the stored rotation, not to the present one, so the lean does not build up.
    const engine::Vector3 turn{FPSmotor->rotationDif.x, FPSmotor->rotationDif.y,
                               7.0f * FPSmotor->direction.x};
    self.SetLocalRotation(engine::Quaternion::Lerp(
        self.localRotation(), engine::Quaternion::Euler(rotationTemp.eulerAngles() + turn),
        3.0f * dt));
}

void Gun::IsExplosionObject(const engine::RaycastHit& hit) {
    explosionState = hit.collider && hit.collider->CompareTag("ExplosionObject");
}

void Gun::SubscribeToTrigger() {
    const auto& player = PlayerController::Instance();
    if (!player || !player->characterControl) return;
    trigger_ = player->characterControl->GetComponent<GunHanddle>();
    if (trigger_) trigger_->PlayerShootAction += engine::Delegate<void()>(this, &Gun::OnShoot);
}

// The delegate is bound to this gun, so it must come off the trigger while trigger_ still refers
// to it.
void Gun::OnDestroy() {
    if (trigger_) trigger_->PlayerShootAction -= engine::Delegate<void()>(this, &Gun::OnShoot);
    // The trigger and the gun hold each other: let both go with the rig.
    trigger_.Reset();
    FPSmotor.Reset();
}

void Gun::Start() {
    if (!AnimationObject) AnimationObject = GetComponent<engine::Animation>();
}

void Gun::Update() {
    UpdateGun();
}

// Active is the gun's own flag, which Refused and CanCycle read, so it has to change together with
// the game object.
void Gun::SetActive(bool active) {
    Active = active;
    gameObject()->SetActive(active);
    Zooming = false;
}

void Gun::PlayOnce(const Clip_t& clip) {
    if (clip && audiosource) audiosource->PlayOneShot(clip);
}

// Needs rounds in the clip, shots left in the weapon's capacity and a chambered round. A capacity
// of 5 with 5 shots fired refuses, and so does the capacity of 0 that Shoot passes when it finds
// no weapon data. The time test is strict: after a shot at 10 s with FireRate 1, a pull at exactly
// 11 s is still refused.
bool Gun::Refused(int capacity, int shots) const {
    return Clip <= 0 || capacity - shots <= 0 || !Active ||
           engine::Time::time() <= timefire + FireRate || gunState != Ready || AmmoIn <= 0;
}

void Gun::Shoot() {
    const auto type = CurrentClass();
    const bool pistol = type == CoverWeapon::Pistol;
    // Tuning splits into pistol and everything else, while the shot count and the sound below
    // split into sniper and everything else. A rocket therefore takes the first tuning entry but
    // the pistol's count and sound.
    const int classIndex = pistol ? 1 : 0;
    // Written on every pull and before Refused, which reads FireRate. Scene values for these three
    // fields last only until the first pull.
    KickPower = kKickPower[classIndex];
    FireRate = kFireRate[classIndex];
    CooldownTime = kCooldownTime[classIndex];

    const auto& player = PlayerController::Instance();
    int capacity = 0;
    if (const auto& upgrades = WeaponUpgradeManager::Instance()) {
        if (auto weapon = upgrades->TakeEquipedWeaponData(type)) capacity = weapon->Capacity();
    }
    const int shots = !player                       ? 0
                      : type == CoverWeapon::Sniper ? player->SniperShootCount
                                                    : player->PistolShootCount;
    if (Refused(capacity, shots)) return;

    if (FPSmotor) FPSmotor->stunY = KickPower;
    if (const auto& sfx = Managers::HitSfxManager::Instance()) {
        const auto& point = type == CoverWeapon::Sniper ? SnipershotPoint : PistolshotPoint;
        const auto kind = type == CoverWeapon::Sniper ? Managers::HitObjectType::SniperShot
                                                      : Managers::HitObjectType::PistolSilencedShot;
        sfx->RequestSound(kind, point ? point.get() : nullptr,
                          point ? point->position() : transform().position(), 0.3f, 0.0f);
    }
    // Bullets must be set for any class to fire, even where SpawnProjectile picks the sniper or
    // pistol prefab instead.
    for (int i = 0; i < BulletNum && Bullets; ++i) SpawnProjectile(pistol);
    ShootAnimation();
    // Two clocks start here: Refused measures FireRate from timefire, and the Cooldown state
    // measures CooldownTime from cooldowntime.
    timefire = cooldowntime = engine::Time::time();
    // This mode leaves Clip to the bolt step. A clip of 3 with a round chambered gives three
    // shots: Clip is 3, 2 and 1 when they are fired, and the bolt after the third leaves 0, at
    // which Refused stops.
    if (!SemiAuto) {
        gunState = Cooldown;
        AmmoIn -= 1;
        return;
    }
    EjectShell();
    // The next round is chambered at once and the state stays Ready, so only FireRate spaces the
    // shots.
    if (Clip > 0) {
        AmmoIn = 1;
        Clip -= 1;
    } else {
        gunState = ReloadNeeded;
    }
}

void Gun::SpawnProjectile(bool pistol) {
    const auto type = CurrentClass();
    const auto& projectile = pistol                        ? pistolBullet
                             : type == CoverWeapon::Sniper ? sniperBullet
                                                           : Bullets;
    const auto& director = Managers::CameraManager::Instance();
    engine::Ref<engine::GameObject> spawned;
    if (projectile) {
        // The projectile starts at the main camera with its rotation, not at the muzzle, so it
        // leaves along the line that the kill prediction tests. Without a camera it keeps the pose
        // Instantiate gives it.
        const auto* cam = director && director->MainCamera ? director->MainCamera.get() : nullptr;
        spawned = cam ? engine::Instantiate(projectile, cam->transform().position(),
                                            cam->transform().rotation())
                      : engine::Instantiate(projectile);
    }
    GunShooted().Invoke();

    const auto& enemies = Managers::EnemyManager::Instance();
    const auto spawner = enemies ? enemies->OpenSpawnPoint() : engine::Ref<engine::GameObject>();
    if (const auto& player = PlayerController::Instance()) {
        // Counts projectiles, apart from Clip: a pull with BulletNum 3 takes 3 from it.
        player->gunClipControl -= 1;
        engine::Log(engine::LogType::Log,
                    "gunClipControl " + std::to_string(static_cast<int>(player->gunClipControl)));
    }
    auto bullet = spawned ? spawned->GetComponent<AsBullet>() : engine::Ref<AsBullet>();
    if (bullet) {
        if (director) director->activeBullet = bullet;
        bullet->BulletVelocity(kShotSpeed);
        const bool kill = forSniperIshuman(*bullet);
        const int enemyCount = enemies ? static_cast<int>(enemies->enemyList.size()) : 0;
        // Only a hostage level can hold the follow view back, and only until its hostage is saved.
        bool hostageOk = true;
        if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel) {
            if (levels->CurrentLevel->SaveHostageLevel) {
                hostageOk = levels->CurrentLevel->hostageSaved;
            }
        }
        // The follow view is for the shot that should end the fight: with one enemy listed and a
        // predicted kill it runs, with two it does not. No enemy manager counts as zero enemies. A
        // rocket is followed whatever the prediction says.
        if (type == CoverWeapon::Rocket || (enemyCount < 2 && kill && hostageOk)) {
            RequestFollowView(bullet, kill, spawner);
        } else {
            bullet->BulletVelocity(kShotSpeed);
        }
    }
    MuzzleFlash(pistol);
}

void Gun::RequestFollowView(const engine::Ref<AsBullet>& bullet, bool kill,
                            const engine::Ref<engine::GameObject>& spawner) {
    const auto& director = Managers::CameraManager::Instance();
    if (!director) return;
    // Captures the bullet reference by value and looks the director up again when it runs, because
    // the director decides when to call it and either may be gone by then.
    auto followBullet = [bullet] {
        const auto& d = Managers::CameraManager::Instance();
        if (!d || !d->activeCamera || !bullet) return;
        d->activeCamera->SetFollow(engine::RefTo(&bullet->transform()));
        d->activeCamera->SetLookAt(engine::RefTo(&bullet->transform()));
    };
    if (kill) {
        director->SetGameState(GameState::BulletFollow1, [followBullet, bullet, spawner] {
            followBullet();
            if (!bullet) return;
            const auto waveSpawner =
                spawner ? spawner->GetComponent<EnemySpawner>() : engine::Ref<EnemySpawner>();
            // Picks the path before it is handed to the camera below; in the other order the dolly
            // would get the bullet's earlier path. Without a spawner component the type is 0.
            bullet->setDollyPath(waveSpawner ? waveSpawner->_cameraFollowType : 0);
            const auto& d = Managers::CameraManager::Instance();
            if (d && d->activeCamera) {
                if (auto* dolly = d->activeCamera->GetTrackedDolly())
                    dolly->Path = bullet->dollyPath;
            }
        });
        return;
    }
    director->SetGameState(GameState::BulletFollow2, [followBullet] {
        try {
            followBullet();
        } catch (const std::exception&) {
            // The half-follow view is optional: a failure keeps the current view.
        }
    });
}

// The flash is created under the muzzle, so a zero local pose puts it exactly there and it moves
// with the gun. Classes other than the pistol use the sniper muzzle.
void Gun::MuzzleFlash(bool pistol) {
    const auto& muzzle = pistol ? MuzzlePointPistol : MuzzlePointSniper;
    if (!MuzzleFX || !muzzle) return;
    auto flash = engine::Instantiate(MuzzleFX, muzzle.get());
    flash->transform().SetLocalPosition({0, 0, 0});
    flash->transform().SetLocalRotation(engine::Quaternion::identity());
    if (auto particles = flash->GetComponent<engine::ParticleSystem>()) particles->Play();
    engine::Destroy(flash, 3.0f);
}

// Throws the case to the spawn point's right with a random spin and removes it after 5 seconds.
// Both the prefab and the spawn point are needed.
void Gun::EjectShell() {
    if (!Shell || !ShellSpawn) return;
    auto shell = engine::Instantiate(Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (auto body = shell->GetComponent<engine::Rigidbody>()) {
        body->AddForce(ShellSpawn->right() * 2.0f);
        body->AddTorque(engine::Random::rotation().eulerAngles() * 10.0f);
    }
    engine::Destroy(shell, 5.0f);
}

// Predicts whether this bullet would kill what the camera points at. The nearest collider with an
// AsBulletHiter is used; colliders without one are passed over, even if they stand in front. The
// answer is only a forecast for the camera choice and deals no damage.
bool Gun::forSniperIshuman(const AsBullet& bullet) const {
    const auto& director = Managers::CameraManager::Instance();
    if (!director || !director->MainCamera) return false;
    const auto& cam = director->MainCamera->transform();
    engine::QueryParams params;
    params.maxDistance = kPredictionRay;
    const engine::RaycastHit* nearest = nullptr;
    const auto hits = engine::Physics::RaycastAll(cam.position(), cam.forward(), params);
    for (const auto& h : hits) {
        if (!h.collider || !h.collider->GetComponent<AsBulletHiter>()) continue;
        // Compares distances itself, so the order in which the hits are returned does not matter.
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    if (!nearest) return false;
    std::optional<float> mult;
    // One collider may carry several hitters. A head hitter with a multiplier ends the search and
    // wins; among the others the last one with a multiplier counts.
    for (auto& hitter : nearest->collider->GetComponents<AsBulletHiter>()) {
        const auto own = hitter->KillPredictionMult();
        if (!own) continue;
        mult = own;
        if (hitter->IsHeadHitter()) break;
    }
    if (!mult) return false;
    const auto damage = nearest->collider->GetComponentInParent<DamageManager>();
    // A target with hitters but no DamageManager has no health to compare and counts as a kill.
    if (!damage) return true;
    // With 100 hp and multiplier 2, a Damage of 50 leaves 0 and is a kill, while 49 leaves 2 and
    // is not.
    return static_cast<float>(damage->hp) - *mult * static_cast<float>(bullet.Damage) <= 0.0f;
}

// Tells whether the camera's centre ray meets a known target, and sets the reticle's focus on the
// way. When it returns false, the focus keeps its last value.
bool Gun::CrosshairTarget() const {
    try {
        const auto& director = Managers::CameraManager::Instance();
        if (!director || !director->MainCamera) return false;
        const auto& cam = director->MainCamera->transform();
        engine::QueryParams params;
        params.maxDistance = kTargetRay;
        // All layers except 2 and 21.
        params.layerMask = ~((1 << 2) | (1 << 21));
        engine::RaycastHit found;
        if (!engine::Physics::Raycast(cam.position(), cam.forward(), found, params)) return false;
        if (!found.collider) return false;
        const std::string& tag = found.collider->tag();
        using Focus = AimReticle::CrossFocusState;
        static const std::pair<const char*, Focus> kFocus[] = {
            {"Enemy", Focus::Enemy},
            {"ExplosionObject", Focus::Explosion},
            {"Trap", Focus::Trap},
            {"Ally", Focus::Ally},
            {"MoneyChest", Focus::MoneyChest}};
        for (const auto& [name, focus] : kFocus) {
            if (tag != name) continue;
            auto& reticle = AimReticle::_AimReticle();
            reticle->crossHairFocus = focus;  // throws without a reticle
            return true;
        }
        // Counts as a target but does not change the reticle's focus.
        return tag == "EnemyRoot";
    } catch (const std::exception&) {
        return false;
    }
}

// ---- the weapon cycle ----

bool Gun::CanCycle() const {
    return AnimationObject && Active;
}

// Moves one round from the clip to the chamber. CycleStep calls it only with Clip above 0, so the
// count does not go negative there.
void Gun::StartBolt() {
    Clip -= 1;
    AmmoIn = 1;
    if (auto* bolt = AnimationObject->GetState(BoltPose)) AnimationObject->SetClip(bolt->clip());
    AnimationObject->CrossFade(BoltPose, 0.5f);
}

void Gun::EndBolt() {
    AnimationObject->CrossFade(IdlePose, 0.3f);
}

// Returning false sends CycleStep back to Ready. With chamber and clip still empty, the next frame
// asks for a reload again, so the gun keeps trying until AmmoPack or InfinityAmmo allows one.
bool Gun::StartReload() {
    if (!AnimationObject->GetState(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) return false;
    AnimationObject->CrossFade(ReloadPose, 0.5f);
    PlayOnce(SoundReloadStart);
    return true;
}

// Without a reload animation state the reload is dropped: the gun goes back to Ready and the clip
// is not filled. A reload animation that has stopped too early is started again.
bool Gun::ReloadStep() {
    auto* reload = AnimationObject->GetState(ReloadPose);
    if (!reload) {
        gunState = Ready;
        return false;
    }
    if (!AnimationObject->IsPlaying(ReloadPose)) AnimationObject->CrossFade(ReloadPose, 0.5f);
    return reload->normalizedTime() > kReloadDoneAt;
}

void Gun::UpdateGun() {
    if (CanCycle()) CycleStep();
    // Runs even when the cycle may not, so sensitivity, field of view and pitch are kept up for an
    // inactive gun as well.
    AfterCycle();
}

// Makes at most one change of state a frame. After a bolt-action shot the path is Cooldown, Ready
// with an empty chamber, Bolt, and Ready again with a round in it.
void Gun::CycleStep() {
    switch (gunState) {
        case Ready:
            if (AmmoIn > 0) break;
            if (Clip > 0) {
                StartBolt();
                gunState = Bolt;
                // A small kick for working the bolt; it replaces what is left of the shot's
                // recoil.
                if (FPSmotor && Zooming) FPSmotor->stunY = 0.2f;
                PlayOnce(SoundBoltStart);
            } else {
                gunState = ReloadNeeded;
            }
            break;
        case Cooldown:
            if (engine::Time::time() >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolt:
            gunState = Ready;
            // StartBolt of the animated gun does not fill the chamber, so this line must stay:
            // without it that gun would go through the bolt again and again and empty its clip.
            AmmoIn = 1;
            EndBolt();
            PlayOnce(SoundBoltEnd);
            break;
        case ReloadNeeded:
            if (StartReload()) {
                gunState = Reloading;
                Zooming = false;
            } else {
                gunState = Ready;
            }
            break;
        case Reloading:
            if (ReloadStep()) FinishReload();
            break;
        default:
            break;
    }
}

// Replaces the clip instead of adding to it. With AmmoPack 7 and ClipSize 5 the first reload gives
// 5 and leaves 2, and the next gives 2 and leaves 0. The chamber is not filled here; if it is
// empty, the next Ready step takes its round from the new clip.
void Gun::FinishReload() {
    gunState = Ready;
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else {
        Clip = std::min(AmmoPack, ClipSize);
        AmmoPack = std::max(AmmoPack - ClipSize, 0);
    }
    if (Clip >= 1) {
        OnReloadFinished();
        PlayOnce(SoundReloadEnd);
    }
}

void Gun::AfterCycle() {
    // Written every frame, so a multiplier set on the look controller elsewhere does not last;
    // change MouseSensitive instead.
    if (FPSmotor) FPSmotor->sensitivityXMult = FPSmotor->sensitivityYMult = MouseSensitive;
    if (NormalCamera) {
        const float fov = NormalCamera->fieldOfView();
        // Closes a tenth of the gap each frame: from 40 toward 60 it goes to 42, then 43.8.
        NormalCamera->SetFieldOfView(fov + (fovTemp - fov) / 10.0f);
    }
    // Gun sounds drop in pitch with slow motion, but not below half.
    if (audiosource) audiosource->SetPitch(std::max(engine::Time::timeScale(), 0.5f));
}

void Gun::ShootAnimation() {
    if (!AnimationObject) return;
    // Stopping first lets a shot animation that is still running begin again from its start.
    AnimationObject->Stop();
    AnimationObject->Play(ShootPose);
}

// Chambers a round and sets Clip and the player's gunClipControl to the same number, so both
// counts start level. AmmoPack and the time of the last shot stay as they were, so FireRate still
// applies to the first pull.
void Gun::GunReset() {
    AmmoIn = 1;
    gunState = Ready;
    Clip = kLevelClip;
    if (DefeatViewModel::TakeAdSuccess()) Clip = kRewardedClip;
    const auto& player = PlayerController::Instance();
    if (player) player->gunClipControl = static_cast<float>(Clip);
    ShowBulletCount(Clip);
    if (PlayerData::LastPlayedLevel() != 0) ShowBulletView();
}

// Resets only the gun that woke last; without one it does nothing.
void Gun::ResetForLevel() {
    if (const auto& current = gun()) current->GunReset();
}

void Gun::Describe(engine::Describer& d) {
    d.Field("Active", Active)
        .Field("Bullets", Bullets)
        .Field("sniperBullet", sniperBullet)
        .Field("pistolBullet", pistolBullet)
        .Field("Shell", Shell)
        .Field("ShellSpawn", ShellSpawn)
        .Field("MuzzlePointSniper", MuzzlePointSniper)
        .Field("MuzzlePointPistol", MuzzlePointPistol)
        .Field("MuzzleFX", MuzzleFX)
        .Field("NormalCamera", NormalCamera)
        .Field("FireRate", FireRate)
        .Field("KickPower", KickPower)
        .Field("CooldownTime", CooldownTime)
        .Field("SoundBoltEnd", SoundBoltEnd)
        .Field("SoundBoltStart", SoundBoltStart)
        .Field("SoundReloadStart", SoundReloadStart)
        .Field("SoundReloadEnd", SoundReloadEnd)
        .Field("MouseSensitive", MouseSensitive)
        .Field("SemiAuto", SemiAuto)
        .Field("InfinityAmmo", InfinityAmmo)
        .Field("BulletNum", BulletNum)
        .Field("Clip", Clip)
        .Field("ClipSize", ClipSize)
        .Field("AmmoIn", AmmoIn)
        .Field("AmmoPack", AmmoPack)
        .Field("IdlePose", IdlePose)
        .Field("ShootPose", ShootPose)
        .Field("ReloadPose", ReloadPose)
        .Field("BoltPose", BoltPose)
        .Field("SnipershotPoint", SnipershotPoint)
        .Field("PistolshotPoint", PistolshotPoint)
        .Field("shotPoint", shotPoint)
        .Receiver("GunReset", [this] { GunReset(); });
}

// ---- the animated gun ----

void AnimatorGun::Start() {
    Gun::Start();
    if (!animator) animator = GetComponent<engine::Animator>();
    // Overrides the scene's clip, and gunClipControl is set to the same number so that the two
    // counts agree from the start.
    Clip = kLevelClip;
    if (const auto& player = PlayerController::Instance()) {
        player->gunClipControl = static_cast<float>(kLevelClip);
    }
    ShowBulletCount(Clip);
    if (audiosource) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(audiosource);
    }
    ShowBulletView();
}

bool AnimatorGun::CanCycle() const {
    return animator && Active;
}

// The chamber is filled one frame later, by the Bolt step of the cycle.
void AnimatorGun::StartBolt() {
    Clip -= 1;
    animator->SetTrigger("Bolt");
}

bool AnimatorGun::StartReload() {
    if (AmmoPack <= 0 && !InfinityAmmo) return false;
    animator->SetTrigger("Reload");
    return true;
}

bool AnimatorGun::ReloadStep() {
    // Asked again on every frame of the reload, so the request still stands if the animator was
    // not ready for the first one. The reload counts only once layer 0 is in the ReloadPose state
    // and past the done mark.
    animator->SetTrigger("Reload");
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    return info.IsName(ReloadPose) && info.normalizedTime() > kReloadDoneAt;
}

void AnimatorGun::OnReloadFinished() {
    // ReloadStep sets the trigger up to the last frame, so one may still be pending; left set, it
    // could start a second reload animation.
    animator->ResetTrigger("Reload");
}

void AnimatorGun::ShootAnimation() {
    if (animator) animator->SetTrigger("Shoot");
}

void AnimatorGun::Describe(engine::Describer& d) {
    // The base fields come first, then the two this class adds.
    Gun::Describe(d);
    d.Field("animator", animator).Field("bulletRot", bulletRot);
}

}  // namespace Controller
