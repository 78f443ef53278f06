#pragma once
// The store's item base: an inventory item with how it is obtained, the
// amount a deal grants, whether it is a resource or an in-game item, and its
// picture. Store, character and weapon items derive from it.

#include <array>

#include "engine/core/Enum.h"
#include "foundation/storage/Item.h"
#include "game/economy/ItemIcon.h"
#include "game/economy/items/Resources_Enum.h"

namespace Models {

/// How an item is obtained: bought with coins, or also unlockable by rewarded videos.
enum class Type { gameItem = 0, adItem = 2 };

constexpr auto EnumNames(Type) {
    return std::array{engine::EnumEntry<Type>{Type::gameItem, "gameItem"},
                      engine::EnumEntry<Type>{Type::adItem, "adItem"}};
}

enum class StoreItemType { Resource = 0, InGame = 1 };

constexpr auto EnumNames(StoreItemType) {
    return std::array{engine::EnumEntry<StoreItemType>{StoreItemType::Resource, "Resource"},
                      engine::EnumEntry<StoreItemType>{StoreItemType::InGame, "InGame"}};
}

class StoreItem : public QuorvaleGames::PackrillModule::Models::Item {
public:
    /// The item's fields, then ItemType, RewardValue, StoreItemType, ItemIcon.
    void Describe(engine::Describer& d) override;

    Type ItemType = Type::gameItem;
    /// The amount a daily deal grants and shows.
    int RewardValue = 0;
    Models::StoreItemType StoreItemType = Models::StoreItemType::Resource;
    Models::ItemIcon ItemIcon = Models::ItemIcon::Sniper_1_r;
};

/// A daily deal: a store item that grants RewardValue of one resource.
class ResourceItem : public StoreItem {
public:
    /// The store item's fields, then ResourceType.
    void Describe(engine::Describer& d) override;

    Managers::Resources_Enum ResourceType = Managers::Resources_Enum::Money;
};

}  // namespace Models
