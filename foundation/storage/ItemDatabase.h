#pragma once
// The item catalogue as a list: the items of the inventory configuration's
// itemDatabase in authored order, with queries by kind. Filled by the load
// hook before the first scene (Load); a query before that loads it first,
// and a missing configuration is looked up again by the next query.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TypeName.h"
#include "foundation/storage/Item.h"
#include "foundation/storage/PackrillConfig.h"

namespace QuorvaleGames::PackrillModule {

class ItemDatabase {
public:
    using ItemPtr = std::shared_ptr<Models::Item>;
    using Predicate = std::function<bool(const Models::Item&)>;

    /// Reads "Config/PackrillConfig" and lists its items. Entries without an
    /// item, or repeating an earlier id, are left out with a warning.
    static void Load();

    [[nodiscard]] static std::shared_ptr<PackrillConfig> config();
    [[nodiscard]] static const std::vector<ItemPtr>& GetItems();
    /// The items that pass `predicate` (all when it is empty), in catalogue order.
    [[nodiscard]] static std::vector<ItemPtr> Filter(const Predicate& predicate = {});
    /// The items that are a T and pass `predicate` (all Ts when it is empty).
    template <class T>
    [[nodiscard]] static std::vector<std::shared_ptr<T>> Filter(
        const std::function<bool(const T&)>& predicate = {});
    /// The catalogue item of `id` as a T; null when the id is not listed;
    /// throws engine::InvalidCastException when it is listed but not a T.
    template <class T = Models::Item>
    [[nodiscard]] static std::shared_ptr<T> Find(const std::string& id);

private:
    struct State {
        bool loaded = false;
        bool reportedMissing = false;
        std::shared_ptr<PackrillConfig> config;
        std::vector<ItemPtr> items;
    };
    static State& Statics();
    [[nodiscard]] static ItemPtr FindItem(const std::string& id);
};

// ---------------------------------------------------------------------------------------

template <class T>
std::vector<std::shared_ptr<T>> ItemDatabase::Filter(
    const std::function<bool(const T&)>& predicate) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& item : GetItems()) {
        auto typed = std::dynamic_pointer_cast<T>(item);
        if (typed && (!predicate || predicate(*typed))) found.push_back(std::move(typed));
    }
    return found;
}

template <class T>
std::shared_ptr<T> ItemDatabase::Find(const std::string& id) {
    const ItemPtr item = FindItem(id);
    if (!item) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(item);
    const Models::Item& held = *item;
    if (!typed)
        throw engine::InvalidCastException("Unable to cast the item '" + id + "' of type " +
                                           engine::DynamicTypeName(typeid(held)) + " to type " +
                                           engine::TypeName<T>() + ".");
    return typed;
}

}  // namespace QuorvaleGames::PackrillModule
