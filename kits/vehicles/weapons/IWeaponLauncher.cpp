/*
 * Aims, locks, fires and reloads the launchers, and lets a controller pick which one is live. The
 * controller sets OnActive on each Update; an inactive launcher does not aim, seek, reload or
 * draw. In an active one the physics step casts a ray for AimPoint and AimObject, Update turns
 * AimObject or a cone search into `target`, and Shoot copies `target` onto seeker projectiles.
 * Ammo links firing to reloading: Shoot spends it, and StepReload sees it reach zero and refills
 * it. Times are absolute game times, so waits keep running while a launcher is inactive.
 */
#include "kits/vehicles/weapons/IWeaponLauncher.h"

#include <cmath>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

namespace IFly {

using engine::Time;
using engine::Vector3;

namespace {
// Screen points count y from the bottom and GUI rectangles from the top, so drawing subtracts y
// from this height.
float ScreenHeight() {
    return static_cast<float>(engine::Engine::Get().Device().screenHeight);
}
}  // namespace

// ---- lifecycle ---------------------------------------------------------------------

void IWeaponLauncher::Awake() {
    // The fallback Owner is the root object, whose Rigidbody, if it has one, gives fired
    // projectiles their starting velocity.
    if (!Owner) Owner = transform().root().gameObject();
    if (!audio) audio = GetComponent<engine::AudioSource>();
    if (!audio) audio = gameObject()->AddComponent<engine::AudioSource>();
}

void IWeaponLauncher::OnEnable() {
    // Must stay paired with the Leave in OnDisable, so that a disabled launcher is not left joined
    // to the GUI.
    engine::GUI::Join(*this);
}

void IWeaponLauncher::OnDisable() {
    engine::GUI::Leave(*this);
}

void IWeaponLauncher::FixedUpdate() {
    // Repeated on each physics step until a camera is found, and tried only when Player is set.
    if (!MainCamera && Player) MainCamera = engine::FindWithTag("MainCamera");
    if (OnActive) rayAiming();
}

void IWeaponLauncher::Update() {
    // Headless nothing renders, so there is no rendering camera to prefer.
    if (!CurrentCamera) CurrentCamera = engine::Camera::main();
    // A reload waits here too while the launcher is inactive; if its time has passed meanwhile, it
    // completes on the first active Update.
    if (!OnActive) return;
    const float dt = Time::deltaTime();
    if (TorqueObject) {
        // Recoil spin: Shoot sets torqueTemp to the full TorqueSpeedAxis and each frame removes a
        // dt share of it, so a 0.02 s frame keeps 98%.
        TorqueObject->transform().Rotate(torqueTemp * dt);
        torqueTemp = Vector3::Lerp(torqueTemp, Vector3::zero(), engine::Mathf::Clamp01(dt));
    }
    if (Seeker) SeekTargets();
    // Runs after seeking, so a target chosen this frame is tested against the same limits at once.
    KeepOrReleaseLock();
    StepReload();
}

void IWeaponLauncher::rayAiming() {
    auto& t = transform();
    engine::RaycastHit hit;
    engine::QueryParams query;
    query.maxDistance = static_cast<float>(MaxAimRange);
    if (!engine::Physics::Raycast(t.position(), t.forward(), hit, query)) {
        AimObject = nullptr;
        // With nothing hit, the crosshair still needs a point, so it goes to the far end of the
        // ray.
        AimPoint = t.position() + t.forward() * static_cast<float>(MaxAimRange);
        return;
    }
    // A hit on something with the projectile's own tag changes nothing: AimPoint and AimObject
    // keep their last values, so shots in flight don't pull the aim onto themselves. Without a
    // Missile template the tag test is skipped.
    if (hit.collider && (!Missile || hit.collider->tag() != Missile->tag())) {
        AimPoint = hit.point;
        AimObject = hit.collider->gameObject();
    }
}

// ---- lock-on -----------------------------------------------------------------------

bool IWeaponLauncher::InLockCone(const engine::GameObject& candidate, float& distance) const {
    const Vector3 to = candidate.transform().position() - transform().position();
    // Written even when the result is false. AimDirection is a cosine: 0.8, for example, would
    // accept about 37 degrees to either side of forward.
    distance = to.magnitude();
    return Vector3::Dot(to.normalized(), transform().forward()) >= AimDirection &&
           distance < DistanceLock;
}

void IWeaponLauncher::SeekTargets() {
    // The wait counts from the last Unlock: released at 10 s with TimeToLock 2, a new lock is
    // possible after 12 s. Once allowed it stays allowed, so the target may change from frame to
    // frame.
    const bool lockAllowed = timetolockcount + TimeToLock < Time::time();
    for (const auto& tag : TargetTag) {
        const auto candidates = engine::FindGameObjectsWithTag(tag);
        if (candidates.empty()) continue;
        // An object under the crosshair takes precedence over the cone search for its tag, even
        // when it is too far away to be locked.
        if (AimObject && AimObject->CompareTag(tag)) {
            const float distance =
                Vector3::Distance(AimObject->transform().position(), transform().position());
            if (distance < DistanceLock && lockAllowed) target = AimObject;
            continue;
        }
        // Restarts for each tag, so distance decides only within one tag; a later tag that finds a
        // candidate replaces the choice of an earlier one.
        float nearest = std::numeric_limits<float>::max();
        for (const auto& candidate : candidates) {
            float distance = 0;
            if (!candidate || !InLockCone(*candidate, distance) || distance >= nearest) continue;
            if (!lockAllowed) continue;
            nearest = distance;
            target = candidate;
        }
    }
}

void IWeaponLauncher::KeepOrReleaseLock() {
    // Returning before Unlock matters: calling it with no target would restart the lock wait on
    // each frame, and TimeToLock would never elapse.
    if (!target) return;
    const Vector3 to = target->transform().position() - transform().position();
    if (to.magnitude() > DistanceLock ||
        Vector3::Dot(to.normalized(), transform().forward()) <= AimDirection)
        Unlock();
}

void IWeaponLauncher::Unlock() {
    // This stamp is what makes SeekTargets wait TimeToLock before it locks again.
    timetolockcount = Time::time();
    target = nullptr;
}

void IWeaponLauncher::StepReload() {
    const float now = Time::time();
    if (Reloading) {
        // The share of the reload still to go, falling from 1 to 0: started at 10 s with
        // ReloadTime 5, it is (5 + 10 - 12) / 5 = 0.6 at 12 s.
        ReloadingProcess = (ReloadTime + reloadTimeTemp - now) / ReloadTime;
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            Play(SoundReloaded);
            // Refilled only at the end, so a launcher without InfinityAmmo cannot fire during the
            // reload.
            Ammo = AmmoMax;
        }
        return;
    }
    if (Ammo <= 0) {
        Unlock();
        reloadTimeTemp = now;
        Reloading = true;
        Play(SoundReloading);
    }
}

// ---- firing ------------------------------------------------------------------------

void IWeaponLauncher::Shoot() {
    // Set on every call, so the Ammo test below never blocks an infinite weapon.
    if (InfinityAmmo) Ammo = 1;
    if (Ammo <= 0) return;
    const float now = Time::time();
    // FireRate is a delay in seconds, not shots per second. With 0.1, a shot at 10 s leaves
    // nextFireTime at 10.1 by the end of this method, and the next shot needs a time above 10.2.
    if (!(now > nextFireTime + FireRate)) return;
    torqueTemp = TorqueSpeedAxis;
    nextFireTime = now;
    --Ammo;
    Vector3 position = transform().position();
    engine::Quaternion rotation = transform().rotation();
    engine::Transform* muzzleParent = &transform();
    const int outers = static_cast<int>(MissileOuter.size());
    if (outers > 0) {
        // Keeps the index valid if the list was shortened or currentOuter was changed between
        // shots.
        currentOuter = engine::Mathf::Clamp(currentOuter, 0, outers - 1);
        if (auto& outer = MissileOuter[static_cast<std::size_t>(currentOuter)]) {
            position = outer->position();
            rotation = outer->rotation();
            // The outer stands for the loaded missile, so it is hidden once its pose has been
            // read.
            outer->gameObject()->SetActive(false);
        }
        if (outers > 1) {
            // The flash becomes a child of the next outer, because a child of the one just hidden
            // would be hidden too. With a single outer it stays on the launcher.
            if (auto& next = MissileOuter[static_cast<std::size_t>((currentOuter + 1) % outers)])
                muzzleParent = next.get();
        }
    }
    if (Muzzle) {
        auto flash = engine::Instantiate(Muzzle, position, rotation);
        flash->transform().SetParent(muzzleParent);
        engine::Destroy(flash, MuzzleLifeTime);
    }
    // One unit of Ammo pays for NumBullet projectiles, each with its own random spread.
    for (int i = 0; i < NumBullet; ++i) SpawnProjectile(position, rotation);
    // Called before currentOuter advances, so the shell leaves from the port that belongs to the
    // outer just fired.
    SpawnShell();
    if (!SoundGun.empty())
        Play(SoundGun[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(SoundGun.size())))]);
    // The kit's own timing: the next shot waits for this one's time plus FireRate, twice over.
    nextFireTime += FireRate;
    if (outers > 0) currentOuter = (currentOuter + 1) % outers;
}

void IWeaponLauncher::SpawnProjectile(const Vector3& position, const engine::Quaternion& rotation) {
    if (!Missile) return;
    // Spread is in hundredths: 5 shifts each axis of the forward vector by up to 0.05. The sum is
    // not normalized, so the launch force varies slightly with it.
    const float s = Spread / 100.0f;
    const Vector3 direction =
        transform().forward() + Vector3{engine::Random::Range(-s, s), engine::Random::Range(-s, s),
                                        engine::Random::Range(-s, s)};
    auto shot = engine::Instantiate(Missile, position, rotation);
    if (auto damage = shot->GetComponent<IDamageBase>()) {
        damage->Owner = Owner;
        damage->TargetTag = TargetTag;
    }
    // Fills the seeker's fields before its Start copies Target. IMoverBullet and HomingMissile do
    // not derive from IWeaponBase, so they receive no target here.
    if (auto seeker = shot->GetComponent<IWeaponBase>()) {
        seeker->Owner = Owner;
        seeker->Target = target;
        seeker->TargetTag = TargetTag;
    }
    // Replaces the rotation taken from the outer: shots follow the launcher's forward plus spread,
    // and the outer supplies only the position.
    shot->transform().SetForward(direction);
    if (!RigidbodyProjectile) return;
    if (auto body = shot->GetComponent<engine::Rigidbody>()) {
        if (Owner)
            if (auto ownerBody = Owner->GetComponent<engine::Rigidbody>())
                body->SetVelocity(ownerBody->velocity());
        body->AddForce(direction * ForceShoot);
    }
}

void IWeaponLauncher::SpawnShell() {
    if (!Shell) return;
    engine::Transform* from = &transform();
    if (!ShellOuter.empty()) {
        // The modulo lets fewer ports than outers share the work: with four outers and two ports,
        // shells leave from 0, 1, 0, 1.
        const auto index = static_cast<std::size_t>(currentOuter) % ShellOuter.size();
        if (ShellOuter[index]) from = ShellOuter[index].get();
    }
    auto shell = engine::Instantiate(Shell, from->position(), engine::Random::rotation());
    engine::Destroy(shell, ShellLifeTime);
    // The push follows the port's forward, not the shell's own random rotation.
    if (auto body = shell->GetComponent<engine::Rigidbody>())
        body->AddForce(from->forward() * static_cast<float>(ShellOutForce));
}

void IWeaponLauncher::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    // Sounds are optional: without a clip or a source the call does nothing.
    if (clip && audio) audio->PlayOneShot(clip, volume);
}

// ---- GUI ---------------------------------------------------------------------------

void IWeaponLauncher::OnGUI() {
    if (!OnActive) return;
    if (Seeker) {
        // The locked target gets its own marker, and the loop below gives it the plain one as well
        // while it is in the cone.
        if (target) DrawTargetLockon(target->transform(), true);
        for (const auto& tag : TargetTag) {
            for (const auto& candidate : engine::FindGameObjectsWithTag(tag)) {
                float distance = 0;
                if (candidate && InLockCone(*candidate, distance))
                    DrawTargetLockon(candidate->transform(), false);
            }
        }
    }
    DrawCrosshair();
}

void IWeaponLauncher::DrawTargetLockon(engine::Transform& aimtarget, bool locked) {
    if (!ShowHUD || !CurrentCamera) return;
    auto& camera = CurrentCamera->transform();
    const Vector3 toTarget = (aimtarget.position() - camera.position()).normalized();
    // Only targets within 60 degrees of the camera's forward are drawn; one behind the camera
    // would otherwise still project to a screen point.
    if (Vector3::Dot(toTarget, camera.forward()) <= 0.5f) return;
    const Vector3 screen = CurrentCamera->WorldToScreenPoint(aimtarget.position());
    const float y = ScreenHeight() - screen.y;
    // Reads the texture without a test, so callers check it for null first.
    auto centred = [&](const std::shared_ptr<engine::Texture>& texture) {
        const auto w = static_cast<float>(texture->width);
        const auto h = static_cast<float>(texture->height);
        engine::GUI::DrawTexture({screen.x - w / 2, y - h / 2, w, h}, texture);
    };
    if (!locked) {
        if (TargetLockOnTexture) centred(TargetLockOnTexture);
        return;
    }
    if (TargetLockedTexture) {
        Play(TargetLockedSound, 0.3f);
        centred(TargetLockedTexture);
    }
    // Measured from the launcher, not the camera, and rounded down for the label: 149.8 shows as
    // "149m."
    const float distance = Vector3::Distance(transform().position(), aimtarget.position());
    engine::GUI::SetColor(engine::Color::red());
    engine::GUI::SetLabelFontSize(15);
    engine::GUI::Label({screen.x + 40, y, 200, 30},
                       aimtarget.gameObject()->name() + " " +
                           std::to_string(static_cast<long long>(std::floor(distance))) + "m.");
}

void IWeaponLauncher::DrawCrosshair() {
    if (!ShowCrosshair || !CurrentCamera || !CurrentCamera->CompareTag("MainCamera")) return;
    const Vector3 screen = CurrentCamera->WorldToScreenPoint(AimPoint);
    // Closes a fifth of the gap on each call to smooth the movement: from 0 toward 100 it goes 20,
    // 36, 48.8. The position stays in bottom-up screen coordinates and is flipped only for
    // drawing.
    crosshairPos += (screen - crosshairPos) / 5.0f;
    if (!CrosshairTexture) return;
    const auto w = static_cast<float>(CrosshairTexture->width);
    const auto h = static_cast<float>(CrosshairTexture->height);
    engine::GUI::DrawTexture(
        {crosshairPos.x - w / 2, ScreenHeight() - crosshairPos.y - h / 2, w, h}, CrosshairTexture);
}

void IWeaponLauncher::Describe(engine::Describer& d) {
    IWeaponBase::Describe(d);
    d.Field("OnActive", OnActive)
        .Field("Icon", Icon)
        .Field("Name", Name)
        .Field("MissileOuter", MissileOuter)
        .Field("Missile", Missile)
        .Field("Gun", Gun)
        .Field("Player", Player)
        .Field("FireRate", FireRate)
        .Field("Spread", Spread)
        .Field("ForceShoot", ForceShoot)
        .Field("NumBullet", NumBullet)
        .Field("Ammo", Ammo)
        .Field("AmmoMax", AmmoMax)
        .Field("InfinityAmmo", InfinityAmmo)
        .Field("ReloadTime", ReloadTime)
        .Field("ShowHUD", ShowHUD)
        .Field("MaxAimRange", MaxAimRange)
        .Field("ShowCrosshair", ShowCrosshair)
        .Field("CrosshairTexture", CrosshairTexture)
        .Field("TargetLockOnTexture", TargetLockOnTexture)
        .Field("TargetLockedTexture", TargetLockedTexture)
        .Field("TargetLockedSound", TargetLockedSound)
        .Field("DistanceLock", DistanceLock)
        .Field("TimeToLock", TimeToLock)
        .Field("AimDirection", AimDirection)
        .Field("Seeker", Seeker)
        .Field("Shell", Shell)
        .Field("ShellLifeTime", ShellLifeTime)
        .Field("ShellOuter", ShellOuter)
        .Field("ShellOutForce", ShellOutForce)
        .Field("Muzzle", Muzzle)
        .Field("MuzzleLifeTime", MuzzleLifeTime)
        .Field("SoundGun", SoundGun)
        .Field("SoundReloading", SoundReloading)
        .Field("SoundReloaded", SoundReloaded)
        .Field("target", target)
        .Field("audio", audio)
        .Field("MainCamera", MainCamera)
        .Field("AimObject", AimObject)
        .Field("CurrentCamera", CurrentCamera);
}

// ---- controller --------------------------------------------------------------------

void IWeaponController::Awake() {
    // The order found here defines the weapon indices that CurrentWeapon and LaunchWeapon use.
    WeaponLists = GetComponentsInChildren<IWeaponLauncher>();
}

void IWeaponController::Start() {
    // Copied once: changing the controller's ShowCrosshair later does not reach the launchers.
    for (auto& launcher : WeaponLists)
        if (launcher) launcher->ShowCrosshair = ShowCrosshair;
}

void IWeaponController::Update() {
    // Clearing the flags before setting one leaves at most one launcher active, and none when
    // CurrentWeapon is out of range.
    for (auto& launcher : WeaponLists)
        if (launcher) launcher->OnActive = false;
    if (auto current = GetCurrentWeapon()) current->OnActive = true;
}

engine::Ref<IWeaponLauncher> IWeaponController::GetCurrentWeapon() const {
    // An out-of-range index gives an empty reference, and a list entry may be empty too, so
    // callers test the result before using it.
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return {};
    return WeaponLists[static_cast<std::size_t>(CurrentWeapon)];
}

void IWeaponController::LaunchWeapon(int index) {
    // Stored unchecked: a bad index fires nothing and leaves no launcher active from the next
    // Update on.
    CurrentWeapon = index;
    LaunchWeapon();
}

void IWeaponController::LaunchWeapon() {
    // Shoot does not look at OnActive, so a weapon selected in this same call can fire at once,
    // with the target it last held.
    if (auto current = GetCurrentWeapon()) current->Shoot();
}

void IWeaponController::SwitchWeapon() {
    const int count = static_cast<int>(WeaponLists.size());
    // With three weapons the index goes 0, 1, 2, 0; an empty list is handled apart because a
    // modulo by zero is undefined.
    CurrentWeapon = count == 0 ? 0 : (CurrentWeapon + 1) % count;
}

void IWeaponController::Describe(engine::Describer& d) {
    d.Field("TargetTag", TargetTag)
        .Field("WeaponLists", WeaponLists)
        .Field("CurrentWeapon", CurrentWeapon)
        .Field("ShowCrosshair", ShowCrosshair);
}

}  // namespace IFly
