#pragma once
// The shop's catalogue as the level flow reads it: the entries by item id,
// and the level-locked launcher and armour records that a win unlocks one at
// a time. Initialize builds the locked lists from the catalogue and the saved
// unlocked counts; the per-category item lists, the default grants and the
// buying rules come with the shop screen. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/ItemData.h"

namespace Enumerations {
enum class ShopItemCategory { Arrow = 0, Armor = 1, Bow = 2, Coin = 3 };
constexpr auto EnumNames(ShopItemCategory) {
    using C = ShopItemCategory;
    using E = engine::EnumEntry<C>;
    return std::array{E{C::Arrow, "Arrow"}, E{C::Armor, "Armor"}, E{C::Bow, "Bow"},
                      E{C::Coin, "Coin"}};
}
}  // namespace Enumerations

namespace Models {
/// One catalogue entry (editor data).
struct ShopItemModel {
    std::shared_ptr<ItemData> item;
    int cost = 0;
    int rewardAdCount = 0;
    /// The level from which the entry is offered; 0 or less: always.
    int showLevelId = 0;
    int order = 0;
    Enumerations::ShopItemCategory category = Enumerations::ShopItemCategory::Arrow;

    [[nodiscard]] std::string ItemId() const { return item ? item->Id() : std::string(); }
    void Describe(engine::Describer& d);
};
}  // namespace Models

/// One level-locked entry; at most one per list is unlockable.
struct LockShopItemwAdsModel {
    std::string itemId;
    bool isUnlockable = false;
    bool isUnlocked = false;
    std::shared_ptr<Models::ItemData> item;
    int unlockAdCount = 1;
    int currentAdCount = 0;
};

namespace Managers {

class ShopManager : public Utilities::SingletonBehaviour<ShopManager> {
public:
    /// Builds the level-locked lists from the catalogue and the saved unlocked counts.
    void Initialize();
    /// The catalogue entry of `itemId`, or null.
    [[nodiscard]] const Models::ShopItemModel* Find(const std::string& itemId) const;
    /// The first entry of `category` offered from level `level`, or null.
    [[nodiscard]] const Models::ShopItemModel* FindAtLevel(Enumerations::ShopItemCategory category,
                                                           int level) const;

    void Describe(engine::Describer& d) override;

    /// The launcher every player owns from the first start.
    std::string defaultBowId;
    foundation::SerializableDictionary<std::string, Models::ShopItemModel> shopEntries;
    std::vector<LockShopItemwAdsModel> weaponLockedItemList;
    std::vector<LockShopItemwAdsModel> armorLockedItemList;

private:
    /// One record per entry of `category` with a level, in order; the one
    /// right after the `unlockedCount` unlocked ones is unlockable.
    void AddLockedItemAtInit(Enumerations::ShopItemCategory category,
                             std::vector<LockShopItemwAdsModel>& list, int unlockedCount) const;
};

}  // namespace Managers
