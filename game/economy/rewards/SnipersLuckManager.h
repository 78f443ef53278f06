#pragma once
// The luck wheel: every tenth completed level (from 10) the level map opens
// it once. So far it holds what the map calls (which levels are luck levels,
// and whether the wheel is due, saved under "SnipersLuck" when it opens) and
// the static event that pays its prize. The wheel screen comes with its own
// work; until it is registered, a due opening is only recorded. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class SnipersLuckManager : public QuorvaleGames::Rigwright::SingletonBehaviour<SnipersLuckManager> {
public:
    /// At least 2 and a multiple of 10.
    [[nodiscard]] static bool IsSnipersLuckLevel(int level) {
        return level >= 2 && level % 10 == 0;
    }
    /// When the completed-level count is a luck level not shown yet: saves it
    /// and works out the wheel's multiplier. Returns whether it was due.
    bool CheckOpen();

    [[nodiscard]] static Managers::ResourceEvent& SnipersLuckReward() {
        return Managers::StaticResourceEvent<SnipersLuckManager>();
    }

    float LuckMultiplier = 1.0f;
};
