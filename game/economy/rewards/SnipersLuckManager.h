#pragma once
// The luck wheel's manager: every tenth completed level (from 10) the level
// map asks it to open the wheel, once per due level (the level it opened at is
// saved under "SnipersLuck"); it sets the wheel's reward multiplier just before
// the screen opens, and raises the static event that pays the prize, which
// the resources manager turns into counter changes. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class SnipersLuckManager : public QuorvaleGames::Rigwright::SingletonBehaviour<SnipersLuckManager> {
public:
    /// At least 2 and a multiple of 10.
    [[nodiscard]] static bool IsSnipersLuckLevel(int level) {
        return level >= 2 && level % 10 == 0;
    }
    /// When the completed-level count is a luck level not shown yet: saves it,
    /// works out the multiplier and opens the wheel (when its screen is
    /// registered). Returns whether it was due.
    bool CheckOpen();
    /// Raises SnipersLuckReward with both.
    static void GetRewardResource(Managers::Resources_Enum resource, int amount);

    [[nodiscard]] static Managers::ResourceEvent& SnipersLuckReward() {
        return Managers::StaticResourceEvent<SnipersLuckManager>();
    }

    static constexpr const char* SavedLevelKey = "SnipersLuck";
    /// The reward scale of the current wheel.
    float LuckMultiplier = 1.0f;
};
