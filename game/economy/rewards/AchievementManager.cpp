#include "game/economy/rewards/AchievementManager.h"

#include "engine/core/Preferences.h"

std::string AchievementManager::StepKey(AchievementType kind) {
    return "achievementStep_" + engine::EnumToString(kind);
}

std::string AchievementManager::CompletedCountKey(AchievementType kind) {
    return "achievementCompletedCount_" + engine::EnumToString(kind);
}

void AchievementManager::AddAchievement(AchievementType kind) {
    const std::string key = CompletedCountKey(kind);
    engine::Preferences::SetInt(key, engine::Preferences::GetInt(key, 0) + 1);
}

int AchievementManager::GetAchievementUnlockedCount() const {
    int unlocked = 0;
    for (const auto& entry : AchievementList.Entries()) {
        const AchievementType kind = entry.key;
        const Achievement& achievement = entry.value;
        const int* growth = AchievementAddCount.Find(kind);
        const int step = engine::Preferences::GetInt(StepKey(kind), 0);
        const int target = achievement.MissionCount + step * (growth ? *growth : 0);
        if (engine::Preferences::GetInt(CompletedCountKey(kind), 0) >= target) ++unlocked;
    }
    return unlocked;
}

void AchievementManager::Describe(engine::Describer& d) {
    d.Field("AchievementList", AchievementList).Field("AchievementAddCount", AchievementAddCount);
}
