#pragma once
// The weapon-unlock progress as the weapon manager starts it so far: the
// weapon manager's weapons ordered by the level from which each becomes
// available (equal levels keep the manager's order), and the highest such
// level already reached. The percentage toward the next weapon and its popup
// come with their own work. State lives in memory only. Main thread only.

#include <memory>
#include <vector>

#include "foundation/framework/SingletonBehaviour.h"
#include "game/player/weapons/WeaponData.h"

class LootboxItemManager : public QuorvaleGames::Rigwright::SingletonBehaviour<LootboxItemManager> {
public:
    /// Rebuilds the ordered list from the weapon manager and moves the last
    /// reached level up to every weapon level at or below the completed-level
    /// count; below the first weapon's level it keeps its value.
    void Initialize();

    [[nodiscard]] const std::vector<std::shared_ptr<Models::WeaponData>>& OrderedWeapons() const {
        return orderedWeaponList;
    }
    [[nodiscard]] int LastRewardUnlockLevel() const { return lastRewardUnlockLevel; }

private:
    std::vector<std::shared_ptr<Models::WeaponData>> orderedWeaponList;
    int lastRewardUnlockLevel = 0;
};
