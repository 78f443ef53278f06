#pragma once
// The weapon-unlock progress: how close the next weapon is after a win.
// Weapons carry the completed-level count from which they become available;
// the manager orders the weapon manager's weapons by it (equal levels keep
// the manager's order), keeps the level of the last weapon already reached
// and the next one's, and computes the share of the way between the two as a
// whole percentage for the weapon-progress popup. 100 also means the next
// weapon must be picked before the next computation. Every level load resets
// the pick, so the weapon offered is always the first whose level is at
// least the completed-level count. State lives in memory only. Main thread
// only.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/player/weapons/WeaponData.h"

class LootboxItemViewModel;

class LootboxItemManager : public QuorvaleGames::Rigwright::SingletonBehaviour<LootboxItemManager> {
public:
    using Weapon = std::shared_ptr<Models::WeaponData>;

    /// Rebuilds the ordered list from the weapon manager and moves the last
    /// reached level up to every weapon level at or below the completed-level
    /// count; below the first weapon's level it keeps its value.
    void Initialize();
    /// At each level load: the next weapon is picked again, then Initialize().
    void ResetView();
    /// Every weapon's level has been passed (an empty list counts as passed).
    [[nodiscard]] bool IsRewardsFinished() const;
    /// The new percentage, handed to the popup; with no weapon left the popup
    /// closes. A span of 0 between the two levels reads as 100 %.
    void CalculateProgress();

    [[nodiscard]] const std::vector<Weapon>& OrderedWeapons() const { return orderedWeaponList; }
    [[nodiscard]] int LastRewardUnlockLevel() const { return lastRewardUnlockLevel; }
    [[nodiscard]] int NextRewardUnlockLevel() const { return nextRewardUnlockLevel; }
    [[nodiscard]] int Progress() const { return progress; }
    /// The weapon being progressed toward, or none.
    [[nodiscard]] Weapon RewardWeapon() const;

    /// The share of the way from `last` to `next` at `played`, in whole percent
    /// (truncated); 100 when the span is 0.
    [[nodiscard]] static int PercentOfSpan(int played, int last, int next);

private:
    void SetNextItem();
    void SetLootboxItem();

    engine::Ref<LootboxItemViewModel> viewModel;
    std::vector<Weapon> orderedWeaponList;
    int nextRewardIndex = -1;
    int lastRewardUnlockLevel = 0;
    int nextRewardUnlockLevel = -1;
    int progress = 100;
};
