// The inventory: capacity rules and the amounts its events report, refused
// quantities, saving (on every change or on the global save event), reload,
// damaged stores, and the silence before the start.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/storage/InventoryTestSupport.h"

namespace inventory_test {
namespace {

using QuorvaleGames::Rigwright::GlobalEventsManager;

// ---- adding: capacity and the amount reported ----------------------------------------------

struct AddCase {
    // Becomes the last part of the test's name through the generator at the end of the suite
    // below, so it must be unique in the table and use only letters, digits and underscores.
    const char* name;
    const char* item;                // "coin" is unlimited, "medkit" holds at most 3
    std::optional<int> ownedBefore;  // none: not in the inventory yet
    int add;
    int expected;
    std::optional<int> reported;  // none: no ItemAdded
};
// Lets GoogleTest print a row by its name in failure messages; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const AddCase& c) {
    return out << c.name;
}

class PackrillAddTest : public InventoryTest, public ::testing::WithParamInterface<AddCase> {};

// Brings the item to `ownedBefore`, forgets what that setup recorded, then checks a single AddItem
// by quantity, event, log and stored record.
TEST_P(PackrillAddTest, StoresTheCappedQuantityAndReportsWhatWasAdded) {
    const AddCase& c = GetParam();
    Start();
    if (c.ownedBefore) {
        // An entry at 0 is made by adding and removing again.
        Packrill::AddItem(c.item, 1);
        // Moves the quantity from 1 to the wanted one. With `ownedBefore` 0 this leaves an entry
        // holding nothing, which differs from an item that was never in the inventory.
        Packrill::SetOwnedQuantity(c.item, *c.ownedBefore);
    }
    // The setup raises ItemAdded too: bringing coins to 4 goes through 1 first. Without the two
    // clears those events and log lines would count towards the add under test.
    added.clear();
    logs.Clear();

    Packrill::AddItem(c.item, c.add);

    EXPECT_EQ(Packrill::GetOwnedQuantity(c.item), c.expected);
    if (c.reported)
        EXPECT_EQ(added, (std::vector<Change>{{c.item, *c.reported}}));
    else
        EXPECT_TRUE(added.empty());
    // Only amounts of zero or less are logged as refused. Adding 5 to a full medkit raises no
    // event either, but is not a refusal.
    EXPECT_EQ(logs.Contains("refused"), c.add <= 0);
    // The record may be empty only if there was no entry before and nothing was added.
    // ZeroIsRefused still expects a record, since its entry at 0 is kept.
    EXPECT_EQ(Stored().empty(), !c.ownedBefore && !c.reported);
}

// The reported amount is the growth in quantity, not the amount asked for: 2 medkits plus 5 stop
// at 3 and report 1. Coins have no maximum but stop at the largest int, so 2147483000 plus 1000
// reports 647.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackrillAddTest,
    ::testing::Values(AddCase{"NewUnlimited", "coin", std::nullopt, 5, 5, 5},
                      AddCase{"NewOverMaximumIsCapped", "medkit", std::nullopt, 5, 3, 3},
                      AddCase{"OwnedUnlimitedAddsAll", "coin", 4, 250, 254, 250},
                      AddCase{"OwnedPartlyFullReportsOnlyTheRoomLeft", "medkit", 2, 5, 3, 1},
                      AddCase{"FullRaisesNothing", "medkit", 3, 5, 3, std::nullopt},
                      AddCase{"NegativeIsRefused", "coin", 1, -2, 1, std::nullopt},
                      AddCase{"NegativeOnLimitedIsRefused", "medkit", 1, -2, 1, std::nullopt},
                      AddCase{"ZeroIsRefused", "medkit", 0, 0, 0, std::nullopt},
                      AddCase{"AddingNearIntMaxSaturates", "coin", 2147483000, 1000, 2147483647,
                              647}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- removing ------------------------------------------------------------------------------

struct RemoveCase {
    const char* name;
    int owned;
    // May be negative; the test expects its magnitude to be removed, so -4 takes 4 from 7 and
    // leaves 3.
    int remove;
    int left;
    int reported;
};
std::ostream& operator<<(std::ostream& out, const RemoveCase& c) {
    return out << c.name;
}

class PackrillRemoveTest : public InventoryTest,
                           public ::testing::WithParamInterface<RemoveCase> {};

// The setup only adds, so `removed` needs no clearing before the check. The last expectation also
// covers removal down to 0, where the entry stays in the record.
TEST_P(PackrillRemoveTest, RemovesTheMagnitudeFlooredAtZeroAndReportsWhatWasRemoved) {
    const RemoveCase& c = GetParam();
    Start();
    Packrill::AddItem("coin", c.owned);

    Packrill::RemoveItem("coin", c.remove);

    EXPECT_EQ(Packrill::GetOwnedQuantity("coin"), c.left);
    EXPECT_EQ(removed, (std::vector<Change>{{"coin", c.reported}}));
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", c.left}}));
}

// The smallest int has no positive counterpart, so simply negating it would overflow; the row
// expects the 3 owned coins to go and 3 to be reported. It is written as a subtraction because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, PackrillRemoveTest,
                         ::testing::Values(RemoveCase{"Part", 5, 2, 3, 2},
                                           RemoveCase{"NegativeRemovesItsMagnitude", 7, -4, 3, 4},
                                           RemoveCase{"MoreThanOwnedLeavesZero", 3, 10, 0, 3},
                                           RemoveCase{"IntMinDoesNotOverflow", 3, -2147483647 - 1,
                                                      0, 3}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InventoryTest, SettingZeroRemovesAllButKeepsTheEntry) {
    Start();
    Packrill::AddItem("coin", 7);
    Packrill::AddItem("medkit", 2);

    // Setting a quantity reports the difference through the same events as adding and removing: 7
    // to 0 raises ItemRemoved with 7.
    Packrill::SetOwnedQuantity("coin", 0);
    Packrill::SetOwnedQuantity("medkit", 9);  // capped: only 1 more fits

    EXPECT_EQ(removed, (std::vector<Change>{{"coin", 7}}));
    EXPECT_EQ(added, (std::vector<Change>{{"coin", 7}, {"medkit", 2}, {"medkit", 1}}));
    // HasItem goes by quantity, not by presence: the coin entry is still listed below with 0.
    EXPECT_FALSE(Packrill::HasItem("coin"));
    EXPECT_TRUE(Packrill::IsMaxCapacity("medkit"));
    EXPECT_FALSE(Packrill::IsMaxCapacity("coin"));  // unlimited
    const auto entries = Packrill::GetEntries();
    // Stops the test here if the count is wrong, as the lines below index into the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].item->Id(), "coin");
    EXPECT_EQ(entries[0].quantity, 0);
    // The stored list keeps zero quantities, in inventory order.
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 0}, {"medkit", 3}}));
}

TEST_F(InventoryTest, IdsOutsideTheCatalogueAndItemsNotOwnedChangeNothing) {
    Start();
    Packrill::AddItem("ghost", 3);
    Packrill::RemoveItem("ghost", 3);
    Packrill::RemoveItem("medkit", 1);  // in the catalogue, not owned

    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(Packrill::GetEntries().empty());
    EXPECT_EQ(Packrill::GetOwnedQuantity("ghost"), 0);
    // An ignored change must not leave an entry at 0 behind either, which would show up in the
    // record.
    EXPECT_TRUE(Stored().empty());
}

TEST_F(InventoryTest, ListenersSeeTheChangeAndAFailingOneDoesNotStopTheSave) {
    Start();
    // Starts at a value no quantity takes, so a listener that never ran can be told from one that
    // saw 0.
    int seen = -1;
    // Reads the inventory from inside the event, which shows that the new quantity is in place
    // before listeners run. The exception must end up in the log and not reach AddItem's caller.
    Packrill::ItemAdded() += [&](const std::string& id, int) {
        seen = Packrill::GetOwnedQuantity(id);
        throw std::runtime_error("listener failed");
    };

    Packrill::AddItem("coin", 4);

    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(logs.Contains("listener failed"));
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 4}}));
}

// ---- before the start ----------------------------------------------------------------------

TEST_F(InventoryTest, BeforeTheStartNothingIsOwnedAndChangesAreIgnoredSilently) {
    Seed({{"coin", 9}});
    // Drops whatever seeding logged, so that the check for no lines at all covers just the calls
    // below.
    logs.Clear();

    Packrill::AddItem("coin", 1);
    Packrill::RemoveItem("coin", 1);
    Packrill::SetOwnedQuantity("coin", 5);
    // A save at this point must write nothing: the inventory is still empty and would replace the
    // 9 seeded coins.
    Packrill::Save();

    EXPECT_FALSE(Packrill::HasItem("coin"));
    EXPECT_EQ(Packrill::GetOwnedQuantity("coin"), 0);
    EXPECT_FALSE(Packrill::IsMaxCapacity("coin"));
    EXPECT_TRUE(Packrill::GetEntries().empty());
    EXPECT_TRUE(logs.Lines().empty());
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 9}}));

    Start();
    EXPECT_EQ(Packrill::GetOwnedQuantity("coin"), 9);
}

// ---- saving and loading --------------------------------------------------------------------

TEST_F(InventoryTest, WithoutAutoSaveChangesWaitForTheGlobalSaveEvent) {
    Start(/*autoSave=*/false);
    Packrill::AddItem("coin", 3);
    Packrill::AddItem("medkit", 1);
    // Stored() steps a frame before reading, so this also shows that no delayed save was pending.
    EXPECT_TRUE(Stored().empty());

    GlobalEventsManager::Save().Raise();

    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 3}, {"medkit", 1}}));
}

TEST_F(InventoryTest, WithoutAutoSaveGoingToTheBackgroundSaves) {
    // SetUp launches without the foundation hooks, which this test needs, so that launch is ended
    // and replaced before the inventory starts.
    Quit();
    LaunchInventory(/*withFoundationHooks=*/true);
    Start(/*autoSave=*/false);
    Packrill::AddItem("coin", 12);
    EXPECT_TRUE(Stored().empty());

    engine::Engine::Get().SendPause(true);
    Step();

    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 12}}));
}

TEST_F(InventoryTest, ReloadsAcrossLaunchesInOrder) {
    Start();
    Packrill::AddItem("medkit", 2);
    Packrill::AddItem("coin", 40);
    Packrill::RemoveItem("medkit", 2);

    // The new launch needs its own Start(), which loads the record. Medkit was added first and
    // must stay first, even at 0.
    Relaunch();
    Start();

    const auto entries = Packrill::GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].item->Id(), "medkit");
    EXPECT_EQ(entries[0].quantity, 0);
    EXPECT_EQ(entries[1].item->Id(), "coin");
    EXPECT_EQ(entries[1].quantity, 40);
    EXPECT_TRUE(logs.Contains("Load inventory entry: coin - 40"));
}

TEST_F(InventoryTest, LoadDropsUnknownIdsAndFloorsNegativeQuantities) {
    // Of the four entries two survive: ghost is not in the catalogue, medkit is raised from -6 to
    // 0, and the first coin entry wins, giving 10 and not 99.
    Seed({{"ghost", 4}, {"medkit", -6}, {"coin", 10}, {"coin", 99}});

    Start();

    EXPECT_EQ(Packrill::GetOwnedQuantity("medkit"), 0);
    EXPECT_EQ(Packrill::GetOwnedQuantity("coin"), 10);
    EXPECT_EQ(Packrill::GetEntries().size(), 2u);
    EXPECT_TRUE(logs.Contains("below 0"));
    // Adding to a floored entry starts from 0, not from the damaged count.
    Packrill::AddItem("medkit", 1);
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"medkit", 1}, {"coin", 10}}));
}

struct DamagedCase {
    const char* name;
    const char* text;  // the preference text under "packrill"
};
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) {
    return out << c.name;
}

class PackrillDamagedStoreTest : public InventoryTest,
                                 public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PackrillDamagedStoreTest, StartsEmptyAndKeepsTheBadRecordAside) {
    // Writes the raw preference text directly, bypassing the store, so that loading meets a record
    // it cannot read.
    engine::Preferences::SetString(Packrill::DefaultHoardlyID, GetParam().text);

    Start();

    EXPECT_TRUE(logs.Contains("Error loading packrill hoardly: CorruptedFile"));
    EXPECT_TRUE(Packrill::GetEntries().empty());
    Packrill::AddItem("coin", 1);
    EXPECT_EQ(Stored(), (std::vector<InventoryEntry>{{"coin", 1}}));
    // Kept aside by the save that wrote over it.
    EXPECT_EQ(engine::Preferences::GetString(std::string(Packrill::DefaultHoardlyID) + ".corrupt"),
              GetParam().text);
}

// The first text has characters outside the Base64 alphabet. The second has none, so it must be
// rejected for another reason than its characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackrillDamagedStoreTest,
    ::testing::Values(DamagedCase{"NotBase64", "%%% not a record %%%"},
                      DamagedCase{"CutShort", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InventoryTest, APayloadOfTheWrongShapeIsSkippedAndTheStartGoesOn) {
    {
        const auto store =
            QuorvaleGames::HoardlyModule::Hoardly::Preferences(Packrill::DefaultHoardlyID);
        // The record itself is well formed here and only the value under the inventory key has the
        // wrong type, so the failure comes when the payload is read, not when the store is loaded.
        store->Set(Packrill::InventoryKey, std::string("not a payload"));
        store->Save();
    }

    // Start() itself checks that the inventory reports ready, which covers the second half of the
    // test's name.
    Start();

    EXPECT_TRUE(logs.Contains("The stored inventory is damaged"));
    EXPECT_TRUE(Packrill::GetEntries().empty());
}

}  // namespace
}  // namespace inventory_test
