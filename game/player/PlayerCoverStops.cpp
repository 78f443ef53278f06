// Cover stops and walking on: what the player does with each cover's orders.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "foundation/utilities/ObjectPool.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

using Enumerations::CoverEnums;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

namespace {
// Looks at the front slot only. The result is empty when the manager is gone, the list is empty or
// that slot's enemy was destroyed, even if later slots still hold living enemies.
engine::Ref<engine::Transform> FirstEnemy() {
    const auto& enemies = Managers::EnemyManager::Instance();
    if (!enemies || enemies->enemyList.empty() || !enemies->enemyList.front()) return {};
    return engine::RefTo(&enemies->enemyList.front()->transform());
}

void ResetLocal(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    auto& t = object->transform();
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale(engine::Vector3::one());
}

// Empty while no FPSController exists, so callers test the result before touching the transform.
engine::Ref<engine::GameObject> AimCameraObject() {
    const auto& look = FPSController::fpsController();
    return look ? look->FPSmain : engine::Ref<engine::GameObject>();
}
}  // namespace

// The cover type decides whether the path mover keeps going or pauses; the aim strings are taken
// over first and apply to every type. The matching departure is MoveForwardFront, which resumes
// the mover paused here.
void PlayerController::CoverStopAnim(float /*pauseTime*/, const std::string& stopAnim,
                                     const std::string& starAnim, const std::string& aimString,
                                     const std::string& crosshairTypeString,
                                     const std::string& BazookHitCamString,
                                     Enumerations::CoverWeapon /*weaponType*/,
                                     engine::Ref<engine::Transform> lookpos, float currentSpeed,
                                     bool /*isControl*/, CoverEnums coverType) {
    coverFirstShoot = true;
    // An empty string means the cover has no wish of its own, so the value of an earlier cover
    // stays in force. The crosshair and bazooka strings below follow the same rule.
    if (!aimString.empty()) aimAnimString = aimString;
    SetAimString();
    if (!crosshairTypeString.empty()) crossHairString = crosshairTypeString;
    if (!BazookHitCamString.empty()) bazookaHitString = BazookHitCamString;
    // This branch returns before the start and stop triggers are stored and before coverType is
    // looked at, so in a first session both triggers keep their earlier values.
    if (const auto& game = GameManager::Instance(); game && game->firstSession) {
        // The start menu shows from the first cover and starts the mover again.
        transform().SetRotation(engine::Quaternion::identity());
        PlayTrigger("Stop");
        if (playerPath) playerPath->Stop();
        if (const auto& ui = UIManager::Instance()) ui->ShowStartMenuPopup({});
        return;
    }
    // Kept for the departure: OpenTps and Escape play this trigger when the player leaves the
    // cover.
    startAnimString = starAnim;
    stopAnimString = stopAnim;
    const auto& director = CameraManager::Instance();
    switch (coverType) {
        // The player passes this cover without halting: the mover only gets a new speed, and gun
        // control is off because he is still moving.
        case CoverEnums::NonStop:
            isGunControl = false;
            if (playerPath) playerPath->ChangeSpeed(currentSpeed);
            PlayTrigger(stopAnim);
            break;
        // The player waits here for a choice of path. Gun control stays off, since nothing in this
        // branch arms it later as the Stop branch does.
        case CoverEnums::Selection: {
            isGunControl = false;
            ShowWaypointLanes();
            if (playerPath) {
                playerPath->ChangeSpeed(currentSpeed);
                playerPath->Pause(0.0f);
            }
            if (director && director->CoverTargetGroup) {
                auto& group = *director->CoverTargetGroup;
                // The group is shared between choices, so members from an earlier one must go
                // first. The player then joins with 1 and each existing branch marker with 2.
                group.Clear();
                if (characterFBX) group.AddMember(engine::RefTo(&characterFBX->transform()), 1, 1);
                if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel) {
                    const auto& level = levels->CurrentLevel;
                    if (level->SelectionA)
                        group.AddMember(engine::RefTo(&level->SelectionA->transform()), 2, 1);
                    if (level->SelectionB)
                        group.AddMember(engine::RefTo(&level->SelectionB->transform()), 2, 1);
                    if (level->helpSource) level->helpSource->Play();
                }
            }
            if (director) director->OpenCam(GameState::SelectionCam, 0.0f, true, std::nullopt);
            startAnimString = starAnim;
            PlayTrigger(stopAnim);
            break;
        }
        // The player halts to fight. Camera, look target and enemy counter are set up only when
        // there is a first enemy, but the gun is armed after the delay in either case.
        case CoverEnums::Stop: {
            if (characterControl) characterControl->SetActive(false);
            if (playerPath) {
                playerPath->ChangeSpeed(currentSpeed);
                playerPath->Pause(0.0f);
            }
            // Must be set before the arming step below, which does nothing unless the player is
            // Idle.
            playerState = PlayerState::Idle;
            PlayTrigger(stopAnim);
            const auto& enemies = Managers::EnemyManager::Instance();
            if (enemies && enemies->EnemiesAreAlerted) enemies->EnemiesRunCover(false);
            // A cover without a look position of its own falls back to the first enemy. A
            // non-empty result also proves that the enemy manager exists, which is why enemies is
            // used without a further check inside this block.
            if (const auto first = FirstEnemy()) {
                if (!lookpos) lookpos = first;
                lookTarget = lookpos;
                if (const auto view = TopBarViewModel::FindView(); view && view->enemyCountText)
                    view->enemyCountText->SetText(std::to_string(enemies->enemyList.size()));
                if (director && director->CrossHairLookAt && lookTarget)
                    director->CrossHairLookAt->transform().LookAt(lookTarget->position());
                if (director) director->SetGameState(GameState::PlayerCover, {}, {}, 0.0f, true);
                // The callback looks the player up when it runs instead of holding on to this one,
                // so a player destroyed during the wait is simply skipped.
                if (const auto& waits = WaitUtils::Instance())
                    waits->WaitAndDo(true, 1.2f, [] {
                        if (const auto& player = Instance()) player->RecycleFxs();
                    });
                // With lookControl set the player turns to the first enemy at once and with full
                // pitch. Otherwise TargetPathChange turns him smoothly toward lookTarget, which
                // may be the cover's own look position.
                if (lookControl)
                    transform().LookAt(first->position());
                else
                    TargetPathChange();
                if (const auto aimCamera = AimCameraObject())
                    aimCamera->transform().SetLocalRotation(engine::Quaternion::identity());
            }
            const auto self = engine::RefTo(this);
            // Runs after the wait, when the player may be gone or already walking. Without the
            // Idle test a late call would hand him the gun in the middle of a walk, after
            // MoveForwardFront had taken it away.
            const auto arm = [self] {
                if (self && self->playerState == PlayerState::Idle) self->isGunControl = true;
            };
            // A missing WaitUtils is thrown on purpose, so that it ends in the same handler as a
            // failing WaitAndDo. The handler arms at once: losing the delay is better than a cover
            // where the gun never becomes usable.
            try {
                const auto& waits = WaitUtils::Instance();
                if (!waits) throw engine::NullReferenceException("WaitUtils is gone");
                waits->WaitAndDo(false, 1.0f, arm);
            } catch (const std::exception& e) {
                engine::LogError(std::string(e.what()) + " :PlayerControllerNFCrash");
                arm();
            }
            break;
        }
        // Only the shared steps above the switch apply: the strings are stored and the aim is set,
        // while mover, camera and gun control stay as they were.
        case CoverEnums::StopAndMove:
            break;
    }
}

// The target's position is read once, so both turns aim at where it stood at this moment and do
// not follow it if it moves. The two routines run side by side, one for the player and one for the
// crosshair target.
void PlayerController::TargetPathChange() {
    if (!lookTarget) return;
    const engine::Vector3 point = lookTarget->position();
    StartRoutine(SmoothLookAt(point, engine::Vector3::up(), 0.5f));
    StartRoutine(SmoothLookAt2(point, engine::Vector3::up(), 0.5f));
}

// Start and end are fixed before the first frame and each frame writes the whole rotation, so
// other changes to the player's rotation are overwritten until the turn ends.
engine::Routine PlayerController::SmoothLookAt(engine::Vector3 worldPoint, engine::Vector3 upAxis,
                                               float duration) {
    const engine::Quaternion start = transform().rotation();
    engine::Quaternion end =
        engine::Quaternion::LookRotation(worldPoint - transform().position(), upAxis);
    // Only the turn about the vertical axis; normalised so it stays a rotation.
    end.x = 0.0f;
    end.z = 0.0f;
    // Dropping x and z leaves the yaw. For a target at yaw 90 and pitch 30 degrees, y and w are
    // both about 0.683; normalising brings them to 0.707, which is exactly a 90 degree turn.
    end = engine::Quaternion::Normalize(end);
    float t = 0.0f;
    while (t < duration) {
        transform().SetRotation(engine::Quaternion::Slerp(start, end, t / duration));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop stops before the share reaches 1: with frames of 0.1 s and a duration of 0.5 s the
    // last step is about 0.8. This line closes the gap. It also covers a duration of zero, where
    // the loop and its division are skipped.
    transform().SetRotation(end);
}

// Unlike SmoothLookAt this keeps the pitch, so the crosshair target ends up pointing straight at
// the world point.
engine::Routine PlayerController::SmoothLookAt2(engine::Vector3 worldPoint, engine::Vector3 upAxis,
                                                float duration) {
    const auto& director = CameraManager::Instance();
    if (!director || !director->CrossHairLookAt) co_return;
    auto target = director->CrossHairLookAt;
    auto& t0 = target->transform();
    const engine::Quaternion start = t0.rotation();
    // The target is turned only to read the rotation LookAt produces, then put back. No suspension
    // lies between these steps, so no frame shows the jump.
    t0.LookAt(worldPoint, upAxis);
    const engine::Quaternion end = t0.rotation();
    t0.SetRotation(start);
    float t = 0.0f;
    while (t < duration) {
        // The target can be destroyed between two frames. From here on it is reached through the
        // checked reference and not through t0, which would dangle.
        if (!target) co_return;
        target->transform().SetRotation(engine::Quaternion::Slerp(start, end, t / duration));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (target) target->transform().SetRotation(end);
}

// State and gun control change first, so an arming callback still pending from CoverStopAnim finds
// the player walking and does nothing. The mover is resumed last, once animation and cameras are
// set for the walk.
void PlayerController::MoveForwardFront(const std::string& animState) {
    EnemiesAreShown = false;
    playerState = PlayerState::Walk;
    const auto& director = CameraManager::Instance();
    if (director) director->Explode = false;
    isGunControl = false;
    PlayTrigger(animState);
    if (director) {
        director->OpenCam(GameState::PlayerTPS, 0.8f, true, std::vector<GameState>{});
        // With both weights at zero the solvers leave the pose to the walk animation instead of
        // bending it toward the aim target.
        if (director->AimIK) director->AimIK->solver.IKPositionWeight = 0.0f;
        if (director->LookAtIK) director->LookAtIK->solver.IKPositionWeight = 0.0f;
        const auto* explosion = director->Row(GameState::Explosion);
        if (explosion && explosion->camera &&
            explosion->camera->gameObject()->activeInHierarchy() && director->CrossHairLookAt) {
            const auto& aim = director->CrossHairLookAt->transform();
            auto follow = engine::GameObject::Create("FollowExplosion");
            follow->transform().SetPosition(aim.position());
            follow->transform().SetRotation(aim.rotation());
            explosion->camera->SetFollow(engine::RefTo(&follow->transform()));
            engine::Destroy(follow, 3.0f);
        }
    }
    if (playerPath) playerPath->Resume();
}

// Walk is set before the wait, so the player counts as leaving the cover for its whole length and
// CoverStopAnim's delayed arming cannot take hold.
engine::Routine PlayerController::OpenTps(float time) {
    if (characterControl) characterControl->SetActive(false);
    shotState = ShotState::ShotisNotReady;
    playerState = PlayerState::Walk;
    co_await engine::WaitSeconds(time);
    // Fetched after the wait, because ammunition, the enemy counter and the level can all change
    // while it runs.
    const auto& gun = Gun::gun();
    const auto& enemies = Managers::EnemyManager::Instance();
    const auto& levels = LevelManager::Instance();
    const bool escape = levels && levels->CurrentLevel && levels->CurrentLevel->EscapeLevel;
    // All conditions must hold: with a Clip of 3 but a counter of 0 the player stays where he is.
    // An escape level overrides this test and walks on even with an empty Clip.
    const bool canGoOn =
        gun && gun->Clip > 0 && enemies && enemies->currentLevel_enemyCounter > 0 && !dead;
    if (canGoOn || escape) {
        // The walk replaces a reload still playing (the wave's or the rope's last
        // round), and with it the clip's end event: the reload ends here, or the
        // next cover would hold the aim button back for good.
        if (Reloading) ReloadAnimCompleted();
        MoveForwardFront(startAnimString);
    }
    if (const auto aimCamera = AimCameraObject())
        aimCamera->transform().SetLocalPosition(engine::Vector3::zero());
    ResetCharacterTransforms();
}

void PlayerController::ResetCharacterTransforms() {
    ResetLocal(tpsCharacter);
    ResetLocal(characterFBX);
}

// Leaves at once, without the wait and the ammunition test of OpenTps. It does not call Resume on
// the path mover, and neither does EscapeForwardFront.
void PlayerController::Escape() {
    if (characterControl) characterControl->SetActive(false);
    playerState = PlayerState::Walk;
    EscapeForwardFront(startAnimString);
    enemyLookAroundAfterMove();
    if (const auto& director = CameraManager::Instance()) {
        if (const auto* row = director->Row(GameState::PlayerFPS); row && row->scopeObject)
            row->scopeObject->SetActive(false);
    }
    if (const auto aimCamera = AimCameraObject())
        aimCamera->transform().SetLocalPosition(engine::Vector3::zero());
    ResetCharacterTransforms();
}

// Walk is set here as well, so the state is right when this is called without Escape. The trigger
// goes to the director together with the camera change instead of through PlayTrigger.
void PlayerController::EscapeForwardFront(const std::string& animState) {
    playerState = PlayerState::Walk;
    const auto& director = CameraManager::Instance();
    if (director) director->Explode = false;
    isGunControl = false;
    if (director)
        director->OpenCamandAnim(GameState::PlayerHitCam, 0.8f, true, animState,
                                 std::vector<GameState>{});
}

void PlayerController::enemyLookAroundAfterMove() {
    const auto& waves = Managers::EnemyManager::Instance();
    if (!waves) return;
    static constexpr const char* kLooks[] = {"FearLookAround", "StandingLookAround",
                                             "NervousLookAround"};
    for (const auto& enemy : waves->enemyList) {
        const auto ai = enemy ? enemy->GetComponent<EnemyAdvancedContoller>()
                              : engine::Ref<EnemyAdvancedContoller>();
        if (!ai || !ai->animController) continue;
        // Riders of a helicopter have no ground to look around from.
        const auto spawner = enemy->GetComponentInParent<EnemySpawner>();
        if (!spawner || spawner->isEnemyInHeli) continue;
        // Range leaves out its upper bound, so it yields 1 to 3 and the index runs from 0 to 2,
        // one for each name. Adding a name means raising the bound too.
        const char* look = kLooks[engine::Random::Range(1, 4) - 1];
        ai->animController->AnyStateAnimControl(look, look, true);
    }
}

void PlayerController::ExplodePlayer() {
    if (auto mover = GetComponentInParent<gameplay::splineMove>()) {
        // Stopping the mover alone would leave its own routines running; they are ended as well so
        // that none carries on after the explosion.
        mover->Stop();
        mover->StopAllRoutines();
    }
    PlayTrigger("Dying");
}

// Effects go before the exploded objects, because one may still hang under such an object and
// would be destroyed with it instead of returning to the pool.
void PlayerController::RecycleFxs() {
    const auto& game = GameManager::Instance();
    if (!game || game->fxs.empty()) return;
    for (const auto& fx : game->fxs) {
        if (!fx) continue;
        // Detached with its world position kept, so it no longer depends on the fate of its former
        // parent.
        fx->transform().SetParent(nullptr, true);
        if (const auto& pool = ObjectPool::Instance()) pool->Recycle(fx);
    }
    game->fxs.clear();
    destroyExplodedObject();
}

void PlayerController::destroyExplodedObject() {
    const auto& game = GameManager::Instance();
    if (!game || game->explodedObj.empty()) return;
    for (const auto& object : game->explodedObj) {
        try {
            if (object) engine::DestroyImmediate(object);
        } catch (const std::exception&) {
            // One object that cannot go must not keep the others.
        }
    }
    // The list is emptied even when an object failed to go, so a failure is not tried again on the
    // next call.
    game->explodedObj.clear();
}

// Only the position changes. With a moveTime of 2 s and frames of 0.5 s the object stands at 0,
// 25, 50 and 75 percent of the way, and the last line puts it on the target. A moveTime of zero
// goes there directly.
engine::Routine PlayerController::MoveAndRotateFollow(engine::Ref<engine::GameObject> object,
                                                      engine::Vector3 target, float moveTime) {
    if (!object) co_return;
    const engine::Vector3 start = object->transform().position();
    for (float elapsed = 0.0f; elapsed < moveTime; elapsed += engine::Time::deltaTime()) {
        object->transform().SetPosition(engine::Vector3::Lerp(start, target, elapsed / moveTime));
        co_await engine::NextFrame();
        if (!object) co_return;  // gone with its level
    }
    object->transform().SetPosition(target);
}

void PlayerController::doMoveAndRotate(engine::Ref<engine::GameObject> object,
                                       engine::Vector3 target, float /*moveTime*/) {
    StartRoutine(MoveAndRotateFollow(std::move(object), target, 2.0f));
}

void PlayerController::ShowWaypointLanes() {
    // A repeated call replaces the old lanes, so the list never holds more than one pair.
    for (const auto& lane : WaypointLanes)
        if (lane) engine::Destroy(lane);
    WaypointLanes.clear();
    const auto& levels = LevelManager::Instance();
    if (!KestrelleSelectionLineTemplate || !levels || !levels->CurrentLevel) return;
    const auto& level = *levels->CurrentLevel;
    // The order matters: lane 0 is branch A and lane 1 is branch B, and DestroyWaypointLanes
    // addresses them by these indices. A lane joins the list before its line is checked, so a
    // missing line cannot shift the numbering.
    for (const auto& branch : {level.PPathA, level.PPathB}) {
        auto lane = engine::Instantiate(KestrelleSelectionLineTemplate);
        WaypointLanes.push_back(lane);
        auto line = lane->GetComponent<engine::LineRenderer>();
        if (!line) continue;
        std::vector<engine::Vector3> points;
        if (branch) {
            // Empty slots are passed over, so these are the first two covers that exist. Both
            // points are raised by 0.03 to keep the line just above the cover positions.
            for (const auto& cover : branch->CoverTemplateList) {
                if (points.size() == 2) break;
                if (cover)
                    points.push_back(cover->transform().position() + engine::Vector3::up() * 0.03f);
            }
        }
        // The start moves 0.2 toward the second cover: with covers at x = 0 and x = 4 the line
        // runs from 0.2 to 4. Two covers on the same spot have no direction, and the length test
        // avoids dividing by zero.
        if (points.size() == 2) {
            const engine::Vector3 toNext = points[1] - points[0];
            const float length = toNext.magnitude();
            points[0] += (length < 0.00001f ? engine::Vector3::zero() : toNext / length) * 0.2f;
        }
        line->SetPositions(std::move(points));
    }
}

void PlayerController::DestroyWaypointLanes(int selectionIndex) {
    if (selectionIndex < 0) {
        for (const auto& lane : WaypointLanes)
            if (lane) engine::Destroy(lane);
        WaypointLanes.clear();
        return;
    }
    // The remainder keeps both indices inside the list. With two lanes, 0 keeps lane 0 and drops
    // lane 1, while 1 keeps lane 1 and drops (1 + 1) % 2 = 0.
    const int count = static_cast<int>(WaypointLanes.size());
    if (count < 2) return;
    // Lanes destroyed meanwhile read as absent.
    if (const auto& chosen = WaypointLanes[static_cast<std::size_t>(selectionIndex % count)]) {
        if (auto line = chosen->GetComponent<engine::LineRenderer>()) {
            // The gradient is a copy, so the change shows only once it is set back on the line.
            // Just the first colour key turns green, with its alpha kept; the later keys stay as
            // they are.
            auto gradient = line->colorGradient();
            auto keys = gradient.colorKeys();
            if (!keys.empty()) keys.front().color = engine::Color{0, 1, 0, keys.front().color.a};
            gradient.SetKeys(keys, gradient.alphaKeys());
            line->SetColorGradient(gradient);
        }
        // The delay leaves the chosen lane visible for a second, while the other one goes at once.
        engine::Destroy(chosen, 1.0f);
    }
    if (const auto& other = WaypointLanes[static_cast<std::size_t>((selectionIndex + 1) % count)])
        engine::Destroy(other);
    // Both lanes are on their way out: a second choice finds nothing to address.
    WaypointLanes.clear();
}

}  // namespace Controller
