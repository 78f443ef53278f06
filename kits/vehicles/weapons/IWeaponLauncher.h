#pragma once
// A general launcher: rate of fire, spread, magazine and reload, target
// lock-on by tag, and a lock-on display and crosshair drawn in the GUI pass.
// It aims along its forward direction on each physics step (`AimPoint`,
// `AimObject`), locks the aimed or the nearest tagged object in front once
// `TimeToLock` seconds have passed since the last unlock, releases it when it
// leaves `DistanceLock` or the `AimDirection` cone, and reloads an empty
// magazine over `ReloadTime`. `Shoot()` is for game input (or a controller);
// successive shots are at least twice `FireRate` apart, as the kit always
// fired. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/gui/Gui.h"
#include "kits/vehicles/projectiles/Projectiles.h"

namespace IFly {

class IWeaponLauncher : public IWeaponBase, public engine::GuiClient {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI() override;
    void Describe(engine::Describer& d) override;

    void Shoot();
    /// Drops the lock; a new one needs `TimeToLock` seconds from now.
    void Unlock();
    void rayAiming();
    void DrawTargetLockon(engine::Transform& aimtarget, bool locked);
    void DrawCrosshair();

    // ---- settings ----
    bool OnActive = false;
    std::shared_ptr<engine::Texture> Icon;
    std::string Name;
    std::vector<engine::Ref<engine::Transform>> MissileOuter;
    engine::Ref<engine::GameObject> Missile;
    bool Gun = false;
    bool Player = false;
    float FireRate = 0.1f;
    float Spread = 1;
    float ForceShoot = 8000;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1;
    bool ShowHUD = true;
    int MaxAimRange = 10000;
    bool ShowCrosshair = false;
    std::shared_ptr<engine::Texture> CrosshairTexture;
    std::shared_ptr<engine::Texture> TargetLockOnTexture;
    std::shared_ptr<engine::Texture> TargetLockedTexture;
    std::shared_ptr<engine::AudioClip> TargetLockedSound;
    float DistanceLock = 200;
    float TimeToLock = 2;
    float AimDirection = 0.8f;
    bool Seeker = false;
    engine::Ref<engine::GameObject> Shell;
    float ShellLifeTime = 4;
    std::vector<engine::Ref<engine::Transform>> ShellOuter;
    int ShellOutForce = 300;
    engine::Ref<engine::GameObject> Muzzle;
    float MuzzleLifeTime = 2;
    std::vector<std::shared_ptr<engine::AudioClip>> SoundGun;
    std::shared_ptr<engine::AudioClip> SoundReloading;
    std::shared_ptr<engine::AudioClip> SoundReloaded;

    // ---- run-time state ----
    float timetolockcount = 0;
    float nextFireTime = 0;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 torqueTemp{0, 0, 0};
    float reloadTimeTemp = 0;
    engine::Ref<engine::AudioSource> audio;
    bool Reloading = false;
    float ReloadingProcess = 0;
    engine::Ref<engine::GameObject> MainCamera;
    engine::Vector3 AimPoint{0, 0, 0};
    engine::Ref<engine::GameObject> AimObject;
    engine::Ref<engine::Camera> CurrentCamera;
    engine::Vector3 crosshairPos{0, 0, 0};
    int currentOuter = 0;

private:
    void SeekTargets();
    void KeepOrReleaseLock();
    void StepReload();
    /// Tagged objects in front within DistanceLock.
    [[nodiscard]] bool InLockCone(const engine::GameObject& candidate, float& distance) const;
    void SpawnProjectile(const engine::Vector3& position, const engine::Quaternion& rotation);
    void SpawnShell();
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1.0f);
};

/// Holds the launchers under it and keeps exactly the current one active.
class IWeaponController : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// The launcher at CurrentWeapon, or empty.
    [[nodiscard]] engine::Ref<IWeaponLauncher> GetCurrentWeapon() const;
    void LaunchWeapon(int index);
    void LaunchWeapon();
    void SwitchWeapon();

    std::string TargetTag = "Enemy";
    std::vector<engine::Ref<IWeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;
    bool ShowCrosshair = false;
};

}  // namespace IFly
