#include "game/economy/rewards/SnipersLuckManager.h"

#include "engine/core/Preferences.h"
#include "game/flow/level/PlayerData.h"

bool SnipersLuckManager::CheckOpen() {
    const int level = PlayerData::LastPlayedLevel();
    if (!IsSnipersLuckLevel(level) || engine::Preferences::GetInt("SnipersLuck", 0) == level)
        return false;
    LuckMultiplier = static_cast<float>(2 * (level / 10)) / 9.9999f + 0.8f;
    engine::Preferences::SetInt("SnipersLuck", level);
    return true;
}
