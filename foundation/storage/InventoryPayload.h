#pragma once
// The inventory's stored record (key "inventory" of the store "packrill"):
// a record {"items": [{"itemId": text, "quantity": int32}, ...]} listing
// every inventory entry in inventory order, zero quantities included.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace QuorvaleGames::PackrillModule::Models {

struct InventoryEntry {
    std::string itemId;
    std::int32_t quantity = 0;

    /// "item: {0}; quantity: {1}".
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

struct InventoryPayload {
    std::vector<InventoryEntry> items;

    [[nodiscard]] engine::Value ToValue() const;
    /// Reads a stored payload. Null reads as an empty list; anything that is
    /// not a well-formed entry is skipped and described to `onBadData`, so a
    /// damaged value never stops the start.
    [[nodiscard]] static InventoryPayload FromValue(
        const engine::Value& stored, const std::function<void(const std::string&)>& onBadData);
};

}  // namespace QuorvaleGames::PackrillModule::Models
