#pragma once
// The game's way into the inventory (Packrill): the coin item, whose owned
// quantity is the player's coins, the zero and error rules the game's own
// callers rely on, and the one-time move of the legacy saved coin count into
// the inventory. No state of its own; the inventory does nothing until it has
// started. Nothing here updates a display: whoever changes coins also sets the
// top bar's money to GetCoin(). Main thread only.

#include <memory>
#include <string>

#include "foundation/storage/Item.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

/// The item ids the code names; each must be in the inventory's item database.
struct PackrillItemIds {
    static constexpr const char* TqArmorDefault = "tq-Armor-Default";
    static constexpr const char* TqArrowDefault = "tq-Arrow-Default";
    static constexpr const char* TqPlayerCoin = "tq-Player-Coin";
    static constexpr const char* TqWeaponDefault = "tq-Weapon-Default";
};

class InventoryManager : public Utilities::SingletonBehaviour<InventoryManager> {
public:
    using Item = QuorvaleGames::PackrillModule::Models::Item;

    // ---- items ----
    /// Adds `quantity` (capped by the item's maximum); 0 does nothing. A
    /// failing inventory logs "Can not add packrill, item id : <id>".
    void AddItem(const std::string& itemId, int quantity) const;
    /// Adds one when the item is not owned and answers true; false when owned.
    bool AddItemIfNotExist(const std::string& itemId) const;
    [[nodiscard]] int GetQuantity(const std::string& itemId) const;
    /// Owned: an entry with a quantity above 0.
    [[nodiscard]] bool CheckInventory(const std::string& itemId) const;
    /// The definition of the owned item, or null when it is not owned.
    [[nodiscard]] std::shared_ptr<Item> GetItemData(const std::string& itemId) const;

    // ---- coins ----
    void AddCoin(int quantity) const;
    /// Removes |quantity|; coins never fall below 0.
    void RemoveCoin(int quantity) const;
    [[nodiscard]] int GetCoin() const;

    /// At every game start, before the shop starts: moves the legacy saved
    /// coin count into the coin item once (a saved flag records it, so a
    /// player who spends down to 0 coins is not paid again), then touches the
    /// default launcher (removed and added back: same quantity, both events,
    /// a save). Failures are logged as "Vyx Warning: <text>".
    void OldCoinsToPackrill() const;
};

}  // namespace Managers
