#pragma once
// The player on its rail: one component on the player's rig, next to the
// player's path mover. It holds the movement state (standing at a cover or
// walking), the two readiness bits that gate every shot, the weapon class in
// use and the aim settings of the current cover stop. Each frame it tracks
// the finger, arms the gun on a press while the scope camera is live, drops
// out of aim after one second (game time) without a touch, ramps the aim IK
// weight and looks for alerted enemies that have come into view. Covers hand
// it their orders through CoverStopAnim; the camera director, the enemies
// and the gun read and set its fields. Developer keys (C, D, V) exist only
// in builds with SCOPELINE_DEV_KEYS. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Impulse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/player/AnimationController.h"
#include "game/player/CharacterHolder.h"
#include "game/player/PlayerEnums.h"

namespace gameplay {
class splineMove;
}
namespace engine {
class Rigidbody;
}
namespace Models {
class CharacterData;
}
namespace Managers {
class AudioManager;
}

namespace Controller {

class AnimatorGun;
class PathController;
class WPController;
class SelectionWPController;

class PlayerController : public Utilities::SingletonBehaviour<PlayerController> {
public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    /// Drops the links to the level's paths (they refer back to the player).
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- cover stops and walking on ----
    /// A cover's orders at its waypoint (`pauseTime`, `weaponType` and
    /// `isControl` are not used).
    void CoverStopAnim(float pauseTime, const std::string& stopAnim, const std::string& starAnim,
                       const std::string& aimString, const std::string& crosshairTypeString,
                       const std::string& BazookHitCamString, Enumerations::CoverWeapon weaponType,
                       engine::Ref<engine::Transform> lookpos, float currentSpeed, bool isControl,
                       Enumerations::CoverEnums coverType);
    /// Turns the player (yaw only) and the crosshair target toward lookTarget over 0.5 s.
    void TargetPathChange();
    engine::Routine SmoothLookAt(engine::Vector3 worldPoint, engine::Vector3 upAxis,
                                 float duration);
    engine::Routine SmoothLookAt2(engine::Vector3 worldPoint, engine::Vector3 upAxis,
                                  float duration);
    /// Walks on from the current cover with the trigger `animState`.
    void MoveForwardFront(const std::string& animState);
    /// Leaves aim after a cleared wave: after `time` (game time) walks on
    /// when ammunition and waves remain (or in an escape level); the aim and
    /// character transforms are reset in every case.
    engine::Routine OpenTps(float time);
    void Escape();
    void EscapeForwardFront(const std::string& animState);
    void enemyLookAroundAfterMove();
    void ExplodePlayer();
    /// Returns spent effects to the pool and then destroys exploded objects;
    /// nothing at all when there are no spent effects.
    void RecycleFxs();
    void destroyExplodedObject();
    /// Moves `object` in a straight line to `target` over `moveTime` (game
    /// time), ending exactly on it. For scene bindings; nothing calls it.
    static engine::Routine MoveAndRotateFollow(engine::Ref<engine::GameObject> object,
                                               engine::Vector3 target, float moveTime);
    /// Starts that move on this controller; it always takes 2 s.
    void doMoveAndRotate(engine::Ref<engine::GameObject> object, engine::Vector3 target,
                         float moveTime);

    // ---- aim transitions ----
    engine::Routine FPSOpen();
    void fpsAnimation();
    void ResetIKWeight();
    /// Resolves a random aim pose, then places the cameras for it.
    void SetAimString();
    void SetCamSide();
    /// Animation event: the firing pose is reached (once per aim).
    void ShotAnimIsDone();
    void ShotIsNotReady();
    /// Back to the stop pose after a rocket hit.
    engine::Routine OpenTpsShot(float time);
    void ChangeCoverState();
    engine::Routine AnimateValue(float duration);
    void StopAnimateRoutine();
    /// Ramps the director's aim IK weight from 0 to 1 over `duration` (game
    /// time), holding the look-at weight at 0. For scene bindings; nothing calls it.
    engine::Routine AnimateValueOverTime(float duration);
    void fullbodyIK();
    void fullbodyIKNonAnim(bool enable);

    // ---- path-choice lanes ----
    /// Draws one lane per branch toward the first two covers of each.
    void ShowWaypointLanes();
    /// 0 or 1 marks that lane chosen (it fades out after 1 s, the other goes
    /// at once) and empties the list; a negative index removes every lane.
    void DestroyWaypointLanes(int selectionIndex);

    // ---- reload and shot bookkeeping ----
    /// The gun's shot: count it, alert on a sniper shot, kick the camera.
    void Gun_GunShooted();
    void CheckForReload();
    void recoil();
    void ReloadGun();
    /// Animation event at the end of the reload: the magazine is full again.
    void ReloadAnimCompleted();
    /// Per level: counts and reload cleared, crosshair target centred.
    void InitializePlayer();
    /// The magazine of a weapon class: the equipped weapon's capacity (0 without one).
    [[nodiscard]] static int MagazineCapacity(Enumerations::CoverWeapon type);
    /// The top bar's bullet indicator shows "x" and `remaining`.
    static void ShowBulletsLeft(int remaining);

    // ---- loadout and character model ----
    /// Replaces the character model under characterFBX with the active
    /// character's packaged one and wires it to the gun, the IK and the
    /// camera director. A type without a packaged model, or a model without
    /// CharacterHolder, is logged and the current model stays.
    void SpawnCharacterModel();
    /// Replaces the hand models with the equipped sniper rifle and pistol.
    void SpawnWeapon();
    /// Shows the anchor of CurrentWeapon only (none for the rocket launcher).
    void SwapWeapon();
    void HideWeapons();
    /// Collects every rigid body of the player and freezes them.
    void RagdollBodiesSet();
    /// Freezes (true) or frees the ragdoll; freeing also turns gravity on.
    void RagdollBodiesIsKinematic(bool activate);

    // ---- health and death ----
    /// Each frame: slow regeneration of low health in the cover view.
    void LowHealthIncreaser();
    /// Shows Health on the top bar, with the white trail following.
    void UpdatePlayerUI();
    /// Heals from the med-kit stock (at least 10 below the maximum).
    void UseMedKit();
    /// Heals after a rewarded video (at least 10 below the maximum).
    void UseMedkitWithAd();
    void RegenerateHealth();
    void PlayHealFX();
    /// Death: vibration, the death camera on the player and the enemy,
    /// "Dying", then after `time` the level fails with "Player_Died".
    engine::Routine PlayerDying(float time, engine::Ref<engine::Transform> enemyTransform);
    /// Health ran out: the revive popup once per level, else death after 1 s.
    void OfferReviveOrDie(engine::Ref<engine::Transform> enemyTransform);
    /// Brings the top bar's low-health darkening up to date.
    void CheckLowHealthDarkerEffect();
    /// The top bar's hit flash.
    static void SetDamageFlash(bool on);
    /// The current character's health at its upgrade level; `maxHealth` when
    /// there is no character manager or its character has no health.
    [[nodiscard]] int MaxHealth() const;

    // ---- animation-event targets ----
    void WireAnimEvent();
    void FootStepSound();
    void DeadAnimEvent() {}

    // ---- fields ----
    bool touchHold = false;
    ShotState shotState = ShotState::ShotisNotReady;
    PlayerState playerState = PlayerState::Idle;
    bool Reloading = false;
    engine::Ref<gameplay::splineMove> playerPath;
    bool isGunControl = false;
    engine::Ref<engine::GameObject> CurrentBullet;
    engine::Ref<AnimationController> _animationController;
    engine::Ref<engine::GameObject> tpsCharacter;
    float firstSessionTime = 0.0f;
    bool fpsButtonClicked = false;
    bool coverFirstShoot = false;
    engine::Ref<PathController> paths;
    engine::Ref<engine::Transform> lookTarget;
    bool lookControl = false;
    bool dead = false;
    engine::Ref<engine::GameObject> enemyBullet;
    engine::Ref<engine::GameObject> characterControl;
    engine::Ref<engine::GameObject> characterFBX;
    engine::Ref<Managers::AudioManager> _audioManager;
    engine::Ref<engine::GameObject> KestrelleSelectionLineTemplate;
    std::string startAnimString = "Walk";
    std::string stopAnimString = "Walk";
    Enumerations::CoverWeapon CurrentWeapon = Enumerations::CoverWeapon::Sniper;
    std::string aimAnimString = "RandomAim";
    std::string crossHairString = "RandomAim";
    std::string bazookaHitString = "RandomAim";
    float gunClipControl = 0.0f;
    float fpsOpenTime = 0.0f;
    int Health = 100;
    /// The health of a player without a character to read it from.
    int maxHealth = 100;
    float healthIncreaserDelay = 0.5f;
    float healthIncreaser = 0.0f;
    engine::Ref<engine::GameObject> healParticle;
    float particleLifeTime = 5.0f;
    int SniperShootCount = 0;
    int PistolShootCount = 0;
    engine::Ref<WPController> playerWaypoint;
    engine::Ref<SelectionWPController> SelectA_playerWaypoint;
    engine::Ref<SelectionWPController> SelectB_playerWaypoint;
    engine::Ref<engine::GameObject> SniperRifle;
    engine::Ref<engine::GameObject> Pistol;
    engine::Ref<engine::ImpulseSource> sniperRecoilShakeSource;
    engine::Ref<engine::ImpulseSource> mineExplosionShakeSource;
    engine::Ref<AnimatorGun> GunControl;
    engine::Ref<CharacterHolder> Character;
    std::vector<engine::Ref<engine::GameObject>> WaypointLanes;
    float ikWeight = 1.0f;
    float ikduration = 1.0f;
    float iktimer = 0.0f;
    bool EnemiesAreShown = false;
    engine::RoutineHandle coverAnimationRoutine;
    std::shared_ptr<Models::CharacterData> _activeCharacterData;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollBodies;
    engine::Ref<engine::GameObject> _sniperOnScene;
    engine::Ref<engine::GameObject> _pistolOnScene;
    /// The launcher, ammunition and armour models the shop dresses (the
    /// armour's renderer has two materials).
    engine::Ref<engine::GameObject> playerWeaponSkin;
    engine::Ref<engine::GameObject> playerRocketSkin;
    engine::Ref<engine::GameObject> playerArmorSkin;

private:
    /// Plays a trigger through the model's animator wrapper (when there is one).
    void PlayTrigger(const std::string& trigger, bool rootMotion = false);
    void TrackFinger();
    /// Arms on a press in the scope view; true when the press landed on the interface.
    bool HandlePress();
    void DeveloperKeys();
#ifdef SCOPELINE_DEV_KEYS
    /// The D key: a 300 head hit on every enemy of the wave.
    void KillAllEnemies();
#endif
    void AimTimeOut();
    void RampAimIK();
    void SightEnemies();
    void ResetCharacterTransforms();
};

}  // namespace Controller
