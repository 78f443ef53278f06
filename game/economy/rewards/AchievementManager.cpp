/*
 * Derives the records of AchievementList from two saved integers per kind and moves those integers
 * on when a step is collected. Load and CollectButtonAction both go through Reload, which reads
 * step and count and then works out target and awards with TargetOf and AwardOf. AddAchievement
 * changes the saved count alone, so a record can lag behind it until the next reload. A collection
 * saves first, then raises the award events, then has the open screen rebuild its boxes, which
 * loads and sorts the records again.
 */
#include "game/economy/rewards/AchievementManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/economy/rewards/AchievementViewModel.h"

namespace {

/// Clamps a wide value into the saved counts' range.
int ToCount(std::int64_t value) {
    constexpr std::int64_t top = engine::Preferences::kMaxCount;
    return static_cast<int>(std::clamp<std::int64_t>(value, -top, top));
}

}  // namespace

double Achievement::Progress() const {
    // Keeps the division from meeting zero and agrees with Ready, which also treats such a target
    // as reached.
    if (currentMissionCount <= 0) return 1.0;
    return static_cast<double>(achievementCompletedCount) / currentMissionCount;
}

// The enum's name is part of the key, as in "achievementStep_HeadShot", so renaming an entry in
// EnumNames would cut players off from their saved steps.
std::string AchievementManager::StepKey(AchievementType kind) {
    return "achievementStep_" + engine::EnumToString(kind);
}

std::string AchievementManager::CompletedCountKey(AchievementType kind) {
    return "achievementCompletedCount_" + engine::EnumToString(kind);
}

void AchievementManager::AddAchievement(AchievementType kind) {
    engine::Preferences::AddToCount(CompletedCountKey(kind), 1);
}

void AchievementManager::Awake() {
    CheckTables();
}

// Only logs; the tables stay as they are and the records still load.
void AchievementManager::CheckTables() const {
    for (const auto& [kind, achievement] : AchievementList.Entries()) {
        const std::string name = engine::EnumToString(kind);
        if (achievement.MissionCount < 1)
            engine::LogWarning("Achievements: " + name + " has a first target below 1.");
        if (!AchievementAddCount.ContainsKey(kind))
            engine::LogWarning("Achievements: " + name + " has no target growth; it stays.");
        for (const auto& award : achievement.awards.Entries())
            if (!ResourcesAddCount.ContainsKey(award.key))
                engine::LogWarning("Achievements: " + name + " awards " +
                                   engine::EnumToString(award.key) + ", which has no growth.");
    }
}

// Linear growth: a first target of 10 with a growth of 5 stands at 25 on step 3.
int AchievementManager::TargetOf(const Achievement& achievement, AchievementType kind,
                                 int step) const {
    const int* growth = AchievementAddCount.Find(kind);
    // Wide enough for any saved step times any configured growth.
    return ToCount(achievement.MissionCount +
                   static_cast<std::int64_t>(step) * (growth ? *growth : 0));
}

// The growth is truncated after the multiplication, not per step: 100 with a growth of 2.5 gives
// 100 + 7 = 107 on step 3.
int AchievementManager::AwardOf(Resources_Enum resource, int stepZeroAward, int step) const {
    const float* growth = ResourcesAddCount.Find(resource);
    const double grown = std::trunc(static_cast<double>(growth ? *growth : 0.0f) * step);
    // Clamped while still a double, because converting a value outside the integer's range is
    // undefined.
    return ToCount(stepZeroAward + static_cast<std::int64_t>(std::clamp(grown, -1e12, 1e12)));
}

void AchievementManager::Reload(AchievementType kind, Achievement& achievement) {
    // The step must be read before the target and the awards, which are both computed from it.
    achievement.achievementStep = engine::Preferences::GetCount(StepKey(kind));
    achievement.achievementCompletedCount = engine::Preferences::GetCount(CompletedCountKey(kind));
    achievement.currentMissionCount = TargetOf(achievement, kind, achievement.achievementStep);
    achievement.currentAchievementType = kind;
    // Reload runs many times on the same record; without the reset the awards would pile up.
    achievement.currentAwards = {};
    for (const auto& award : achievement.awards.Entries())
        achievement.currentAwards.Entries().push_back(
            {award.key, AwardOf(award.key, award.value, achievement.achievementStep)});
    // Weak: the record lives in this manager's own table.
    achievement.ButtonAction = [weak = std::weak_ptr(engine::RefTo(this).shared()), kind] {
        if (const engine::Ref<AchievementManager> self{weak.lock()})
            self->CollectButtonAction(kind);
    };
}

foundation::SerializableDictionary<AchievementType, Achievement>& AchievementManager::Load() {
    // The records are updated in place, so their box references survive and the caller gets the
    // live table, not a copy.
    for (auto& [kind, achievement] : AchievementList.Entries()) Reload(kind, achievement);
    return AchievementList;
}

int AchievementManager::GetAchievementUnlockedCount() {
    const auto& list = Load();
    return static_cast<int>(std::count_if(list.Entries().begin(), list.Entries().end(),
                                          [](const auto& entry) { return entry.value.Ready(); }));
}

void AchievementManager::CollectButtonAction(AchievementType kind) {
    Achievement* found = nullptr;
    for (auto& entry : AchievementList.Entries())
        if (entry.key == kind) {
            found = &entry.value;
            break;
        }
    // A kind without an entry in the table has nothing to collect, and no saved value is touched.
    if (!found) return;
    // From the saved values: progress added since the screen was built is kept.
    Reload(kind, *found);
    const std::string name = engine::EnumToString(kind);
    if (!found->Ready()) {
        engine::LogWarning("Achievements: " + name + " is not ready to collect.");
        return;
    }
    // A negative target counts as 0 here; subtracting it as it stands would raise the saved count.
    const int completedTarget = std::max(0, found->currentMissionCount);
    engine::Preferences::SetInt(StepKey(kind), found->achievementStep + 1);
    // The excess carries over: a count of 12 against a target of 10 saves 2.
    engine::Preferences::SetInt(CompletedCountKey(kind),
                                std::max(0, found->achievementCompletedCount - completedTarget));
    // A copy, since a listener that calls Load would clear currentAwards in the middle of the
    // loop.
    const ResourceAmounts paid = found->currentAwards;
    engine::LogInfo("Achievements: " + name + " step " + std::to_string(found->achievementStep) +
                    " collected.");
    for (const auto& award : paid.Entries())
        GetAchievementResources().Invoke(award.key, award.value);
    // With no initialized screen the rebuild is skipped; the next opening loads the saved values
    // anyway.
    if (const auto screen = AchievementViewModel::Registered(); screen && screen->Initialized())
        screen->Model().InitializeAchievementBoxes();
}

// The pointers lead into AchievementList and hold until its entries are changed. Progress of 1.5,
// 0.4 and 1.5 gives the table's entries 0, 2, 1.
std::vector<const Achievement*> AchievementManager::Sort() const {
    std::vector<const Achievement*> order;
    for (const auto& entry : AchievementList.Entries()) order.push_back(&entry.value);
    std::stable_sort(order.begin(), order.end(), [](const Achievement* a, const Achievement* b) {
        return a->Progress() > b->Progress();
    });
    // Going upwards from 0 lets each box settle behind those already placed.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->box) order[i]->box->transform().SetSiblingIndex(static_cast<int>(i));
    return order;
}

void AchievementManager::Describe(engine::Describer& d) {
    d.Field("AchievementList", AchievementList)
        .Field("AchievementAddCount", AchievementAddCount)
        .Field("ResourcesAddCount", ResourcesAddCount);
}
