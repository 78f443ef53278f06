#pragma once
// The character manager as the resources manager sees it so far: its two
// static change events. Owning, equipping and upgrading characters come with
// its own work. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class CharacterUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<CharacterUpgradeManager> {
public:
    /// The cost of an upgrade (amounts negative or 0).
    [[nodiscard]] static Managers::ResourceEvent& CharacterUpgraded() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 0>();
    }
    /// The price of a bought character: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& CharacterPurchased() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 1>();
    }
};
