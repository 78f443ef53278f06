#pragma once
// The inventory's configuration asset ("Config/PackrillConfig"): the item
// catalogue (item id -> item asset, referenced as {"asset": "Items/..."})
// and whether every change saves at once. The inventory never needs the
// network.

#include <memory>
#include <string>

#include "foundation/framework/ModuleConfig.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/storage/Item.h"

namespace QuorvaleGames::PackrillModule {

class PackrillConfig : public Rigwright::StoredModuleConfig<false> {
public:
    using ItemDictionary =
        foundation::SerializableDictionary<std::string, std::shared_ptr<Models::Item>>;

    void Describe(engine::Describer& d) override;

    /// The catalogue, in authored order; the first entry of a duplicated id wins.
    ItemDictionary itemDatabase;
    /// Save on every change (else on the global save event).
    bool AutoSave = true;
};

}  // namespace QuorvaleGames::PackrillModule
