// The item catalogue read from the inventory configuration: order, bad
// entries, queries by kind, and the packaged catalogue of the game.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "foundation/storage/InventoryTestSupport.h"
#include "foundation/storage/ItemDatabase.h"

namespace inventory_test {
namespace {

using QuorvaleGames::PackrillModule::ItemDatabase;

std::vector<std::string> Ids(const auto& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->Id());
    return ids;
}

TEST_F(InventoryTest, ItemDatabaseListsTheCatalogueInOrderWithoutBadEntries) {
    ItemDatabase::Load();

    EXPECT_EQ(Ids(ItemDatabase::GetItems()), (std::vector<std::string>{"coin", "medkit", "rifle"}));
    EXPECT_TRUE(logs.Contains("'coin' is listed twice"));
    EXPECT_TRUE(logs.Contains("'lost' in Config/PackrillConfig has no item asset"));
    // The first of two entries of an id wins for lookups too.
    EXPECT_EQ(ItemDatabase::Find("coin")->MaxQuantity(), 0);
    EXPECT_EQ(ItemDatabase::config(), Packrill::Config());
}

TEST_F(InventoryTest, ItemDatabaseFiltersAndFindsByKind) {
    EXPECT_EQ(Ids(ItemDatabase::Filter()), (std::vector<std::string>{"coin", "medkit", "rifle"}));
    EXPECT_EQ(Ids(ItemDatabase::Filter([](const Item& i) { return i.MaxQuantity() > 0; })),
              (std::vector<std::string>{"medkit", "rifle"}));
    EXPECT_EQ(Ids(ItemDatabase::Filter<TestWeapon>()), (std::vector<std::string>{"rifle"}));
    EXPECT_TRUE(ItemDatabase::Filter<TestWeapon>([](const TestWeapon& w) {
                    return w.damage > 50;
                }).empty());

    const auto rifle = ItemDatabase::Find<TestWeapon>("rifle");
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->damage, 40);
    EXPECT_EQ(rifle->ToString(), "Item id: rifle\nTitle: Scout Rifle\nMaxQuantity: 1");
    EXPECT_EQ(ItemDatabase::Find<TestWeapon>("nothing"), nullptr);
    EXPECT_THROW((void)ItemDatabase::Find<TestWeapon>("coin"), engine::InvalidCastException);
}

TEST_F(InventoryTest, ItemDatabaseOfThePackagedGameHoldsCoinsMedKitsAndTheNoAdsItem) {
    Quit();
    Launch([](engine::TypeRegistry& types,
              engine::LoadHooks&) { foundation::RegisterFoundationTypes(types); },
           std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);

    // The game's own item families (launchers, armour, ammunition) need the
    // game's types and are checked by the game's tests; these three do not.
    const auto ids = Ids(ItemDatabase::GetItems());
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3),
              (std::vector<std::string>{"tq-Player-Coin", "tq-Medkit", "tq-NoAds"}));
    EXPECT_GT(ItemDatabase::Find("tq-Medkit")->MaxQuantity(), 0);
    for (const char* id : {"tq-Player-Coin", "tq-Medkit", "tq-NoAds"})
        EXPECT_FALSE(logs.Contains(std::string("'") + id + "'")) << id;
}

}  // namespace
}  // namespace inventory_test
