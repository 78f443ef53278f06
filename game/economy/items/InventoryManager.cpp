/*
 * Passes the game's item and coin calls on to Packrill, which holds the quantities, and adds the
 * game's own rules for zero amounts and failures. Coins are an ordinary item under
 * GameManager::CoinKey, so the coin methods reuse the item path. OldCoinsToPackrill stands apart
 * as the start-up step: it first moves the legacy coins, then refreshes the default launcher's
 * entry.
 */
#include "game/economy/items/InventoryManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "foundation/storage/Packrill.h"
#include "game/economy/items/ShopManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"

namespace Managers {
namespace {

using QuorvaleGames::PackrillModule::Packrill;

/// Moves the legacy count once; the flag is set only once the inventory has
/// started, so coins saved before it could take them are never dropped.
void MigrateLegacyCoins(const InventoryManager& inventory) {
    // Returning here leaves the flag unset, so a start with an inventory that is not ready tries
    // again next time.
    if (PlayerData::LegacyCoinsMigrated() || !Packrill::Instance().Ready()) return;
    // A player who already owns coins in the inventory keeps that count and the legacy one is not
    // added; the flag is set either way.
    if (!inventory.CheckInventory(GameManager::CoinKey)) inventory.AddCoin(PlayerData::Coin());
    PlayerData::SetLegacyCoinsMigrated(true);
}

}  // namespace

void InventoryManager::AddItem(const std::string& itemId, int quantity) const {
    if (quantity == 0) return;
    try {
        Packrill::AddItem(itemId, quantity);
    } catch (const std::exception&) {
        engine::LogWarning("Can not add packrill, item id : " + itemId);
    }
}

bool InventoryManager::AddItemIfNotExist(const std::string& itemId) const {
    if (CheckInventory(itemId)) return false;
    AddItem(itemId, 1);
    return true;
}

int InventoryManager::GetQuantity(const std::string& itemId) const {
    return Packrill::GetOwnedQuantity(itemId);
}

bool InventoryManager::CheckInventory(const std::string& itemId) const {
    return Packrill::HasItem(itemId);
}

std::shared_ptr<InventoryManager::Item> InventoryManager::GetItemData(
    const std::string& itemId) const {
    if (!CheckInventory(itemId)) return nullptr;
    for (const auto& entry : Packrill::GetEntries()) {
        // Entries without a definition are skipped.
        if (entry.item && entry.item->Id() == itemId) return entry.item;
    }
    return nullptr;
}

void InventoryManager::AddCoin(int quantity) const {
    AddItem(GameManager::CoinKey, quantity);
}

void InventoryManager::RemoveCoin(int quantity) const {
    // Goes straight to Packrill, without AddItem's catch, so an exception would reach the caller.
    Packrill::RemoveItem(GameManager::CoinKey, quantity);
}

int InventoryManager::GetCoin() const {
    return GetQuantity(GameManager::CoinKey);
}

void InventoryManager::OldCoinsToPackrill() const {
    try {
        MigrateLegacyCoins(*this);
        const auto& shop = ShopManager::Instance();
        if (shop && !shop->defaultBowId.empty() && CheckInventory(shop->defaultBowId)) {
            // Remove comes before add because adding is capped at the item's maximum. With a
            // maximum of 1 the quantity goes 1, 0, 1; the other way round the add would change
            // nothing and the launcher would end at 0.
            Packrill::RemoveItem(shop->defaultBowId, 1);
            Packrill::AddItem(shop->defaultBowId, 1);
        }
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("Vyx Warning: ") + e.what());
    }
}

}  // namespace Managers
