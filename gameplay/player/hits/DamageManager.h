#pragma once
// The health component of every enemy. The player's sighting ray asks only
// whether what it struck belongs to an enemy; health, damage and death come
// with the damage Part.

#include "engine/core/Component.h"
#include "game/economy/items/Resources_Enum.h"

namespace Controller {

class DamageManager : public engine::Component {
public:
    /// The loot an enemy's body drops, applied by the resources manager.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<DamageManager>();
    }

    /// Current health; the hit reactions read it after their damage.
    int hp = 100;
};

}  // namespace Controller
