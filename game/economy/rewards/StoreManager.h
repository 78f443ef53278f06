#pragma once
// The daily-deals store as the resources manager sees it so far: the static
// event that pays a claimed deal (its resource kind and reward value). The
// deals, their daily reset and the screen come with their own work. Main
// thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class StoreManager : public QuorvaleGames::Rigwright::SingletonBehaviour<StoreManager> {
public:
    [[nodiscard]] static Managers::ResourceEvent& ResourcesGet() {
        return Managers::StaticResourceEvent<StoreManager>();
    }
};
