// The loot-box milestones on the packaged game scene: the progress toward
// the milestone a completed-level count heads for, the pins the map marks,
// each kind's grant rules against the inventory and the shop, and the win
// that grants the packaged milestone it reaches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../flow/FlowFixture.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using Kind = LootBoxEntry::Kind;
using Managers::InventoryManager;

// Runs each test on a newly loaded scene, stepped once and with the catalogue built, so both the
// managers and the shop lookups are ready. Tests reach the rules in three ways: they ask the box
// manager about a list set with Only, they call Collect directly on the box of an entry made on
// the spot, or they win levels and let the game grant the item. Inventory and armour selection
// carry over between the cases inside one test, so what an earlier case added is still owned in a
// later one.
class LootBoxTest : public flow_testing::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        LoadScene();
        Step();
        // What the game start does before any win: the catalogue is built.
        Managers::ShopManager::Instance()->Initialize();
    }
    static LootBoxManager& Boxes() { return *LootBoxManager::Instance(); }
    static const InventoryManager& Inventory() { return *InventoryManager::Instance(); }
    // Replaces the whole packaged list, so a test about the packaged milestones must not call this
    // first.
    static void Only(std::vector<LootBoxEntry> list) { Boxes().lootBoxes = std::move(list); }
    // An empty string stands for no selected armour, so tests can compare before and after without
    // handling a missing entry.
    static std::string SelectedArmor() {
        const auto entry = Managers::ShopManager::Instance()->GetSelectedItem(
            Enumerations::ShopItemCategory::Armor);
        return entry ? entry->ItemId() : std::string();
    }
};

// The stretch to the milestone at 5 is five levels long, so level 3 moves from 2/5 to 3/5. The
// stretch to 12 starts after 5 and is seven long, so level 6 moves from 0 to 1/7 and level 12 from
// 6/7 to 1. Level 13 lies past the last milestone and gets zeros and no box.
TEST_F(LootBoxTest, ProgressHeadsForTheFirstMilestoneAtOrAfterTheLevel) {
    Only({LootBoxEntry::Make(Kind::CoinLootBox, 5, "tq-Player-Coin"),
          LootBoxEntry::Make(Kind::CoinLootBox, 12, "tq-Player-Coin")});
    // The boxes are shared pointers, so the comparison below asks for the very same object, not
    // one with equal contents.
    const auto five = Boxes().lootBoxes[0].box;
    const auto twelve = Boxes().lootBoxes[1].box;
    struct Case {
        int level;
        float before, after;
        std::shared_ptr<LootBoxData> box;
    };
    const std::vector<Case> cases = {
        {1, 0.0f, 0.2f, five},          {3, 0.4f, 0.6f, five},           {5, 0.8f, 1.0f, five},
        {6, 0.0f, 1.0f / 7.0f, twelve}, {12, 6.0f / 7.0f, 1.0f, twelve}, {13, 0.0f, 0.0f, nullptr},
    };
    for (const auto& c : cases) {
        const auto progress = Boxes().GetLootBoxProgress(c.level);
        EXPECT_FLOAT_EQ(progress.before, c.before) << "level " << c.level;
        EXPECT_FLOAT_EQ(progress.after, c.after) << "level " << c.level;
        EXPECT_EQ(progress.box, c.box) << "level " << c.level;
    }
    // EXPECT_FLOAT_EQ accepts a few units of rounding error; this repeats the check with plain
    // equality, so code may compare a reached milestone with 1.
    EXPECT_EQ(Boxes().GetLootBoxProgress(5).after, 1.0f) << "a reached milestone is exactly 1";
}

TEST_F(LootBoxTest, PinsCarryAMilestoneOnlyAtItsExactLevelAndAnEmptyListHasNone) {
    Only({LootBoxEntry::Make(Kind::ArmorLootBox, 4, "tq-Armor-Kevlar"),
          LootBoxEntry::Make(Kind::WeaponLootBox, 4, "tq-Weapon-Hunter"),
          LootBoxEntry::Make(Kind::CoinLootBox, 9, "tq-Player-Coin")});
    // Counts 5 to 8 head for the milestone at 9 but get no pin, because a pin needs the exact
    // level.
    for (int count = 0; count <= 10; ++count)
        EXPECT_EQ(Boxes().HasLootBox(count), count == 4 || count == 9) << count;
    EXPECT_EQ(Boxes().GetLootBoxProgress(4).box, Boxes().lootBoxes[0].box)
        << "of two at one level only the first is ever returned";
    // With no milestones there is no first or last entry to fall back on, so each query must
    // answer with nothing.
    Only({});
    for (int count = 0; count <= 10; ++count) {
        EXPECT_FALSE(Boxes().HasLootBox(count));
        EXPECT_FALSE(Boxes().GetLootBoxProgress(count).box);
    }
    EXPECT_FALSE(Boxes().CollectDue(1));
}

// Each case uses its own id because the inventory is shared by all of them. The first case leaves
// tq-Armor-Ghost selected, and the later ones must leave that selection alone.
TEST_F(LootBoxTest, EachKindGrantsByItsOwnRules) {
    struct Case {
        const char* name;
        Kind kind;
        std::string id;
        int ownedBefore;
        int quantity;
        int ownedAfter;
        bool armourSelected;
    };
    const std::vector<Case> cases = {
        {"armour, not owned: added and selected", Kind::ArmorLootBox, "tq-Armor-Ghost", 0, 1, 1,
         true},
        {"armour, owned: nothing", Kind::ArmorLootBox, "tq-Armor-Titan", 1, 1, 1, false},
        {"weapon, not owned: added", Kind::WeaponLootBox, "tq-Weapon-Viper", 0, 1, 1, false},
        {"weapon, owned: nothing", Kind::WeaponLootBox, "tq-Weapon-Falcon", 1, 1, 1, false},
        {"coins, none owned: the full quantity", Kind::CoinLootBox, "tq-Medkit", 0, 3, 3, false},
        {"coins, some owned: nothing", Kind::CoinLootBox, "tq-Coin-Pack-Chest", 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        if (c.ownedBefore > 0) Inventory().AddItem(c.id, c.ownedBefore);
        // Read just before Collect, so a change seen afterwards can come from the grant alone.
        const std::string armourBefore = SelectedArmor();
        auto entry = LootBoxEntry::Make(c.kind, 1, c.id, c.quantity);
        entry.box->Collect();
        EXPECT_EQ(Inventory().GetQuantity(c.id), c.ownedAfter) << c.name;
        EXPECT_EQ(SelectedArmor(), c.armourSelected ? c.id : armourBefore) << c.name;
    }
}

TEST_F(LootBoxTest, ACoinMilestoneOnTheCoinItemPaysOnlyAnEmptyPurse) {
    auto coins = LootBoxEntry::Make(Kind::CoinLootBox, 1, "tq-Player-Coin", 250);
    Inventory().AddCoin(40);
    // Read back instead of assumed to be 40, since the purse may hold coins before the test adds
    // its own.
    const int before = Inventory().GetCoin();
    coins.box->Collect();
    EXPECT_EQ(Inventory().GetCoin(), before) << "the player owns coins: nothing is paid";
    // Emptying the purse lets the same box pay on a second Collect: the refusal depends on what is
    // owned now, not on an earlier call. The result of exactly 250 also shows that nothing was
    // left over.
    Inventory().RemoveCoin(before);
    coins.box->Collect();
    EXPECT_EQ(Inventory().GetCoin(), 250);
}

TEST_F(LootBoxTest, ArmourWithAnEmptyIdOrOutsideTheShopIsNotSelected) {
    const std::string armourBefore = SelectedArmor();
    LootBoxEntry::Make(Kind::ArmorLootBox, 1, "").box->Collect();
    EXPECT_EQ(SelectedArmor(), armourBefore);

    // Starts after the empty-id grant, so the message found below belongs to tq-Medkit.
    testing_support::LogCapture log;
    LootBoxEntry::Make(Kind::ArmorLootBox, 1, "tq-Medkit").box->Collect();
    EXPECT_EQ(Inventory().GetQuantity("tq-Medkit"), 1) << "the item stays added";
    EXPECT_TRUE(log.Contains(
        "Item with id \"tq-Medkit\" cannot be selected because it is not a shop item!"));
    EXPECT_EQ(SelectedArmor(), armourBefore);

    // A second capture is needed because the first already holds the armour message, which would
    // make the check for silence fail.
    testing_support::LogCapture quiet;
    LootBoxEntry::Make(Kind::WeaponLootBox, 1, "tq-NoAds").box->Collect();
    EXPECT_EQ(Inventory().GetQuantity("tq-NoAds"), 1);
    EXPECT_FALSE(quiet.Contains("cannot be selected")) << "a weapon outside the shop is silent";
}

TEST_F(LootBoxTest, ThePackagedListIsAscendingFromOneWithAllThreeKindsOfKnownItems) {
    const auto& list = Boxes().lootBoxes;
    ASSERT_GE(list.size(), 3U);
    // Starting at 0 makes the first milestone at least 1; the check after the loop pins it to
    // exactly 1.
    int last = 0;
    // One flag per kind, indexed by the enum's value, so the three kinds must keep the values 0 to
    // 2.
    std::vector<bool> kinds(3, false);
    for (const auto& entry : list) {
        ASSERT_TRUE(entry.box);
        EXPECT_GT(entry.box->rewardedAt, last) << "ascending, from 1, no two equal";
        last = entry.box->rewardedAt;
        kinds[static_cast<std::size_t>(entry.kind)] = true;
        // The quantity is compared with 0, not 1, because an id named by several entries is added
        // several times.
        for (const auto& id : {entry.box->rewardId, entry.box->adRewardId}) {
            Inventory().AddItem(id, 1);
            EXPECT_GT(Inventory().GetQuantity(id), 0) << id << " is an inventory item";
        }
        // Armour and weapons must be in the catalogue, since armour outside it is added but cannot
        // be selected. Coin entries may name items the shop does not sell.
        if (entry.kind != Kind::CoinLootBox) {
            EXPECT_TRUE(Managers::ShopManager::Instance()->Find(entry.box->rewardId))
                << entry.box->rewardId << " is a catalogue item";
        }
    }
    EXPECT_EQ(list.front().box->rewardedAt, 1);
    EXPECT_EQ(kinds, std::vector<bool>(3, true));
}

TEST_F(LootBoxTest, TheWinThatReachesAMilestoneGrantsItsItem) {
    // The single milestone at 2 lets the first win prove that nothing is granted early and the
    // second that reaching the count grants the item.
    Only({LootBoxEntry::Make(Kind::ArmorLootBox, 2, "tq-Armor-Ghost")});
    InitializeGame();
    PlayWonLevel();
    EXPECT_EQ(Inventory().GetQuantity("tq-Armor-Ghost"), 0) << "1 level: not yet";
    WinAndWaitForVictory();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 2);
    EXPECT_EQ(Inventory().GetQuantity("tq-Armor-Ghost"), 1);
    EXPECT_EQ(SelectedArmor(), "tq-Armor-Ghost");
}

}  // namespace
