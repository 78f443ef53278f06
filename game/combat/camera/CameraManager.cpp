/*
 * Switches the game between its state cameras and sets up the weapon, aiming and screen buttons
 * that go with them. SetGameState queues a request, ProcessNextAction starts it as a routine, and
 * ActivateCameraWithDelay does the switch, marking the manager Changing until it is done so that
 * later requests wait their turn. Closed and ActivateFROMEvent react to blend notices by testing
 * which camera is live. Update drives the reticle in the scope view and sends a follow view that
 * lasts too long back to cover. The rows in stateCameras are the table these steps share.
 */
#include "game/combat/camera/CameraManager.h"

#include <algorithm>

#include "engine/camera/Impulse.h"
#include "engine/core/Asset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiAssets.h"
#include "game/combat/camera/SlowMotionManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AimReticle.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/FPSInputController.h"
#include "game/player/weapons/Gun.h"

namespace Managers {

using Controller::PlayerController;
using Enumerations::CoverWeapon;

namespace {
// Compared in Update with real time since the last switch, so slow motion does not lengthen it:
// after a switch at 40.0 s the fallback is open from 55.0 s.
constexpr float kFallbackSeconds = 15.0f;

std::string TextOf(const std::exception& e) {
    if (const auto* engineError = dynamic_cast<const engine::Exception*>(&e))
        return engineError->ToString();
    return e.what();
}

/// Runs one guarded step of a change; a failure is logged and the change goes on.
template <class F>
void Guarded(bool asError, F&& step) {
    // Exceptions that do not derive from std::exception are not caught here and leave the calling
    // routine. asError picks the log level only; either way the caller carries on with its next
    // step.
    try {
        step();
    } catch (const std::exception& e) {
        if (asError)
            engine::LogError(TextOf(e));
        else
            engine::LogWarning("Vyx Warning: " + TextOf(e));
    }
}

void SetActive(const engine::Ref<engine::VirtualCamera>& camera, bool active) {
    if (camera) camera->gameObject()->SetActive(active);
}

// False without a player, so PassesIgnoreTest, when given a list, then stops a request whose
// canOpen is true.
bool IsWalking() {
    const auto& player = PlayerController::Instance();
    return player && player->playerState == Controller::PlayerState::Walk;
}

CoverWeapon CurrentWeapon() {
    const auto& player = PlayerController::Instance();
    return player ? player->CurrentWeapon : CoverWeapon::Sniper;
}
}  // namespace

// The strings are the names under which the describer knows the fields, spelled like the members,
// orginalFOW and bulletspeed included. Changing one cuts it off from data that uses the old name.
void CameraManager::StateCameraPair::Describe(engine::Describer& d) {
    d.Field("gameState", gameState)
        .Field("camera", camera)
        .Field("delay", delay)
        .Field("close", close)
        .Field("noFollowBeforeClose", noFollowBeforeClose)
        .Field("changeBulletSpeed", changeBulletSpeed)
        .Field("bulletspeed", bulletspeed)
        .Field("doSlow", doSlow)
        .Field("scope", scope)
        .Field("scopeObject", scopeObject)
        .Field("aimtarget", aimtarget)
        .Field("orginalFOW", orginalFOW)
        .Field("orginalDistance", orginalDistance)
        .Field("scopeDistance", scopeDistance)
        .Field("openIK", openIK)
        .Field("fullbodyIK", fullbodyIK)
        .Field("isSelection", isSelection)
        .Field("CoverTargetGroup", CoverTargetGroup)
        .Field("AddEnemiesToCoverTarget", AddEnemiesToCoverTarget);
}

void CameraManager::Describe(engine::Describer& d) {
    d.Field("stateCameras", stateCameras)
        .Field("currentGameState", currentGameState)
        .Field("CoverTargetGroup", CoverTargetGroup)
        .Field("PlayerDieTargetGroup", PlayerDieTargetGroup)
        .Field("AimIK", AimIK)
        .Field("LookAtIK", LookAtIK)
        .Field("fullbody", fullbody)
        .Field("MainCamera", MainCamera)
        .Field("CrossHairLookAt", CrossHairLookAt)
        .Field("ScopeBg", ScopeBg);
    // The string is the name given to the describer for each method, so renaming the method alone
    // changes nothing for callers by name. The lambdas hold this and must not be called after the
    // manager is gone.
    d.Receiver("ActivateFROMEvent", [this] { ActivateFROMEvent(); });
    d.Receiver("Closed", [this] { Closed(); });
    d.Receiver("ActivateToEvent", [this] { ActivateToEvent(); });
    d.Receiver("BlendToCompleteEvent", [this] { BlendToCompleteEvent(); });
}

void CameraManager::Awake() {
    gameStateQueue.clear();
    gameStateActionQueue.clear();
}

void CameraManager::Start() {
    // Changed means idle: SetGameState starts a request at once only in this state and otherwise
    // leaves it queued.
    currentCameraManagerState = CameraManagerState::Changed;
    engine::ImpulseManager::Instance().SetIgnoreTimeScale(false);
    FillShortcuts();
}

void CameraManager::FillShortcuts() {
    const auto cameraOf = [this](GameState s) {
        const auto* row = Row(s);
        return row ? row->camera : engine::Ref<engine::VirtualCamera>();
    };
    playercovercam = cameraOf(GameState::PlayerCover);
    enemyDieCam = cameraOf(GameState::EnemyDie);
    bazookaHitCam = cameraOf(GameState::BazookaHitCam);
    playerBigEnemyPosCam = cameraOf(GameState::PlayerBigEnemyPos);
    FullFollowCamera = cameraOf(GameState::BulletFollow1);
    HalfFollowCamera = cameraOf(GameState::BulletFollow2);
    // FPSCamera is set only for a camera of kind Single; another kind leaves it empty, though the
    // row itself still uses that camera.
    const auto fps = cameraOf(GameState::PlayerFPS);
    FPSCamera = fps && fps->Kind() == engine::CameraKind::Single
                    ? fps
                    : engine::Ref<engine::VirtualCamera>();
}

// Returns the first row for the state, so a second row with the same state is not reached through
// here. The pointer leads into stateCameras and must not be kept across a change of that list, nor
// across a wait in a routine.
CameraManager::StateCameraPair* CameraManager::Row(GameState state) {
    const auto it =
        std::find_if(stateCameras.begin(), stateCameras.end(),
                     [state](const StateCameraPair& r) { return r.gameState == state; });
    return it == stateCameras.end() ? nullptr : &*it;
}

// Goes by the camera object's activity in the scene and not by currentGameState, which changes
// earlier in a switch than the cameras do.
bool CameraManager::IsLive(GameState state) {
    const auto* row = Row(state);
    return row && row->camera && row->camera->gameObject()->activeInHierarchy();
}

// ---- requests ---------------------------------------------------------------------

void CameraManager::SetGameState(GameState newGameState, Action BeforeDelay, Action AfterDelay,
                                 float delay, bool takeit) {
    // Without takeit a request is dropped if the same state already waits in the queue or is the
    // current one. Example: in PlayerCover with PlayerTPS queued, PlayerTPS and PlayerCover are
    // both refused and EnemyDie is accepted. takeit passes this test but not the one in
    // ActivateCameraWithDelay, which ends early if the target is already current.
    const bool waiting = std::find(gameStateQueue.begin(), gameStateQueue.end(), newGameState) !=
                         gameStateQueue.end();
    const bool accepted = waiting ? takeit : (takeit || newGameState != currentGameState);
    if (!accepted) return;
    // The state and its action go into two queues at the same place. ProcessNextGameState relies
    // on that, as it takes the state from the front and not from the action, so the queues must
    // also be cleared together.
    gameStateQueue.push_back(newGameState);
    gameStateActionQueue.push_back([this, before = std::move(BeforeDelay),
                                    after = std::move(AfterDelay),
                                    delay] { ProcessNextGameState(before, after, delay); });
    if (currentCameraManagerState == CameraManagerState::Changed) ProcessNextAction();
}

void CameraManager::ProcessNextAction() {
    if (gameStateActionQueue.empty()) return;
    // The action is taken out of the queue before it runs, because it may lead to calls that
    // change the same queue.
    auto action = std::move(gameStateActionQueue.front());
    gameStateActionQueue.pop_front();
    action();
}

void CameraManager::ProcessNextGameState(Action BeforeDelay, Action AfterDelay, float delay) {
    if (gameStateQueue.empty()) return;
    const GameState next = gameStateQueue.front();
    gameStateQueue.pop_front();
    StartRoutine(
        ActivateCameraWithDelay(next, std::move(BeforeDelay), std::move(AfterDelay), delay));
}

// Forgets waiting requests and opens the manager for new ones. A routine already started is not
// stopped, and currentGameState keeps its value.
void CameraManager::ResetCameraManager() {
    ClearQueues();
    currentCameraManagerState = CameraManagerState::Changed;
}

void CameraManager::ClearQueues() {
    gameStateQueue.clear();
    gameStateActionQueue.clear();
}

engine::Routine CameraManager::ActivateCameraWithDelay(GameState target, Action BeforeDelay,
                                                       Action AfterDelay, float delay) {
    // The row's times are read before the first wait and this pointer is not used after it; later
    // steps look the row up again. A state without a row has 0 for both times.
    const auto* first = Row(target);
    const float rowDelay = first ? first->delay : 0.0f;
    const float close = first ? first->close : 0.0f;
    co_await engine::WaitSeconds(rowDelay);
    co_await engine::WaitSeconds(delay);
    if (currentGameState == GameState::PlayerFPS && target == GameState::PlayerCover)
        co_await engine::NextFrame();
    // Tested after the waits, because another change may have reached the target in the meantime.
    if (target == currentGameState) co_return;

    // From here to the end of the close time new requests only queue up. previousGameState must be
    // stored before currentGameState is overwritten; ActivateFROMEvent reads it to recognise a
    // return from the scope.
    currentCameraManagerState = CameraManagerState::Changing;
    previousGameState = currentGameState;
    currentGameState = target;
    const auto rowOrThrow = [this, target]() -> StateCameraPair& {
        auto* row = Row(target);
        if (!row)
            throw engine::InvalidOperationException("Sequence contains no matching element (" +
                                                    engine::EnumToString(target) + ")");
        return *row;
    };
    // Without a row the lookup throws first, so activeCamera keeps its old value and neither the
    // event nor BeforeDelay runs. AfterDelay has a guard of its own and runs even then. Both
    // callbacks come after the waits and before the cameras switch.
    Guarded(true, [&] {
        activeCamera = rowOrThrow().camera;
        OnGameStateChangeBefore.Invoke(target);
        if (BeforeDelay) BeforeDelay();
    });
    Guarded(true, [&] {
        if (AfterDelay) AfterDelay();
    });
    Guarded(false, [&] { RebuildTargetGroup(rowOrThrow()); });

    // The switch. With no camera ever active there is nothing to turn on: the
    // change finishes as one without a row does.
    if (activeCamera)
        SetActive(activeCamera, true);
    else
        engine::LogError("Vyx: no camera to show for " + engine::EnumToString(target) +
                         "; every state camera is off.");
    // The new camera is already on when the others go off, which avoids a moment with no state
    // camera on.
    CloseAllCams(target);
    lastCamChangedTime = engine::Time::realtimeSinceStartup();
    if (target == GameState::PlayerTPS) NightVision(false);

    // With changeBulletSpeed set, a Rocket takes the row's bulletspeed and other weapons get 1200,
    // whatever the row says.
    Guarded(false, [&] {
        const auto& row = rowOrThrow();
        if (row.changeBulletSpeed && activeBullet)
            activeBullet->BulletVelocity(CurrentWeapon() == CoverWeapon::Rocket ? row.bulletspeed
                                                                                : 1200.0f);
    });
    Guarded(false, [&] { OnGameStateChangeAfter.Invoke(target); });
    // Clearing the follow target leaves the camera switched on for the close time, but no longer
    // tied to what it followed.
    Guarded(false, [&] {
        if (rowOrThrow().noFollowBeforeClose && activeCamera) activeCamera->SetFollow({});
    });
    // A row without doSlow actively stops slow motion, so it does not carry over from the state
    // before.
    Guarded(false, [&] {
        const bool slow = rowOrThrow().doSlow;
        const auto slowMotion = SlowMotionManager::Instance();
        if (!slowMotion) return;
        if (slow)
            slowMotion->DoSlowMotion(true);
        else
            slowMotion->StopSlowMotion();
    });
    Guarded(false, [&] {
        if (rowOrThrow().openIK) return;
        if (LookAtIK) LookAtIK->solver.IKPositionWeight = 0.0f;
        if (AimIK) AimIK->solver.IKPositionWeight = 0.0f;
    });
    Guarded(false, [&] {
        const bool allowed = rowOrThrow().fullbodyIK && CurrentWeapon() == CoverWeapon::Sniper;
        if (fullbody) fullbody->SetEnabled(allowed);
    });
    Guarded(false, [&] {
        auto& row = rowOrThrow();
        if (row.scope) ApplyScope(row);
    });

    co_await engine::WaitSeconds(close);
    // Changed has to be set before the next action starts: set afterwards, it could overwrite the
    // Changing of a change that has already begun.
    currentCameraManagerState = CameraManagerState::Changed;
    ProcessNextAction();
    Explode = false;
}

// Fills the row's own target group, not the manager's member of the same name. The first number
// given with a member is 1 for the player, 3 for the level's extra target and 2 for an enemy. The
// group is cleared before the check for enemies, so with none left it ends up empty instead of
// keeping old targets.
void CameraManager::RebuildTargetGroup(StateCameraPair& row) {
    if (!row.AddEnemiesToCoverTarget || !row.CoverTargetGroup || row.isSelection) return;
    auto& group = *row.CoverTargetGroup;
    group.Clear();
    const auto& enemies = EnemyManager::Instance();
    if (!enemies || enemies->enemyList.empty()) return;
    if (const auto& player = PlayerController::Instance(); player && player->characterFBX)
        group.AddMember(engine::RefTo(&player->characterFBX->transform()), 1.0f, 1.0f);
    if (const auto& levels = LevelManager::Instance();
        levels && levels->CurrentLevel && levels->CurrentLevel->addExtraCameraTarget)
        group.AddMember(engine::RefTo(&levels->CurrentLevel->addExtraCameraTarget->transform()),
                        3.0f, 1.0f);
    for (const auto& enemy : enemies->enemyList)
        if (enemy) group.AddMember(engine::RefTo(&enemy->transform()), 2.0f, 1.0f);
}

void CameraManager::ApplyScope(StateCameraPair& row) {
    auto* follow = row.camera && row.camera->Kind() == engine::CameraKind::Single
                       ? row.camera->GetThirdPersonFollow()
                       : nullptr;
    // The throw ends in the guard around the caller's scope step and becomes a logged warning,
    // with nothing of the scope changed yet.
    if (!follow)
        throw engine::InvalidCastException("the " + engine::EnumToString(row.gameState) +
                                           " camera has no third-person follow stage");
    const auto& look = Controller::FPSController::fpsController();
    if (CurrentWeapon() == CoverWeapon::Sniper) {
        if (row.scopeObject) row.scopeObject->SetActive(true);
        const auto& levels = LevelManager::Instance();
        const float fov = levels ? levels->currentSniperScopeFov : row.camera->Lens().FieldOfView;
        row.camera->Lens().FieldOfView = fov;
        if (look) {
            // Equals scopeSensitivity times fov / 60, so a narrower view turns more slowly: with
            // scopeSensitivity 2 and fov 15 it is 2 * 0.5 / (30 / 15) = 0.5, and with fov 30 it is
            // 1.
            look->sensitivityX = look->scopeSensitivity * 0.5f / (30.0f / fov);
            look->sensitivityY = look->sensitivityX;
        }
        follow->CameraDistance = row.scopeDistance;
        if (row.aimtarget)
            row.aimtarget->transform().SetLocalPosition({0.0f, 0.0f, 30.0f - row.orginalDistance});
    } else {
        // The scope's lens, distance and sensitivity stay set after use, so the other weapons have
        // to put their own values back.
        if (row.scopeObject) row.scopeObject->SetActive(false);
        if (look) look->sensitivityX = look->sensitivityY = 0.5f;
        row.camera->Lens().FieldOfView = row.orginalFOW;
        follow->CameraDistance = row.orginalDistance;
        if (row.aimtarget)
            row.aimtarget->transform().SetLocalPosition({0.0f, 0.0f, 30.0f - row.scopeDistance});
    }
}

// Also switches on the camera of the given state, besides switching off those of the other rows.
void CameraManager::CloseAllCams(GameState state) {
    for (auto& row : stateCameras)
        if (row.camera) SetActive(row.camera, row.gameState == state);
}

// True tells the caller to stop. Clip 1 with AmmoPack 0 already counts as out, Clip 2 does not.
// Without a gun the answer is false; without a current level it can still be true, but no level is
// failed.
bool CameraManager::FailWhenOutOfAmmunition() {
    const auto& gun = Controller::Gun::gun();
    if (!gun || gun->Clip > 1 || gun->AmmoPack > 0) return false;
    if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel)
        levels->CurrentLevel->LevelFail("Bullet_Clip_Empty");
    return true;
}

bool CameraManager::PassesIgnoreTest(bool canOpen,
                                     const std::optional<std::vector<GameState>>& ignore) const {
    // No list and an empty list differ: without a list the request passes and canOpen is ignored,
    // while an empty list still requires canOpen to match whether the player walks.
    if (!ignore) return true;
    if (std::find(ignore->begin(), ignore->end(), currentGameState) != ignore->end()) return false;
    return IsWalking() == canOpen;
}

void CameraManager::OpenCam(GameState state, float delay, bool canOpen,
                            std::optional<std::vector<GameState>> ignoreStates) {
    StartRoutine(OpenCamRoutine(state, delay, canOpen, std::move(ignoreStates)));
}

// Ammunition and state are checked after the delay, so they are judged as they stand when the
// camera is due. The list is passed by value since the routine outlives the call.
engine::Routine CameraManager::OpenCamRoutine(GameState state, float delay, bool canOpen,
                                              std::optional<std::vector<GameState>> ignoreStates) {
    co_await engine::WaitSeconds(delay);
    if (FailWhenOutOfAmmunition()) co_return;
    if (!PassesIgnoreTest(canOpen, ignoreStates)) co_return;
    SetGameState(state);
}

void CameraManager::OpenCamandAnim(GameState /*state*/, float /*delay*/, bool canOpen,
                                   const std::string& anim,
                                   std::optional<std::vector<GameState>> ignoreStates) {
    StartRoutine(OpenCamandAnimRoutine(canOpen, anim, std::move(ignoreStates)));
}

// Unlike OpenCamRoutine this checks first and then waits a fixed second. anim is a copy because
// the caller's string may be gone by the time it is used.
engine::Routine CameraManager::OpenCamandAnimRoutine(
    bool canOpen, std::string anim, std::optional<std::vector<GameState>> ignoreStates) {
    if (FailWhenOutOfAmmunition()) co_return;
    if (!PassesIgnoreTest(canOpen, ignoreStates)) co_return;
    co_await engine::WaitSeconds(1.0);
    if (const auto& player = PlayerController::Instance()) {
        if (player->_animationController)
            player->_animationController->AnyStateAnimControl(anim, anim, false);
        if (player->playerPath) player->playerPath->Resume();
    }
    SetGameState(GameState::PlayerTPS);
}

void CameraManager::ShakeCamera(float duration, float amplitude, float frequency) {
    if (!activeCamera) return;
    auto* noise = activeCamera->HasNoise() ? activeCamera->GetNoise() : nullptr;
    if (!noise) return;
    noise->AmplitudeGain = amplitude;
    noise->FrequencyGain = frequency;
    StartRoutine(ShakeRoutine(duration));
}

engine::Routine CameraManager::ShakeRoutine(float duration) {
    co_await engine::WaitSeconds(duration);
    if (!activeCamera || !activeCamera->HasNoise()) co_return;
    if (auto* noise = activeCamera->GetNoise()) noise->AmplitudeGain = noise->FrequencyGain = 0.0f;
}

void CameraManager::SlowMotion(float slowFactor, bool smooth) {
    engine::Time::SetTimeScale(slowFactor);
    // The fixed step shrinks with the time scale, which keeps the number of fixed steps per real
    // second: at 0.25 the step is 0.005, and 0.25 / 0.005 is still 50.
    engine::Time::SetFixedDeltaTime(0.02f * slowFactor);
    canSlowMotion = smooth;
}

// ---- blend notices -------------------------------------------------------------------

void CameraManager::ActivateFROMEvent() {
    const auto view = TopBarViewModel::FindView();
    if (!view) return;
    const auto& player = PlayerController::Instance();
    if (IsLive(GameState::PlayerFPS)) {
        ShowHud(view->fpsOpenButton, false);
        ShowHud(view->changeWeapon, false);
        ShowHud(view->useMedKitButton, false);
    }
    // Back from the scope, the aim button returns at this notice unless the player is reloading.
    // From other states the buttons are hidden, and Closed shows them again for the cover view.
    if (IsLive(GameState::PlayerCover)) {
        if (previousGameState == GameState::PlayerFPS) {
            if (!player || !player->Reloading) ShowHud(view->fpsOpenButton, true);
        } else {
            ShowHud(view->changeWeapon, false);
            ShowHud(view->fpsOpenButton, false);
            ShowHud(view->useMedKitButton, false);
        }
    }
}

void CameraManager::Closed() {
    const auto view = TopBarViewModel::FindView();
    const auto& player = PlayerController::Instance();
    const auto& look = Controller::FPSController::fpsController();
    // The path choice opens once its camera has arrived.
    if (IsLive(GameState::SelectionCam))
        if (const auto& ui = UIManager::Instance()) ui->ShowSelectioPopup({});
    // A blast ends the shot as the kill-shot follow does: the player leaves the aim pose, so the
    // next press of the aim button aims afresh (the same aim trigger twice would not replay).
    if ((IsLive(GameState::BulletFollow1) || IsLive(GameState::Explosion)) && player &&
        player->_animationController)
        player->_animationController->AnyStateAnimControl(player->stopAnimString,
                                                          player->stopAnimString, false);
    if (IsLive(GameState::PlayerFPS) && player) {
        player->isGunControl = true;
        // Or-ing in the flag keeps those set earlier, so the comparison with ShotisReady below can
        // find a shot asked for before the view was up.
        player->shotState = player->shotState | Controller::ShotState::FpsisReady;
        player->fpsOpenTime = engine::Time::time();
        NightVision(true);
        // A release that came before the view was ready is not lost.
        if (player->shotState == Controller::ShotState::ShotisReady && !player->touchHold &&
            player->characterControl) {
            auto input = player->characterControl->GetComponent<Controller::FPSInputController>();
            if (input && input->gunHanddle) input->gunHanddle->Shoot();
        }
        if (view) {
            ShowHud(view->fpsOpenButton, false);
            ShowHud(view->changeWeapon, false);
        }
    }
    if (IsLive(GameState::PlayerCover) && player) {
        if (look) look->sensitivityX = look->sensitivityY = 0.5f;
        if (player->characterControl) player->characterControl->SetActive(true);
        if (player->coverFirstShoot && look && look->FPSmain)
            look->originalRotation = look->FPSmain->transform().localRotation();
        if (view) {
            if (!player->fpsButtonClicked) ShowHud(view->settingsButton, true);
            if (!player->Reloading) {
                ShowHud(view->fpsOpenButton, true);
                ShowHud(view->changeWeapon, true);
            }
            ShowHud(view->useMedKitButton, true);
        }
        if (const auto* explosion = Row(GameState::Explosion);
            explosion && explosion->camera && CrossHairLookAt)
            explosion->camera->SetFollow(engine::RefTo(&CrossHairLookAt->transform()));
        if (!FailWhenOutOfAmmunition()) {
            player->isGunControl = true;
            // A plain assignment drops the flags collected in the scope, so the next shot starts
            // from a clean state.
            player->shotState = Controller::ShotState::ShotisNotReady;
            if (player->coverFirstShoot) player->TargetPathChange();
        }
    }
    if (IsLive(GameState::PlayerBigEnemyPos) && player &&
        player->playerState == Controller::PlayerState::Idle)
        SetGameState(GameState::PlayerCover);
    if (IsLive(GameState::PlayerTPS)) {
        if (player) player->shotState = Controller::ShotState::ShotisNotReady;
        if (view) ShowHud(view->settingsButton, true);
    }
}

void CameraManager::WirePlayerRig(const engine::Ref<engine::Transform>& character) {
    if (!character) return;
    // The scope view turns with the finger: it follows the aim rig's rotating root.
    const auto look =
        character->root().gameObject()->GetComponentInChildren<Controller::FPSController>(true);
    const auto aimRoot =
        look && look->FPSmain ? engine::RefTo(&look->FPSmain->transform()) : character;
    for (const auto state : {GameState::PlayerTPS, GameState::PlayerCover, GameState::PlayerFPS,
                             GameState::PlayerDie, GameState::PlayerHitCam}) {
        auto* row = Row(state);
        // A camera that already follows something keeps its target. One whose follow was cleared
        // by a noFollowBeforeClose row gets a target again on the next call, if its state is in
        // the list.
        if (row && row->camera && !row->camera->Follow())
            row->camera->SetFollow(state == GameState::PlayerFPS ? aimRoot : character);
    }
}

void CameraManager::SetScopeBg() {
    const auto& upgrades = WeaponUpgradeManager::Instance();
    if (!upgrades || !ScopeBg) return;
    const auto rifle = upgrades->TakeEquipedWeaponData(CoverWeapon::Sniper);
    if (!rifle) return;
    auto sprite = engine::Resources::Load<engine::ui::Sprite>("Scopes/" + rifle->ScopeFolderPath);
    if (sprite) ScopeBg->SetSprite(sprite);
}

engine::Ref<engine::ImageEffect> CameraManager::NightVisionEffect() const {
    const auto& look = Controller::FPSController::fpsController();
    // The aim rig's camera comes first; MainCamera serves when there is no look controller or it
    // has no camera.
    const auto camera = look && look->FPSCamera ? look->FPSCamera : MainCamera;
    return camera ? camera->GetComponent<engine::ImageEffect>()
                  : engine::Ref<engine::ImageEffect>();
}

void CameraManager::NightVision(bool on) {
    const auto effect = NightVisionEffect();
    if (!effect) return;
    const auto& levels = LevelManager::Instance();
    // Switching on works only in a level of type NightVision, while switching off skips that test
    // and is done whatever the level.
    if (on) {
        const bool nightLevel =
            levels && levels->CurrentLevel &&
            levels->CurrentLevel->LevelTimeType == LevelBehaviour::LevelTypes::NightVision;
        if (!nightLevel) return;
        if (const auto& audio = AudioManager::Instance()) audio->VisionSound();
    }
    effect->SetEnabled(on);
    if (const auto& look = Controller::FPSController::fpsController()) {
        if (look->NightVisionSpotCamera) look->NightVisionSpotCamera->SetEnabled(on);
        if (look->NightVisionSpot) look->NightVisionSpot->SetEnabled(on);
    }
    if (levels && levels->VisionInfo) levels->VisionInfo->SetActive(on);
}

bool CameraManager::DriveReticle() {
    const auto& reticle = Controller::AimReticle::_AimReticle();
    const auto& gun = Controller::Gun::gun();
    if (!reticle || !gun) return false;
    const auto& player = PlayerController::Instance();
    const bool pistol = player && player->CurrentWeapon == CoverWeapon::Pistol;
    for (const auto* corner :
         {&reticle->TLeft, &reticle->TRight, &reticle->BRight, &reticle->BLeft})
        if (*corner) (*corner)->gameObject()->SetActive(pistol);
    const bool onTarget = gun->CrosshairTarget();
    reticle->CrossHairControl(onTarget);
    return onTarget;
}

void CameraManager::Update() {
    const bool scopeLive = IsLive(GameState::PlayerFPS);
    // DriveReticle changes the reticle as well as answering, so it runs only while the scope view
    // is live; otherwise onTarget is false.
    const bool onTarget = scopeLive && DriveReticle();
    Behaviours::Tutorial::ArcherTutorialBehaviour::DirectorFrame(scopeLive, onTarget,
                                                                 IsLive(GameState::BulletFollow1));
    if (engine::Time::realtimeSinceStartup() - lastCamChangedTime < kFallbackSeconds) return;
    const bool followView = IsLive(GameState::BulletFollow2) || IsLive(GameState::BulletFollow1) ||
                            IsLive(GameState::EnemyDie) || IsLive(GameState::BazookaHitCam) ||
                            IsLive(GameState::PlayerBigEnemyPos);
    if (!followView) return;
    // Cover is asked for only while enemies remain and the player is idle; otherwise the follow
    // view stays and the test is repeated next frame.
    const auto& enemies = EnemyManager::Instance();
    const auto& player = PlayerController::Instance();
    if (enemies && !enemies->enemyList.empty() && player &&
        player->playerState == Controller::PlayerState::Idle)
        SetGameState(GameState::PlayerCover);
}

}  // namespace Managers
