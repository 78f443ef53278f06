#pragma once
// Enemy level tables. Each enemy carries a level class; the class's settings
// give its health and shot damage by level index as steps: a value holds from
// its key up to the next key. The damage component looks an enemy up once,
// with the last played level's index. A lazily made manager (none placed in
// a scene) reads the packaged settings "Enemies/<Class>" for each class.
// A second table of the same shape maps level indexes to a difficulty factor
// that nothing reads yet. Main thread only.

#include <memory>
#include <optional>

#include "engine/core/Asset.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/enemies/EnemyEnums.h"

namespace Controller {

/// One class's tables (a data asset).
class EnemySettings : public engine::Asset {
public:
    void Describe(engine::Describer& d) override;

    foundation::SerializableDictionary<int, int> LevelHealths;
    foundation::SerializableDictionary<int, int> ShootingDamages;
};

/// What one lookup gives (a fresh record each time).
struct EnemyDataOnCurrentLevel {
    EnemyLevelType Type = EnemyLevelType::Basic;
    int Health = 0;
    int Damage = 0;
};

/// The value of the largest key not above `index`; none when every key is above it.
template <class V>
[[nodiscard]] std::optional<V> StepLookup(const foundation::SerializableDictionary<int, V>& table,
                                          int index) {
    std::optional<int> best;
    std::optional<V> value;
    for (const auto& entry : table.Entries()) {
        if (entry.key > index || (best && entry.key <= *best)) continue;
        best = entry.key;
        value = entry.value;
    }
    return value;
}

class EnemyLevelManager : public Utilities::SingletonBehaviour<EnemyLevelManager> {
public:
    /// Where the packaged settings of a class live ("Enemies/Basic", ...).
    [[nodiscard]] static std::string SettingsPath(EnemyLevelType type);

    /// Reads the packaged settings when the editor gave none.
    void Awake() override;
    void Describe(engine::Describer& d) override;

    /// The class's health and damage at `gameLevelIndex`; none (logged once
    /// per class) when the class has no settings or a table has no step at
    /// that index.
    [[nodiscard]] std::optional<EnemyDataOnCurrentLevel> GetEnemyData(EnemyLevelType type,
                                                                      int gameLevelIndex);

    foundation::SerializableDictionary<EnemyLevelType, std::shared_ptr<EnemySettings>> Enemies;

private:
    void ReportOnce(EnemyLevelType type, const std::string& what);
    std::vector<EnemyLevelType> reported_;
};

class LevelDifficultyManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<LevelDifficultyManager> {
public:
    void Describe(engine::Describer& d) override;
    /// The difficulty step at `gameLevelIndex`; none below every key.
    [[nodiscard]] std::optional<float> GetDifficultyValue(int gameLevelIndex) const {
        return StepLookup(LevelDifficulties, gameLevelIndex);
    }

    foundation::SerializableDictionary<int, float> LevelDifficulties;
};

}  // namespace Controller
