#pragma once
// The AI of every human enemy. It walks the spawner's path (the spawner and
// the path mover drive the waypoint stops), answers the group alert by
// running to its cover or by turning to shoot, and runs the fire loop: every
// `ShootRate` seconds a shot, in cycles of three of which the second hurts
// the player, only while the player aims through the scope; after the third
// the enemy reloads, and an animation event (`ReadyShot`) lets it fire
// again. The fire loop is the only place where the player loses health in
// combat; at zero it offers the revive once per level, else the player dies.
// Many operations are receivers of animation and scene events.
// Main thread only; the loops are timed routines on this component.

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakHandle.h"
#include "engine/math/Vector3.h"
#include "game/combat/enemies/EnemyEnums.h"
#include "platform/ik/IkComponents.h"

namespace gameplay {
class splineMove;
}

namespace Controller {

class AnimationController;
class DamageManager;
class EnemySpawner;

class EnemyAdvancedContoller : public engine::Component {
public:
    /// Indexes of the two pose lists `animString` and `animString2`.
    enum Pose { SprintPose = 0, CoverPose = 1, WalkPose = 2, WalkToIdlePose = 3, IdlePose = 4 };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- poses (waypoint stops and pauses) ----
    void Idle();
    /// Ignored while firing, reloading or covering.
    void Walk();
    void EnemyFirstStateControl() { Idle(); }
    /// No caller: the sprint pose.
    void Sprint();
    /// Sets the animator float "Speed".
    void AnimSpeed(float value);

    // ---- alert and firing ----
    /// The detector's alert: this enemy raised it; the group runs with no wait.
    void EnemyAlert();
    /// At the cover path's second waypoint: takes cover and starts firing.
    void TakeCoverShoot(gameplay::splineMove* mover);
    /// The damage component's shoot-back event: stops walking and starts firing (once per
    /// subscription).
    void OnShoot();
    /// Subscribes OnShoot to the damage component's shoot-back event.
    void GunActionChange();
    /// No caller (takes two points): a pooled enemy bullet along `direction`.
    void ShootTarget(engine::Vector3 position, engine::Vector3 direction);

    // ---- animation and scene event receivers ----
    /// End of the aim-ready clips: fire again.
    void ReadyShot();
    void Reload();
    void ApplyAnimationMotion();
    void AnimReload(float value) { reloadBool = value != 0.0f; }
    void EnemyHitAnimControl();
    void AutoShotControl();
    void RigReCreate();
    void SetDamage(int value) { Damage = value; }

    // ---- queries ----
    [[nodiscard]] EnemyStates state() const { return _enemyState; }
    [[nodiscard]] bool IsCoverEnemy() const;
    /// The spawner among the enemy's parents (found when it starts; held
    /// weakly, since the spawner owns the enemy).
    [[nodiscard]] engine::Ref<EnemySpawner> enemySpawner() const;
    /// Cycle position of the running fire loop (0 before the first shot).
    [[nodiscard]] int shootCount() const { return shootCount_; }

    // ---- fields ----
    EnemyStates _enemyState = EnemyStates::Idle;
    EnemyType enemyType = EnemyType::RifleEnemy;
    EnemyLevelType enemyLevelType = EnemyLevelType::Basic;
    std::vector<std::string> animString;
    std::vector<std::string> animString2;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimationController> animController;
    int Damage = 5;
    float ShootRate = 1.0f;
    float shootStartTime = 0.0f;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::Transform> MuzzlePoint;
    engine::Ref<engine::GameObject> oneShotMuzzleFX;
    std::shared_ptr<engine::AudioClip> SoundShoot;
    engine::Ref<engine::AudioSource> Audio;
    engine::Ref<platform::AimIK> aimIKcomponent;
    engine::Vector3 AimOffset{0.0f, 0.0f, 1.0f};
    engine::Ref<platform::AimController> aimcontroller;
    engine::Ref<platform::LookAtController> lookAtController;
    engine::Ref<platform::TwoHandGrip> secondHandOnGun;
    bool isAlerted = false;
    bool isTriggerAlert = false;
    bool onShoot = false;
    bool autoShot = false;
    engine::Ref<engine::GameObject> bullet;
    bool reloadBool = false;
    float ShootForce = 100.0f;

private:
    void PlayPose(Pose pose);
    void AimAtPlayer();
    void ClearAim();
    engine::Routine TargetRoutine();
    engine::Routine FireLoop();
    /// One shot of the loop (its cycle step, the hurt, sound, flash and reload).
    void Shoot();
    void HurtPlayer();
    void MuzzleFlash();
    [[nodiscard]] bool LoopMustEnd() const;
    engine::Routine AutoShot();
    /// The object's damage component (asked several times a frame in a fight).
    [[nodiscard]] DamageManager* Damageable() const;

    engine::WeakHandle<EnemySpawner> enemySpawner_;
    engine::CachedComponent<DamageManager> damageable_;
    // Fire-loop state (one running loop per enemy in play).
    int waitCoverTime_ = 3;
    float loopStart_ = 0.0f;
    bool isCoverEnemy_ = false;
    int shootCount_ = 0;
    float reloadStartTime_ = 0.0f;
    bool autoShotPending_ = false;
};

}  // namespace Controller
