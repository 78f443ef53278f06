#pragma once
// A scripted person for the packaged levels: at each stop, aim through the
// scope, take a moment to find the nearest enemy, drop it with a head shot
// (the gun's shot event alerting the wave, as a sniper shot does), and go on
// until the level is won or `seconds` have passed.

#include <algorithm>

#include "game/combat/camera/CameraManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace testing_support {

class ScriptedFightTest : public EnemyLevelTest {
protected:
    using GameState = Managers::CameraManager::GameState;

    void CountResults() {
        LevelManager::LevelCompleted() += [this](const LevelFinishedArgs& args) {
            if (args.success)
                ++wins;
            else
                failReason = args.analyticsParams.at("Fail_Reason").ToString();
        };
    }
    static Managers::CameraManager& Director() { return *Managers::CameraManager::Instance(); }
    /// Holds a finger and aims through the scope until the scope camera is live.
    bool ScopeIn() {
        Controller::PlayerController::Instance()->touchHold = true;
        Director().SetGameState(GameState::PlayerFPS);
        return StepUntil([] { return Director().IsLive(GameState::PlayerFPS); }, 2.0);
    }
    /// Waits for the player at a stop with enemies in the open wave.
    bool WaitAtStop(double seconds) {
        auto& pc = *Controller::PlayerController::Instance();
        return StepUntil(
            [&] {
                return pc.playerState == Controller::PlayerState::Idle && pc.lookTarget &&
                       !Waves().enemyList.empty();
            },
            seconds);
    }
    /// True when the level was won in time.
    bool FightThrough(double seconds, double aimTime = 1.0) {
        const double end = Now() + seconds;
        auto& pc = *Controller::PlayerController::Instance();
        while (wins == 0 && failReason.empty() && Now() < end) {
            if (!WaitAtStop(end - Now())) break;
            if (!ScopeIn()) return false;
            while (!Enemies().empty() && failReason.empty()) {
                StepGameSeconds(aimTime);  // finding the target in the scope
                auto targets = Enemies();
                if (targets.empty()) break;
                const auto eye = pc.transform().position();
                std::sort(targets.begin(), targets.end(), [&](const auto& a, const auto& b) {
                    return engine::Vector3::Distance(a->transform().position(), eye) <
                           engine::Vector3::Distance(b->transform().position(), eye);
                });
                Shoot(targets.front(), 100000);
                pc.Gun_GunShooted();
                Step(2);
            }
            StepUntil([&] { return wins > 0 || pc.playerState != Controller::PlayerState::Idle; },
                      4.0);
        }
        StepUntil([&] { return wins > 0; }, 3.0);
        return wins > 0;
    }

    int wins = 0;
    std::string failReason;
};

}  // namespace testing_support
