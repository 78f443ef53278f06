/*
 * Runs the waves of a level one spawn point at a time and spreads the group alert. EnemyController
 * installs a list, and EnemyCreate opens the point at spawnOpenCounter. When a wave falls,
 * EnemyDead frees the hostage, lets CloseWave advance the counters, and then opens the next point
 * or ends the level. The alert walks enemyList and either sends an enemy along its cover path or
 * passes the event to its damage component. The installed list belongs to the controller, so
 * clearing it here changes the controller's data.
 */
#include "game/combat/enemies/EnemyManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakHandle.h"
#include "engine/render/Effects.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/detectors/EnemyDetector.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/AnimationController.h"
#include "game/player/CoverPathController.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"

namespace Managers {

using Controller::EnemyAdvancedContoller;
using Controller::EnemySpawner;

namespace {

engine::Ref<LevelBehaviour> CurrentLevel() {
    const auto& levels = LevelManager::Instance();
    return levels ? levels->CurrentLevel : engine::Ref<LevelBehaviour>();
}

void ColourMarkers(int index) {
    if (const auto& markers = Controller::CoverPathController::Instance())
        markers->UpdatePaths(index);
}

}  // namespace

// ---- waves ----------------------------------------------------------------

void EnemyManager::EnemyCreate() {
    // A level without this spawn point is faulty data: report it and open nothing.
    if (spawnOpenCounter < 0 || spawnOpenCounter >= static_cast<int>(enemySpawnPos().size())) {
        const auto level = CurrentLevel();
        engine::LogError("EnemyManager: faulty level " +
                         (level ? level->gameObject()->name() : std::string("(none)")) +
                         ": no spawn point " + std::to_string(spawnOpenCounter) +
                         "; no wave opened.");
        return;
    }
    const auto& open = enemySpawnPos()[static_cast<std::size_t>(spawnOpenCounter)];
    if (open) open->SetActive(true);
    ColourMarkers(spawnOpenCounter);
    closeAll();
    // An empty entry still recolours the markers and closes the other points, but opens no wave.
    if (!open) return;
    // closeAll has just switched this point off along with the rest; activating it again leaves it
    // as the one open point of the list.
    open->SetActive(true);
    if (const auto own = open->GetComponent<EnemySpawner>()) own->TerrifyAlly();
}

// Keeps the controller and the choice of list, not a copy, so later changes to the controller's
// vector are seen at once. The counters are left alone; the caller sets them.
void EnemyManager::InstallSpawnPoints(const engine::Ref<Controller::EnemyController>& lists,
                                      Controller::EnemyController::Lists which) {
    spawnLists_ = lists;
    installed_ = which;
}

std::vector<engine::Ref<engine::GameObject>>* EnemyManager::InstalledList() const {
    return spawnLists_ ? &spawnLists_->List(installed_) : nullptr;
}

const std::vector<engine::Ref<engine::GameObject>>& EnemyManager::enemySpawnPos() const {
    // Stands in when no controller is installed, so callers see a size of 0 and their range checks
    // fail without a null test.
    static const std::vector<engine::Ref<engine::GameObject>> none;
    const auto* list = InstalledList();
    return list ? *list : none;
}

engine::Ref<engine::GameObject> EnemyManager::OpenSpawnPoint() const {
    const bool inside =
        spawnOpenCounter >= 0 && spawnOpenCounter < static_cast<int>(enemySpawnPos().size());
    return inside ? enemySpawnPos()[static_cast<std::size_t>(spawnOpenCounter)]
                  : engine::Ref<engine::GameObject>();
}

void EnemyManager::closeAll() {
    for (const auto& point : enemySpawnPos())
        if (point) point->SetActive(false);
}

// Without a current level this is false, so waves then advance as if there were no hostage.
bool EnemyManager::HostageStillTied() const {
    const auto level = CurrentLevel();
    return level && level->SaveHostageLevel && !level->hostageSaved;
}

// The open point is read before CloseWave, which may move spawnOpenCounter on. With three points
// the counters (open index, waves left) go from (0, 3) to (1, 2), (2, 1) and (2, 0), and the last
// one ends the level.
void EnemyManager::EnemyDead(float time) {
    const auto open = OpenSpawnPoint();
    // One kill-mission count per wave, also when a freed hostage clears it a second time.
    const int wave = open ? open->GetInstanceID() : -1;
    // No open point gives -1, the same value Reset stores, so clearing nothing is not counted as a
    // wave.
    if (wave != countedWave_) {
        countedWave_ = wave;
        PlayerData::AddToArrowDeadCount(1);
        engine::LogInfo("Wave cleared: " + (open ? open->name() : std::string("none")));
    }
    VibrationManager::VibrateHigh(VibrationManager::VibrationPreset::Success);
    Behaviours::Tutorial::ArcherTutorialBehaviour::FinishIfLive();
    // Must precede CloseWave: the ally is looked up through the open spawn point, which afterwards
    // may already be the next wave's.
    ReleaseHostage();
    const bool saved = CloseWave(time);
    // A tied hostage keeps the level going even with no waves left. In that case no new wave opens
    // and the counters stay, so a later call can clear this same wave again.
    if (currentLevel_enemyCounter > 0 || HostageStillTied()) {
        if (const auto& player = Controller::PlayerController::Instance()) player->lookTarget = {};
        ColourMarkers(spawnOpenCounter);
        if (saved) EnemyCreate();
        return;
    }
    // Close before Reset, since Reset empties the list closeAll walks. LevelSuccess comes last,
    // when the wave state is back at zero.
    closeAll();
    Reset();
    if (const auto level = CurrentLevel()) level->LevelSuccess();
}

void EnemyManager::ReleaseHostage() {
    try {
        const auto open = OpenSpawnPoint();
        const auto own = open ? open->GetComponent<EnemySpawner>() : engine::Ref<EnemySpawner>();
        if (!own || !own->allyAdd || !own->allyHuman) return;
        // The release clip must match the pose the ally is in, which is read from the tag of its
        // current state on layer 0.
        const bool terrified = own->allyHuman->GetCurrentAnimatorStateInfo(0).IsTag("Terrified");
        own->allyHuman->Play(terrified ? "TerrifiedRelease" : "AllyRelease");
    } catch (const std::exception& e) {
        engine::LogError(std::string("enemyspawn pos error : ") + e.what());
    }
}

bool EnemyManager::CloseWave(float time) {
    // Read once up front, so that the counters, the player's reaction and the returned value all
    // follow the same answer.
    const bool saved = !HostageStillTied();
    try {
        // While enemies are still listed the point stays open and neither counter moves; the
        // return value speaks of the hostage alone.
        if (enemyList.empty()) {
            if (const auto open = OpenSpawnPoint()) open->SetActive(false);
            if (saved) {
                // Stops at the last index, so OpenSpawnPoint and the marker colouring still have a
                // valid position after the final wave.
                if (spawnOpenCounter + 1 < static_cast<int>(enemySpawnPos().size()))
                    ++spawnOpenCounter;
                // The guard keeps a repeated clear from taking the count below zero.
                if (currentLevel_enemyCounter != 0) --currentLevel_enemyCounter;
            }
            const auto& player = Controller::PlayerController::Instance();
            if (saved && player) {
                // Started on the player, so the routine belongs to the player and not to this
                // manager.
                player->StartRoutine(player->OpenTps(time));
            } else if (player) {
                // The hostage is still tied: the player is put into the stop animation and the
                // cover camera opens instead of the walk to the next wave.
                if (player->_animationController)
                    player->_animationController->AnyStateAnimControl(
                        player->stopAnimString, player->stopAnimString, false);
                if (const auto& director = CameraManager::Instance())
                    director->OpenCam(CameraManager::GameState::PlayerCover, 1.0f, false,
                                      std::vector<CameraManager::GameState>{});
            }
        }
    } catch (const std::exception& e) {
        engine::LogError(std::string("enemyspawn pos error : ") + e.what());
    }
    // A hit taken just before the wave fell leaves no flash over the walk on.
    Controller::PlayerController::SetDamageFlash(false);
    return saved;
}

void EnemyManager::Reset() {
    enemyList.clear();
    // Empties the controller's own vector, not a private copy. Whoever calls Reset has to install
    // a filled list before EnemyCreate can open anything.
    if (auto* list = InstalledList()) list->clear();
    currentLevel_enemyCounter = 0;
    spawnOpenCounter = 0;
    EnemiesAreAlerted = false;
    countedWave_ = -1;
}

// Does the same as Reset but leaves the installed list intact, for a path choice where the
// controller still needs its spawn points.
void EnemyManager::ResetSelection() {
    enemyList.clear();
    currentLevel_enemyCounter = 0;
    spawnOpenCounter = 0;
    EnemiesAreAlerted = false;
    countedWave_ = -1;
}

// ---- alert ----------------------------------------------------------------

void EnemyManager::EnemiesRunCover(bool dontWait) {
    engine::LogWarning("ENEMIES RUNNING COVER");
    EnemiesAreAlerted = true;
    const auto enemies = enemyList;  // a death during the alert must not move the walk
    for (const auto& enemy : enemies) {
        if (!enemy) continue;
        const auto ai = enemy->GetComponent<EnemyAdvancedContoller>();
        if (ai) ai->isAlerted = true;
        // Enemies with a cover run at once, whatever dontWait says; the delay below concerns the
        // others.
        if (ai && ai->IsCoverEnemy()) {
            RunToCover(*enemy);
            continue;
        }
        const auto damage = enemy->GetComponent<Controller::DamageManager>();
        if (!damage) continue;
        // Even with dontWait, zero goes only to the enemy that is marked with isTriggerAlert. The
        // rest get a random value, for example a draw of 12 gives 1.2, so the group does not react
        // in one instant.
        const bool atOnce = dontWait && ai && ai->isTriggerAlert;
        damage->EnemysEvent(atOnce ? 0.0f
                                   : static_cast<float>(engine::Random::Range(5, 20)) / 10.0f);
    }
}

engine::Routine EnemyManager::DelayedEnemiesRunCover(bool dontWait, float delay) {
    // enemyList is read after the wait, so the alert reaches the enemies listed then, not those
    // listed when the routine began.
    co_await engine::WaitSeconds(delay);
    EnemiesRunCover(dontWait);
}

// The enemy must carry an EnemyAdvancedContoller, which is used without a test here;
// EnemiesRunCover checks it before calling.
void EnemyManager::RunToCover(engine::GameObject& enemy) {
    if (const auto detector = enemy.GetComponent<EnemyDetectors::EnemyDetector>())
        detector->DestroyCanvas();
    const auto ai = enemy.GetComponent<EnemyAdvancedContoller>();
    const auto mover = enemy.GetComponent<gameplay::splineMove>();
    const auto spawner = ai->enemySpawner();
    // An enemy already on its cover path is left as it is, so a second alert does not restart the
    // run or replace its events.
    if (!mover || !spawner || mover->pathContainer == spawner->coverPath) return;
    ai->_enemyState = Controller::EnemyStates::Covering;
    if (ai->animator) ai->animator->SetFloat("CoverState", static_cast<float>(spawner->TakeCover));
    // The three parts have different types and may be missing, hence the casts to the common base
    // and the null test. They are off for the run.
    for (engine::Component* part : {static_cast<engine::Component*>(ai->secondHandOnGun.get()),
                                    static_cast<engine::Component*>(ai->lookAtController.get()),
                                    static_cast<engine::Component*>(ai->aimcontroller.get())})
        if (part) part->SetEnabled(false);
    const bool crouch = spawner->CoverMovement == Controller::CoverMovementType::Crouch;
    const std::string anim = crouch ? "CrouchWalk" : "RifleSprint";
    const float speed = crouch ? 2.0f : 5.0f;
    mover->onStart = false;
    mover->moveToPath = true;
    mover->reverse = false;
    mover->loopType = gameplay::LoopType::none;
    // The events live on the enemy's own mover: listen without holding on.
    const engine::WeakHandle<Controller::AnimationController> wrapper(ai->animController);
    const engine::WeakHandle<gameplay::splineMove> moverRef(mover);
    // Used twice, now and at the first waypoint. It outlives this call inside the event, so the
    // clip name and speed are captured by value.
    auto replay = [wrapper, moverRef, anim, speed] {
        if (const auto w = wrapper.Lock()) w->AnyStateAnimControl(anim, anim, false);
        if (const auto m = moverRef.Lock()) m->ChangeSpeed(speed);
    };
    auto atCover = std::make_shared<gameplay::WaypointEvent>();
    const engine::WeakHandle<EnemyAdvancedContoller> aiRef(ai);
    atCover->AddListener(engine::Delegate<void()>([aiRef, moverRef] {
        const auto a = aiRef.Lock();
        const auto m = moverRef.Lock();
        // Both handles are locked first, because the enemy or its mover may be gone by the time
        // the event fires.
        if (a && m) a->TakeCoverShoot(m.get());
    }));
    auto first = std::make_shared<gameplay::WaypointEvent>();
    first->AddListener(engine::Delegate<void()>(replay));
    // Position in the list selects the waypoint: the first repeats the run animation and speed,
    // the second takes cover and starts the shooting. The list is in place before SetPath starts
    // the new path.
    mover->events = {first, atCover};
    mover->SetPath(spawner->coverPath);
    // Applies the animation and speed right away instead of leaving them to the first waypoint's
    // event.
    replay();
}

void EnemyManager::EnemyOutlineState(bool state) {
    for (const auto& enemy : enemyList)
        if (enemy)
            if (auto outline = enemy->GetComponent<engine::Outline>()) outline->SetEnabled(state);
}

void EnemyManager::OnDestroy() {
    // Drops this manager's references but, unlike Reset, leaves the controller's list untouched.
    enemyList.clear();
    spawnLists_.Reset();
    SingletonBehaviour::OnDestroy();
}

void EnemyManager::Describe(engine::Describer& d) {
    d.Field("enemyList", enemyList)
        .Field("currentLevel_enemyCounter", currentLevel_enemyCounter)
        .Field("spawnOpenCounter", spawnOpenCounter)
        .Field("EnemiesAreAlerted", EnemiesAreAlerted)
        .Receiver("EnemyOutlineState",
                  [this](const engine::Value& v) { EnemyOutlineState(v.Get<bool>()); });
}

}  // namespace Managers
