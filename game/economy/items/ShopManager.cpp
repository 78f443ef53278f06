/*
 * Builds the shop catalogue and carries out purchases and selections on it. Initialize copies the
 * catalogue rows, sorts them into lists by item type, marks the next unlockable items and settles
 * the defaults; the lookups and rules then work on the result, so it has to run first. The lists
 * and the lookup table share the same entry objects. Coins and ownership live in InventoryManager
 * and the selection in PlayerData. Paying, unlocking and selecting are separate calls: BuyItem
 * only takes the coins and hands back the entry, while UnlockItem and SetSelected do the rest and
 * raise their events.
 */
#include "game/economy/items/ShopManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"

namespace Models {
void ShopItemModel::Describe(engine::Describer& d) {
    d.Field("item", item)
        .Field("cost", cost)
        .Field("rewardAdCount", rewardAdCount)
        .Field("showLevelId", showLevelId)
        .Field("order", order)
        .Field("category", category);
}
}  // namespace Models

namespace Managers {

namespace {

using Category = ShopManager::Category;

constexpr const char* kDefaultInvalid =
    "[Shop Manager] Default item is invalid! Initialization failed...";

// Null when there is no inventory instance. Callers then treat an item as not owned and a purchase
// as refused.
const InventoryManager* Inventory() {
    const auto& inventory = InventoryManager::Instance();
    return inventory ? inventory.get() : nullptr;
}

}  // namespace

engine::Event<void(const std::string&)>& ShopManager::ItemUnlocked() {
    // The event is created on the first call, so listeners can subscribe before a shop manager
    // exists. The reset object registers the clearing of old listeners.
    static engine::Event<void(const std::string&)> event;
    static const engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

engine::Event<void(Category, const std::string&)>& ShopManager::ItemSelected() {
    static engine::Event<void(Category, const std::string&)> event;
    static const engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

// ---- start ------------------------------------------------------------------------------

void ShopManager::Initialize() {
    // Each step needs the one before it: the lists are filled from the entries, the locked records
    // follow the sorted order of the lists, the defaults are searched in the lists, and the first
    // grant uses the resolved defaults.
    BuildEntries();
    SortIntoLists();
    weaponLockedItemList.clear();
    armorLockedItemList.clear();
    arrowLockedItemList.clear();
    AddLockedItemAtInit(weaponItemList, weaponLockedItemList, PlayerData::WeaponUnlockedCount());
    AddLockedItemAtInit(armorItemList, armorLockedItemList, PlayerData::ArmorUnlockedCount());
    AddLockedItemAtInit(arrowItemList, arrowLockedItemList, PlayerData::ArrowUnlockedCount());
    ResolveDefaults();
    GrantDefaultsOnFirstStart();
}

void ShopManager::BuildEntries() {
    entries_.clear();
    for (const auto& stored : shopEntries.Entries()) {
        // Rows without an item are dropped here, which is why later code dereferences an entry's
        // item without testing it.
        if (!stored.value.item) continue;
        const bool known = std::any_of(entries_.begin(), entries_.end(),
                                       [&](const auto& e) { return e.first == stored.key; });
        if (known) {
            engine::LogWarning("[Shop Manager] Catalogue id \"" + stored.key +
                               "\" is listed twice; the first entry stands.");
            continue;
        }
        // The row is copied but its item pointer still refers to the same item, so setting CanBuy
        // through an entry also shows in the catalogue row.
        entries_.emplace_back(stored.key, std::make_shared<Models::ShopItemModel>(stored.value));
    }
}

void ShopManager::SortIntoLists() {
    weaponItemList.clear();
    armorItemList.clear();
    arrowItemList.clear();
    coinItemList.clear();
    for (const auto& [key, entry] : entries_) {
        const auto* item = entry->item.get();
        // The item's C++ type picks the list, not the entry's category field. An item of none of
        // these types joins no list but can still be found by id.
        if (dynamic_cast<const Models::WeaponItem*>(item))
            weaponItemList.push_back(entry);
        else if (dynamic_cast<const Models::ArmorItem*>(item))
            armorItemList.push_back(entry);
        else if (dynamic_cast<const Models::ArrowItem*>(item))
            arrowItemList.push_back(entry);
        else if (dynamic_cast<const Models::CoinItem*>(item))
            coinItemList.push_back(entry);
        // Done for every entry, also those in no list, so CanCoverCost answers false until other
        // code sets the flag.
        entry->item->CanBuy = false;
    }
    const auto byOrder = [](const Models::ShopEntry& a, const Models::ShopEntry& b) {
        return a->order < b->order;
    };
    // The sort is stable, so entries with equal order keep their catalogue sequence.
    for (auto* list : {&weaponItemList, &armorItemList, &arrowItemList, &coinItemList})
        std::stable_sort(list->begin(), list->end(), byOrder);
}

void ShopManager::AddLockedItemAtInit(const Models::ShopEntries& entries,
                                      std::vector<LockShopItemwAdsModel>& list, int unlockedCount) {
    // Counts only the entries that get a record. With an unlocked count of 2 and show levels 0, 3,
    // 5 and 8, the 0 is skipped, 3 and 5 take positions 0 and 1, and 8 at position 2 becomes the
    // unlockable one. A count at or above the number of records marks none.
    int k = 0;
    for (const auto& entry : entries) {
        if (entry->showLevelId < 1) continue;
        // Keeps the list to one unlockable record even if it already held one when passed in.
        const bool anyUnlockable =
            std::any_of(list.begin(), list.end(), [](const auto& r) { return r.isUnlockable; });
        LockShopItemwAdsModel record;
        record.itemId = entry->ItemId();
        record.item = entry->item;
        record.isUnlockable = k == unlockedCount && !anyUnlockable;
        list.push_back(std::move(record));
        ++k;
    }
}

void ShopManager::ResolveDefaults() {
    bool invalid = false;
    const auto resolve = [&](const std::string& id, const Models::ShopEntries& list,
                             const char* category) {
        // The whole list is searched for the id. When that fails, the first entry in sorted order
        // stands in, or null for an empty list, so the resolved defaults can be null and later
        // code tests them.
        for (const auto& entry : list)
            if (entry->ItemId() == id) return entry;
        invalid = true;
        const Models::ShopEntry first = list.empty() ? nullptr : list.front();
        engine::LogWarning(std::string("[Shop Manager] The default ") + category + " \"" + id +
                           "\" is no " + category + " entry; " +
                           (first ? "\"" + first->ItemId() + "\" stands in." : "there is none."));
        return first;
    };
    defaultArrow_ = resolve(defaultArrowId, arrowItemList, "ammunition");
    defaultArmor_ = resolve(defaultArmorId, armorItemList, "armour");
    defaultBow_ = resolve(defaultBowId, weaponItemList, "launcher");
    if (invalid) engine::LogError(kDefaultInvalid);
}

void ShopManager::GrantDefaultsOnFirstStart() {
    const auto* inventory = Inventory();
    if (!inventory) return;
    const auto owned = [&](const Models::ShopEntry& entry) {
        return entry && inventory->CheckInventory(entry->ItemId());
    };
    // Owning either the default armour or the default bow means this is not a first start. The
    // arrow is not part of the test, so lacking only that one grants nothing. A null default
    // counts as not owned.
    if (owned(defaultArmor_) || owned(defaultBow_)) return;
    // The items go straight to the inventory, without ItemUnlocked, and before the selections
    // below, whose listeners may ask about ownership.
    for (const auto& entry : {defaultArrow_, defaultBow_, defaultArmor_})
        if (entry) inventory->AddItem(entry->ItemId(), 1);
    if (defaultArmor_) SetSelected(Category::Armor, defaultArmor_->ItemId());
    if (defaultArrow_) SetSelected(Category::Arrow, defaultArrow_->ItemId());
    if (defaultBow_) SetSelected(Category::Bow, defaultBow_->ItemId());
}

// ---- lookups ----------------------------------------------------------------------------

Models::ShopEntry ShopManager::Find(const std::string& itemId) const {
    // Compares the catalogue key. BuildEntries admits each key once, so there is at most one
    // match.
    for (const auto& [key, entry] : entries_)
        if (key == itemId) return entry;
    return nullptr;
}

std::shared_ptr<Models::ItemData> ShopManager::GetSelectedPreview(const std::string& itemId) const {
    const auto entry = Find(itemId);
    return entry ? entry->item : nullptr;
}

std::shared_ptr<Models::ShopEntries> ShopManager::Search(const Filter& filter) const {
    auto found = std::make_shared<Models::ShopEntries>();
    // An empty filter accepts every listed entry. The lists are joined in this fixed order and the
    // sort below is stable, so at the same show level a weapon comes before an arrow, and entries
    // of one list stay in their own order.
    for (const auto* list : {&weaponItemList, &armorItemList, &arrowItemList, &coinItemList})
        for (const auto& entry : *list)
            if (!filter || filter(*entry)) found->push_back(entry);
    std::stable_sort(found->begin(), found->end(),
                     [](const Models::ShopEntry& a, const Models::ShopEntry& b) {
                         return a->showLevelId < b->showLevelId;
                     });
    return found;
}

const Models::ShopItemModel* ShopManager::FindAtLevel(Category category, int level) const {
    // Matches the category field and returns the first hit in catalogue order. The raw pointer
    // belongs to the entry table, so it should not be kept across another Initialize.
    for (const auto& [key, entry] : entries_)
        if (entry->category == category && entry->showLevelId == level) return entry.get();
    return nullptr;
}

// ---- rules ------------------------------------------------------------------------------

bool ShopManager::IsUnlocked(const std::string& itemId) const {
    const auto* inventory = Inventory();
    return inventory && inventory->CheckInventory(itemId);
}

bool ShopManager::CanCoverCost(const std::string& itemId) const {
    const auto entry = Find(itemId);
    const auto* inventory = Inventory();
    // Having exactly the cost is enough, and the item must also carry the CanBuy flag.
    return entry && inventory && inventory->GetCoin() >= entry->cost && entry->item->CanBuy;
}

ShopManager::Purchase ShopManager::BuyItem(const std::string& itemId) {
    engine::LogInfo("<BUYITEM> Value ITEM :  " + itemId);
    const auto entry = Find(itemId);
    const auto* inventory = Inventory();
    // A refusal returns a default-constructed Purchase and leaves the coins untouched.
    if (!entry || !inventory) return {};
    engine::LogInfo("<BUYITEM> Shop ITEM :  " + entry->ItemId());
    // Only a smaller balance is refused: 100 coins against a cost of 100 go through and leave 0.
    if (inventory->GetCoin() < entry->cost) return {};
    inventory->RemoveCoin(entry->cost);
    engine::Preferences::Checkpoint();  // with what the purchase unlocks and selects
    // Called after the coins are removed, so the bar can show the reduced balance.
    TopBarViewModel::ShowCoins();
    return {true, entry};
}

void ShopManager::UnlockItem(const std::string& itemId) {
    // The item is added before the event is raised, so a listener that asks IsUnlocked gets the
    // new state.
    if (const auto* inventory = Inventory()) inventory->AddItem(itemId, 1);
    ItemUnlocked().Invoke(itemId);
}

void ShopManager::SetSelected(Category category, const std::string& itemId) {
    // Each failing branch returns early, so ItemSelected is raised only after the choice was
    // stored. Coin stores nothing and goes directly to the event.
    switch (category) {
        case Category::Arrow:
            // An exception while storing the arrow is caught and logged here; the caller sees no
            // error and no event follows.
            try {
                PlayerData::SetSelectedArrow(itemId);
            } catch (const std::exception&) {
                engine::LogInfo("Not Selected - Shopt Item Category-Arrow");
                return;
            }
            break;
        case Category::Armor:
            PlayerData::SetSelectedArmor(itemId);
            break;
        case Category::Bow: {
            const auto entry = Find(itemId);
            const auto* launcher =
                entry ? dynamic_cast<const Models::WeaponItem*>(entry->item.get()) : nullptr;
            // Tested before anything is written, so an id that is no weapon changes neither the
            // selected gun nor its stored stats.
            if (!launcher) {
                engine::LogError("[Shop Manager] \"" + itemId +
                                 "\" is no launcher entry; the selected launcher stays.");
                return;
            }
            // The stats are copied into PlayerData along with the id, so they must be written
            // together whenever the launcher changes.
            PlayerData::SetSelectedGun(itemId);
            PlayerData::SetGunStability(launcher->gunStability);
            PlayerData::SetGunDamage(launcher->gunDamege);
            PlayerData::SetGunAmmo(launcher->gunAmmo);
            break;
        }
        case Category::Coin:
            break;
    }
    ItemSelected().Invoke(category, itemId);
}

Models::ShopEntry ShopManager::SelectionOrRepair(const std::string& saved,
                                                 const std::string& fallbackId,
                                                 void (*save)(const std::string&)) const {
    // A saved id that is still in the catalogue is returned without writing anything.
    if (auto entry = Find(saved)) return entry;
    // Without a default to stand in (an empty category) the saved value stays.
    if (fallbackId.empty()) return nullptr;
    // The fallback replaces the unknown id in the saved data, so the next call finds it directly.
    // No ItemSelected is raised for this, and the lookup that follows can still give null if the
    // fallback itself is not in the catalogue.
    save(fallbackId);
    return Find(fallbackId);
}

Models::ShopEntry ShopManager::GetSelectedItem(Category category) {
    const auto idOf = [](const Models::ShopEntry& entry) {
        return entry ? entry->ItemId() : std::string();
    };
    // Asking for the selection can therefore write to PlayerData. Arrow and bow fall back on the
    // resolved defaults, while armour uses the fixed kArmorRepairId instead of its default.
    switch (category) {
        case Category::Arrow:
            return SelectionOrRepair(PlayerData::SelectedArrow(), idOf(defaultArrow_),
                                     &PlayerData::SetSelectedArrow);
        case Category::Armor:
            return SelectionOrRepair(PlayerData::SelectedArmor(), kArmorRepairId,
                                     &PlayerData::SetSelectedArmor);
        case Category::Bow:
            return SelectionOrRepair(PlayerData::SelectedGun(), idOf(defaultBow_),
                                     &PlayerData::SetSelectedGun);
        case Category::Coin:
            // Coins have no saved selection; the entry under this fixed id is looked up, giving
            // null if the catalogue lacks it.
            return Find("0");
    }
    return nullptr;
}

void ShopManager::Describe(engine::Describer& d) {
    d.Field("defaultWeaponId", defaultWeaponId)
        .Field("defaultArrowId", defaultArrowId)
        .Field("defaultArmorId", defaultArmorId)
        .Field("defaultBowId", defaultBowId)
        .Field("defaultCoinId", defaultCoinId)
        .Field("shopEntries", shopEntries);
}

}  // namespace Managers
