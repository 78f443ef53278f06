#pragma once
// The revive popup as the resources manager sees it so far: the static event
// that spends the gold of a revive, (Gold, minus the gold required). The
// popup itself comes with the level-flow screens. Main thread only.

#include "game/economy/items/Resources_Enum.h"

class ReviveViewModel {
public:
    [[nodiscard]] static Managers::ResourceEvent& SpendResource() {
        return Managers::StaticResourceEvent<ReviveViewModel>();
    }
};
