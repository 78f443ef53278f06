/*
 * Describes the store item fields base class first, so a derived item's fields follow those of the
 * item it extends.
 */
#include "game/economy/StoreItem.h"

namespace Models {

void StoreItem::Describe(engine::Describer& d) {
    Item::Describe(d);
    d.Field("ItemType", ItemType)
        .Field("RewardValue", RewardValue)
        .Field("StoreItemType", StoreItemType)
        .Field("ItemIcon", ItemIcon);
}

void ResourceItem::Describe(engine::Describer& d) {
    StoreItem::Describe(d);
    d.Field("ResourceType", ResourceType);
}

}  // namespace Models
