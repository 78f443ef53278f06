#include "game/flow/level/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "game/flow/level/PlayerData.h"
#include "gameplay/combat/camera/CameraManager.h"
#include "gameplay/combat/enemies/EnemyManager.h"
#include "gameplay/combat/feedback/HitSfxManager.h"
#include "gameplay/combat/world/splineMove.h"
#include "gameplay/player/PathControllers.h"
#include "gameplay/player/PlayerController.h"

engine::Event<void()>& LevelManager::LevelLoaded() {
    static engine::Event<void()> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

engine::Event<void(const LevelFinishedArgs&)>& LevelManager::LevelCompleted() {
    static engine::Event<void(const LevelFinishedArgs&)> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

void LevelManager::LoadLevel() {
    if (CurrentLevel) DisposeLevel();
    if (levelList.empty()) {
        engine::LogError("LevelManager: the level list is empty; no level loaded.");
        return;
    }
    const int last = std::max_element(levelList.begin(), levelList.end(), [](auto& a, auto& b) {
                         return a.order < b.order;
                     })->order;
    const int index = (std::max(0, PlayerData::LastPlayedLevel()) % std::max(1, last)) + 1;
    const auto entry = std::find_if(levelList.begin(), levelList.end(),
                                    [index](const LevelList& l) { return l.order == index; });
    if (entry == levelList.end()) {
        engine::LogError("LevelManager: no level of order " + std::to_string(index) + ".");
        return;
    }
    currentSniperScopeFov = entry->SniperScopeFov;
    engine::LogInfo("Level loading: " + entry->name + " (" + entry->asset + ")");
    levelHandle_ = engine::Addressables::InstantiateAsync(entry->asset);
    levelHandle_->Completed +=
        engine::Bind<void(engine::AddressableOperation&)>(this, &LevelManager::OnLevelInstantiated);
}

void LevelManager::OnLevelInstantiated(engine::AddressableOperation& op) {
    if (op.Status() != engine::AsyncOperationStatus::Succeeded) return;  // logged by the loader
    CurrentLevel = op.Result()->GetComponent<LevelBehaviour>();
    if (!CurrentLevel) {
        engine::LogError("LevelManager: '" + op.Address() + "' has no LevelBehaviour at its root.");
        return;
    }
    if (!op.Result()->activeSelf()) op.Result()->SetActive(true);
    if (const auto& director = Managers::CameraManager::Instance()) {
        director->ResetCameraManager();
        director->SetGameState(Managers::CameraManager::GameState::PlayerTPS);
    }
    engine::Time::SetFixedDeltaTime(0.02f);
    if (const auto& enemies = Managers::EnemyManager::Instance()) {
        enemies->IsEnemyDetectionTriggered = false;
        enemies->TriggeredEnemyHashCode = 0;
    }
    FramePathChoice();
    CurrentLevel->Completed +=
        engine::Bind<void(const LevelFinishedArgs&)>(this, &LevelManager::ForwardCompleted);
    LevelLoaded().Invoke();
    PreparePlayer();
    // Revealed (the fade comes with the loading screen): aim IK on, the right weapon shown.
    if (const auto& player = Controller::PlayerController::Instance()) {
        player->fullbodyIKNonAnim(true);
        player->SwapWeapon();
    }
    if (const auto& sounds = Managers::HitSfxManager::Instance()) sounds->muted = false;
}

void LevelManager::FramePathChoice() {
    const auto& director = Managers::CameraManager::Instance();
    if (!CurrentLevel->SelectionA || !director || !director->CoverTargetGroup) return;
    auto& group = *director->CoverTargetGroup;
    group.Clear();
    if (const auto& player = Controller::PlayerController::Instance();
        player && player->characterFBX)
        group.AddMember(engine::RefTo(&player->characterFBX->transform()), 1.0f, 1.0f);
    group.AddMember(engine::RefTo(&CurrentLevel->SelectionA->transform()), 2.0f, 1.0f);
    if (CurrentLevel->SelectionB)
        group.AddMember(engine::RefTo(&CurrentLevel->SelectionB->transform()), 2.0f, 1.0f);
}

void LevelManager::PreparePlayer() {
    const auto& player = Controller::PlayerController::Instance();
    if (!player) return;
    player->HideWeapons();
    player->fullbodyIKNonAnim(false);
    if (player->playerWaypoint) player->playerWaypoint->ManageWaypoint();
    player->SelectA_playerWaypoint = CurrentLevel->PPathA;
    player->SelectB_playerWaypoint = CurrentLevel->PPathB;
    if (player->playerPath)
        player->playerPath->PauseAndNextAnimstring(0.2f, player->stopAnimString);
}

void LevelManager::ForwardCompleted(const LevelFinishedArgs& args) {
    StopForwarding();
    LevelCompleted().Invoke(args);
}

void LevelManager::StopForwarding() {
    // The level may already be destroyed; its event still holds this manager.
    if (auto* level = CurrentLevel.get())
        level->Completed -=
            engine::Bind<void(const LevelFinishedArgs&)>(this, &LevelManager::ForwardCompleted);
}

void LevelManager::OnDestroy() {
    StopForwarding();
    CurrentLevel.Reset();
    levelHandle_.reset();
    SingletonBehaviour<LevelManager>::OnDestroy();
}

void LevelManager::DisposeLevel() {
    if (const auto& enemies = Managers::EnemyManager::Instance())
        enemies->EnemiesAreAlerted = false;
    const auto& player = Controller::PlayerController::Instance();
    if (player) {
        if (player->playerPath) player->playerPath->ResetToStart();
        player->EnemiesAreShown = false;
    }
    if (const auto& sounds = Managers::HitSfxManager::Instance()) sounds->muted = true;
    if (!CurrentLevel) return;
    if (player) {
        player->RecycleFxs();
        player->DestroyWaypointLanes(-1);
    }
    StopForwarding();
    engine::Addressables::Release(levelHandle_);
    levelHandle_.reset();
    CurrentLevel.Reset();
}

void LevelManager::Describe(engine::Describer& d) {
    d.Field("levelList", levelList)
        .Field("CurrentLevel", CurrentLevel)
        .Field("VisionInfo", VisionInfo)
        .Field("currentSniperScopeFov", currentSniperScopeFov)
        .Field("alertSound", alertSound);
}
