#pragma once
// The luck wheel as the resources manager sees it so far: the static event
// that pays its prize. The wheel itself comes with its own work. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class SnipersLuckManager : public QuorvaleGames::Rigwright::SingletonBehaviour<SnipersLuckManager> {
public:
    [[nodiscard]] static Managers::ResourceEvent& SnipersLuckReward() {
        return Managers::StaticResourceEvent<SnipersLuckManager>();
    }
};
