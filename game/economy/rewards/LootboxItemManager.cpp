/*
 * Sorts the weapons by unlock level and finds the highest unlock level the player has reached.
 */
#include "game/economy/rewards/LootboxItemManager.h"

#include <algorithm>

#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"

void LootboxItemManager::Initialize() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    orderedWeaponList =
        weapons ? weapons->GetAllWeapons() : std::vector<WeaponUpgradeManager::Weapon>{};
    // Nulls are removed before sorting because the comparator dereferences both sides.
    std::erase(orderedWeaponList, nullptr);
    std::stable_sort(
        orderedWeaponList.begin(), orderedWeaponList.end(),
        [](const auto& a, const auto& b) { return a->AvailableMinLevel < b->AvailableMinLevel; });
    const int played = PlayerData::LastPlayedLevel();
    for (const auto& weapon : orderedWeaponList) {
        // Ascending order allows the early stop: levels 1, 4 and 9 with 5 played give 4.
        if (weapon->AvailableMinLevel > played) break;
        lastRewardUnlockLevel = weapon->AvailableMinLevel;
    }
}
