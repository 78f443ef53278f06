// The packaged shop catalogue in the game scene: entries of all four
// categories whose items are of their category's class, defaults naming
// entries of their category (and the armour repair's fixed entry), level-locked
// and video entries, every id in the inventory's database and a packaged
// picture under "Item Icons/" for every entry; the game start granting the
// defaults; and a catalogue whose default names no entry still starting the
// game, with its error line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/ui/UiAssets.h"
#include "foundation/storage/ItemDatabase.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/level/PlayerData.h"

namespace shop_catalogue_test {
namespace {

using Category = Enumerations::ShopItemCategory;
using Managers::ShopManager;

// Fixture over the real game scene. It builds no shop of its own, so each test has to load the
// scene or start the flow before it asks for the shop.
class ShopCatalogueTest : public flow_testing::FlowTest {
protected:
    // Dereferences the instance without a check, so it may be called only once the scene is
    // loaded.
    static const ShopManager& Shop() { return *ShopManager::Instance(); }
};

TEST_F(ShopCatalogueTest, ThePackagedCatalogueCoversEveryCategoryWithItsPicturesAndIds) {
    LoadScene();
    const auto& shop = Shop();
    std::vector<std::string> databaseIds;
    for (const auto& item : QuorvaleGames::PackrillModule::ItemDatabase::GetItems())
        databaseIds.push_back(item->Id());

    // Indexed by the category's enum value, so the four values must be 0 to 3; a further category
    // needs a larger array.
    int perCategory[4] = {};
    bool levelLocked = false;
    bool video = false;
    for (const auto& stored : shop.shopEntries.Entries()) {
        SCOPED_TRACE(stored.key);
        const auto& entry = stored.value;
        // Stops the test on an entry without an item, because the lines below dereference it.
        ASSERT_TRUE(entry.item);
        // The catalogue is searched by key while the rest of the game passes item ids around, so
        // the two must agree.
        EXPECT_EQ(entry.ItemId(), stored.key);
        ++perCategory[static_cast<int>(entry.category)];
        const auto* item = entry.item.get();
        // The category is a field stored beside the item and does not follow from its class, so a
        // wrongly filed item shows up only through these casts.
        switch (entry.category) {
            case Category::Bow:
                EXPECT_TRUE(dynamic_cast<const Models::WeaponItem*>(item));
                break;
            case Category::Armor:
                EXPECT_TRUE(dynamic_cast<const Models::ArmorItem*>(item));
                break;
            case Category::Arrow:
                EXPECT_TRUE(dynamic_cast<const Models::ArrowItem*>(item));
                break;
            case Category::Coin: {
                const auto* pack = dynamic_cast<const Models::CoinItem*>(item);
                ASSERT_TRUE(pack);
                EXPECT_GT(pack->Amount, entry.cost) << "a pack pays more than it costs";
                break;
            }
        }
        EXPECT_NE(std::find(databaseIds.begin(), databaseIds.end(), stored.key), databaseIds.end())
            << "not in the inventory's database";
        ASSERT_TRUE(entry.item->thumbnail);
        // The path is built from the entry's key, so changing an id means renaming its picture
        // too.
        EXPECT_EQ(entry.item->thumbnail,
                  engine::Resources::Load<engine::ui::Sprite>("Item Icons/" + stored.key));
        levelLocked = levelLocked || entry.showLevelId > 0;
        video =
            video || (entry.item->itemType == Models::Type::adItem && entry.item->rewardValue > 0);
    }
    for (int count : perCategory) EXPECT_GT(count, 0);
    EXPECT_TRUE(levelLocked);
    EXPECT_TRUE(video);
    // Load gives nothing for an unknown path, so the matches above cannot come from some
    // substitute picture.
    EXPECT_FALSE(engine::Resources::Load<engine::ui::Sprite>("Item Icons/tq-Not-Packaged"))
        << "no picture for a missing path";

    // An id without an entry gives false as well, so a missing default and one filed under another
    // category both fail.
    const auto inCategory = [&](const std::string& id, Category category) {
        const auto* entry = shop.shopEntries.Find(id);
        return entry && entry->category == category;
    };
    EXPECT_TRUE(inCategory(shop.defaultArrowId, Category::Arrow));
    EXPECT_TRUE(inCategory(shop.defaultArmorId, Category::Armor));
    EXPECT_TRUE(inCategory(shop.defaultBowId, Category::Bow));
    EXPECT_TRUE(inCategory(shop.defaultCoinId, Category::Coin));
    // The repair id is a constant, separate from defaultArmorId, and needs its own entry even when
    // the default is changed.
    EXPECT_TRUE(inCategory(ShopManager::kArmorRepairId, Category::Armor));
}

TEST_F(ShopCatalogueTest, TheGameStartGrantsAndSelectsThePackagedDefaults) {
    StartFlow();
    const auto& shop = Shop();
    const auto& inventory = *Managers::InventoryManager::Instance();
    // Only three of the four defaults are checked as granted; the coin default is not among them.
    for (const auto& id : {shop.defaultArrowId, shop.defaultArmorId, shop.defaultBowId})
        EXPECT_EQ(inventory.GetQuantity(id), 1) << id;
    EXPECT_EQ(PlayerData::SelectedGun(), shop.defaultBowId);
    EXPECT_EQ(PlayerData::SelectedArmor(), shop.defaultArmorId);
    EXPECT_EQ(PlayerData::SelectedArrow(), shop.defaultArrowId);
    EXPECT_FALSE(logs.Contains("[Shop Manager]"));
    // The four lists together hold as many entries as the catalogue, so an entry that was dropped
    // or listed twice would upset the sum.
    EXPECT_EQ(shop.weaponItemList.size() + shop.armorItemList.size() + shop.arrowItemList.size() +
                  shop.coinItemList.size(),
              shop.shopEntries.size());
}

TEST_F(ShopCatalogueTest, ACatalogueWithoutItsDefaultStillStartsTheGame) {
    LoadScene();
    // Changed after the scene has loaded and before the game is initialized, since the defaults
    // are read during initialization.
    ShopManager::Instance()->defaultBowId = "tq-Weapon-Gone";
    InitializeGame();  // returns once the first level has loaded
    EXPECT_EQ(logs.Count("[Shop Manager] Default item is invalid! Initialization failed..."), 1);
    // The replacement is the first of the sorted launcher list, which need not be the catalogue's
    // first launcher. It is granted and selected just as a valid default would be.
    const auto& first = Shop().weaponItemList.front();
    EXPECT_TRUE(logs.Contains("\"" + first->ItemId() + "\" stands in"));
    EXPECT_EQ(PlayerData::SelectedGun(), first->ItemId());
    EXPECT_EQ(Managers::InventoryManager::Instance()->GetQuantity(first->ItemId()), 1);
}

}  // namespace
}  // namespace shop_catalogue_test
