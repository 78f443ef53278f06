#pragma once
// Fixture for the enemy Parts on the packaged levels: the game scene and the
// player, then one packaged level (by address) loaded through the level
// manager, stepped on the virtual clock.

#include <string>

#include "engine/core/Time.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/hits/DamageManager.h"
#include "support/RailLevel.h"

namespace testing_support {

class EnemyLevelTest : public RailLevelTest {
protected:
    /// Loads the game scene, the player and `address` ("Levels/Outpost").
    void StartLevel(const std::string& address) {
        StartGame(false);
        LoadLevelAlone(address);
    }
    /// Loads `address` into the running game scene as the only level of the list.
    void LoadLevelAlone(const std::string& address) {
        auto& levels = *LevelManager::Instance();
        LevelList entry;
        entry.order = 1;
        entry.name = address;
        entry.asset = address;
        levels.levelList = {entry};
        levels.LoadLevel();
        Step();
        if (levels.CurrentLevel) level = levels.CurrentLevel->gameObject();
    }
    [[nodiscard]] static Managers::EnemyManager& Waves() {
        return *Managers::EnemyManager::Instance();
    }
    /// The open wave's live enemies (a copy: kills change the list).
    [[nodiscard]] static std::vector<engine::Ref<engine::GameObject>> Enemies() {
        return Waves().enemyList;
    }
    /// A direct hit of `damage` on the enemy's head (or body).
    static bool Shoot(const engine::Ref<engine::GameObject>& enemy, int damage, bool head = true) {
        const auto damageManager = enemy->GetComponent<Controller::DamageManager>();
        auto* part = enemy->transform().Find(head ? "Head" : "Body");
        return damageManager->ApplyDamage(damage, engine::Vector3{0, 0, 50}, part->gameObject(),
                                          part->position(), false, 20.0f, 0, {});
    }
    /// Kills every enemy of the open wave with head shots and lets them fall.
    void ClearWave() {
        for (const auto& enemy : Enemies()) Shoot(enemy, 100000);
        Step(3);
    }
    /// Steps until the open wave has `count` live enemies.
    bool WaitForEnemies(std::size_t count, double seconds = 3.0) {
        return StepUntil([&] { return Waves().enemyList.size() == count; }, seconds);
    }
    [[nodiscard]] static double Now() { return engine::Time::timeAsDouble(); }
};

}  // namespace testing_support
