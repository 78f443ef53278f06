#pragma once
// The HUD's coin flight as the game scene places it: the scene's CoinManager
// on the HUD, whose pool is copied from a coin picture under an inactive
// holder, flying to the top bar's money indicator (which stands for the house
// coin counter too) and, for the house flights, from a collect point at the
// screen's centre. Call once the game scene is loaded.

#include "engine/core/SceneManager.h"
#include "game/economy/rewards/CoinManager.h"

namespace testing_support {

/// The game scene's coin flight, its scatter set to `spread` (0 keeps every
/// coin on its straight line).
inline engine::Ref<CoinManager> SceneCoinFly(float spread = 30.0f) {
    auto coins = engine::FindObjectOfType<CoinManager>();
    if (coins) coins->spread = spread;
    return coins;
}

}  // namespace testing_support
