/*
 * Builds item definitions in memory, prints them, and names their fields for the engine's
 * describer.
 */
#include "foundation/storage/Item.h"

#include "foundation/text/Format.h"

namespace QuorvaleGames::PackrillModule::Models {

std::shared_ptr<Item> Item::Create(std::string id, std::string title, int maxQuantity) {
    auto item = std::make_shared<Item>();
    item->id = std::move(id);
    item->title = std::move(title);
    item->maxQuantity = maxQuantity;
    // Reads the field, because the `id` parameter has already been moved from.
    item->SetName(item->id);
    return item;
}

std::string Item::ToString() const {
    // Goes through MaxQuantity() rather than the field, so a derived class's override is what gets
    // printed.
    return foundation::Format("Item id: {0}\nTitle: {1}\nMaxQuantity: {2}", Id(), Title(),
                              MaxQuantity());
}

void Item::Describe(engine::Describer& d) {
    d.Field("id", id)
        .Field("title", title)
        .Field("consumable", consumable)
        .Field("maxQuantity", maxQuantity);
}

}  // namespace QuorvaleGames::PackrillModule::Models
