#pragma once
// A weapon the player can own: a store item (`WeaponData`) with its upgrade
// asset (`WeaponSettings`) holding the level table and the saved level. The
// shot code reads the current level's damage and capacity; the upgrade
// manager and screen read costs and levels, buy and upgrade. State is saved
// as flat integer keys: "IsPurchased" + key and "Upgraded_Weapon_" + key.
// A level outside the table (an older build, an edited save) is held to
// 0 .. MaxLevel in memory when loaded or set; the saved key stays as written
// until the game writes it. A table without a row for the level answers a
// zero row with a warning, so lookups never fail. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/economy/StoreItem.h"
#include "game/player/PlayerEnums.h"

namespace Models {

/// One row of a weapon's level table.
struct WeaponUpgradeData {
    int Damage = 0;
    float ReloadTime = 0.0f;
    int Capacity = 0;
    int MoneyCost = 0;
    int NeedWeaponCost = 0;

    void Describe(engine::Describer& d);
};

class WeaponSettings : public engine::Asset {
public:
    static constexpr const char* kLevelKeyPrefix = "Upgraded_Weapon_";

    [[nodiscard]] int Level() const { return _level; }
    [[nodiscard]] const std::string& GetSaveKey() const { return SaveKey; }
    [[nodiscard]] int GetDamage() const { return Row(_level).Damage; }
    [[nodiscard]] int GetCapacity() const { return Row(_level).Capacity; }
    [[nodiscard]] float GetReload() const { return Row(_level).ReloadTime; }
    /// The row of `level`; a zero row (with a warning) when the table has none.
    [[nodiscard]] const WeaponUpgradeData& Row(int level) const;

    /// The saved level, held to 0 .. MaxLevel; 0 when never saved.
    void Load();
    /// Held to 0 .. MaxLevel, then saved.
    void SetLevel(int level);
    void Save();
    /// The largest key of the level table (0 for an empty table).
    [[nodiscard]] int MaxLevel() const;
    /// Reloads the saved level, then compares it with MaxLevel.
    [[nodiscard]] bool IsMax();

    void Describe(engine::Describer& d) override;

    std::string SaveKey;
    foundation::SerializableDictionary<int, WeaponUpgradeData> LevelDamages;
    int _level = 0;

private:
    [[nodiscard]] int Clamped(int level) const;
};

class WeaponData : public StoreItem {
public:
    static constexpr const char* kPurchasedKeyPrefix = "IsPurchased";

    [[nodiscard]] int Damage() const;
    [[nodiscard]] int Capacity() const;
    [[nodiscard]] float ReloadTime() const;
    [[nodiscard]] int CurrentLevel() const;
    /// Enough levels completed to buy it.
    [[nodiscard]] bool IsReachedLevel() const;
    [[nodiscard]] bool IsPurchased() const { return _isPurchased; }
    /// The next level's row, or the last row at the top of the table.
    [[nodiscard]] WeaponUpgradeData TakeCostData() const;
    void Purchase();
    void Save();
    void Load();

    void Describe(engine::Describer& d) override;

    std::string Name;
    Enumerations::CoverWeapon Type = Enumerations::CoverWeapon::Sniper;
    engine::Ref<engine::GameObject> WeaponTemplate;
    int BaseDamage = 0;
    std::shared_ptr<WeaponSettings> WeaponUpgradeSetting;
    int AvailableMinLevel = 0;
    int BuyMoney = 0;
    bool EditFolderPath = false;
    std::string ScopeFolderPath;
    bool _isPurchased = false;

private:
    [[nodiscard]] const WeaponUpgradeData& CurrentRow() const;
    /// The upgrade asset's key, which names both saved keys.
    [[nodiscard]] const std::string& SaveKeyOf() const;
};

}  // namespace Models
