#pragma once
// An inventory item definition: a data asset named by its id, the key under
// which the inventory counts it. The game's item families (shop items, store
// items, weapons, characters) derive from it and are told apart by type
// tests. Items are shared, read-only data once loaded.

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace QuorvaleGames::PackrillModule::Models {

class Item : public engine::Asset {
public:
    /// A new item made in memory (tests, generated catalogues).
    [[nodiscard]] static std::shared_ptr<Item> Create(std::string id, std::string title,
                                                      int maxQuantity);

    [[nodiscard]] const std::string& Id() const { return id; }
    [[nodiscard]] const std::string& Title() const { return title; }
    /// Authored with the item; nothing in the inventory reads it.
    [[nodiscard]] bool Consumable() const { return consumable; }
    /// The most the player can own; 0 or less means unlimited.
    [[nodiscard]] virtual int MaxQuantity() const { return maxQuantity; }

    /// "Item id: {0}\nTitle: {1}\nMaxQuantity: {2}".
    [[nodiscard]] virtual std::string ToString() const;

    void Describe(engine::Describer& d) override;

protected:
    std::string id;
    std::string title;
    bool consumable = false;
    int maxQuantity = 0;
};

/// One owned item: its definition and how many the player has (never removed
/// from the inventory, so the quantity may be 0).
struct ItemEntry {
    std::shared_ptr<Item> item;
    int quantity = 0;
};

}  // namespace QuorvaleGames::PackrillModule::Models
