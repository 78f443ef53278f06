/*
 * Describes the scene's missions for the engine and, on Awake, restores their saved step and
 * amount from the preferences, under keys built from the hit-object kind.
 */
#include "game/economy/rewards/MissionManager.h"

#include "engine/core/Enum.h"
#include "engine/core/Preferences.h"

void MissionManager::Reward::Describe(engine::Describer& d) {
    d.Field("type", type).Field("amount", amount).Field("item", item);
}

void MissionManager::Mission::Describe(engine::Describer& d) {
    d.Field("name", name)
        .Field("icon", icon)
        .Field("targets", targets)
        .Field("rewards", rewards)
        .Field("currentStep", currentStep)
        .Field("currentAmount", currentAmount);
}

std::string MissionManager::StepKey(Managers::HitObjectType kind) {
    return engine::EnumToString(kind) + "_currentStep";
}

std::string MissionManager::AmountKey(Managers::HitObjectType kind) {
    return engine::EnumToString(kind) + "_currentAmount";
}

void MissionManager::Awake() {
    for (auto& entry : missions.Entries()) {
        // The step key stands for both values: without it the mission keeps its scene values and a
        // saved amount is ignored; with it, a missing amount reads as 0.
        if (!engine::Preferences::HasKey(StepKey(entry.key))) continue;
        entry.value.currentStep = engine::Preferences::GetInt(StepKey(entry.key), 0);
        entry.value.currentAmount = engine::Preferences::GetInt(AmountKey(entry.key), 0);
    }
}
