// The weapon manager on the packaged game scene: the packaged weapon list, a
// fresh install owning both defaults, upgrades paid with the resources, with
// gold and after a video (the change events in order, "UpgradeWeapon" with
// its parameters and their types), the affordability test, equipping and the
// scope picture, and the equipped keys written at quit and read at the next
// launch.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WeaponTesting.h"
#include "engine/core/Preferences.h"
#include "engine/ui/UiAssets.h"
#include "game/combat/camera/CameraManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"

namespace {

using namespace weapon_testing;
using Enumerations::CoverWeapon;
using Charge = std::pair<Resources_Enum, int>;

// Drives the weapon manager through its public calls and reads the results back from three places:
// the charge events it raises, the preferences it saves and the analytics events it sends. Every
// test runs Load before it touches the manager, because the instance comes with the scene; a test
// that needs an earlier save writes the preference before that. Levels, counters and ownership are
// often set directly on the records or the resources manager, so that each check changes one
// condition at a time.
class WeaponUpgradeManagerTest : public flow_testing::FlowTest {
protected:
    /// The scene (the manager wakes with it) and the counters' first frame.
    void Load() {
        // The subscription comes after the scene and its first frame, so the recorder starts
        // empty, and the manager must exist before a test asks for it.
        LoadScene();
        Step();
        WeaponUpgradeManager::WeaponUpgraded() +=
            [this](Resources_Enum r, int n) { charged.emplace_back(r, n); };
    }
    [[nodiscard]] static WeaponUpgradeManager& Weapons() {
        return *WeaponUpgradeManager::Instance();
    }
    // Filters the recorded events again on each call, so a result taken earlier does not grow with
    // later upgrades.
    [[nodiscard]] std::vector<flow_testing::Params> Upgrades() const {
        return Sent(analytics, "UpgradeWeapon");
    }

    // Signed changes in the order they were raised: a payment of 30 money is -30. An entry of 0 is
    // kept, because the manager also reports a resource of which it could take nothing.
    std::vector<Charge> charged;
};

TEST_F(WeaponUpgradeManagerTest, ThePackagedListHoldsBothDefaultsWholeTablesAndTheirPictures) {
    Load();
    const auto& weapons = Weapons();
    ASSERT_TRUE(weapons.DefaultSniper && weapons.DefaultPistol);
    const auto all = weapons.GetAllWeapons();
    EXPECT_NE(std::find(all.begin(), all.end(), weapons.DefaultSniper), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), weapons.DefaultPistol), all.end());
    int snipers = 0, pistols = 0;
    for (const auto& weapon : all) {
        // Fatal, since the lines below dereference both the record and its upgrade table.
        ASSERT_TRUE(weapon && weapon->WeaponUpgradeSetting);
        SCOPED_TRACE(weapon->Name);
        // A rocket weapon's equip entry is never loaded: the list holds none.
        EXPECT_NE(weapon->Type, CoverWeapon::Rocket);
        // Whatever is not a sniper counts as a pistol here; the check above excludes only rockets.
        ++(weapon->Type == CoverWeapon::Sniper ? snipers : pistols);
        // Key and position must agree, since a row is looked up by key in some places and by index
        // in others. Keys 0, 1, 2 pass; keys 0, 2 would fail at row 1.
        const auto& table = weapon->WeaponUpgradeSetting->LevelDamages.Entries();
        for (std::size_t row = 0; row < table.size(); ++row)
            EXPECT_EQ(table[row].key, static_cast<int>(row)) << "consecutive from 0";
        EXPECT_TRUE(Models::ItemIconSprite(weapon->ItemIcon)) << "its \"Item Icons/\" picture";
        if (weapon->Type == CoverWeapon::Sniper) {
            EXPECT_TRUE(
                engine::Resources::Load<engine::ui::Sprite>("Scopes/" + weapon->ScopeFolderPath));
        }
        EXPECT_TRUE(weapon == weapons.DefaultSniper || weapon == weapons.DefaultPistol ||
                    weapon->AvailableMinLevel > 0)
            << "every other weapon waits for a level";
    }
    // Each class needs a second weapon beside its default, or equipping something else could not
    // be tested.
    EXPECT_GE(snipers, 2);
    EXPECT_GE(pistols, 2);
}

TEST_F(WeaponUpgradeManagerTest, AFreshInstallOwnsAndSavesBothDefaultsAndEquipsThem) {
    Load();
    const auto& weapons = Weapons();
    for (const auto& weapon : weapons.GetAllWeapons()) {
        SCOPED_TRACE(weapon->Name);
        // Reads the raw preference beside IsPurchased, which shows that the ownership was saved
        // and not just held in memory.
        const std::string key = "IsPurchased" + weapon->WeaponUpgradeSetting->GetSaveKey();
        const bool isDefault = weapon == weapons.DefaultSniper || weapon == weapons.DefaultPistol;
        EXPECT_EQ(weapon->IsPurchased(), isDefault);
        EXPECT_EQ(engine::Preferences::GetInt(key, 0), isDefault ? 1 : 0);
        EXPECT_EQ(weapon->CurrentLevel(), 0);
    }
    EXPECT_EQ(weapons.TakeEquipedWeaponData(CoverWeapon::Sniper), weapons.DefaultSniper);
    EXPECT_EQ(weapons.TakeEquipedWeaponData(CoverWeapon::Pistol), weapons.DefaultPistol);
    EXPECT_EQ(weapons.TakeEquipedWeaponData(CoverWeapon::Rocket), Packaged("RocketDefault"))
        << "the scene's launcher";
    // Both classes have an equipped weapon, but only one weapon is selected, and at first that is
    // the sniper.
    EXPECT_EQ(weapons.TakeSelectedWeaponData(), weapons.DefaultSniper);
    // The weapon-unlock progress starts from the same list, ordered by level.
    const auto& ordered = LootboxItemManager::Instance()->OrderedWeapons();
    // The sizes are compared first because a list with weapons left out could still be sorted. The
    // strict comparison below lets weapons of equal level stand in either order.
    ASSERT_EQ(ordered.size(), weapons.GetAllWeapons().size());
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a->AvailableMinLevel < b->AvailableMinLevel;
    }));
    EXPECT_EQ(LootboxItemManager::Instance()->LastRewardUnlockLevel(), 0);
}

// One row holds the counters before the upgrade, the two flags handed to UpgradeWeaponData, and
// the expected charges and "Upgrade_Type".
struct UpgradeCase {
    const char* name;
    int money, parts, gold;
    bool withGold, withAd;
    std::vector<Charge> charged;
    const char* type;
};

TEST_F(WeaponUpgradeManagerTest, UpgradesChargeInOrderAndReportTheirKind) {
    Load();
    auto& weapons = Weapons();
    const auto rifle = weapons.DefaultSniper;
    const auto& table = rifle->WeaponUpgradeSetting->LevelDamages;
    // The four cases raise the same rifle from level 0 to 4, one level each, so the table needs
    // rows 0 to 4.
    ASSERT_GE(table.size(), 5U);
    const int gold = weapons.UpgradeGoldPrice;
    const auto cost = [&](int at) { return *table.Find(at); };
    // The first row must stay first, because its expected charges are the costs of level 1. With
    // gold, each counter gives what it holds up to the cost, and gold is then charged at one flat
    // price whatever the shortfall: 30 money and 0 parts give -30, 0 and the full gold price. The
    // video row sets both flags, which shows that the video wins over gold.
    const UpgradeCase cases[] = {
        {"resources cover the costs",
         9000,
         50,
         0,
         false,
         false,
         {{Resources_Enum::Money, -cost(1).MoneyCost},
          {Resources_Enum::WeaponPart, -cost(1).NeedWeaponCost}},
         "Resources"},
        {"gold pays for what is short",
         30,
         0,
         60,
         true,
         false,
         {{Resources_Enum::Money, -30},
          {Resources_Enum::WeaponPart, 0},
          {Resources_Enum::Gold, -gold}},
         "Gold"},
        {"a video charges nothing", 0, 0, 0, true, true, {}, "Ad"},
        // A counter already below 0 gives nothing back.
        {"an overdrawn counter",
         -20,
         1,
         60,
         true,
         false,
         {{Resources_Enum::Money, 0},
          {Resources_Enum::WeaponPart, -1},
          {Resources_Enum::Gold, -gold}},
         "Gold"},
    };
    int upgraded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetCount(Resources_Enum::Money, c.money);
        SetCount(Resources_Enum::WeaponPart, c.parts);
        SetCount(Resources_Enum::Gold, c.gold);
        // Drops the records of the previous case, which would otherwise be counted again in this
        // one.
        charged.clear();
        analytics.cloud.clear();
        // Selects another weapon first, so that the check for the rifle below can pass only if the
        // upgrade itself selected it.
        weapons.UpdateCurrentWeapon(weapons.DefaultPistol);
        const int next = ++upgraded;
        weapons.UpgradeWeaponData(rifle, next, c.withGold, c.withAd);

        EXPECT_EQ(charged, c.charged);
        // Stays 0 when the case charges nothing. In the gold case the counter ends at 30 - 30 = 0;
        // the overdrawn one stays at -20 + 0 = -20.
        int spentMoney = 0;
        for (const auto& [kind, amount] : c.charged)
            if (kind == Resources_Enum::Money) spentMoney = amount;
        EXPECT_EQ(Count(Resources_Enum::Money), c.money + spentMoney) << "applied at once";
        EXPECT_EQ(rifle->CurrentLevel(), next);
        EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Weapon_SniperDefault"), next);
        EXPECT_EQ(weapons.TakeSelectedWeaponData(), rifle) << "the upgraded weapon is selected";
        const auto sent = Upgrades();
        ASSERT_EQ(sent.size(), 1U);
        // Comparing the whole list of names fixes their order and also fails on a parameter too
        // many.
        EXPECT_EQ(Names(sent[0]),
                  (std::vector<std::string>{"Level_Name", "Weapon_Type", "Upgrade_Type",
                                            "Weapon_Name", "Weapon_Level"}));
        EXPECT_EQ(sent[0].at("Level_Name"), engine::Value(1));
        EXPECT_EQ(sent[0].at("Weapon_Type"), engine::Value("Sniper"));
        EXPECT_EQ(sent[0].at("Upgrade_Type"), engine::Value(c.type));
        EXPECT_EQ(sent[0].at("Weapon_Name"), engine::Value(rifle->Name));
        EXPECT_EQ(sent[0].at("Weapon_Level"), engine::Value(next));
    }
}

TEST_F(WeaponUpgradeManagerTest, APistolReportsItsClassAndRequestsOutsideTheRulesAreIgnored) {
    Load();
    auto& weapons = Weapons();
    // The reported level is one above the last played one, so 6 is sent as 7.
    PlayerData::SetLastPlayedLevel(6);
    // Upgrading with a video keeps the charge list empty, which the check after the refused
    // requests relies on.
    weapons.UpgradeWeaponData(weapons.DefaultPistol, 1, false, true);
    ASSERT_EQ(Upgrades().size(), 1U);
    EXPECT_EQ(Upgrades()[0].at("Weapon_Type"), engine::Value("Pistol"));
    EXPECT_EQ(Upgrades()[0].at("Level_Name"), engine::Value(7));

    // The launcher is no weapon of the list; no table has a level 99.
    weapons.UpgradeWeaponData(Packaged("RocketDefault"), 1, false, false);
    weapons.UpgradeWeaponData(weapons.DefaultPistol, 99, false, false);
    EXPECT_TRUE(charged.empty());
    EXPECT_EQ(Upgrades().size(), 1U);
    EXPECT_EQ(weapons.DefaultPistol->CurrentLevel(), 1);
}

TEST_F(WeaponUpgradeManagerTest, AnUpgradeExistsOnlyForAnOwnedReachedWeaponBelowItsTop) {
    Load();
    auto& weapons = Weapons();
    const auto heavy = Packaged("SniperHeavy");
    SetCount(Resources_Enum::Gold, 0);
    SetCount(Resources_Enum::Money, 0);
    EXPECT_FALSE(weapons.IsUpgradeExist(CoverWeapon::Sniper)) << "nothing covers the costs";
    SetCount(Resources_Enum::Gold, weapons.UpgradeGoldPrice);
    EXPECT_TRUE(weapons.IsUpgradeExist(CoverWeapon::Sniper)) << "gold covers any upgrade";

    const auto rifle = weapons.DefaultSniper;
    // Sets the level on the record without paying, so the gold from the step above still covers an
    // upgrade and only the top level can make the answer false.
    rifle->WeaponUpgradeSetting->SetLevel(rifle->WeaponUpgradeSetting->MaxLevel());
    EXPECT_FALSE(weapons.IsUpgradeExist(CoverWeapon::Sniper)) << "at its top";
    heavy->Purchase();
    EXPECT_FALSE(weapons.IsUpgradeExist(CoverWeapon::Sniper)) << "owned but not yet reached";
    // Having played exactly the weapon's minimum level is enough; the limit is inclusive.
    PlayerData::SetLastPlayedLevel(heavy->AvailableMinLevel);
    EXPECT_TRUE(weapons.IsUpgradeExist(CoverWeapon::Sniper))
        << "the equipped state does not matter";
    EXPECT_FALSE(weapons.IsUpgradeExist(CoverWeapon::Rocket)) << "no weapon of the class";
}

TEST_F(WeaponUpgradeManagerTest, EquippingARifleReloadsTheScopePictureAndAPistolDoesNot) {
    Load();
    auto& weapons = Weapons();
    const auto& scope = Managers::CameraManager::Instance()->ScopeBg;
    ASSERT_TRUE(scope) << "the scene's scope overlay";
    // Compares the sprite objects by address, which works because loading the same path again
    // gives the same object.
    EXPECT_EQ(scope->sprite().get(),
              engine::Resources::Load<engine::ui::Sprite>("Scopes/Kestrel").get());

    const auto scout = Packaged("SniperScout");
    scout->Purchase();
    // EquipWeapon takes no argument and equips the selected weapon, so the selection has to come
    // first.
    weapons.UpdateCurrentWeapon(scout);
    weapons.EquipWeapon();
    EXPECT_EQ(weapons.TakeEquipedWeaponData(CoverWeapon::Sniper), scout);
    EXPECT_EQ(
        scope->sprite().get(),
        engine::Resources::Load<engine::ui::Sprite>("Scopes/" + scout->ScopeFolderPath).get());
    EXPECT_EQ(engine::Preferences::GetString("Equipped_Weapon_Sniper"), "SniperScout");

    // Empties the picture first: if equipping the pistol loaded any scope, the sprite would no
    // longer be null.
    scope->SetSprite({});
    const auto magnum = Packaged("PistolMagnum");
    weapons.UpdateCurrentWeapon(magnum);
    weapons.EquipWeapon();
    EXPECT_EQ(weapons.TakeEquipedWeaponData(CoverWeapon::Pistol), magnum);
    EXPECT_TRUE(weapons.IsEquipped(magnum));
    EXPECT_FALSE(weapons.IsEquipped(weapons.DefaultPistol));
    EXPECT_FALSE(scope->sprite()) << "a pistol leaves the scope alone";
    EXPECT_EQ(engine::Preferences::GetString("Equipped_Weapon_Pistol"), "PistolMagnum");
}

TEST_F(WeaponUpgradeManagerTest, QuittingWritesTheEquippedKeysAndTheNextLaunchReadsThem) {
    Load();
    // A fresh install has its defaults in use without writing these keys; they appear on equipping
    // or at quit.
    for (const char* key :
         {"Equipped_Weapon_Sniper", "Equipped_Weapon_Pistol", "Equipped_Weapon_Rocket"})
        EXPECT_FALSE(engine::Preferences::HasKey(key)) << "nothing equipped by the player yet";
    auto& weapons = Weapons();
    const auto heavy = Packaged("SniperHeavy");
    heavy->Purchase();
    heavy->WeaponUpgradeSetting->SetLevel(2);
    weapons.UpdateCurrentWeapon(heavy);
    weapons.EquipWeapon();
    // EquipWeapon has already written this key. Removing it means that finding it after the
    // relaunch proves the write at quit.
    engine::Preferences::DeleteKey("Equipped_Weapon_Sniper");

    Relaunch();
    EXPECT_EQ(engine::Preferences::GetString("Equipped_Weapon_Sniper"), "SniperHeavy");
    EXPECT_EQ(engine::Preferences::GetString("Equipped_Weapon_Pistol"), "PistolDefault");
    EXPECT_EQ(engine::Preferences::GetString("Equipped_Weapon_Rocket"), "RocketDefault");

    Load();
    // The old record is still held by `heavy`, so its address cannot be reused and the comparison
    // of the two pointers is reliable. The manager is also fetched anew, as `weapons` belongs to
    // the previous launch.
    const auto again = Packaged("SniperHeavy");
    EXPECT_NE(again.get(), heavy.get()) << "read again by the new launch";
    EXPECT_EQ(Weapons().TakeEquipedWeaponData(CoverWeapon::Sniper), again);
    EXPECT_TRUE(again->IsPurchased());
    EXPECT_EQ(again->CurrentLevel(), 2);
    EXPECT_EQ(Weapons().TakeSelectedWeaponData(), again);
}

TEST_F(WeaponUpgradeManagerTest, ASavedKeyNamingNoWeaponFallsBackToTheClassDefault) {
    // Must be written before Load, because the manager reads the saved keys as it starts.
    engine::Preferences::SetString("Equipped_Weapon_Pistol", "NoSuchPistol");
    Load();
    // The two calls differ on purpose: the lookup replaces an empty class entry with the default,
    // while IsEquipped looks at the entry itself.
    EXPECT_EQ(Weapons().TakeEquipedWeaponData(CoverWeapon::Pistol), Weapons().DefaultPistol);
    EXPECT_FALSE(Weapons().IsEquipped(Weapons().DefaultPistol)) << "the class entry is empty";
}

}  // namespace
