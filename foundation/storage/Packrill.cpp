/*
 * Keeps the player's item quantities in memory and mirrors them to a store. The start obtains the
 * store, then rebuilds the inventory from its record, keeping only ids the catalogue knows.
 * Changes go through AddItem and RemoveItem, which update the entry, raise an event with the
 * amount really changed and then save if the configuration asks for it. Otherwise saving waits for
 * the global save event. The public calls do nothing, or give an empty answer, until the inventory
 * is ready.
 */
#include "foundation/storage/Packrill.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/Enum.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "foundation/storage/InventoryPayload.h"
#include "foundation/storage/ItemDatabase.h"
#include "foundation/storage/PackrillDebugger.h"

namespace QuorvaleGames::PackrillModule {

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();

// Takes 64-bit input so that callers can add or subtract ints without overflow first: -3 gives 0,
// and a sum above the largest int gives that int.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxInt));
}

}  // namespace

// ---- start -------------------------------------------------------------------------------

void Packrill::Initialize(std::shared_ptr<IPackrillDataStore> dataStore) {
    auto& self = Instance();
    // The store must be in place before the start runs, because DataStore() chooses between it and
    // the default one at that point.
    self.dataStore_ = std::move(dataStore);
    self.Initialize();
}

void Packrill::AddLoadHooks(engine::LoadHooks& hooks) {
    // The catalogue is listed ahead of the inventory, whose start looks stored ids up in it. A
    // lookup would load it on demand in any case.
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "ItemDatabase", [] { ItemDatabase::Load(); });
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Packrill", [] { OnLoad(); });
}

void Packrill::OnLoad() {
    InitializeOnLoad();
}

const Utilities::ILog& Packrill::Logger() const {
    return Utilities::LogManager::GetLogger("Packrill");
}

IPackrillDataStore& Packrill::DataStore() {
    if (dataStore_) return *dataStore_;
    return DefaultDataStore::Instance();
}

void Packrill::Initialize(Rigwright::ResultSetter setResult) {
    store_ = DataStore().GetHoardly([this](HoardlyModule::HoardlyError error) {
        Logger().Error("Error loading packrill hoardly: " + engine::EnumToString(error));
    });
    if (!store_) {
        Logger().Error("The inventory's data store gave no hoardly; the inventory cannot start.");
        setResult(Rigwright::InitializationResult::FailedToInitialize);
        return;
    }
    LoadInventory();
    // The flag keeps a repeated start from subscribing again, which would save several times per
    // event. With auto-save on, each change is saved as it happens and no subscription is made.
    if (!AutoSave() && !saveSubscribed_) {
        saveSubscribed_ = true;
        Rigwright::GlobalEventsManager::Save().Subscribe([] { Packrill::Save(); });
    }
    // A store that could not be read starts empty; the start still counts.
    setResult(Rigwright::InitializationResult::Initialized);
}

void Packrill::LoadInventory() {
    // Starting from nothing means a repeated start replaces the inventory instead of merging, and
    // the duplicate check below sees only entries of this load.
    inventory_ = {};
    const auto payload = Models::InventoryPayload::FromValue(
        store_->Get<engine::Value>(InventoryKey), [this](const std::string& problem) {
            Logger().Error("The stored inventory is damaged (" + problem +
                           "); that part is skipped.");
        });
    // Nothing writes the slots record; it is read for the format's sake only.
    static_cast<void>(store_->Get<engine::Value>(SlotsKey));

    for (const auto& stored : payload.items) {
        // An entry dropped here is also missing from the next Save, which writes only what is in
        // memory.
        const auto item = ItemDatabase::Find(stored.itemId);
        if (!item) {
            Logger().WarnFormat(
                "Dropping the stored inventory entry {0}: the item is not in the "
                "item database.",
                stored.itemId);
            continue;
        }
        if (inventory_.contains(stored.itemId)) {
            Logger().WarnFormat("The stored inventory lists {0} twice; the first entry is kept.",
                                stored.itemId);
            continue;
        }
        // A negative count can only come from damage or tampering.
        const int quantity = std::max(stored.quantity, 0);
        if (quantity != stored.quantity)
            Logger().WarnFormat("The stored quantity {1} of {0} is below 0; it is read as 0.",
                                stored.itemId, stored.quantity);
        Logger().DebugFormat("Load inventory entry: {0} - {1}", stored.itemId, quantity);
        // The quantity is not cut to the item's maximum: 12 stored against a maximum of 10 stays
        // 12.
        inventory_.insert_or_assign(stored.itemId, Models::ItemEntry{item, quantity});
    }
}

// ---- queries -----------------------------------------------------------------------------

bool Packrill::HasItem(const std::string& itemId) {
    // An entry can exist with quantity 0, so being listed is not the same as being owned.
    return GetOwnedQuantity(itemId) > 0;
}

int Packrill::GetOwnedQuantity(const std::string& itemId) {
    auto& self = Instance();
    if (!self.Ready()) return 0;
    const auto it = self.inventory_.find(itemId);
    return it == self.inventory_.end() ? 0 : it->second.quantity;
}

bool Packrill::IsMaxCapacity(const std::string& itemId) {
    auto& self = Instance();
    if (!self.Ready()) return false;
    const auto item = ItemDatabase::Find(itemId);
    const auto it = self.inventory_.find(itemId);
    if (!item || it == self.inventory_.end()) return false;
    const int max = item->MaxQuantity();
    // A maximum of 0 or less means unlimited and is never reached. The test is >= because a loaded
    // quantity may lie above the maximum.
    return max > 0 && it->second.quantity >= max;
}

// Returns copies, so changing a quantity in the result does not touch the inventory; the item
// definitions stay shared. Entries with quantity 0 are included.
std::vector<Models::ItemEntry> Packrill::GetEntries() {
    auto& self = Instance();
    std::vector<Models::ItemEntry> entries;
    if (!self.Ready()) return entries;
    entries.reserve(self.inventory_.size());
    for (const auto& [id, entry] : self.inventory_) entries.push_back(entry);
    return entries;
}

// ---- changes -----------------------------------------------------------------------------

std::shared_ptr<Models::Item> Packrill::CatalogueItem(const std::string& itemId,
                                                      const char* operation) const {
    auto item = ItemDatabase::Find(itemId);
    if (!item)
        Logger().WarnFormat("{0} ignored: {1} is not in the item database.", operation, itemId);
    return item;
}

void Packrill::AddItem(const std::string& itemId, int quantity) {
    auto& self = Instance();
    if (!self.Ready()) return;
    const auto item = self.CatalogueItem(itemId, "AddItem");
    if (!item) return;
    if (quantity <= 0) {
        // Adding a negative amount would push an unlimited item below 0.
        self.Logger().WarnFormat("AddItem({0}, {1}) refused: the quantity must be above 0.", itemId,
                                 quantity);
        return;
    }
    const int max = item->MaxQuantity();
    int added = 0;
    if (auto it = self.inventory_.find(itemId); it != self.inventory_.end()) {
        const int old = it->second.quantity;
        // With 8 owned, 5 added and a maximum of 10, this gives 13, the cap makes it 10, and
        // `added` is 2. With 12 owned, the cap gives 10, the next step restores 12, and `added` is
        // 0.
        std::int64_t next = std::int64_t{old} + quantity;
        if (max >= 1) next = std::min<std::int64_t>(next, max);
        // An entry already above a (lowered) maximum is left as it is: adding never takes away.
        next = std::max<std::int64_t>(next, old);
        it->second.quantity = ClampToInt(next);
        added = it->second.quantity - old;
    } else {
        // A first entry starts from 0, so the capped request is both the new quantity and the
        // amount added.
        added = max > 0 ? std::min(quantity, max) : quantity;
        self.inventory_.insert_or_assign(itemId, Models::ItemEntry{item, added});
    }
    if (added == 0) return;  // already full: nothing changed, nothing to tell or save
    self.Raise(self.itemAdded_, itemId, added);
    self.SaveIfAutoSave();
}

void Packrill::RemoveItem(const std::string& itemId, int quantity) {
    auto& self = Instance();
    if (!self.Ready()) return;
    if (!self.CatalogueItem(itemId, "RemoveItem")) return;
    const auto it = self.inventory_.find(itemId);
    if (it == self.inventory_.end()) return;
    const int old = it->second.quantity;
    // The sign of `quantity` is ignored, so 3 and -3 both take 3 away. Widening before llabs
    // matters, because the smallest int has no positive counterpart in 32 bits. With 2 owned and 5
    // removed, the result is 0 and the event reports 2. The entry itself stays.
    it->second.quantity = ClampToInt(std::int64_t{old} - std::llabs(std::int64_t{quantity}));
    self.Raise(self.itemRemoved_, itemId, old - it->second.quantity);
    self.SaveIfAutoSave();
}

// Turns a target into a change, so the limits, events and saving of AddItem and RemoveItem apply.
// With 3 owned, a target of 10 adds 7, and a target of -4 removes 7 and ends at 0. An equal target
// does nothing.
void Packrill::SetOwnedQuantity(const std::string& itemId, int quantity) {
    const std::int64_t difference = std::int64_t{quantity} - GetOwnedQuantity(itemId);
    if (difference < 0)
        RemoveItem(itemId, ClampToInt(-difference));
    else if (difference > 0)
        AddItem(itemId, ClampToInt(difference));
}

void Packrill::Save() {
    auto& self = Instance();
    if (!self.Ready() || !self.store_) return;
    Models::InventoryPayload payload;
    payload.items.reserve(self.inventory_.size());
    // Writes the map's key rather than the item's own Id(), since the key is what the catalogue
    // lookup needs on the next load.
    for (const auto& [id, entry] : self.inventory_) payload.items.push_back({id, entry.quantity});
    // A store that saves on every Set writes the record here; otherwise save it once.
    self.store_->Set(InventoryKey, payload.ToValue());
    if (!self.store_->autoSave()) self.store_->Save();
}

bool Packrill::AutoSave() const {
    const auto config = Config();
    // Without a configuration auto-save is off, so changes wait for the global save event.
    return config && config->AutoSave;
}

void Packrill::SaveIfAutoSave() {
    if (AutoSave()) Save();
}

// Runs after the entry has been updated, so a listener that queries the inventory sees the new
// total; `quantity` is the size of the change.
void Packrill::Raise(const InventoryEvent& event, const std::string& itemId, int quantity) const {
    // A failing listener must not keep the change from being saved.
    engine::Guarded([&] { event.Invoke(itemId, quantity); });
}

}  // namespace QuorvaleGames::PackrillModule
