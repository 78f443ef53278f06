// The shop's catalogue rules on a catalogue made in the test: the first-start
// grants and the six saved selection and stat keys, the start that grants
// nothing, selections repaired to their defaults, the level-locked records,
// the sort orders, buying with coins, and a catalogue whose defaults name no
// entry of their category.
#include "game/economy/items/ShopManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"
#include "game/Game.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace shop_manager_test {
namespace {

using Category = Enumerations::ShopItemCategory;
using Managers::InventoryManager;
using Managers::ShopManager;
using QuorvaleGames::PackrillModule::Packrill;

// The callback given to Launch; it registers the foundation types and the game types and adds no
// load hooks.
void RegisterTypes(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    game::RegisterGameTypes(types);
}

/// An item of class T made in memory and listed in the inventory's database.
template <class T>
std::shared_ptr<T> Stock(const std::string& id, const std::string& title = "") {
    auto item = std::make_shared<T>();
    // The id, title and quantity limit are set through the item's described fields, by name, so
    // these strings must match the names used in Describe.
    const auto describe = [&](engine::Describer& d) { item->Describe(d); };
    engine::SetField(describe, "id", engine::Value(id));
    engine::SetField(describe, "title", engine::Value(title.empty() ? id : title));
    engine::SetField(describe, "maxQuantity", engine::Value(1));
    // The item is added to the database of the loaded config, so stocking belongs before
    // Packrill's Initialize; the tests here all keep to that order.
    const auto config = engine::Resources::Load<QuorvaleGames::PackrillModule::PackrillConfig>(
        "Config/PackrillConfig");
    config->itemDatabase.Set(id, item);
    return item;
}

// The three numbers are the ones that selecting a launcher saves to the player data, so giving
// each launcher different values shows whose stats were saved.
std::shared_ptr<Models::WeaponItem> Launcher(const std::string& id, float stability, int damage,
                                             int ammo) {
    auto item = Stock<Models::WeaponItem>(id);
    item->gunStability = stability;
    item->gunDamege = damage;
    item->gunAmmo = ammo;
    return item;
}

// Fixture around a shop with an empty catalogue. A test adds its entries, adjusts the default ids
// or saved values if it needs to, and then calls Start, which builds the lists and grants the
// defaults.
class ShopManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The assets folder is needed although the catalogue is made in memory: Stock loads the
        // inventory's config from it.
        Launch(RegisterTypes, std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
        MakeShop();
    }
    void MakeShop() {
        // Sets the default ids only. The entries they name come from AddDefaults, so a test can
        // leave them out and get defaults that point nowhere.
        shop = engine::GameObject::Create("Shop")->AddComponent<ShopManager>();
        shop->defaultArrowId = "tq-Arrow-Default";
        shop->defaultArmorId = "tq-Armor-Default";
        shop->defaultBowId = "tq-Weapon-Default";
    }

    void Add(const std::shared_ptr<Models::ItemData>& item, Category category, int cost = 0,
             int level = 0, int order = 0) {
        // Level 0 means the entry is not level-locked. The entry is stored under the item's id, so
        // the key and the item always agree here.
        Models::ShopItemModel entry(item);
        entry.cost = cost;
        entry.showLevelId = level;
        entry.order = order;
        entry.category = category;
        shop->shopEntries.Set(item->Id(), entry);
    }
    /// The three defaults, the launcher with stats of its own.
    void AddDefaults() {
        Add(Stock<Models::ArrowItem>("tq-Arrow-Default"), Category::Arrow);
        Add(Stock<Models::ArmorItem>("tq-Armor-Default"), Category::Armor);
        Add(Launcher("tq-Weapon-Default", 1.5f, 55, 6), Category::Bow);
    }
    void Start() {
        // The inventory comes first, because the shop's start asks it what is owned and grants the
        // defaults into it. A failed ASSERT leaves only this helper: the shop then stays
        // uninitialized while the test goes on.
        Packrill::Instance().Initialize();
        ASSERT_TRUE(Packrill::Instance().Ready());
        shop->Initialize();
    }
    static const InventoryManager& Inventory() { return *InventoryManager::Instance(); }
    static std::vector<std::string> Ids(const Models::ShopEntries& entries) {
        std::vector<std::string> ids;
        for (const auto& entry : entries) ids.push_back(entry->ItemId());
        return ids;
    }

    engine::Ref<ShopManager> shop;
};

TEST_F(ShopManagerTest, AFirstStartGrantsAndSelectsTheDefaultsUnlessOneIsOwned) {
    struct Case {
        const char* name;
        std::vector<std::string> ownedBefore;
        bool granted;
    };
    // Owning either the armour or the launcher is enough to stop the whole grant, the ammunition
    // included.
    const Case cases[] = {
        {"NothingOwned", {}, true},
        {"ArmourOwnedButNotTheLauncher", {"tq-Armor-Default"}, false},
        {"LauncherOwnedButNotTheArmour", {"tq-Weapon-Default"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a first start of its own: a relaunch, no saved keys and a new shop,
        // whose catalogue has to be filled again.
        Relaunch();
        engine::Preferences::DeleteAll();
        MakeShop();
        AddDefaults();
        // Start is not used here, since the owned items have to be set after the inventory is
        // ready and before the shop looks at them.
        Packrill::Instance().Initialize();
        for (const char* id : {"tq-Arrow-Default", "tq-Armor-Default", "tq-Weapon-Default"})
            Packrill::SetOwnedQuantity(id, 0);  // what the last case was granted
        for (const auto& id : c.ownedBefore) Inventory().AddItem(id, 1);
        shop->Initialize();

        for (const char* id : {"tq-Arrow-Default", "tq-Armor-Default", "tq-Weapon-Default"}) {
            const bool ownedBefore =
                std::find(c.ownedBefore.begin(), c.ownedBefore.end(), id) != c.ownedBefore.end();
            // The conditional applies to the whole of \"granted or owned before\". With only the
            // armour owned, the armour stays at 1 and the other two at 0.
            EXPECT_EQ(Inventory().GetQuantity(id), c.granted || ownedBefore ? 1 : 0) << id;
        }
        const std::vector<std::string> keys = {"SelectedArmor", "SelectedArrow", "SelectedGun",
                                               "GunStability",  "GunDamage",     "GunAmmo"};
        // All six keys or none: a start that grants nothing must not write selections or stats
        // either.
        for (const auto& key : keys) EXPECT_EQ(engine::Preferences::HasKey(key), c.granted) << key;
        if (!c.granted) continue;
        EXPECT_EQ(PlayerData::SelectedArmor(), "tq-Armor-Default");
        EXPECT_EQ(PlayerData::SelectedArrow(), "tq-Arrow-Default");
        EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Default");
        // These are the stats AddDefaults gave the launcher, so selecting the default also saved
        // its numbers.
        EXPECT_FLOAT_EQ(PlayerData::GunStability(), 1.5f);
        EXPECT_EQ(PlayerData::GunDamage(), 55);
        EXPECT_EQ(PlayerData::GunAmmo(), 6);
    }
}

TEST_F(ShopManagerTest, SelectionsNamingNoEntryAreRepairedAndSaved) {
    AddDefaults();
    Add(Stock<Models::ArmorItem>("tq-Armor-Kevlar"), Category::Armor, 100);
    Add(Launcher("tq-Weapon-Hunter", 2.5f, 80, 9), Category::Bow, 100);
    // The start selects valid defaults, so the bad selections are written after it. That leaves
    // the repair to GetSelectedItem, which both returns the default entry and saves its id.
    Start();

    // The profile's defaults use underscores: they name no entry.
    PlayerData::SetSelectedArmor("tq_Armor_Default");
    PlayerData::SetSelectedGun("tq-Weapon-Gone");
    PlayerData::SetSelectedArrow("");
    ASSERT_TRUE(shop->GetSelectedItem(Category::Armor));
    EXPECT_EQ(shop->GetSelectedItem(Category::Armor)->ItemId(), "tq-Armor-Default");
    EXPECT_EQ(PlayerData::SelectedArmor(), "tq-Armor-Default");
    EXPECT_EQ(shop->GetSelectedItem(Category::Bow)->ItemId(), "tq-Weapon-Default");
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Default");
    EXPECT_EQ(shop->GetSelectedItem(Category::Arrow)->ItemId(), "tq-Arrow-Default");
    EXPECT_EQ(PlayerData::SelectedArrow(), "tq-Arrow-Default");
    EXPECT_FALSE(shop->GetSelectedItem(Category::Coin)) << "the coin page selects nothing";

    // A known selection is kept; selecting a launcher saves its stats, a
    // launcher id that names no launcher changes nothing.
    shop->SetSelected(Category::Bow, "tq-Weapon-Hunter");
    EXPECT_EQ(shop->GetSelectedItem(Category::Bow)->ItemId(), "tq-Weapon-Hunter");
    EXPECT_FLOAT_EQ(PlayerData::GunStability(), 2.5f);
    EXPECT_EQ(PlayerData::GunAmmo(), 9);
    // The id does name an entry, but one of the armour category, so the check has to look at the
    // category and not just at whether the id exists.
    shop->SetSelected(Category::Bow, "tq-Armor-Kevlar");
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Hunter");
    EXPECT_EQ(PlayerData::GunDamage(), 80);
    EXPECT_TRUE(logs.Contains("\"tq-Armor-Kevlar\" is no launcher entry"));
}

TEST_F(ShopManagerTest, LevelLockedEntriesGetRecordsWithOneUnlockableAfterThoseUnlocked) {
    AddDefaults();
    // The 0 marks a launcher that is not locked and so gets no record. The orders 1 to 4 fix the
    // sequence of the records.
    const int levels[] = {3, 5, 8, 0};
    for (int i = 0; i < 4; ++i)
        Add(Launcher("tq-Weapon-" + std::to_string(i), 1.0f, 1, 1), Category::Bow, 10, levels[i],
            i + 1);
    // Set before Start, because the records are built there. With one launcher counted as
    // unlocked, the record at index 0 (level 3) is passed over and the one at index 1 (level 5)
    // becomes unlockable.
    PlayerData::SetWeaponUnlockedCount(1);
    Start();

    std::vector<std::string> records;
    std::vector<std::string> unlockable;
    for (const auto& record : shop->weaponLockedItemList) {
        records.push_back(record.itemId);
        if (record.isUnlockable) unlockable.push_back(record.itemId);
        // Holds for the level 3 record as well: the saved count moves the unlockable mark but does
        // not set isUnlocked.
        EXPECT_FALSE(record.isUnlocked);
        EXPECT_EQ(record.unlockAdCount, 1);
        EXPECT_EQ(record.currentAdCount, 0);
    }
    EXPECT_EQ(records, (std::vector<std::string>{"tq-Weapon-0", "tq-Weapon-1", "tq-Weapon-2"}));
    EXPECT_EQ(unlockable, (std::vector<std::string>{"tq-Weapon-1"})) << "the one at level 5";
    // The only armour in this catalogue is the default at level 0, so its list of records stays
    // empty.
    EXPECT_TRUE(shop->armorLockedItemList.empty());
}

TEST_F(ShopManagerTest, ListsFollowOrderAndSearchFollowsTheOfferLevelWithTiesKept) {
    // B goes in before A with the same order but a higher level, so the two sorts disagree: the
    // page list keeps B before A, while the search puts A first.
    Add(Stock<Models::ArrowItem>("tq-Arrow-B"), Category::Arrow, 0, 4, 2);
    Add(Stock<Models::ArrowItem>("tq-Arrow-A"), Category::Arrow, 0, 0, 2);
    AddDefaults();
    Add(Stock<Models::CoinItem>("tq-Coin-Pack"), Category::Coin, 50);
    Start();
    EXPECT_EQ(Ids(shop->arrowItemList),
              (std::vector<std::string>{"tq-Arrow-Default", "tq-Arrow-B", "tq-Arrow-A"}))
        << "equal orders keep the catalogue order";
    EXPECT_EQ(Ids(shop->coinItemList), (std::vector<std::string>{"tq-Coin-Pack"}));

    const auto arrows = [](const Models::ShopItemModel& e) {
        return e.category == Category::Arrow;
    };
    EXPECT_EQ(Ids(*shop->Search(arrows)),
              (std::vector<std::string>{"tq-Arrow-Default", "tq-Arrow-A", "tq-Arrow-B"}));
    // The result matches the four lists joined as launchers, armour, ammunition and coins, then
    // sorted by level without disturbing ties. Five entries at level 0 keep that sequence and B,
    // at level 4, moves to the end, behind the coin pack.
    EXPECT_EQ(Ids(*shop->Search()),
              (std::vector<std::string>{"tq-Weapon-Default", "tq-Armor-Default", "tq-Arrow-Default",
                                        "tq-Arrow-A", "tq-Coin-Pack", "tq-Arrow-B"}));
    EXPECT_NE(shop->Search(arrows), shop->Search(arrows)) << "a fresh list each time";
    // Compares the entry itself and not just its id, so a change made through Find is seen in the
    // page list too.
    EXPECT_EQ(shop->Find("tq-Arrow-B"), shop->arrowItemList[1]) << "one shared entry";
    EXPECT_EQ(shop->GetSelectedPreview("tq-Arrow-B"), shop->arrowItemList[1]->item);
    EXPECT_FALSE(shop->Find("tq-Nothing"));
    EXPECT_FALSE(shop->GetSelectedPreview("tq-Nothing"));
    // Kept in a variable so that the list is still alive while the loop runs over it.
    const auto all = shop->Search();
    for (const auto& entry : *all) EXPECT_FALSE(entry->item->CanBuy);
}

TEST_F(ShopManagerTest, BuyingTakesTheCostWhenTheCoinsPayItAndAddsNothing) {
    AddDefaults();
    auto armour = Stock<Models::ArmorItem>("tq-Armor-Kevlar");
    Add(armour, Category::Armor, 300);
    Start();
    // One coin short of the price of 300. With CanBuy set to true, the coins are the only reason
    // left to refuse.
    Inventory().AddCoin(299);
    armour->CanBuy = true;
    EXPECT_FALSE(shop->CanCoverCost("tq-Armor-Kevlar"));
    // A refusal returns no entry and takes nothing, so a caller must check success before using
    // the entry.
    const auto refused = shop->BuyItem("tq-Armor-Kevlar");
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.entry);
    EXPECT_EQ(Inventory().GetCoin(), 299);

    Inventory().AddCoin(1);
    EXPECT_TRUE(shop->CanCoverCost("tq-Armor-Kevlar"));
    // Now the coins suffice, 299 + 1 = 300, and only the flag is missing.
    armour->CanBuy = false;
    EXPECT_FALSE(shop->CanCoverCost("tq-Armor-Kevlar")) << "not offered yet";
    // CanBuy is still false and the purchase goes through: BuyItem looks at the coins alone, while
    // CanCoverCost asks for the flag as well. A caller that must respect the offer has to check
    // that first.
    const auto bought = shop->BuyItem("tq-Armor-Kevlar");
    EXPECT_TRUE(bought.success);
    EXPECT_EQ(bought.entry, shop->Find("tq-Armor-Kevlar"));
    EXPECT_EQ(Inventory().GetCoin(), 0) << "exactly enough leaves nothing";
    EXPECT_FALSE(shop->IsUnlocked("tq-Armor-Kevlar")) << "the caller adds the item";
    EXPECT_TRUE(logs.Contains("<BUYITEM> Value ITEM :  tq-Armor-Kevlar"));
    EXPECT_TRUE(logs.Contains("<BUYITEM> Shop ITEM :  tq-Armor-Kevlar"));

    // An id without an entry is refused before the shop's own log line is written.
    EXPECT_FALSE(shop->BuyItem("tq-Unknown").success);
    EXPECT_FALSE(logs.Contains("<BUYITEM> Shop ITEM :  tq-Unknown"));

    std::vector<std::string> unlocked;
    // The handler refers to a local list, so it must not be called after this test has ended.
    ShopManager::ItemUnlocked() += [&](const std::string& id) { unlocked.push_back(id); };
    // This is the step that makes the item owned and announces its id; buying alone did neither
    // the one nor, as IsUnlocked showed, the other.
    shop->UnlockItem("tq-Armor-Kevlar");
    EXPECT_TRUE(shop->IsUnlocked("tq-Armor-Kevlar"));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"tq-Armor-Kevlar"}));
}

TEST_F(ShopManagerTest, DefaultsNamingNoEntryOfTheirCategoryLogAndTheFirstEntryStandsIn) {
    // Kevlar is added first but has the higher order, so Plate heads the sorted list and is the
    // one to be used instead of the missing default.
    Add(Stock<Models::ArmorItem>("tq-Armor-Kevlar"), Category::Armor, 0, 0, 2);
    Add(Stock<Models::ArmorItem>("tq-Armor-Plate"), Category::Armor, 0, 0, 1);
    Add(Launcher("tq-Weapon-Default", 1.5f, 55, 6), Category::Bow);
    shop->defaultArmorId = "tq-Armor-Missing";
    shop->defaultBowId = "tq-Armor-Plate";  // an entry, but not a launcher
    Start();                                // no ammunition at all

    // All three defaults fail here: one id is missing, one names armour instead of a launcher, and
    // there is no ammunition entry. The general error still appears once, followed by a message
    // for each category.
    EXPECT_EQ(logs.Count("[Shop Manager] Default item is invalid! Initialization failed..."), 1);
    EXPECT_TRUE(logs.Contains("\"tq-Armor-Plate\" stands in"));
    EXPECT_TRUE(logs.Contains("\"tq-Weapon-Default\" stands in"));
    EXPECT_TRUE(logs.Contains("there is none"));
    EXPECT_EQ(Inventory().GetQuantity("tq-Armor-Plate"), 1);
    EXPECT_EQ(Inventory().GetQuantity("tq-Weapon-Default"), 1);
    EXPECT_EQ(PlayerData::SelectedArmor(), "tq-Armor-Plate");
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Default");
    EXPECT_FALSE(engine::Preferences::HasKey("SelectedArrow")) << "no ammunition to select";

    // The empty category's page: nothing to list, nothing selected, nothing saved.
    const auto arrows = [](const Models::ShopItemModel& e) {
        return e.category == Category::Arrow;
    };
    // A search without matches returns an empty list and not null, so the result can be
    // dereferenced without a check.
    EXPECT_TRUE(shop->Search(arrows)->empty());
    EXPECT_FALSE(shop->GetSelectedItem(Category::Arrow));
    EXPECT_FALSE(engine::Preferences::HasKey("SelectedArrow"));
    // The armour repair keeps its fixed id, which this catalogue lacks (the
    // shop screen falls back to the page's first entry).
    PlayerData::SetSelectedArmor("tq-Armor-Gone");
    // This call does the repair, so it has to come before the check of the saved id. The fixed id
    // is saved even though it names no entry, and the call returns null; neither defaultArmorId
    // nor Plate is used.
    EXPECT_FALSE(shop->GetSelectedItem(Category::Armor));
    EXPECT_EQ(PlayerData::SelectedArmor(), "tq-Armor-Default");
}

}  // namespace
}  // namespace shop_manager_test
