/*
 * Turns an enemy class and a level index into health and shot damage. Awake fills the class
 * dictionary from packaged assets if it is empty, and GetEnemyData then runs StepLookup on the two
 * tables of the class. A failed lookup yields no record, and ReportOnce keeps the log to one line
 * per class.
 */
#include "game/combat/enemies/EnemyLevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Controller {

void EnemySettings::Describe(engine::Describer& d) {
    d.Field("LevelHealths", LevelHealths).Field("ShootingDamages", ShootingDamages);
}

std::string EnemyLevelManager::SettingsPath(EnemyLevelType type) {
    // The path is built from the enum's registered name, so renaming an entry also changes which
    // asset is loaded.
    return "Enemies/" + std::string(engine::EnumToString(type));
}

void EnemyLevelManager::Awake() {
    // One entry from the editor is enough to skip loading altogether; classes missing from it are
    // then not filled in from the packaged settings.
    if (!Enemies.empty()) return;
    for (const auto type :
         {EnemyLevelType::Basic, EnemyLevelType::Advanced, EnemyLevelType::Armored}) {
        if (auto settings = engine::Resources::Load<EnemySettings>(SettingsPath(type)))
            Enemies.Set(type, std::move(settings));
    }
}

std::optional<EnemyDataOnCurrentLevel> EnemyLevelManager::GetEnemyData(EnemyLevelType type,
                                                                       int gameLevelIndex) {
    const auto* found = Enemies.Find(type);
    if (!found || !*found) {
        ReportOnce(type, "has no settings");
        return std::nullopt;
    }
    // With steps 0: 100, 5: 150 and 10: 200, index 7 gives 150. An index below the first key, or
    // an empty table, gives nothing, and one such table is enough to refuse the whole record.
    const auto health = StepLookup((*found)->LevelHealths, gameLevelIndex);
    const auto damage = StepLookup((*found)->ShootingDamages, gameLevelIndex);
    if (!health || !damage) {
        ReportOnce(type, "has no table step at level " + std::to_string(gameLevelIndex));
        return std::nullopt;
    }
    return EnemyDataOnCurrentLevel{type, *health, *damage};
}

void EnemyLevelManager::ReportOnce(EnemyLevelType type, const std::string& what) {
    // The class alone is remembered, so a second problem of a different kind with the same class
    // is not logged.
    if (std::find(reported_.begin(), reported_.end(), type) != reported_.end()) return;
    reported_.push_back(type);
    engine::LogError("EnemyLevelManager: enemy class " + std::string(engine::EnumToString(type)) +
                     " " + what + "; its enemies keep their own health.");
}

void EnemyLevelManager::Describe(engine::Describer& d) {
    d.Field("Enemies", Enemies);
}

void LevelDifficultyManager::Describe(engine::Describer& d) {
    d.Field("LevelDifficulties", LevelDifficulties);
}

}  // namespace Controller
