// The packaged game scene's economy: the counters, med kits and the one-time
// coin move after a real start-up, and what a second launch finds saved.

#include <string>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/SceneManager.h"
#include "foundation/storage/Packrill.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/ui/UIManager.h"
#include "support/EngineTest.h"

namespace economy_boot_test {
namespace {

using Managers::EquipmentManager;
using Managers::Equipments_Enum;
using Managers::InventoryManager;
using Managers::Resources_Enum;
using Managers::ResourcesManager;

class EconomyBootTest : public testing_support::EngineTest {
protected:
    /// Launches the packaged game and runs the start-up chain into the game scene.
    void LaunchGame() {
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        RunToGameScene();
    }
    /// Quits and launches again on the same saves, into the game scene.
    void RelaunchGame() {
        Relaunch();
        RunToGameScene();
    }
    void RunToGameScene() {
        StepSeconds(5);
        auto* scene = engine::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->name(), "Game");
        ASSERT_TRUE(QuorvaleGames::PackrillModule::Packrill::Instance().Ready());
    }
};

TEST_F(EconomyBootTest, TheGameSceneKeepsCountersMedKitsAndCoinsAcrossLaunches) {
    LaunchGame();
    const auto& resources = ResourcesManager::Instance();
    const auto& equipment = EquipmentManager::Instance();
    ASSERT_TRUE(resources);
    ASSERT_TRUE(equipment);
    EXPECT_EQ(resources->Get(Resources_Enum::Money), 250);
    EXPECT_EQ(resources->Get(Resources_Enum::Ticket), 0);
    EXPECT_EQ(equipment->GetCount(Equipments_Enum::MedKit), 1);
    ASSERT_NE(equipment->GetData(Equipments_Enum::MedKit), nullptr);
    EXPECT_EQ(equipment->GetData(Equipments_Enum::MedKit)->MoneyCost, 10);

    const auto& inventory = *InventoryManager::Instance();
    inventory.OldCoinsToPackrill();
    EXPECT_EQ(inventory.GetCoin(), 1000);  // the legacy default, moved once
    UIManager::ResourceGet().Invoke(Resources_Enum::Money, 150);
    equipment->PurchaseEquipment(Equipments_Enum::MedKit);
    inventory.RemoveCoin(1000);

    RelaunchGame();
    EXPECT_EQ(ResourcesManager::Instance()->Get(Resources_Enum::Money), 390);
    EXPECT_EQ(EquipmentManager::Instance()->GetCount(Equipments_Enum::MedKit), 2);
    InventoryManager::Instance()->OldCoinsToPackrill();
    EXPECT_EQ(InventoryManager::Instance()->GetCoin(), 0);  // spent coins are not paid again
    EXPECT_FALSE(logs.Contains("Vyx Warning"));
    EXPECT_FALSE(logs.Contains("No equipment data"));
}

}  // namespace
}  // namespace economy_boot_test
