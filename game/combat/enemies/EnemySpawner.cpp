/*
 * Creates an enemy from a template and answers the waypoint events that steer it. Start wires the
 * events first and then gives them to the enemy's path mover; when one fires, control comes back
 * here, into Stop or PauseWalk. Those orders look the enemy up through a weak handle each time, so
 * they tolerate one that is already gone. AddWhenAlive enters the enemy in two places, this
 * spawner's own weak list and the wave manager's live list.
 */
#include "game/combat/enemies/EnemySpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakHandle.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/player/Cover.h"
#include "game/player/hits/DamageManager.h"

namespace Controller {

void EnemySpawner::Start() {
    if (!EnemyTemplate) return;
    const auto enemy = engine::Instantiate(EnemyTemplate, &transform());
    enemyObj_ = engine::WeakHandle<engine::GameObject>(enemy);
    enemy->SetActive(true);
    const auto self = engine::RefTo(this);
    WaitUtils::Instance()->WaitAndDo(false, 0.2f, [self] {
        if (self) self->AddWhenAlive();
    });
    // Has to run before the mover gets the events below: it fills the list up to one event per
    // waypoint and attaches the listeners.
    WireWaypoints();
    if (auto mover = enemy->GetComponent<gameplay::splineMove>()) {
        mover->loopType = pathMoveMode;
        mover->events = events;
        mover->SetPath(pathContainer);
    }
}

void EnemySpawner::AddWhenAlive() {
    // Only live enemies enter the lists: one killed or removed in its first
    // 0.2 s would otherwise hold the wave open for good.
    const auto enemy = enemyObj();
    // An enemy switched off along with a parent counts as inactive too, so a spawn point closed
    // during the delay adds nothing.
    if (!enemy || !enemy->activeInHierarchy()) return;
    if (const auto damage = enemy->GetComponent<DamageManager>(); damage && damage->IsDying())
        return;
    spawnList_.push_back(enemyObj_);
    if (const auto& waves = Managers::EnemyManager::Instance()) waves->enemyList.push_back(enemy);
}

void EnemySpawner::WireWaypoints() {
    if (!pathContainer) return;
    const auto waypoints = pathContainer->GetWaypoints();
    // Events already in the list are kept and only the shortfall is added: with 2 events and 5
    // waypoints, 3 are created. This also makes events[i] below valid for each waypoint index.
    while (events.size() < waypoints.size())
        events.push_back(std::make_shared<gameplay::WaypointEvent>());
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const auto cover =
            waypoints[i] ? waypoints[i]->GetComponent<Cover>() : engine::Ref<Cover>();
        if (!cover || !events[i]) continue;  // faulty waypoint: the others still work
        // All three settings must say Stop. A cover with a Stop type but another start or stop
        // animation takes the pausing branch instead.
        const bool plainStop = cover->StopAnimaton == Cover::AnimationType::Stop &&
                               cover->StartAnimaton == Cover::AnimationType::Stop &&
                               cover->coverType == Enumerations::CoverEnums::Stop;
        // The events live on the enemy this spawner owns: listen without holding on.
        const engine::WeakHandle<EnemySpawner> weak(this);
        if (plainStop) {
            events[i]->AddListener(engine::Delegate<void()>([weak] {
                if (const auto self = weak.Lock()) self->Stop();
            }));
        } else {
            // Read once here and copied into the listener, so a later change to the cover's pause
            // time or speed does not reach this enemy.
            const float pause = cover->PauseTime;
            const float speed = cover->Speed;
            events[i]->AddListener(engine::Delegate<void()>([weak, pause, speed] {
                if (const auto self = weak.Lock())
                    self->StartRoutine(self->PauseWalk(pause, speed));
            }));
        }
    }
}

std::vector<engine::Ref<engine::GameObject>> EnemySpawner::spawnList() const {
    std::vector<engine::Ref<engine::GameObject>> live;
    // Handles whose enemy is gone are skipped, not erased, so the result can be shorter than
    // spawnList_.
    for (const auto& enemy : spawnList_)
        if (auto e = enemy.Lock()) live.push_back(std::move(e));
    return live;
}

engine::Ref<EnemyAdvancedContoller> EnemySpawner::Ai() const {
    const auto enemy = enemyObj();
    return enemy ? enemy->GetComponent<EnemyAdvancedContoller>()
                 : engine::Ref<EnemyAdvancedContoller>();
}

void EnemySpawner::Stop() {
    if (const auto ai = Ai()) ai->Idle();
    if (const auto enemy = enemyObj())
        if (auto mover = enemy->GetComponent<gameplay::splineMove>()) mover->Stop();
    engine::LogInfo("stopp enemy");
}

void EnemySpawner::CoverStopAnim(int states) {
    const auto ai = Ai();
    if (!ai) return;
    if (states == 1) ai->Idle();
    if (states == 2) ai->Walk();
}

void EnemySpawner::TerrifyAlly() {
    if (allyAdd && allyHuman) allyHuman->Play("AllyTerrified");
}

engine::Routine EnemySpawner::PauseWalk(float pauseTime, float speed) {
    auto enemy = enemyObj();
    if (!enemy || !enemy->GetComponent<engine::Animator>()) co_return;
    auto ai = Ai();
    auto mover = enemy->GetComponent<gameplay::splineMove>();
    if (ai) ai->Idle();
    if (mover) {
        // The path is paused and the speed cut to practically zero; both are undone together at
        // the end, by ChangeSpeed and Resume.
        mover->EnemyPause(0.0f);
        mover->ChangeSpeed(1e-21f);
    }
    co_await engine::WaitSeconds(pauseTime);
    // A named awaiter: g++ 12 destroys a capturing temporary of a co_await twice.
    engine::WaitUntil ready([enemy] {
        const auto& director = Managers::CameraManager::Instance();
        if (director &&
            director->currentGameState == Managers::CameraManager::GameState::BulletFollow1)
            return false;
        const auto animator =
            enemy ? enemy->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
        return !animator || !animator->GetCurrentAnimatorStateInfo(0).IsTag("GetUp");
    });
    co_await ready;
    // The enemy may have gone during either wait, so it is checked again, and its AI is looked up
    // afresh before it walks on.
    if (!enemy || !enemy->GetComponent<engine::Animator>()) co_return;
    if ((ai = Ai())) ai->Walk();
    if (mover) {
        mover->ChangeSpeed(speed);
        mover->Resume();
    }
}

void EnemySpawner::Describe(engine::Describer& d) {
    // The events list is left out: WireWaypoints completes it at run time.
    d.Field("pathContainer", pathContainer)
        .Field("coverPath", coverPath)
        .Field("pathMoveMode", pathMoveMode)
        .Field("EnemyTemplate", EnemyTemplate)
        .Field("allyAdd", allyAdd)
        .Field("allyHuman", allyHuman)
        .Field("spawnerOwner", spawnerOwner)
        .Field("TakeCover", TakeCover)
        .Field("CoverMovement", CoverMovement)
        .Field("isFollow", isFollow)
        .Field("_cameraFollowType", _cameraFollowType)
        .Field("isEnemyInHeli", isEnemyInHeli)
        .Receiver("Stop", [this] { Stop(); })
        .Receiver("CoverStopAnim",
                  [this](const engine::Value& v) { CoverStopAnim(static_cast<int>(v.AsInt64())); });
}

}  // namespace Controller
