#pragma once
// The achievements as the resources manager and the fighting Parts see them
// so far: the static event that pays a collected award, one event per
// awarded resource, and the progress steps the fighting Parts record
// (AddAchievement counts them for the run and raises AchievementAdded).
// Targets, saving and the screen come with their own work. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/OrderedMap.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

/// Kill and progress achievements recorded by the fighting Parts.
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
    using A = AchievementType;
    using E = engine::EnumEntry<A>;
    return std::array{E{A::HeadShot, "HeadShot"},
                      E{A::BasicEnemyKill, "BasicEnemyKill"},
                      E{A::AdvancedEnemyKill, "AdvancedEnemyKill"},
                      E{A::BossEnemyKill, "BossEnemyKill"},
                      E{A::ExplodeBarrel, "ExplodeBarrel"},
                      E{A::TotalKill, "TotalKill"},
                      E{A::PathSelection, "PathSelection"},
                      E{A::Trap, "Trap"},
                      E{A::ElectricPanel, "ElectricPanel"}};
}

class AchievementManager : public QuorvaleGames::Rigwright::SingletonBehaviour<AchievementManager> {
public:
    [[nodiscard]] static Managers::ResourceEvent& GetAchievementResources() {
        return Managers::StaticResourceEvent<AchievementManager>();
    }

    /// One step of an achievement (kills, head shots, barrels).
    void AddAchievement(AchievementType type) {
        ++recorded_[type];
        AchievementAdded(type);
    }
    /// Steps recorded this run.
    [[nodiscard]] int Recorded(AchievementType type) const {
        const auto found = recorded_.find(type);
        return found == recorded_.end() ? 0 : found->second;
    }

    engine::Event<void(AchievementType)> AchievementAdded;

private:
    engine::OrderedMap<AchievementType, int> recorded_;
};
