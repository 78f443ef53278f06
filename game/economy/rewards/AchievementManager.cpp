#include "game/economy/rewards/AchievementManager.h"

#include <cstdint>

#include "engine/core/Preferences.h"

std::string AchievementManager::StepKey(AchievementType kind) {
    return "achievementStep_" + engine::EnumToString(kind);
}

std::string AchievementManager::CompletedCountKey(AchievementType kind) {
    return "achievementCompletedCount_" + engine::EnumToString(kind);
}

void AchievementManager::AddAchievement(AchievementType kind) {
    engine::Preferences::AddToCount(CompletedCountKey(kind), 1);
}

int AchievementManager::GetAchievementUnlockedCount() const {
    int unlocked = 0;
    for (const auto& entry : AchievementList.Entries()) {
        const AchievementType kind = entry.key;
        const Achievement& achievement = entry.value;
        const int* growth = AchievementAddCount.Find(kind);
        // Wide enough for any saved step times any configured growth.
        const std::int64_t step = engine::Preferences::GetCount(StepKey(kind));
        const std::int64_t target = achievement.MissionCount + step * (growth ? *growth : 0);
        if (engine::Preferences::GetCount(CompletedCountKey(kind)) >= target) ++unlocked;
    }
    return unlocked;
}

void AchievementManager::Describe(engine::Describer& d) {
    d.Field("AchievementList", AchievementList).Field("AchievementAddCount", AchievementAddCount);
}
