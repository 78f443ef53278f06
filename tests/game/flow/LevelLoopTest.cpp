// The level loop through the real flow: load, win, victory, continue, map,
// next level, with defeats and retries between, on the packaged level list.

#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/core/Time.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/UIManager.h"
#include "services/liveops/analytics/Countwise.h"

namespace {

using flow_testing::FlowTest;

/// A catalogue item known only by its id, of the class its category sorts by.
template <class T>
struct TestItem : T {
    explicit TestItem(std::string itemId) { this->id = std::move(itemId); }
};

std::shared_ptr<Models::ItemData> Item(const std::string& id,
                                       Enumerations::ShopItemCategory category) {
    if (category == Enumerations::ShopItemCategory::Armor)
        return std::make_shared<TestItem<Models::ArmorItem>>(id);
    return std::make_shared<TestItem<Models::WeaponItem>>(id);
}

void AddEntry(Managers::ShopManager& shop, const std::string& id,
              Enumerations::ShopItemCategory category, int level, int order) {
    Models::ShopItemModel entry;
    entry.item = Item(id, category);
    entry.showLevelId = level;
    entry.order = order;
    entry.category = category;
    shop.shopEntries.Entries().push_back({id, entry});
}

TEST_F(FlowTest, TwentyFiveLevelsWithDefeatsAndRetriesRunThroughTheFlow) {
    // The catalogue's level locks: a launcher at 2, 5 and 9, armour at 2 and 7.
    LoadScene();
    auto& shop = *Managers::ShopManager::Instance();
    // Of the packaged catalogue only the defaults stay, so the level locks are these.
    std::erase_if(shop.shopEntries.Entries(), [&shop](const auto& e) {
        return e.key != shop.defaultArrowId && e.key != shop.defaultArmorId &&
               e.key != shop.defaultBowId;
    });
    using C = Enumerations::ShopItemCategory;
    AddEntry(shop, "bow-2", C::Bow, 2, 1);
    AddEntry(shop, "bow-5", C::Bow, 5, 2);
    AddEntry(shop, "bow-9", C::Bow, 9, 3);
    AddEntry(shop, "armor-2", C::Armor, 2, 1);
    AddEntry(shop, "armor-7", C::Armor, 7, 2);
    int loaded = 0;
    float coverAtLoad = -1.0f;
    LevelManager::LevelLoaded() += [&] {
        ++loaded;
        coverAtLoad = UIManager::Instance()->_fade->alpha();
    };
    int completed = 0;
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs&) { ++completed; };
    InitializeGame();
    if (HasFatalFailure()) return;

    std::vector<std::string> assets;
    for (int won = 0; won < 25; ++won) {
        ASSERT_EQ(PlayerData::LastPlayedLevel(), won);
        EXPECT_EQ(coverAtLoad, 1.0f) << "the level loads behind the cover";
        assets.push_back(LevelManager::Instance()->CurrentLevel->gameObject()->name());
        if (won == 4 || won == 11) {
            // Lose, retry: the same level again, and its start time survives the retry.
            const float start = GameManager::Instance()->Level_Start_Time;
            const int loads = loaded;
            LevelManager::Instance()->CurrentLevel->LevelFail("Player_Died");
            StepRealSeconds(1.2);
            GameManager::Instance()->RetryGame();
            GameManager::Instance()->RetryGame();  // a second press covers nothing twice
            if (!StepRealUntil([&] { return loaded == loads + 1; }, 5.0)) {
                for (const auto& line : logs.Lines()) std::cout << line << "\n";
                FAIL() << "retry at " << won;
            }
            EXPECT_EQ(PlayerData::LastPlayedLevel(), won);
            StepRealSeconds(0.5);
            EXPECT_EQ(loaded, loads + 1);
            EXPECT_GE(GameManager::Instance()->Level_Start_Time, start);
        }
        const int before = completed;
        LevelManager::Instance()->CurrentLevel->LevelSuccess();
        LevelManager::Instance()->CurrentLevel->LevelSuccess();
        EXPECT_EQ(completed, before + 1) << "two end calls report once";
        ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen() || RateUsOpen(); }, 10.0)) << won;
        if (RateUsOpen()) {
            EXPECT_FALSE(VictoryOpen()) << "rate-us holds the victory popup";
            CloseRateUs();
            ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen(); }, 10.0)) << won;
        }
        ContinueToMap();
        if (HasFatalFailure()) {
            for (const auto& line : logs.Lines()) std::cout << line << "\n";
            FAIL() << "at " << won;
        }
        MapContinueToNextLevel();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 25);

    // The loop: order n + 1 after n wins, from the top again after the last order; the fork
    // loads its saved variant (A: no path was chosen).
    const auto& list = LevelManager::Instance()->levelList;
    int last = 0;
    for (const auto& e : list) last = std::max(last, e.order);
    for (int won = 0; won < 25; ++won) {
        const int order = won % last + 1;
        const auto entry = std::find_if(list.begin(), list.end(), [order](const LevelList& e) {
            return e.order == order && e.selectedType != SelectedType::B;
        });
        ASSERT_NE(entry, list.end()) << order;
        EXPECT_EQ("Levels/" + assets[static_cast<std::size_t>(won)], entry->asset) << won;
    }
    EXPECT_EQ(assets[0], "Tutorial");
    EXPECT_EQ(assets[1], "Outpost");
    EXPECT_EQ(assets[static_cast<std::size_t>(last)], "Tutorial") << "the list starts again";

    // Rate-us after the wins that make 3 and 20 completed levels.
    EXPECT_EQ(UIManager::Instance()->RateUsShown(), 2);
    // One lock per matching win: launchers at 2, 5, 9 and the armour at 7 (2 went to the launcher).
    EXPECT_EQ(PlayerData::WeaponUnlockedCount(), 3);
    EXPECT_EQ(PlayerData::ArmorUnlockedCount(), 1);
    EXPECT_TRUE(shop.weaponLockedItemList[2].isUnlocked);
    EXPECT_FALSE(shop.armorLockedItemList[0].isUnlocked);
    EXPECT_TRUE(shop.armorLockedItemList[1].isUnlocked);

    // The level analytics, start to end, with the losses, retries and milestones.
    std::vector<std::string> expected;
    for (int n = 1; n <= 25; ++n) {
        expected.push_back("start:level_" + std::to_string(n));
        if (n == 20) expected.push_back("custom:VYX_Level_START_20");
        if (n == 5 || n == 12) {
            const std::string number = std::to_string(n);
            expected.insert(expected.end(), {"end:" + number + ":false", "custom:Level_Fail",
                                             "custom:Level_Restart", "start:level_" + number});
        }
        expected.push_back("end:" + std::to_string(n) + ":true");
        if (n == 20) expected.push_back("custom:VYX_Level_COMPLETE_20");
    }
    expected.push_back("start:level_26");
    EXPECT_EQ(analytics.CloudNames(), expected);
    // Attribution: a start per load, an end per result, a restart per retry.
    EXPECT_EQ(attribution.names.size(), 26u + 25u + 2u * 2u + 2u);
}

}  // namespace
