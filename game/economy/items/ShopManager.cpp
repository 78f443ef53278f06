#include "game/economy/items/ShopManager.h"

#include <algorithm>

#include "game/flow/level/PlayerData.h"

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

void ShopManager::Initialize() {
    weaponLockedItemList.clear();
    armorLockedItemList.clear();
    for (auto& entry : shopEntries.Entries())
        if (entry.value.item) entry.value.item->CanBuy = false;
    AddLockedItemAtInit(Enumerations::ShopItemCategory::Bow, weaponLockedItemList,
                        PlayerData::WeaponUnlockedCount());
    AddLockedItemAtInit(Enumerations::ShopItemCategory::Armor, armorLockedItemList,
                        PlayerData::ArmorUnlockedCount());
}

void ShopManager::AddLockedItemAtInit(Enumerations::ShopItemCategory category,
                                      std::vector<LockShopItemwAdsModel>& list,
                                      int unlockedCount) const {
    std::vector<const Models::ShopItemModel*> sorted;
    for (const auto& entry : shopEntries.Entries())
        if (entry.value.item && entry.value.category == category) sorted.push_back(&entry.value);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](auto* a, auto* b) { return a->order < b->order; });
    int k = 0;
    for (const auto* entry : sorted) {
        if (entry->showLevelId < 1) continue;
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

const Models::ShopItemModel* ShopManager::Find(const std::string& itemId) const {
    for (const auto& entry : shopEntries.Entries())
        if (entry.key == itemId) return &entry.value;
    return nullptr;
}

const Models::ShopItemModel* ShopManager::FindAtLevel(Enumerations::ShopItemCategory category,
                                                      int level) const {
    for (const auto& entry : shopEntries.Entries())
        if (entry.value.category == category && entry.value.showLevelId == level)
            return &entry.value;
    return nullptr;
}

void ShopManager::Describe(engine::Describer& d) {
    d.Field("defaultBowId", defaultBowId).Field("shopEntries", shopEntries);
}

}  // namespace Managers
