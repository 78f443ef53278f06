#pragma once
// Packrill, the inventory: the item catalogue comes from the configuration
// asset (see ItemDatabase), and the quantity the player owns of each item is
// kept in the encrypted store "packrill" and announced by ItemAdded and
// ItemRemoved. A module of the framework: one instance, started once (by the
// start-up chain, or by its load hook when AutoInitialize is set).
//
// Until the start has finished every query answers that nothing is owned and
// every change is ignored without a message. After it, the inventory lives
// for the process: entries are never removed (a quantity may fall to 0), ids
// outside the catalogue are ignored, and every change is saved at once when
// the configuration's AutoSave is set, else on the global save event (quit,
// pause and resume). A store that cannot be read still starts the inventory,
// empty; the store keeps the bad record aside before the first save.
//
// Quantities never go below 0: AddItem refuses a quantity that is not
// positive, and quantities read from the store are floored at 0. The events
// carry the amount that really changed and are raised after the change
// (a handler already sees the new quantity), before the save. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/OrderedMap.h"
#include "foundation/framework/Module.h"
#include "foundation/storage/Hoardly.h"
#include "foundation/storage/Item.h"
#include "foundation/storage/PackrillConfig.h"
#include "foundation/storage/PackrillDataStore.h"

namespace QuorvaleGames::PackrillModule {

class PackrillDebugger;

/// (item id, quantity added or really removed).
using InventoryEvent = engine::Event<void(const std::string&, int)>;
using InventoryEventDelegate = InventoryEvent::Handler;

class Packrill : public Rigwright::Module<Packrill, PackrillConfig, PackrillDebugger> {
public:
    static constexpr const char* DefaultHoardlyID = DefaultDataStore::DefaultHoardlyID;
    static constexpr const char* InventoryKey = "inventory";
    static constexpr const char* SlotsKey = "inventorySlots";

    Packrill() = default;

    // ---- start ----
    using Module::Initialize;
    /// Uses `dataStore` for the store from now on, then starts as Initialize() does.
    static void Initialize(std::shared_ptr<IPackrillDataStore> dataStore);
    /// The load hooks before the first scene: "ItemDatabase" (lists the
    /// catalogue) and "Packrill" (debug page; starts when AutoInitialize is set).
    static void AddLoadHooks(engine::LoadHooks& hooks);
    /// The "Packrill" load hook.
    static void OnLoad();

    // ---- events ----
    [[nodiscard]] static InventoryEvent& ItemAdded() { return Instance().itemAdded_; }
    [[nodiscard]] static InventoryEvent& ItemRemoved() { return Instance().itemRemoved_; }

    // ---- queries (nothing owned before the start has finished) ----
    /// Ready, owned, and the quantity is above 0.
    [[nodiscard]] static bool HasItem(const std::string& itemId);
    /// The owned quantity; 0 when not ready or not owned.
    [[nodiscard]] static int GetOwnedQuantity(const std::string& itemId);
    /// Ready, in the catalogue and the inventory, limited, and at or above its maximum.
    [[nodiscard]] static bool IsMaxCapacity(const std::string& itemId);
    /// The inventory in order of first insertion (loaded entries first).
    [[nodiscard]] static std::vector<Models::ItemEntry> GetEntries();

    // ---- changes (ignored before the start has finished) ----
    /// Adds a positive `quantity`, capped at the item's maximum when it has
    /// one; ItemAdded reports the amount really added and is not raised when
    /// nothing was. A quantity of 0 or less is refused with a warning.
    static void AddItem(const std::string& itemId, int quantity);
    /// Removes |quantity|, floored at 0 owned; ItemRemoved reports the amount
    /// really removed. Nothing for an item not in the inventory.
    static void RemoveItem(const std::string& itemId, int quantity);
    /// Adds or removes the difference to the owned quantity.
    static void SetOwnedQuantity(const std::string& itemId, int quantity);
    /// Writes the whole inventory to the store, as one record.
    static void Save();

    /// The open store; null before the start.
    [[nodiscard]] static HoardlyModule::Hoardly* Store() { return Instance().store_.get(); }

    [[nodiscard]] const Utilities::ILog& Logger() const override;

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    [[nodiscard]] IPackrillDataStore& DataStore();
    void LoadInventory();
    [[nodiscard]] bool AutoSave() const;
    void SaveIfAutoSave();
    void Raise(const InventoryEvent& event, const std::string& itemId, int quantity) const;
    /// The catalogue item, or null with a warning for an id the catalogue lacks.
    [[nodiscard]] std::shared_ptr<Models::Item> CatalogueItem(const std::string& itemId,
                                                              const char* operation) const;

    engine::OrderedMap<std::string, Models::ItemEntry> inventory_;
    std::unique_ptr<HoardlyModule::Hoardly> store_;
    std::shared_ptr<IPackrillDataStore> dataStore_;
    InventoryEvent itemAdded_;
    InventoryEvent itemRemoved_;
    bool saveSubscribed_ = false;
};

}  // namespace QuorvaleGames::PackrillModule
