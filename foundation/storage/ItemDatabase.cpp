/*
 * Loads the inventory configuration and serves its items in two ways. GetItems and Filter walk a
 * list that Load has cleaned of repeated and empty entries, while FindItem looks an id up in the
 * configuration itself. Both share one static state and call Load first if no configuration has
 * been loaded yet.
 */
#include "foundation/storage/ItemDatabase.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/framework/QVUtility.h"

namespace QuorvaleGames::PackrillModule {

ItemDatabase::State& ItemDatabase::Statics() {
    static State state;
    // Going back to a fresh State also clears `loaded`, so the next query reads the configuration
    // again.
    static engine::ResetOnce reset([] { state = State{}; });
    return state;
}

void ItemDatabase::Load() {
    auto& s = Statics();
    // Load can run more than once, and without this the items would be listed twice.
    s.items.clear();
    s.config = Rigwright::QVUtility::LoadConfig<PackrillConfig>();
    if (!s.config) {
        // Looked up again on the next query; said once per launch.
        if (!s.reportedMissing)
            engine::LogWarning(
                "ItemDatabase: Config/PackrillConfig is missing; the catalogue is empty.");
        s.reportedMissing = true;
        return;
    }
    // Set only once a configuration was found, which is what makes later queries retry a missing
    // one.
    s.loaded = true;
    std::unordered_set<std::string> seen;
    for (const auto& entry : s.config->itemDatabase.Entries()) {
        if (!seen.insert(entry.key).second) {
            engine::LogWarning(
                "ItemDatabase: the item id '" + entry.key +
                "' is listed twice in Config/PackrillConfig; the first one is used.");
            continue;
        }
        if (!entry.value) {
            engine::LogWarning("ItemDatabase: the item id '" + entry.key +
                               "' in Config/PackrillConfig has no item asset; it is left out.");
            continue;
        }
        if (entry.value->Id() != entry.key)
            engine::LogWarning("ItemDatabase: the item listed as '" + entry.key +
                               "' in Config/PackrillConfig has the id '" + entry.value->Id() +
                               "'; the inventory counts it as '" + entry.key + "'.");
        s.items.push_back(entry.value);
    }
}

std::shared_ptr<PackrillConfig> ItemDatabase::config() {
    if (!Statics().loaded) Load();
    return Statics().config;
}

const std::vector<ItemDatabase::ItemPtr>& ItemDatabase::GetItems() {
    if (!Statics().loaded) Load();
    return Statics().items;
}

std::vector<ItemDatabase::ItemPtr> ItemDatabase::Filter(const Predicate& predicate) {
    std::vector<ItemPtr> found;
    // An empty predicate must be tested first, since calling an empty std::function throws.
    for (const auto& item : GetItems())
        if (!predicate || predicate(*item)) found.push_back(item);
    return found;
}

// The id is the key in the configuration, which may differ from the item's own Id(). Null means
// either that the key is not listed or that it has no asset.
ItemDatabase::ItemPtr ItemDatabase::FindItem(const std::string& id) {
    const auto cfg = config();
    if (!cfg) return nullptr;
    const auto* item = cfg->itemDatabase.Find(id);
    return item ? *item : nullptr;
}

}  // namespace QuorvaleGames::PackrillModule
