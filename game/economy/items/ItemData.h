#pragma once
// The shop's item assets: an inventory item with how it is obtained, how many
// rewarded videos unlock it and its list picture, in four families the shop
// sorts its catalogue by (launchers, armour, ammunition, coin packs). The
// texture pairs dress the player model in the shop's preview; a launcher's
// stats are copied into the saved profile when it is selected.

#include <memory>

#include "engine/gui/Gui.h"
#include "engine/ui/UiAssets.h"
#include "foundation/storage/Item.h"
#include "game/economy/StoreItem.h"

namespace Models {

class ItemData : public QuorvaleGames::PackrillModule::Models::Item {
public:
    /// The item's fields, then itemType, rewardValue, thumbnail.
    void Describe(engine::Describer& d) override;

    Type itemType = Type::gameItem;
    /// Rewarded videos that unlock the item; 0: it cannot be unlocked so.
    int rewardValue = 0;
    std::shared_ptr<engine::ui::Sprite> thumbnail;
    /// Run-time only: cleared at each shop start, set while the list offers it.
    bool CanBuy = false;
};

/// A launcher (shop category Bow).
class WeaponItem : public ItemData {
public:
    void Describe(engine::Describer& d) override;

    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> normalMap;
    std::shared_ptr<engine::Texture> texture2;
    std::shared_ptr<engine::Texture> normalMap2;
    float gunStability = 0.0f;
    int gunDamege = 0;
    int gunAmmo = 0;
};

/// An armour (shop category Armor): textures of its first and second material.
class ArmorItem : public ItemData {
public:
    void Describe(engine::Describer& d) override;

    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> normalMap;
    std::shared_ptr<engine::Texture> texture2;
    std::shared_ptr<engine::Texture> normalMap2;
};

/// An ammunition item (shop category Arrow).
class ArrowItem : public ItemData {
public:
    void Describe(engine::Describer& d) override;

    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> normalMap;
};

/// A coin pack (shop category Coin).
class CoinItem : public ItemData {
public:
    void Describe(engine::Describer& d) override;

    int Amount = 0;
    std::shared_ptr<engine::ui::Sprite> itemRarity;
};

}  // namespace Models
