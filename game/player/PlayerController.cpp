/*
 * Runs the player object from its wiring in Awake and Start, through the work of each frame, to
 * its release in OnDestroy. Update first records whether the finger is down and deals with a new
 * press, then times out the aim, ramps the aim IK weight and checks whether an alerted enemy has
 * come into view. These steps share touchHold, shotState, fpsOpenTime and the IK timer, and
 * several depend on the camera manager's current game state. Managers are looked up at the moment
 * of use and tested, so a step whose manager is absent does nothing.
 */
#include "game/player/PlayerController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PathControllers.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

using Managers::CameraManager;
using GameState = CameraManager::GameState;

namespace {
constexpr int kUiLayer = 5;
}

void PlayerController::Awake() {
    // Takes whichever path controller is registered at this moment; one created later is not
    // picked up here.
    paths = PathController::pathController();
    // A mover assigned beforehand wins over the one found on this object.
    if (!playerPath) playerPath = GetComponent<gameplay::splineMove>();
    // The mover's pause-and-animate plays the player's trigger and asks for the third-person view.
    if (playerPath) {
        // Held weakly: the mover belongs to the player's own object.
        std::weak_ptr<engine::Object> weak = weak_from_this();
        // The raw this pointer is used only after the weak reference proves the player is alive.
        // The camera change needs nothing from the player, so it stands outside that test.
        playerPath->resumeAnimation = [this, weak](const std::string& anim) {
            if (const auto alive = weak.lock(); alive && !alive->IsDestroyed()) PlayTrigger(anim);
            if (const auto& director = CameraManager::Instance())
                director->SetGameState(GameState::PlayerTPS);
        };
    }
    if (characterControl) characterControl->SetActive(true);
    // The starting weapon class comes from the shop's selection once the
    // economy lands; until then the scene's CurrentWeapon stands.
}

void PlayerController::OnEnable() {
    gunClipControl = static_cast<float>(PlayerData::GunAmmo());
}

void PlayerController::Start() {
    if (!_audioManager) {
        if (auto managers = engine::FindWithTag("Managers"))
            _audioManager = managers->GetComponent<Managers::AudioManager>();
    }
    // Bound to this object, so it needs the matching removal in OnDestroy; otherwise a shot fired
    // later would call into a destroyed player.
    Gun::GunShooted() += engine::Delegate<void()>(this, &PlayerController::Gun_GunShooted);
    // The HUD learns of the new player here rather than on creation: the screens' registry is
    // a single instance that its first read settles, and a player made before the screens
    // would settle it to none.
    if (const auto view = TopBarViewModel::FindView()) {
        ShowHud(view->pistolChangeImage, true);
        ShowHud(view->sniperChangeImage, false);
    }
    ShowBulletsLeft(MagazineCapacity(CurrentWeapon) - SniperShootCount);
    // The player arrives as a prefab after the rig's scene: its views follow it from here.
    if (const auto& director = CameraManager::Instance()) {
        // Without a third-person model the views follow the player object itself.
        director->WirePlayerRig(tpsCharacter ? engine::RefTo(&tpsCharacter->transform())
                                             : engine::RefTo(&transform()));
    }
}

// TrackFinger comes first so that AimTimeOut sees this frame's touchHold. A press that belongs to
// the UI ends the frame here, but only on the frame the button goes down; while it stays held, the
// later steps run as usual.
void PlayerController::Update() {
    TrackFinger();
    if (engine::Input::GetMouseButtonDown(0) && HandlePress()) return;
    DeveloperKeys();
    AimTimeOut();
    RampAimIK();
    SightEnemies();
    LowHealthIncreaser();
}

void PlayerController::TrackFinger() {
    if (engine::Input::GetMouseButton(0)) {
        // Stays true from the press until the frame of the release, whichever of the two branches
        // sees that release.
        touchHold = !engine::Input::GetMouseButtonUp(0);
    } else if (touchHold && engine::Input::GetMouseButtonUp(0)) {
        touchHold = false;
    }
}

// Returns true when the press belongs to the UI, which makes Update skip its remaining steps.
bool PlayerController::HandlePress() {
    const auto& director = CameraManager::Instance();
    // Arms the gun on the first press in the aim view, while the player is idle and isGunControl
    // is still false. It runs before the UI tests, so a press that turns out to be on a button
    // arms it too.
    if (director && director->currentGameState == GameState::PlayerFPS && !isGunControl &&
        playerState == PlayerState::Idle) {
        isGunControl = true;
        shotState = ShotState::ShotisReady;
    }
    auto& events = engine::ui::EventSystem::Current();
    if (events.IsPointerOverGameObject()) return true;
    // Even with the pointer off the UI, a selected object on the UI layer still claims the press.
    const auto selected = events.currentSelectedGameObject();
    return selected && selected->layer() == kUiLayer;
}

void PlayerController::DeveloperKeys() {
#ifdef SCOPELINE_DEV_KEYS
    // GetKey holds for as long as the key is down, so the coins are added again on each frame of a
    // long press.
    if (engine::Input::GetKey(engine::KeyCode::C)) {
        if (playerPath) playerPath->ChangeSpeed(20.0f);
        if (const auto& inventory = Managers::InventoryManager::Instance()) {
            inventory->AddCoin(1000000);
        }
        TopBarViewModel::ShowCoins();
    }
    if (engine::Input::GetKey(engine::KeyCode::D)) KillAllEnemies();
    if (engine::Input::GetKey(engine::KeyCode::V)) {
        // A missing level manager yields an empty reference, so the one test covers both no
        // manager and no level.
        if (const auto& level = LevelManager::Instance() ? LevelManager::Instance()->CurrentLevel
                                                         : engine::Ref<LevelBehaviour>())
            level->LevelCompleteState(LevelCompleteFactory::CreateLevelSuccessFinishedArgs());
    }
#endif
}

#ifdef SCOPELINE_DEV_KEYS
// Sends each enemy through the ordinary damage path, with the head as the hit object when there is
// one, and then reports the death to the enemy manager.
void PlayerController::KillAllEnemies() {
    const auto& waves = Managers::EnemyManager::Instance();
    if (!waves) return;
    // A copy: deaths take enemies off the list.
    const auto enemies = waves->enemyList;
    for (const auto& enemy : enemies) {
        if (!enemy) continue;
        const auto damage = enemy->GetComponent<DamageManager>();
        // Enemies already dying are left to fall: the key is held over many frames.
        if (!damage || damage->IsDying()) continue;
        engine::Ref<AsBullet> bullet;
        // Each enemy gets a bullet of its own to pass along with the damage. With no CurrentBullet
        // the reference stays empty and the damage is still applied.
        if (CurrentBullet) {
            auto shot = engine::Instantiate(CurrentBullet, engine::Vector3{0.0f, 0.0f, 0.0f},
                                            CurrentBullet->transform().rotation());
            bullet = shot->GetComponent<AsBullet>();
        }
        const auto head = enemy->GetComponentInChildren<Hit_Head>();
        const auto hit = head ? head->gameObject() : engine::Ref<engine::GameObject>();
        damage->ApplyDamage(300, engine::Vector3{0.0f, 0.0f, 0.0f}, hit,
                            engine::Vector3{0.0f, 0.0f, 0.0f}, false, 3.0f, 1, bullet);
        waves->EnemyDead(1.0f);
    }
}
#endif

// Leaves the aim view once more than a second has passed since fpsOpenTime. A held finger keeps
// moving that stamp forward: with aim opened at 10 and the finger lifted at 12, the player drops
// back to cover on the first frame after 13.
void PlayerController::AimTimeOut() {
    const auto& director = CameraManager::Instance();
    if (!director || director->currentGameState != GameState::PlayerFPS) return;
    const float now = engine::Time::time();
    if (now - fpsOpenTime > 1.0f) {
        // Covers a stamp that is already over a second old while the finger is down: it is renewed
        // instead of ending the aim.
        if (touchHold) {
            fpsOpenTime = now;
            return;
        }
        // A stamp of exactly zero counts as no aim under way, so it does not time out.
        if (fpsOpenTime == 0.0f) return;
        PlayTrigger(stopAnimString);
        director->SetGameState(GameState::PlayerCover);
        // Replaces all the flags, including the one ShotAnimIsDone tests, so the next aim can go
        // through that method again.
        shotState = ShotState::ShotisNotReady;
    }
    if (touchHold && director->currentGameState == GameState::PlayerFPS) fpsOpenTime = now;
}

// Raises the aim IK weight in a straight line over ikduration seconds. With a duration of 0.5, a
// timer at 0.25 gives a weight of 0.5. LookAtIK is held at zero throughout the ramp so that the
// two solvers do not pull together.
void PlayerController::RampAimIK() {
    if (ikWeight < 1.0f && !Reloading) {
        iktimer += engine::Time::deltaTime();
        ikWeight = std::clamp(iktimer / ikduration, 0.0f, 1.0f);
        if (const auto& director = CameraManager::Instance()) {
            if (director->AimIK) director->AimIK->solver.IKPositionWeight = ikWeight;
            if (director->LookAtIK) director->LookAtIK->solver.IKPositionWeight = 0.0f;
        }
    } else {
        // Reloading ends the ramp as well: with ikWeight at 1 it does not go on until something
        // lowers the weight again, as ResetIKWeight does.
        ikWeight = 1.0f;
    }
}

// Looks for the first enemy whose head is on screen and in plain line of sight, then tells the
// enemy manager once. EnemiesAreShown is set at that point, so later frames return at the top and
// skip the raycasts.
void PlayerController::SightEnemies() {
    const auto& enemies = Managers::EnemyManager::Instance();
    if (!enemies || !enemies->EnemiesAreAlerted || EnemiesAreShown) return;
    const auto camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform().position();
    for (const auto& enemy : enemies->enemyList) {
        if (!enemy) continue;
        // An enemy without a head hit-box cannot be sighted; it is skipped.
        const auto head = enemy->GetComponentInChildren<Hit_Head>();
        if (!head) continue;
        const engine::Vector3 target = head->transform().position();
        const engine::Vector3 viewport = camera->WorldToViewportPoint(target);
        // Viewport coordinates run from 0 to 1 across the picture, so an x of 1.2 lies beyond the
        // right edge. This cheap test comes before the raycast.
        if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) continue;
        engine::RaycastHit hit;
        engine::QueryParams query;
        if (!engine::Physics::Raycast(eye, target - eye, hit, query) || !hit.collider) continue;
        // The first collider hit must sit under a DamageManager. A wall in between fails this,
        // while another enemy standing in front passes.
        if (!hit.collider->GetComponentInParent<DamageManager>()) continue;
        enemies->EnemiesRunCover(false);
        EnemiesAreShown = true;
        return;
    }
}

// The same name fills both string arguments of the animation call. Without an animation controller
// the request is dropped.
void PlayerController::PlayTrigger(const std::string& trigger, bool rootMotion) {
    if (_animationController)
        _animationController->AnyStateAnimControl(trigger, trigger, rootMotion);
}

// ---- loadout ----------------------------------------------------------------

void PlayerController::SwapWeapon() {
    // A weapon class other than these two hides both models. After HideWeapons, calling this
    // brings the current one back.
    if (Pistol) Pistol->SetActive(CurrentWeapon == Enumerations::CoverWeapon::Pistol);
    if (SniperRifle) SniperRifle->SetActive(CurrentWeapon == Enumerations::CoverWeapon::Sniper);
}

void PlayerController::HideWeapons() {
    if (Pistol) Pistol->SetActive(false);
    if (SniperRifle) SniperRifle->SetActive(false);
}

// ---- animation-event targets ---------------------------------------------------

void PlayerController::WireAnimEvent() {
    if (const auto& levels = LevelManager::Instance()) {
        if (const auto& level = levels->CurrentLevel; level && level->wireAnimator)
            level->wireAnimator->SetTrigger("WireAnim");
    }
    // Full-body IK is released even when there is no level animator to trigger; fullbodyIK and
    // fullbodyIKNonAnim are what raise the weight again for the sniper rifle.
    if (Character && Character->BipedIK) Character->BipedIK->solver.IKPositionWeight = 0.0f;
}

void PlayerController::FootStepSound() {
    if (const auto& sounds = Managers::HitSfxManager::Instance())
        sounds->RequestSound(Managers::HitObjectType::footstep, &transform(),
                             transform().position(), 0.1f, 0.0f);
}

// Undoes the wiring of Awake and Start before the base class does its own teardown.
void PlayerController::OnDestroy() {
    playerWaypoint.Reset();
    SelectA_playerWaypoint.Reset();
    SelectB_playerWaypoint.Reset();
    paths.Reset();
    lookTarget.Reset();
    // The callback captures this object and the mover may be held elsewhere, so it is cleared
    // here.
    if (playerPath) playerPath->resumeAnimation = nullptr;
    Gun::GunShooted() -= engine::Delegate<void()>(this, &PlayerController::Gun_GunShooted);
    SingletonBehaviour<PlayerController>::OnDestroy();
}

// The path registry reference is left out of the list because Awake fills it at run time. The two
// receivers give methods a name they can be called by.
void PlayerController::Describe(engine::Describer& d) {
    d.Field("touchHold", touchHold)
        .Field("shotState", shotState)
        .Field("playerState", playerState)
        .Field("Reloading", Reloading)
        .Field("playerPath", playerPath)
        .Field("isGunControl", isGunControl)
        .Field("CurrentBullet", CurrentBullet)
        .Field("_animationController", _animationController)
        .Field("tpsCharacter", tpsCharacter)
        .Field("fpsButtonClicked", fpsButtonClicked)
        .Field("coverFirstShoot", coverFirstShoot)
        .Field("lookTarget", lookTarget)
        .Field("lookControl", lookControl)
        .Field("dead", dead)
        .Field("enemyBullet", enemyBullet)
        .Field("characterControl", characterControl)
        .Field("characterFBX", characterFBX)
        .Field("startAnimString", startAnimString)
        .Field("stopAnimString", stopAnimString)
        .Field("CurrentWeapon", CurrentWeapon)
        .Field("aimAnimString", aimAnimString)
        .Field("crossHairString", crossHairString)
        .Field("bazookaHitString", bazookaHitString)
        .Field("gunClipControl", gunClipControl)
        .Field("Health", Health)
        .Field("maxHealth", maxHealth)
        .Field("healParticle", healParticle)
        .Field("particleLifeTime", particleLifeTime)
        .Field("SniperRifle", SniperRifle)
        .Field("Pistol", Pistol)
        .Field("sniperRecoilShakeSource", sniperRecoilShakeSource)
        .Field("mineExplosionShakeSource", mineExplosionShakeSource)
        .Field("GunControl", GunControl)
        .Field("Character", Character)
        .Field("ikduration", ikduration)
        .Field("KestrelleSelectionLineTemplate", KestrelleSelectionLineTemplate)
        .Field("playerWeaponSkin", playerWeaponSkin)
        .Field("playerRocketSkin", playerRocketSkin)
        .Field("playerArmorSkin", playerArmorSkin)
        .Receiver("ReloadAnimCompleted", [this] { ReloadAnimCompleted(); })
        .Receiver("InitializePlayer", [this] { InitializePlayer(); });
    // Clip events reach the player through CharacterAnimationEvents on the model.
}

}  // namespace Controller
