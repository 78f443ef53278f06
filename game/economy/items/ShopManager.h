#pragma once
// The shop's catalogue and rules. The catalogue (editor data: item id to
// entry) is sorted at game start into one list per category (launchers,
// armour, ammunition, coin packs) by each entry's item class and `order`;
// the level-locked entries of the first three get records of which at most
// one per category is unlockable (the one after those already unlocked). On
// a first start (neither the default armour nor the default launcher owned)
// one each of the default ammunition, launcher and armour is granted and
// selected. Ownership is the inventory's (an item is unlocked when at least
// one is owned); the selection of each category is kept in the saved player
// preferences. A catalogue without a default of a category is bad data: it
// is logged as an error and the category's first entry stands in (none for
// an empty category), so the game still starts.
//
// Entries are shared records: the shop screen and the level flow read and
// change the same ones (`showLevelId` cleared once shown, `rewardAdCount`),
// in memory only. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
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
    ShopItemModel() = default;
    explicit ShopItemModel(std::shared_ptr<ItemData> itemData) : item(std::move(itemData)) {}

    [[nodiscard]] const std::shared_ptr<ItemData>& Item() const { return item; }
    /// The item's id: the entry's id ("" without an item).
    [[nodiscard]] std::string ItemId() const { return item ? item->Id() : std::string(); }
    [[nodiscard]] int Cost() const { return cost; }
    [[nodiscard]] int RewardAdCount() const { return rewardAdCount; }
    void SetRewardAdCount(int count) { rewardAdCount = count; }
    [[nodiscard]] int ShowLevelId() const { return showLevelId; }
    [[nodiscard]] int Order() const { return order; }
    [[nodiscard]] Enumerations::ShopItemCategory Category() const { return category; }

    void Describe(engine::Describer& d);

    std::shared_ptr<ItemData> item;
    /// The price in coins.
    int cost = 0;
    /// Rewarded videos watched toward the entry; in memory only, so each
    /// launch starts again from the editor value.
    int rewardAdCount = 0;
    /// The level from which the entry is offered; 0 or less: always.
    int showLevelId = 0;
    /// The sort key within its category.
    int order = 0;
    Enumerations::ShopItemCategory category = Enumerations::ShopItemCategory::Arrow;
};
using ShopEntry = std::shared_ptr<ShopItemModel>;
using ShopEntries = std::vector<ShopEntry>;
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
    using Category = Enumerations::ShopItemCategory;
    using Filter = std::function<bool(const Models::ShopItemModel&)>;

    /// A purchase: whether it went through, and the entry bought.
    struct Purchase {
        bool success = false;
        Models::ShopEntry entry;
    };

    // ---- start ----
    /// Once, at game start after the coin migration: builds the lists and
    /// grants and selects the defaults on a first start.
    void Initialize();
    /// Appends one record per entry of `entries` with a level, in order; the
    /// one right after the `unlockedCount` unlocked ones is unlockable.
    static void AddLockedItemAtInit(const Models::ShopEntries& entries,
                                    std::vector<LockShopItemwAdsModel>& list, int unlockedCount);

    // ---- lookups ----
    /// The catalogue entry of `itemId`, or none.
    [[nodiscard]] Models::ShopEntry Find(const std::string& itemId) const;
    /// The item of the entry of `itemId`, or none.
    [[nodiscard]] std::shared_ptr<Models::ItemData> GetSelectedPreview(
        const std::string& itemId) const;
    /// The entries of the launcher, armour, ammunition and coin lists (in
    /// that order) that pass `filter` (all without one), then stably ordered
    /// by `showLevelId`. A fresh list on every call.
    [[nodiscard]] std::shared_ptr<Models::ShopEntries> Search(const Filter& filter = {}) const;
    /// The first entry of `category` offered from level `level`, or null.
    [[nodiscard]] const Models::ShopItemModel* FindAtLevel(Category category, int level) const;

    // ---- rules ----
    /// At least one of the item is owned.
    [[nodiscard]] bool IsUnlocked(const std::string& itemId) const;
    /// The entry exists, the coins owned pay its cost and its item is offered (CanBuy).
    [[nodiscard]] bool CanCoverCost(const std::string& itemId) const;
    /// Takes the entry's cost in coins when they suffice (and shows the new
    /// count on the top bar). Neither checks CanBuy nor ownership nor adds
    /// the item: the caller does.
    Purchase BuyItem(const std::string& itemId);
    /// Adds one of the item to the inventory, then raises ItemUnlocked.
    void UnlockItem(const std::string& itemId);
    /// Saves the selection of `category` (a launcher's stats with it) and
    /// raises ItemSelected; a launcher id that names no launcher entry is
    /// logged and changes nothing.
    void SetSelected(Category category, const std::string& itemId);
    /// The selected entry of `category`, repairing a saved selection that
    /// names no entry: the default (armour: "tq-Armor-Default"), saved. The
    /// coin page has no selection (the id "0").
    [[nodiscard]] Models::ShopEntry GetSelectedItem(Category category);

    // ---- events (nothing in the game listens) ----
    [[nodiscard]] static engine::Event<void(const std::string&)>& ItemUnlocked();
    [[nodiscard]] static engine::Event<void(Category, const std::string&)>& ItemSelected();

    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    std::string defaultWeaponId;
    std::string defaultArrowId;
    std::string defaultArmorId;
    std::string defaultBowId;
    std::string defaultCoinId;
    foundation::SerializableDictionary<std::string, Models::ShopItemModel> shopEntries;

    // ---- built at start ----
    std::vector<LockShopItemwAdsModel> weaponLockedItemList;
    std::vector<LockShopItemwAdsModel> armorLockedItemList;
    std::vector<LockShopItemwAdsModel> arrowLockedItemList;
    Models::ShopEntries weaponItemList;
    Models::ShopEntries armorItemList;
    Models::ShopEntries arrowItemList;
    Models::ShopEntries coinItemList;

    /// The fixed id the armour selection is repaired to.
    static constexpr const char* kArmorRepairId = "tq-Armor-Default";

private:
    /// The catalogue as shared entries, in stored order, without empty slots.
    void BuildEntries();
    void SortIntoLists();
    /// The defaults of the three selectable categories, each the entry its
    /// id names, else (logged) the first entry of its category.
    void ResolveDefaults();
    void GrantDefaultsOnFirstStart();
    /// The saved selection's entry, else `fallbackId`'s entry with that id
    /// saved (nothing saved without a fallback).
    Models::ShopEntry SelectionOrRepair(const std::string& saved, const std::string& fallbackId,
                                        void (*save)(const std::string&)) const;

    /// Catalogue keys and their shared entries, in stored order.
    std::vector<std::pair<std::string, Models::ShopEntry>> entries_;
    Models::ShopEntry defaultArrow_;
    Models::ShopEntry defaultArmor_;
    Models::ShopEntry defaultBow_;
};

}  // namespace Managers
