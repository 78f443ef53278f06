/*
 * Opens the luck wheel for a due level and passes its prizes on through a static event. The
 * multiplier must be set before Open, because the screen computes its rewards from it when it
 * binds.
 */
#include "game/economy/rewards/SnipersLuckManager.h"

#include "engine/core/Preferences.h"
#include "game/economy/rewards/SnipersLuckViewModel.h"
#include "game/flow/level/PlayerData.h"

bool SnipersLuckManager::CheckOpen() {
    const int level = PlayerData::LastPlayedLevel();
    if (!IsSnipersLuckLevel(level) || engine::Preferences::GetInt(SavedLevelKey, 0) == level)
        return false;
    // Single precision, and 9.9999 rather than 10: 1.000002 at level 10.
    LuckMultiplier = static_cast<float>(2 * (level / 10)) / 9.9999f + 0.8f;
    // Saved before the screen is looked up, so the level counts as shown even without one.
    engine::Preferences::SetInt(SavedLevelKey, level);
    if (const auto wheel = SnipersLuckViewModel::Registered(); wheel && wheel->Initialized())
        wheel->Open({});
    return true;
}

void SnipersLuckManager::GetRewardResource(Managers::Resources_Enum resource, int amount) {
    SnipersLuckReward().Invoke(resource, amount);
}
