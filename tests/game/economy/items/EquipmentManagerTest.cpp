// Med kits: the saved count (1 when unsaved), a purchase paid through the
// resources manager up to the maximum, and kinds the scene does not list.
#include "game/economy/items/EquipmentManager.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "game/Game.h"
#include "game/economy/items/ResourcesManager.h"
#include "support/EngineTest.h"

namespace equipment_test {
namespace {

using engine::Preferences;
using Equipment::EquipmentData;
using Managers::EquipmentManager;
using Managers::Equipments_Enum;
using Managers::Resources_Enum;
using Payment = std::pair<Resources_Enum, int>;

// Checks how EquipmentManager loads, sells and saves med kits, from the stored count to the
// payment and back to storage. CreateWithMedKit builds a manager with one listed kit, and the
// fixture records the purchase event in paid, which shows what was charged even when no resources
// manager exists. The count is loaded when the manager is set up, so a test has to write the saved
// value before it creates one.
void RegisterTypes(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    game::RegisterGameTypes(types);
}

class EquipmentManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(RegisterTypes);
        // Amounts are signed changes, so a price of 10 is recorded as -10.
        EquipmentManager::EquipmentPurchased() +=
            [this](Resources_Enum kind, int amount) { paid.emplace_back(kind, amount); };
    }

    /// A manager listing one med kit with the default price and limit.
    engine::Ref<EquipmentManager> CreateWithMedKit() {
        // Kept in the fixture so a test can check that GetData hands back this very object, not
        // just equal data.
        medKit = std::make_shared<EquipmentData>();
        auto object = engine::GameObject::Create("Equipment");
        object->SetActive(false);  // the list is filled before the manager wakes, as in a scene
        auto manager = object->AddComponent<EquipmentManager>();
        manager->EquipmentsList.Set(Equipments_Enum::MedKit, medKit);
        object->SetActive(true);
        return manager;
    }

    std::shared_ptr<EquipmentData> medKit;
    std::vector<Payment> paid;
};

TEST_F(EquipmentManagerTest, AnUnsavedCountIsOneMedKitAndASavedOneIsLoaded) {
    EXPECT_EQ(CreateWithMedKit()->GetCount(Equipments_Enum::MedKit), 1);
    // The default of 1 is not written back by reading it, so an absent key still means that
    // nothing was saved.
    EXPECT_FALSE(Preferences::HasKey("Equipment_Count_MedKit"));

    Preferences::SetInt("Equipment_Count_MedKit", 3);
    const auto manager = CreateWithMedKit();
    EXPECT_EQ(manager->GetCount(Equipments_Enum::MedKit), 3);
    EXPECT_TRUE(manager->IsMaxedOut(Equipments_Enum::MedKit));
    EXPECT_EQ(manager->GetData(Equipments_Enum::MedKit), medKit);
}

TEST_F(EquipmentManagerTest, PurchasesPayThroughTheCountersUpToTheMaximum) {
    const auto resources =
        engine::GameObject::Create("Resources")->AddComponent<Managers::ResourcesManager>();
    Step();  // the counters load: Money 250, Plaster 10
    // One below the limit of 3, so the first purchase succeeds and the second meets the full
    // stock.
    Preferences::SetInt("Equipment_Count_MedKit", 2);
    const auto manager = CreateWithMedKit();

    manager->PurchaseEquipment(Equipments_Enum::MedKit);

    // Both currencies are reported, Money first, even though the Plaster price is 0. The counters
    // follow: 250 - 10 = 240 Money, while Plaster stays at 10.
    EXPECT_EQ(paid,
              (std::vector<Payment>{{Resources_Enum::Money, -10}, {Resources_Enum::Plaster, 0}}));
    EXPECT_EQ(manager->GetCount(Equipments_Enum::MedKit), 3);
    // The fallback of -1 keeps a missing key from passing as a real count.
    EXPECT_EQ(Preferences::GetInt("Equipment_Count_MedKit", -1), 3);
    EXPECT_EQ(resources->Get(Resources_Enum::Money), 240);
    EXPECT_EQ(resources->Get(Resources_Enum::Plaster), 10);

    // Full: nothing is paid or added, but the counts are saved all the same.
    paid.clear();
    // With the key gone, finding 3 in storage afterwards proves that the refused purchase saved
    // the count again.
    Preferences::DeleteKey("Equipment_Count_MedKit");
    manager->PurchaseEquipment(Equipments_Enum::MedKit);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(manager->GetCount(Equipments_Enum::MedKit), 3);
    EXPECT_EQ(Preferences::GetInt("Equipment_Count_MedKit", -1), 3);
    EXPECT_EQ(resources->Get(Resources_Enum::Money), 240);
}

TEST_F(EquipmentManagerTest, AKindTheSceneDoesNotListReadsAsNoneAndBuysNothing) {
    const auto manager = engine::GameObject::Create("Equipment")->AddComponent<EquipmentManager>();
    manager->EquipmentsList.Set(Equipments_Enum::MedKit, nullptr);  // an empty slot

    // An empty slot reads as 0, unlike a listed but unsaved kit, which reads as 1. The count is
    // also below the limit, so the purchase further down has to be stopped by the missing data,
    // not by a full stock.
    EXPECT_EQ(manager->GetCount(Equipments_Enum::MedKit), 0);
    EXPECT_EQ(manager->GetData(Equipments_Enum::MedKit), nullptr);
    EXPECT_FALSE(manager->IsMaxedOut(Equipments_Enum::MedKit));
    EXPECT_TRUE(logs.Contains("No equipment data for MedKit"));
    manager->PurchaseEquipment(Equipments_Enum::MedKit);
    EXPECT_TRUE(paid.empty());
    // No key may appear, or a kit listed later would load that count instead of its default of 1.
    EXPECT_FALSE(Preferences::HasKey("Equipment_Count_MedKit"));
}

}  // namespace
}  // namespace equipment_test
