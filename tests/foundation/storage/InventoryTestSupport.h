#pragma once
// Shared by the inventory tests: a launch on tests/data/inventory, an item
// subclass, event recording and a look at the stored record.

#include <string>
#include <utility>
#include <vector>

#include "foundation/Foundation.h"
#include "foundation/storage/Hoardly.h"
#include "foundation/storage/InventoryPayload.h"
#include "foundation/storage/Item.h"
#include "foundation/storage/Packrill.h"
#include "support/EngineTest.h"

namespace inventory_test {

using QuorvaleGames::PackrillModule::Packrill;
using QuorvaleGames::PackrillModule::Models::InventoryEntry;
using QuorvaleGames::PackrillModule::Models::InventoryPayload;
using QuorvaleGames::PackrillModule::Models::Item;

/// An item family of the game, told apart by type tests.
class TestWeapon : public Item {
public:
    int damage = 0;
    void Describe(engine::Describer& d) override {
        Item::Describe(d);
        d.Field("damage", damage);
    }
};

using Change = std::pair<std::string, int>;

class InventoryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LaunchInventory();
    }

    void LaunchInventory(bool withFoundationHooks = false) {
        Launch(
            [withFoundationHooks](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                foundation::RegisterFoundationTypes(types);
                types.Register<TestWeapon>();
                if (withFoundationHooks) foundation::RegisterFoundationHooks(hooks);
            },
            TestData("inventory"), false);
    }

    /// Starts the inventory with the given AutoSave and records its events.
    void Start(bool autoSave = true) {
        Packrill::Config()->AutoSave = autoSave;
        Packrill::ItemAdded() +=
            [this](const std::string& id, int n) { added.emplace_back(id, n); };
        Packrill::ItemRemoved() +=
            [this](const std::string& id, int n) { removed.emplace_back(id, n); };
        Packrill::Instance().Initialize();
        ASSERT_TRUE(Packrill::Instance().Ready());
    }

    /// What the store "packrill" holds by the end of this frame (stepped here),
    /// read as a next launch would.
    std::vector<InventoryEntry> Stored() {
        Step();
        const auto store =
            QuorvaleGames::HoardlyModule::Hoardly::Preferences(Packrill::DefaultHoardlyID);
        return InventoryPayload::FromValue(store->Get<engine::Value>(Packrill::InventoryKey), {})
            .items;
    }
    /// Writes `entries` as the stored inventory, as an earlier launch would have.
    static void Seed(const std::vector<InventoryEntry>& entries) {
        const auto store =
            QuorvaleGames::HoardlyModule::Hoardly::Preferences(Packrill::DefaultHoardlyID);
        store->Set(Packrill::InventoryKey, InventoryPayload{entries}.ToValue());
        store->Save();
    }

    std::vector<Change> added;
    std::vector<Change> removed;
};

}  // namespace inventory_test
