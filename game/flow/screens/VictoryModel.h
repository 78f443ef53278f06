#pragma once
// The victory screen's model as the resources manager sees it so far: the
// static event that pays the rewarded multiplier's extra amounts. The screen
// and its counters come with the level-flow screens. Main thread only.

#include "game/economy/items/Resources_Enum.h"

class VictoryModel {
public:
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<VictoryModel>();
    }
};
