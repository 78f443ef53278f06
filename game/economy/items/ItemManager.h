#pragma once
// Scene-set defaults per item type (default weapon and armour ids, preview
// rotation speed). Nothing in the game reads it yet; kept for the scene data.
// Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

enum class ItemType : std::int32_t { SniperGun = 0, Armor = 1 };

constexpr auto EnumNames(ItemType) {
    return std::array{engine::EnumEntry<ItemType>{ItemType::SniperGun, "SniperGun"},
                      engine::EnumEntry<ItemType>{ItemType::Armor, "Armor"}};
}

struct ItemSettings {
    std::string defaultWeaponId;
    std::string defaultArmorId;
    float rotationSpeed = 0.0f;

    void Describe(engine::Describer& d) {
        d.Field("defaultWeaponId", defaultWeaponId)
            .Field("defaultArmorId", defaultArmorId)
            .Field("rotationSpeed", rotationSpeed);
    }
};

class ItemManager : public Utilities::SingletonBehaviour<ItemManager> {
public:
    /// The settings of `type`, or none when the scene lists none.
    [[nodiscard]] std::optional<ItemSettings> GetItemSettings(ItemType type) const {
        const auto* settings = itemSettings.Find(type);
        return settings ? std::optional<ItemSettings>(*settings) : std::nullopt;
    }

    void Describe(engine::Describer& d) override { d.Field("itemSettings", itemSettings); }

    foundation::SerializableDictionary<ItemType, ItemSettings> itemSettings;
};

}  // namespace Managers
