#pragma once
// The achievements: stepped goals over saved per-kind progress counts. So
// far it holds what the game flow calls: AddAchievement (one more for a kind,
// saved at once), the count of achievements ready to collect (a kind's
// progress at or above its current target), and the static event that pays a
// collected award, one event per awarded resource. Targets grow by
// AchievementAddCount per collected step ("achievementStep_" + kind). The
// screen and the collection come with their own work. Main thread only.

#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/economy/items/Resources_Enum.h"

enum class AchievementType {
    HeadShot = 0,
    BasicEnemyKill = 1,
    AdvancedEnemyKill = 2,
    BossEnemyKill = 3,
    ExplodeBarrel = 4,
    TotalKill = 5,
    PathSelection = 6,
    Trap = 7,
    ElectricPanel = 8,
};

constexpr auto EnumNames(AchievementType) {
    using T = AchievementType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::HeadShot, "HeadShot"},
                      E{T::BasicEnemyKill, "BasicEnemyKill"},
                      E{T::AdvancedEnemyKill, "AdvancedEnemyKill"},
                      E{T::BossEnemyKill, "BossEnemyKill"},
                      E{T::ExplodeBarrel, "ExplodeBarrel"},
                      E{T::TotalKill, "TotalKill"},
                      E{T::PathSelection, "PathSelection"},
                      E{T::Trap, "Trap"},
                      E{T::ElectricPanel, "ElectricPanel"}};
}

/// One achievement's editor data (what the count needs so far).
struct Achievement {
    std::string header;
    int MissionCount = 1;
    void Describe(engine::Describer& d) {
        d.Field("header", header).Field("MissionCount", MissionCount);
    }
};

class AchievementManager : public QuorvaleGames::Rigwright::SingletonBehaviour<AchievementManager> {
public:
    /// Adds one to the kind's saved progress count (a count: it saturates, never overflows).
    static void AddAchievement(AchievementType kind);
    /// Achievements of the list whose progress has reached their current target.
    [[nodiscard]] int GetAchievementUnlockedCount() const;

    [[nodiscard]] static std::string StepKey(AchievementType kind);
    [[nodiscard]] static std::string CompletedCountKey(AchievementType kind);

    [[nodiscard]] static Managers::ResourceEvent& GetAchievementResources() {
        return Managers::StaticResourceEvent<AchievementManager>();
    }

    void Describe(engine::Describer& d) override;

    foundation::SerializableDictionary<AchievementType, Achievement> AchievementList;
    foundation::SerializableDictionary<AchievementType, int> AchievementAddCount;
};
