/*
 * Describes the shop's item assets from the base outwards: the inventory item's fields, then those
 * shared by all shop items, then those of the one kind.
 */
#include "game/economy/items/ItemData.h"

namespace Models {

void ItemData::Describe(engine::Describer& d) {
    Item::Describe(d);
    // CanBuy is left out because the shop sets it again at run time.
    d.Field("itemType", itemType).Field("rewardValue", rewardValue).Field("thumbnail", thumbnail);
}

void WeaponItem::Describe(engine::Describer& d) {
    ItemData::Describe(d);
    // The names are given as spelled in the class, "gunDamege" included; renaming one here changes
    // the name the describer sees.
    d.Field("texture", texture)
        .Field("normalMap", normalMap)
        .Field("texture2", texture2)
        .Field("normalMap2", normalMap2)
        .Field("gunStability", gunStability)
        .Field("gunDamege", gunDamege)
        .Field("gunAmmo", gunAmmo);
}

void ArmorItem::Describe(engine::Describer& d) {
    ItemData::Describe(d);
    d.Field("texture", texture)
        .Field("normalMap", normalMap)
        .Field("texture2", texture2)
        .Field("normalMap2", normalMap2);
}

void ArrowItem::Describe(engine::Describer& d) {
    ItemData::Describe(d);
    d.Field("texture", texture).Field("normalMap", normalMap);
}

void CoinItem::Describe(engine::Describer& d) {
    ItemData::Describe(d);
    d.Field("Amount", Amount).Field("itemRarity", itemRarity);
}

}  // namespace Models
