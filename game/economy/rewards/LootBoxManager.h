#pragma once
// The loot-box milestones: an editor list of levels (completed-level counts)
// at which an item is granted. So far it answers what the level map asks:
// whether a level carries a milestone. The grants and the progress bar come
// with their own work. Main thread only.

#include <vector>

#include "foundation/utilities/SingletonBehaviour.h"

/// One milestone (what the map reads of it).
struct LootBoxData {
    int rewardedAt = 0;
    void Describe(engine::Describer& d) { d.Field("rewardedAt", rewardedAt); }
};

class LootBoxManager : public Utilities::SingletonBehaviour<LootBoxManager> {
public:
    /// True when some milestone is reached at exactly `level` completed levels.
    [[nodiscard]] bool HasLootBox(int level) const {
        for (const auto& box : lootBoxes)
            if (box.rewardedAt == level) return true;
        return false;
    }

    void Describe(engine::Describer& d) override { d.Field("lootBoxes", lootBoxes); }

    std::vector<LootBoxData> lootBoxes;
};
