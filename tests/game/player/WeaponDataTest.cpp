// Weapon data: the level table lookups, the saved keys, and a saved level
// outside the table held to 0 .. MaxLevel in memory.

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Preferences.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/player/weapons/WeaponData.h"
#include "support/RailLevel.h"

namespace {

using Models::WeaponData;
using Models::WeaponSettings;
using Models::WeaponUpgradeData;

// Builds a weapon whose numbers can be worked out from the row. Row 1, for example, adds 25
// damage, reloads in 1.9 s, holds 6 rounds and costs 100. The highest level is rows - 1, and every
// weapon made here shares one save key, so a second one reads what the first one stored.
std::shared_ptr<WeaponData> MakeWeapon(int rows) {
    auto settings = std::make_shared<WeaponSettings>();
    settings->SaveKey = "TestRifle";
    for (int level = 0; level < rows; ++level) {
        settings->LevelDamages.Set(level, WeaponUpgradeData{level * 25, 2.0f - 0.1f * level,
                                                            5 + level, 100 * level, level});
    }
    auto weapon = std::make_shared<WeaponData>();
    weapon->BaseDamage = 10;
    weapon->WeaponUpgradeSetting = settings;
    return weapon;
}

class WeaponDataTest : public testing_support::RailLevelTest {
protected:
    // A member and not a local, so that it is already listening when the body of the test starts.
    testing_support::LogCapture log;
};

TEST_F(WeaponDataTest, LookupsFollowTheCurrentLevel) {
    auto weapon = MakeWeapon(3);
    auto& settings = *weapon->WeaponUpgradeSetting;
    // Loading with nothing stored must give level 0 and must not write a key of its own, as the
    // next two checks show.
    settings.Load();
    EXPECT_EQ(settings.Level(), 0);  // never upgraded: no saved key
    EXPECT_FALSE(engine::Preferences::HasKey("Upgraded_Weapon_TestRifle"));
    settings.SetLevel(1);
    EXPECT_EQ(weapon->Damage(), 35);  // base 10 + 25
    // Row 1 holds 5 + 1 rounds, and its reload time is 2.0 - 0.1 = 1.9.
    EXPECT_EQ(weapon->Capacity(), 6);
    EXPECT_FLOAT_EQ(weapon->ReloadTime(), 1.9f);
    EXPECT_EQ(weapon->TakeCostData().MoneyCost, 200);  // the next level's row
    settings.SetLevel(2);
    EXPECT_EQ(weapon->TakeCostData().MoneyCost, 200);  // at the top: the last row again
    EXPECT_TRUE(settings.IsMax());
    // SetLevel stores the level as well as changing it in memory, so no separate save call is
    // needed.
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Weapon_TestRifle"), 2);
}

// With a single row, level 0 is both the first and the last, so IsMax must hold before any upgrade
// or Load.
TEST_F(WeaponDataTest, AOneRowTableIsAtItsMaximumFromTheStart) {
    auto weapon = MakeWeapon(1);
    EXPECT_TRUE(weapon->WeaponUpgradeSetting->IsMax());
    EXPECT_EQ(weapon->WeaponUpgradeSetting->MaxLevel(), 0);
}

TEST_F(WeaponDataTest, ASavedLevelOutsideTheTableIsHeldInMemoryAndTheKeyKept) {
    struct Case {
        int saved, held;
    };
    // One level above the table, one below it and one inside it. With three rows the valid range
    // is 0 to 2, so 99 becomes 2, -4 becomes 0 and 1 stays.
    for (const Case c : {Case{99, 2}, Case{-4, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.saved);
        // The key is written before the weapon is loaded, because Load is where the stored level
        // is read and limited.
        engine::Preferences::SetInt("Upgraded_Weapon_TestRifle", c.saved);
        auto weapon = MakeWeapon(3);
        weapon->WeaponUpgradeSetting->Load();
        EXPECT_EQ(weapon->CurrentLevel(), c.held);
        EXPECT_EQ(weapon->Capacity(), 5 + c.held);  // the lookups never fail
        EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Weapon_TestRifle"), c.saved);
    }
    auto weapon = MakeWeapon(3);
    // Setting a level behaves differently from loading one: the limited value is also stored. The
    // key still held 1 from the last case, so reading 2 shows that it was written.
    weapon->WeaponUpgradeSetting->SetLevel(7);
    EXPECT_EQ(weapon->CurrentLevel(), 2);
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Weapon_TestRifle"), 2);
    EXPECT_TRUE(log.Contains("held to 2"));
}

TEST_F(WeaponDataTest, AGapInTheTableAnswersAZeroRowWithAWarning) {
    auto weapon = MakeWeapon(3);
    // Removing the entry at index 1 leaves rows 0 and 2, so MaxLevel alone cannot tell that level
    // 1 has no data.
    weapon->WeaponUpgradeSetting->LevelDamages.Entries().erase(
        weapon->WeaponUpgradeSetting->LevelDamages.Entries().begin() + 1);
    // The field is set directly, which skips the limiting, the saving and any check that SetLevel
    // would make.
    weapon->WeaponUpgradeSetting->_level = 1;
    EXPECT_EQ(weapon->Capacity(), 0);
    // The missing row adds nothing, so only the base damage of 10 remains, while the capacity has
    // no base and falls to 0.
    EXPECT_EQ(weapon->Damage(), 10);
    EXPECT_TRUE(log.Contains("no row for level 1"));
}

TEST_F(WeaponDataTest, PurchaseRoundTripsThroughItsKey) {
    auto weapon = MakeWeapon(2);
    weapon->Load();
    EXPECT_FALSE(weapon->IsPurchased());
    weapon->Purchase();
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchasedTestRifle"), 1);
    // A new object with the same save key knows nothing of the purchase, so its answer can only
    // come from the stored value.
    auto again = MakeWeapon(2);
    again->Load();
    EXPECT_TRUE(again->IsPurchased());
}

TEST_F(WeaponDataTest, EveryClassHasAPackagedWeaponAndTheDefaultsFillIn) {
    for (const char* path : {"Weapons/SniperDefault", "Weapons/SniperHeavy",
                             "Weapons/PistolDefault", "Weapons/RocketDefault"}) {
        SCOPED_TRACE(path);
        auto weapon = engine::Resources::Load<WeaponData>(path);
        ASSERT_TRUE(weapon);
        ASSERT_TRUE(weapon->WeaponUpgradeSetting);
        const auto& table = *weapon->WeaponUpgradeSetting;
        // The loop includes MaxLevel itself, since that is the row used at the top level. A gap
        // would give a zero row and a weapon without rounds.
        for (int row = 0; row <= table.MaxLevel(); ++row) {
            EXPECT_TRUE(table.LevelDamages.ContainsKey(row)) << row;  // no gaps
        }
        EXPECT_GT(weapon->Capacity(), 0);
        EXPECT_GT(weapon->Damage(), 0);
    }
    auto& upgrades = *WeaponUpgradeManager::Instance();
    using Enumerations::CoverWeapon;
    EXPECT_EQ(upgrades.TakeEquipedWeaponData(CoverWeapon::Pistol)->Type, CoverWeapon::Pistol);
    // With no rocket equipped the answer falls back to a sniper, so callers get usable data but
    // must not assume that the type matches the one they asked for.
    EXPECT_EQ(upgrades.TakeEquipedWeaponData(CoverWeapon::Rocket)->Type, CoverWeapon::Sniper);
    auto rocket = engine::Resources::Load<WeaponData>("Weapons/RocketDefault");
    // The rocket is first made the current choice and then equipped. EquipWeapon takes no
    // argument, so it depends on the call before it.
    upgrades.UpdateCurrentWeapon(rocket);
    upgrades.EquipWeapon();
    EXPECT_EQ(upgrades.TakeEquipedWeaponData(CoverWeapon::Rocket), rocket);
}

}  // namespace
