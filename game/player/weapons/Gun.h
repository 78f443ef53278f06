#pragma once
// The gun: the last gate of a shot and the place the projectile is made.
// `GunHanddle`, the shot trigger on the aim rig, fires the current gun only
// for an armed, ready player, and spends the armed state even when the gun
// then refuses. `Gun` holds the weapon cycle (ready, cooldown, bolt, reload
// needed, reloading), refuses shots that come too early or without
// ammunition, sets the weapon-class constants, plays the shot sound, spawns
// the projectile at the main camera with speed 1200, raises `GunShooted`
// once per projectile, predicts a kill and asks the camera director for a
// bullet-follow view for a rocket or the likely last kill. `AnimatorGun`
// (the player's gun) drives its animations through animator triggers
// instead of legacy clips. `gun()` is the gun created last. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
class Animation;
class Animator;
class Camera;
class ParticleSystem;
struct RaycastHit;
}  // namespace engine

namespace Controller {

class AsBullet;
class FPSController;
class Gun;

/// The shot trigger on the aim rig.
class GunHanddle : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    /// Fires the current gun when the player is armed and both readiness bits are set.
    void Shoot();
    void SwitchGun(int index);
    void Describe(engine::Describer& d) override;

    /// Raised after every shot passed to the gun.
    engine::Event<void()> PlayerShootAction;
    engine::Ref<engine::Camera> FPScamera;
    std::vector<engine::Ref<Gun>> Guns;
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;
};

class Gun : public engine::Component {
public:
    using Clip_t = std::shared_ptr<engine::AudioClip>;

    /// The player's gun: the one created last.
    [[nodiscard]] static engine::Ref<Gun>& gun();
    /// Raised once per projectile the gun spawns.
    [[nodiscard]] static engine::Event<void()>& GunShooted();

    /// The weapon-class constants: index 1 for the pistol, 0 otherwise.
    static constexpr float kKickPower[2] = {0.3f, 0.1f};
    static constexpr float kFireRate[2] = {0.5f, 0.055f};
    static constexpr float kCooldownTime[2] = {0.7f, 0.11f};
    static constexpr float kShotSpeed = 1200.0f;
    static constexpr int kLevelClip = 1000;
    static constexpr int kRewardedClip = 1003;

    enum State : int { Ready = 0, Cooldown = 1, Bolt = 2, ReloadNeeded = 3, Reloading = 4 };

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the weapon cycle (virtual in slot order) ----
    /// Weapon sway by the look rig's motor speed, easing back to the rest pose
    /// (for scene bindings; nothing calls it).
    virtual void UpdateFixedGun();
    virtual void UpdateGun();
    virtual void ShootAnimation();
    virtual void Shoot();

    void SetActive(bool active);
    /// Per level: a full chamber, state ready, a clip of 1000 (1003 after a
    /// rewarded defeat video).
    void GunReset();
    /// The current gun's per-level reset (a retry, the next level); none without a gun.
    static void ResetForLevel();
    /// Whether the shot will kill what the main camera looks at.
    [[nodiscard]] bool forSniperIshuman(const AsBullet& bullet) const;
    /// The aim target test: tags under the crosshair set the reticle's focus.
    [[nodiscard]] bool CrosshairTarget() const;
    /// Notes whether the ray met an explosive (for scene bindings; nothing calls it).
    void IsExplosionObject(const engine::RaycastHit& hit);
    void OnShoot() { UpdateGun(); }

    void Describe(engine::Describer& d) override;

    // ---- scene data and weapon state ----
    bool Active = true;
    /// Rocket template; must be set for any projectile to be spawned.
    engine::Ref<engine::GameObject> Bullets;
    engine::Ref<engine::GameObject> sniperBullet;
    engine::Ref<engine::GameObject> pistolBullet;
    engine::Ref<engine::GameObject> Shell;
    engine::Ref<engine::Transform> ShellSpawn;
    engine::Ref<engine::Transform> MuzzlePointSniper;
    engine::Ref<engine::Transform> MuzzlePointPistol;
    engine::Ref<engine::GameObject> MuzzleFX;
    engine::Ref<engine::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10.0f;
    float CooldownTime = 0.8f;
    Clip_t SoundBoltEnd;
    Clip_t SoundBoltStart;
    Clip_t SoundReloadStart;
    Clip_t SoundReloadEnd;
    float MouseSensitive = 1.0f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float timefire = 0.0f;
    int gunState = Ready;
    engine::Ref<engine::AudioSource> audiosource;
    float fovTemp = 60.0f;
    float cooldowntime = 0.0f;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<engine::Animation> AnimationObject;
    engine::Ref<engine::Transform> shotPoint;
    engine::Ref<engine::Transform> SnipershotPoint;
    engine::Ref<engine::Transform> PistolshotPoint;
    /// The weapon model's rest pose, taken when created.
    engine::Quaternion rotationTemp = engine::Quaternion::identity();
    engine::Vector3 positionTemp{0, 0, 0};
    bool explosionState = false;

protected:
    /// The cycle's animation steps; the legacy gun plays named clips.
    virtual bool CanCycle() const;
    virtual void StartBolt();
    virtual void EndBolt();
    virtual bool StartReload();
    /// True when the reload animation has passed 80 %.
    virtual bool ReloadStep();
    virtual void OnReloadFinished() {}
    void PlayOnce(const Clip_t& clip);

private:
    void CycleStep();
    void FinishReload();
    void AfterCycle();
    [[nodiscard]] bool Refused(int capacity, int shots) const;
    void SpawnProjectile(bool pistol);
    void RequestFollowView(const engine::Ref<AsBullet>& bullet, bool kill,
                           const engine::Ref<engine::GameObject>& spawner);
    void MuzzleFlash(bool pistol);
    void EjectShell();
    void SubscribeToTrigger();

    engine::Ref<GunHanddle> trigger_;
};

/// The animated gun of the player's rig.
class AnimatorGun : public Gun {
public:
    void Start() override;
    void ShootAnimation() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Animator> animator;
    engine::Vector3 bulletRot{0, 0, 0};

protected:
    bool CanCycle() const override;
    void StartBolt() override;
    void EndBolt() override {}
    bool StartReload() override;
    bool ReloadStep() override;
    void OnReloadFinished() override;
};

}  // namespace Controller
