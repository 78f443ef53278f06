/*
 * Converts the inventory between a list of entries and the boxed record that a store keeps. Both
 * directions share the same key constants, so renaming one would make records already saved read
 * as empty or damaged. Writing takes the entries as they are, while reading checks the kind of
 * each level before it goes deeper. A wrong outer level gives an empty payload, and a wrong entry
 * costs only that entry.
 */
#include "foundation/storage/InventoryPayload.h"

#include <memory>

#include "foundation/text/Format.h"

namespace QuorvaleGames::PackrillModule::Models {

namespace {
constexpr const char* kItems = "items";
constexpr const char* kItemId = "itemId";
constexpr const char* kQuantity = "quantity";
}  // namespace

std::string InventoryEntry::ToString() const {
    return foundation::Format("item: {0}; quantity: {1}", itemId, quantity);
}

engine::Value InventoryPayload::ToValue() const {
    engine::ValueList list;
    list.reserve(items.size());
    for (const auto& entry : items) {
        engine::ValueRecord record;
        record.insert_or_assign(kItemId, engine::Value(entry.itemId));
        record.insert_or_assign(kQuantity, engine::Value(entry.quantity));
        list.push_back(engine::Value::MakeRecord(std::move(record)));
    }
    engine::ValueRecord payload;
    payload.insert_or_assign(kItems, engine::Value::MakeList(std::move(list)));
    return engine::Value::MakeRecord(std::move(payload));
}

InventoryPayload InventoryPayload::FromValue(
    const engine::Value& stored, const std::function<void(const std::string&)>& onBadData) {
    InventoryPayload payload;
    if (stored.IsNull()) return payload;
    const auto bad = [&](const std::string& what) {
        if (onBadData) onBadData(what);
    };
    // Two checks are needed: the value must be of the record kind, and its pointer must not be
    // null, since it is dereferenced next.
    if (!stored.Is<engine::RecordPtr>() || !stored.Get<engine::RecordPtr>()) {
        bad("the payload is a " + stored.TypeName() + ", not a record");
        return payload;
    }
    const auto& record = *stored.Get<engine::RecordPtr>();
    const auto items = record.find(kItems);
    // A record with no items, or with null items, counts as an empty inventory and is not
    // reported.
    if (items == record.end() || items->second.IsNull()) return payload;
    if (!items->second.Is<engine::ListPtr>() || !items->second.Get<engine::ListPtr>()) {
        bad("its items are a " + items->second.TypeName() + ", not a list");
        return payload;
    }
    std::size_t index = 0;
    for (const auto& element : *items->second.Get<engine::ListPtr>()) {
        // The index advances for skipped entries too, so a report gives the position in the stored
        // list: a bad second element is always "entry 1".
        const std::string where = "entry " + std::to_string(index++);
        if (!element.Is<engine::RecordPtr>() || !element.Get<engine::RecordPtr>()) {
            bad(where + " is a " + element.TypeName() + ", not a record");
            continue;
        }
        const auto& fields = *element.Get<engine::RecordPtr>();
        const auto id = fields.find(kItemId);
        const auto quantity = fields.find(kQuantity);
        if (id == fields.end() || !id->second.Is<std::string>()) {
            bad(where + " has no item id");
            continue;
        }
        // Only the type is checked, not the range: a stored -5 passes here and is raised to 0 by
        // Packrill::LoadInventory.
        if (quantity == fields.end() || !quantity->second.Is<std::int32_t>()) {
            bad(where + " (" + id->second.Get<std::string>() + ") has no 32-bit quantity");
            continue;
        }
        payload.items.push_back(
            {id->second.Get<std::string>(), quantity->second.Get<std::int32_t>()});
    }
    return payload;
}

}  // namespace QuorvaleGames::PackrillModule::Models
