#pragma once
// The weapon manager as the resources manager sees it so far: its two static
// change events. Owning, equipping and upgrading weapons come with its own
// work. Main thread only.

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class WeaponUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<WeaponUpgradeManager> {
public:
    /// The cost of an upgrade not paid by a rewarded video (negative amounts).
    [[nodiscard]] static Managers::ResourceEvent& WeaponUpgraded() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 0>();
    }
    /// The price of a bought weapon: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& WeaponPurchased() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 1>();
    }
};
