// The real game scene after a real start-up, headless, with the headless
// player pressing what a person would and the level run counting: the start
// menu, a scripted win and its victory, the map with a shop visit and a
// daily deal claimed after each win, a scripted loss and its defeat with a
// retry (no shop after a loss), and the rate-us popup holding the third win's
// victory. And a run that goes shopping: the purchase after the first win is
// told in the log, and the next launch on the same saves starts with the
// bought launcher selected and its stats saved. The wins and losses come from
// the level's own end calls (the fighting is not this test's part); every
// press goes through a touch on the screen.

#include <string>
#include <vector>

#include <iostream>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/InventoryManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "support/EngineTest.h"

namespace screen_flow_test {
namespace {

/// The shop's log line of a purchase (UTF-8).
constexpr const char* kPurchased =
    "satt\xC4\xB1n al\xC4\xB1m ba\xC5\x9F"
    "ar\xC4\xB1";

class ScreenFlowTest : public testing_support::EngineTest {
protected:
    /// Steps until `line` is logged after the last line found, or `seconds` of real time pass.
    bool StepUntilLogged(const std::string& line, double seconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (engine::Time::realtimeSinceStartupAsDouble() < end) {
            if (Found(line)) return true;
            Step();
        }
        if (Found(line)) return true;
        for (std::size_t i = next_; i < logs.Lines().size(); ++i)
            std::cerr << "  after: " << logs.Lines()[i] << "\n";
        return false;
    }

    /// Whether `line` is logged after the last found line; moves past it.
    bool Found(const std::string& line) {
        const auto& lines = logs.Lines();
        for (std::size_t i = next_; i < lines.size(); ++i)
            if (lines[i].find(line) != std::string::npos) {
                next_ = i + 1;
                return true;
            }
        return false;
    }

    static void EndLevel(bool won) {
        const auto& level = LevelManager::Instance()->CurrentLevel;
        ASSERT_TRUE(level);
        if (won)
            level->LevelSuccess();
        else
            level->LevelFail("Player_Died");
    }

    std::size_t next_ = 0;
};

TEST_F(ScreenFlowTest, TheScreensOpenInOrderAndThePlayerPressesThroughThem) {
    auto& engine = Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            app::RegisterLayers(types, hooks);
            app::InstallLevelRunner(hooks, 4);
        },
        SCOPELINE_ASSETS_DIR);
    app::HeadlessPlayer::Install(engine);

    // First session: the walkthrough, held by the start menu until "Tap to Play".
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 15));
    ASSERT_TRUE(StepUntilLogged("pressing \"Tap to Play\" on StartMenuPopup", 6));
    ASSERT_TRUE(StepUntilLogged("Cover 1 reached: Stop cover, stop", 10));

    // A win: victory, its rewarded x2 (a video is ready) or Continue, the map lands; after a win
    // the player goes shopping there first (its coins cover a launcher), then Play loads the
    // next level.
    EndLevel(true);
    ASSERT_TRUE(StepUntilLogged("Level ended: won, coins earned ", 8));
    ASSERT_TRUE(StepUntilLogged("\" on VictoryPopup", 4));
    ASSERT_TRUE(StepUntilLogged("pressing \"Shop\"", 12));
    ASSERT_TRUE(StepUntilLogged("pressing \"Buy\" on ShopPopup", 10));
    ASSERT_TRUE(StepUntilLogged(kPurchased, 1));
    ASSERT_TRUE(StepUntilLogged("pressing \"Close\" on ShopPopup", 30));
    // Then a daily deal: the store by its tab, a deal for the stand-in's video, back by the tab.
    ASSERT_TRUE(StepUntilLogged("pressing \"Get\" on StorePopup", 12));
    ASSERT_TRUE(StepUntilLogged("Headless player: daily deal claimed", 30));
    ASSERT_TRUE(StepUntilLogged("pressing \"Store\"", 4));
    ASSERT_TRUE(StepUntilLogged("pressing \"Play\"", 6));
    ASSERT_TRUE(StepUntilLogged("Level started: Outpost", 6));
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 1);

    // A loss: the defeat popup tells why, Retry plays the same level again.
    Step(60);
    EndLevel(false);
    ASSERT_TRUE(StepUntilLogged("Level ended: lost, coins earned 0", 4));
    const auto defeat = Bindmere::Core::UIModule::Instance()->Get<DefeatViewModel>();
    ASSERT_TRUE(defeat && defeat->View());
    EXPECT_EQ(defeat->View()->defeatInformation->text(), "You Died");
    ASSERT_TRUE(StepUntilLogged("pressing \"Retry\" on DefeatPopup", 6));
    ASSERT_TRUE(StepUntilLogged("Level started: Outpost", 6));
    EXPECT_EQ(logs.Count("pressing \"Shop\""), 1) << "no shopping after a loss";
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 1);

    Step(60);
    EndLevel(true);
    ASSERT_TRUE(StepUntilLogged("Level ended: won", 8));
    ASSERT_TRUE(StepUntilLogged("\" on VictoryPopup", 4));
    ASSERT_TRUE(StepUntilLogged("pressing \"Shop\"", 12));
    ASSERT_TRUE(StepUntilLogged("pressing \"Close\" on ShopPopup", 30));
    ASSERT_TRUE(StepUntilLogged("Headless player: daily deal claimed", 40)) << "once per map visit";
    ASSERT_TRUE(StepUntilLogged("pressing \"Play\"", 6));
    ASSERT_TRUE(StepUntilLogged("Level started: Warehouse", 6));

    // The third completed level: rate-us first, then the victory it held.
    Step(60);
    EndLevel(true);
    ASSERT_TRUE(StepUntilLogged("Level finished: won", 1));
    ASSERT_TRUE(StepUntilLogged("pressing \"5 Stars\" on RateUsPopup", 8));
    ASSERT_TRUE(StepUntilLogged("Level ended: won, coins earned ", 8));
    ASSERT_TRUE(StepUntilLogged("Level run: 4 levels ended; quitting.", 1));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 3);
}

TEST_F(ScreenFlowTest, AfterAWinThePlayerBuysWhatItsCoinsCoverAndTheNextRunKeepsIt) {
    const auto registerRun = [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
        app::RegisterLayers(types, hooks);
        app::InstallLevelRunner(hooks, 2);
    };
    auto& engine = Launch(registerRun, SCOPELINE_ASSETS_DIR);
    app::HeadlessPlayer::Install(engine);
    ASSERT_TRUE(StepUntilLogged("Level started: Tutorial", 15));
    ASSERT_TRUE(StepUntilLogged("Cover 1 reached", 20));
    EXPECT_FALSE(logs.Contains("pressing \"Shop\"")) << "no shopping before a win";
    EndLevel(true);

    ASSERT_TRUE(StepUntilLogged("pressing \"Shop\"", 20));
    ASSERT_TRUE(StepUntilLogged("<BUYITEM> Value ITEM :  tq-Weapon-Hunter", 20));
    ASSERT_TRUE(StepUntilLogged(kPurchased, 1));
    ASSERT_TRUE(StepUntilLogged("pressing \"Close\" on ShopPopup", 30));
    ASSERT_TRUE(StepUntilLogged("Level started: Outpost", 10));
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Hunter");
    EXPECT_FALSE(logs.Contains("Headless player: the shop visit got nowhere"));
    Step(60);
    EndLevel(true);
    ASSERT_TRUE(StepUntilLogged("Level run: 2 levels ended; quitting.", 10));

    // A second run on the same saves.
    Relaunch();
    StepSeconds(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Hunter");
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("GunStability", 0.0f), 2.5f);
    EXPECT_EQ(engine::Preferences::GetInt("GunDamage", 0), 80);
    EXPECT_EQ(engine::Preferences::GetInt("GunAmmo", 0), 9);
    EXPECT_TRUE(Managers::InventoryManager::Instance()->CheckInventory("tq-Weapon-Hunter"));
    EXPECT_EQ(Managers::InventoryManager::Instance()->GetQuantity("tq-Weapon-Default"), 1)
        << "nothing granted anew";
}

}  // namespace
}  // namespace screen_flow_test
