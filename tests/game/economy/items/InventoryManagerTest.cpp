// The game's inventory rules on the packaged item database: zero and unknown
// quantities, owned-only lookups, coins, the one-time legacy coin move (also
// when the inventory has not started) and the default launcher's touch.
#include "game/economy/items/InventoryManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "foundation/Foundation.h"
#include "foundation/storage/ItemDatabase.h"
#include "foundation/storage/Packrill.h"
#include "game/Game.h"
#include "game/economy/items/ItemData.h"
#include "game/economy/items/ShopManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace inventory_manager_test {
namespace {

using Managers::InventoryManager;
using Managers::PackrillItemIds;
using QuorvaleGames::PackrillModule::Packrill;
using Change = std::pair<std::string, int>;

// Runs InventoryManager against the packaged item database and checks quantities, coins and the
// move of legacy coins into the inventory. A test launches the game, calls StartInventory to
// subscribe to the change events and initialize the Packrill store, and then works through
// Inventory(), reading results from the store and from the recorded added and removed lists. The
// store must be started before coins can move. Relaunching keeps saved data but needs a new
// StartInventory, which is how the tests show that the move happens once.
void RegisterTypes(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    game::RegisterGameTypes(types);
}

class InventoryManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LaunchGame();
    }
    void LaunchGame() {
        Launch(RegisterTypes, std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    }
    // Forgets the recorded events along with the old run, so what the lists hold afterwards comes
    // from the new one.
    void RelaunchGame() {
        Relaunch();
        added.clear();
        removed.clear();
    }
    /// Starts the inventory and records its events.
    void StartInventory() {
        // Subscribed before Initialize, so changes made during the start are recorded too.
        Packrill::ItemAdded() +=
            [this](const std::string& id, int n) { added.emplace_back(id, n); };
        Packrill::ItemRemoved() +=
            [this](const std::string& id, int n) { removed.emplace_back(id, n); };
        Packrill::Instance().Initialize();
        ASSERT_TRUE(Packrill::Instance().Ready());
    }
    // Looks the instance up on each call, so tests that relaunch do not carry a reference from one
    // run into the next.
    static const InventoryManager& Inventory() { return *InventoryManager::Instance(); }

    std::vector<Change> added;
    std::vector<Change> removed;
};

TEST_F(InventoryManagerTest, ItemRulesForZeroQuantitiesOwnedItemsAndUnknownIds) {
    StartInventory();
    const auto& inventory = Inventory();
    const std::string arrow = "tq-Arrow-Fire";

    // A zero quantity does nothing: no entry, no event, no complaint.
    inventory.AddItem(arrow, 0);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(Packrill::GetEntries().empty());
    EXPECT_FALSE(logs.Contains("refused"));
    EXPECT_EQ(inventory.GetQuantity(arrow), 0);
    EXPECT_FALSE(inventory.CheckInventory(arrow));
    // Item data is given for owned items; an id that is in the database but not owned yields null.
    EXPECT_EQ(inventory.GetItemData(arrow), nullptr);

    // Not owned: one is added.
    EXPECT_TRUE(inventory.AddItemIfNotExist(arrow));
    EXPECT_EQ(inventory.GetQuantity(arrow), 1);
    // Owned: nothing changes.
    EXPECT_FALSE(inventory.AddItemIfNotExist(arrow));
    EXPECT_EQ(added, (std::vector<Change>{{arrow, 1}}));
    // GetItemData returns the base item, so the cast also checks the kind: an item that is not an
    // arrow gives null and stops the test.
    const auto data = std::dynamic_pointer_cast<Models::ArrowItem>(inventory.GetItemData(arrow));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Id(), arrow);
    EXPECT_EQ(data->itemType, Models::Type::adItem);

    // An entry that fell to 0 reads as not owned, and is topped up to 1 again.
    Packrill::SetOwnedQuantity(arrow, 0);
    EXPECT_FALSE(inventory.CheckInventory(arrow));
    EXPECT_EQ(inventory.GetItemData(arrow), nullptr);
    EXPECT_TRUE(inventory.AddItemIfNotExist(arrow));
    EXPECT_EQ(inventory.GetQuantity(arrow), 1);

    // An id outside the database is ignored by the inventory.
    added.clear();
    inventory.AddItem("tq-Not-Listed", 3);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(inventory.GetQuantity("tq-Not-Listed"), 0);
}

TEST_F(InventoryManagerTest, ThePackagedDatabaseListsEveryIdTheCodeNames) {
    StartInventory();
    std::vector<std::string> catalogue;
    for (const auto& item : QuorvaleGames::PackrillModule::ItemDatabase::GetItems())
        catalogue.push_back(item->Id());
    // Compares order as well as content, so adding, removing or moving a database entry means
    // updating this list.
    EXPECT_EQ(catalogue, (std::vector<std::string>{
                             "tq-Player-Coin",     "tq-Medkit",         "tq-NoAds",
                             "tq-Weapon-Default",  "tq-Armor-Default",  "tq-Arrow-Default",
                             "tq-Arrow-Piercing",  "tq-Arrow-Fire",     "tq-Arrow-Explosive",
                             "tq-Arrow-Stealth",   "tq-Weapon-Hunter",  "tq-Weapon-Viper",
                             "tq-Weapon-Falcon",   "tq-Weapon-Titan",   "tq-Armor-Kevlar",
                             "tq-Armor-Ghost",     "tq-Armor-Titan",    "tq-Coin-Pack-Small",
                             "tq-Coin-Pack-Large", "tq-Coin-Pack-Chest"}));
    EXPECT_FALSE(logs.Contains("ItemDatabase:"));
    const char* ids[] = {PackrillItemIds::TqArmorDefault,
                         PackrillItemIds::TqArrowDefault,
                         PackrillItemIds::TqPlayerCoin,
                         PackrillItemIds::TqWeaponDefault,
                         "tq-Arrow-Piercing",
                         "tq-Arrow-Fire",
                         "tq-Arrow-Explosive",
                         "tq-Arrow-Stealth"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        // One is added first because CheckInventory asks for ownership, not for mere presence in
        // the database.
        Inventory().AddItem(id, 1);
        EXPECT_TRUE(Inventory().CheckInventory(id));
    }
    // The two constants are declared separately but must hold the same text, or the coin balance
    // and the coin item would be different entries. The macro compares characters, not pointers.
    EXPECT_STREQ(GameManager::CoinKey, PackrillItemIds::TqPlayerCoin);
    // Works because the loop above has added the default weapon; without that the lookup would
    // return null.
    const auto launcher = std::dynamic_pointer_cast<Models::WeaponItem>(
        Inventory().GetItemData(PackrillItemIds::TqWeaponDefault));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->gunDamege, 70);
    EXPECT_EQ(launcher->gunAmmo, 8);
}

TEST_F(InventoryManagerTest, CoinsAreTheCoinItemAndNeverFallBelowZero) {
    StartInventory();
    const auto& inventory = Inventory();
    EXPECT_EQ(inventory.GetCoin(), 0);
    inventory.AddCoin(250);
    inventory.AddCoin(0);
    inventory.RemoveCoin(100);
    EXPECT_EQ(inventory.GetCoin(), 150);
    EXPECT_EQ(Packrill::GetOwnedQuantity(GameManager::CoinKey), 150);
    // Asks for more than is owned: the balance stops at 0, and the event reports the 150 really
    // removed, not the 1000 requested. Adding 0 coins above raises no event.
    inventory.RemoveCoin(1000);
    EXPECT_EQ(inventory.GetCoin(), 0);
    EXPECT_EQ(added, (std::vector<Change>{{GameManager::CoinKey, 250}}));
    EXPECT_EQ(removed,
              (std::vector<Change>{{GameManager::CoinKey, 100}, {GameManager::CoinKey, 150}}));
}

// One starting state for the coin move. The optionals keep "nothing saved" apart from a saved 0:
// the first yields the default of 1000 coins, the second yields none.
struct MigrationCase {
    const char* name;
    std::optional<int> legacy;       // none: nothing saved under "Coin"
    std::optional<int> ownedBefore;  // none: no coin entry yet
    int expected;
};

TEST_F(InventoryManagerTest, LegacyCoinsMoveOnceIntoTheInventory) {
    const MigrationCase cases[] = {
        {"FreshInstallGetsTheLegacyDefault", std::nullopt, std::nullopt, 1000},
        {"SavedLegacyCountMoves", 320, std::nullopt, 320},
        {"ZeroLegacyCountAddsNothing", 0, std::nullopt, 0},
        {"AnEntryAtZeroStillTakesTheLegacyCount", 320, 0, 320},
        {"OwnedCoinsAreKept", 320, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RelaunchGame();
        // Clears the legacy count and the mark that coins were moved, both left by the previous
        // case. The store's own coins survive this, so they are reset separately once it has
        // started.
        engine::Preferences::DeleteAll();
        if (c.legacy) PlayerData::SetCoin(*c.legacy);
        StartInventory();
        Packrill::SetOwnedQuantity(GameManager::CoinKey, 0);  // clear the last case's coins
        if (c.ownedBefore) {
            // Makes sure a coin entry exists before its quantity is set, so a case with 0 really
            // tests an entry at zero. With 40 owned and 320 in the old count the result stays 40;
            // the two are not added up.
            Inventory().AddCoin(1);
            Packrill::SetOwnedQuantity(GameManager::CoinKey, *c.ownedBefore);
        }

        Inventory().OldCoinsToPackrill();
        EXPECT_EQ(Inventory().GetCoin(), c.expected);
        EXPECT_TRUE(PlayerData::LegacyCoinsMigrated());

        // Spent down to 0, the next start pays nothing again.
        Inventory().RemoveCoin(Inventory().GetCoin());
        RelaunchGame();
        StartInventory();
        Inventory().OldCoinsToPackrill();
        EXPECT_EQ(Inventory().GetCoin(), 0);
    }
    EXPECT_FALSE(logs.Contains("Vyx Warning"));
}

TEST_F(InventoryManagerTest, MigrationWaitsForTheInventoryToStart) {
    PlayerData::SetCoin(500);
    Inventory().OldCoinsToPackrill();  // the inventory has not started: nothing moves
    // The early call must leave the mark unset, or the 500 coins would be lost when the store
    // starts later.
    EXPECT_FALSE(PlayerData::LegacyCoinsMigrated());

    StartInventory();
    Inventory().OldCoinsToPackrill();
    EXPECT_EQ(Inventory().GetCoin(), 500);
    EXPECT_TRUE(PlayerData::LegacyCoinsMigrated());

    // Saved with the inventory: a second launch has the coins and moves nothing more.
    RelaunchGame();
    StartInventory();
    Inventory().OldCoinsToPackrill();
    EXPECT_EQ(Inventory().GetCoin(), 500);
    // The balance alone could hide a removal followed by an equal addition; the empty list rules
    // that out.
    EXPECT_TRUE(added.empty());
}

TEST_F(InventoryManagerTest, MigrationTouchesTheOwnedDefaultLauncherOnly) {
    const auto shop = engine::GameObject::Create("Shop")->AddComponent<Managers::ShopManager>();
    shop->defaultBowId = PackrillItemIds::TqWeaponDefault;
    StartInventory();
    // Without these, the untouched profile would receive the default 1000 coins and fill the event
    // list.
    Inventory().AddCoin(5);  // owned coins: the legacy count stays out
    added.clear();

    Inventory().OldCoinsToPackrill();  // launcher not owned: untouched
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(removed.empty());

    Inventory().AddItem(PackrillItemIds::TqWeaponDefault, 1);
    // Drops the event of the setup itself, so the lists show just what the next call does.
    added.clear();
    // The coin move was settled by the earlier call, yet the launcher is still handled: one is
    // removed and one added, so the quantity stays 1 while both events are raised.
    Inventory().OldCoinsToPackrill();
    EXPECT_EQ(removed, (std::vector<Change>{{PackrillItemIds::TqWeaponDefault, 1}}));
    EXPECT_EQ(added, (std::vector<Change>{{PackrillItemIds::TqWeaponDefault, 1}}));
    EXPECT_EQ(Inventory().GetQuantity(PackrillItemIds::TqWeaponDefault), 1);
    EXPECT_EQ(Inventory().GetCoin(), 5);
}

}  // namespace
}  // namespace inventory_manager_test
