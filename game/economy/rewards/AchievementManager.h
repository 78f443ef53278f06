#pragma once
// The achievements: endless, stepped goals over saved per-kind progress
// counts. Gameplay anywhere adds one to a kind's count (AddAchievement,
// saved at once). A kind's target grows by AchievementAddCount with every
// collected step, and each award resource by ResourcesAddCount (truncated
// toward zero). The two saved integers per kind ("achievementStep_" and
// "achievementCompletedCount_" + kind) are all the lasting state: the
// records of AchievementList are recomputed from them on every Load (each
// ready count for the map, each opening of the screen, each collection).
//
// Collecting a step saves the next step, lowers the count by the completed
// target (never below 0; the excess carries over), raises the static award
// event once per award resource and rebuilds the screen's boxes. Boxes are
// ordered by progress with a total order: a target of 0 or less counts as
// complete, ties keep the table's order. Content rule: every MissionCount is
// at least 1. Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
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

using ResourceAmounts = foundation::SerializableDictionary<Managers::Resources_Enum, int>;

/// One achievement: its editor data and what Load derives from the saved values.
struct Achievement {
    /// The count has reached the target (a target of 0 or less is always reached).
    [[nodiscard]] bool Ready() const { return achievementCompletedCount >= currentMissionCount; }
    /// Count over target, highest first in the screen; 1 for a target of 0 or less.
    [[nodiscard]] double Progress() const;

    // ---- editor data ----
    /// Localisation key of the title; a "*" in its text stands for the target.
    std::string header;
    /// Target of step 0.
    int MissionCount = 1;
    /// Award of step 0, in order.
    ResourceAmounts awards;

    // ---- derived by Load ----
    int achievementStep = 0;
    int achievementCompletedCount = 0;
    int currentMissionCount = 0;
    ResourceAmounts currentAwards;
    AchievementType currentAchievementType = AchievementType::HeadShot;
    /// Its box on the screen while the screen shows it.
    engine::Ref<engine::GameObject> box;
    /// Collects this kind's step.
    std::function<void()> ButtonAction;

    void Describe(engine::Describer& d) {
        d.Field("header", header).Field("MissionCount", MissionCount).Field("awards", awards);
    }
};

class AchievementManager : public QuorvaleGames::Rigwright::SingletonBehaviour<AchievementManager> {
public:
    using Resources_Enum = Managers::Resources_Enum;

    // ---- progress ----
    /// Adds one to the kind's saved progress count (a count: it saturates,
    /// never overflows). The records take it at the next Load.
    static void AddAchievement(AchievementType kind);
    /// Recomputes every record from the saved values and returns the list.
    foundation::SerializableDictionary<AchievementType, Achievement>& Load();
    /// Loads, then counts the achievements whose count is at least their target.
    [[nodiscard]] int GetAchievementUnlockedCount();

    // ---- collection ----
    /// Collects one step of `kind` from its saved values, then rebuilds the
    /// screen's boxes. Nothing (with a log line) while the kind is not ready.
    void CollectButtonAction(AchievementType kind);
    /// The records in box order: progress, highest first; ties in table order.
    /// Each record's box takes its position among its siblings.
    [[nodiscard]] std::vector<const Achievement*> Sort() const;

    // ---- derived values ----
    [[nodiscard]] int TargetOf(const Achievement& achievement, AchievementType kind,
                               int step) const;
    [[nodiscard]] int AwardOf(Resources_Enum resource, int stepZeroAward, int step) const;

    [[nodiscard]] static std::string StepKey(AchievementType kind);
    [[nodiscard]] static std::string CompletedCountKey(AchievementType kind);

    /// Raised once per award resource of a collected step; the resources manager applies it.
    [[nodiscard]] static Managers::ResourceEvent& GetAchievementResources() {
        return Managers::StaticResourceEvent<AchievementManager>();
    }

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    foundation::SerializableDictionary<AchievementType, Achievement> AchievementList;
    /// Growth of the target per step, per kind.
    foundation::SerializableDictionary<AchievementType, int> AchievementAddCount;
    /// Growth of each award resource per step.
    foundation::SerializableDictionary<Resources_Enum, float> ResourcesAddCount;

private:
    /// Names, once, what the tables lack (a missing growth counts as 0).
    void CheckTables() const;
    void Reload(AchievementType kind, Achievement& achievement);
};
