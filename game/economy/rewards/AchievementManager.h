#pragma once
// The achievements as the resources manager sees them so far: the static
// event that pays a collected award, one event per awarded resource. Steps,
// targets and the screen come with their own work. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class AchievementManager : public QuorvaleGames::Rigwright::SingletonBehaviour<AchievementManager> {
public:
    [[nodiscard]] static Managers::ResourceEvent& GetAchievementResources() {
        return Managers::StaticResourceEvent<AchievementManager>();
    }
};
