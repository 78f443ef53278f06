#pragma once
// The player's weapons outside the fight: the list of weapons that can be
// owned (scene data, in display order), which are owned, the weapon equipped
// in each class, the selected weapon of the weapon screen, and what an
// upgrade costs. It never changes a resource counter itself: it raises its
// static events with signed amounts and the resources manager applies them
// synchronously, so a counter has changed before the next statement runs.
//
// Creation (Awake) loads every weapon's level and owned flag, makes both
// defaults owned, reads the equipped sniper and pistol from the saved keys,
// selects the equipped sniper, starts the weapon-unlock progress and shows
// the sniper's scope picture. The rocket class keeps its scene entry: its key
// is written but never read. A class without an entry falls back to the default
// pistol (`Pistol`) or the default sniper (any other class); a scene that
// names no default takes the packaged one. Quitting writes the equipped keys
// again. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/player/PlayerEnums.h"
#include "game/player/weapons/WeaponData.h"

class WeaponUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<WeaponUpgradeManager> {
public:
    using Weapon = std::shared_ptr<Models::WeaponData>;
    using CoverWeapon = Enumerations::CoverWeapon;
    using Row = Models::WeaponUpgradeData;

    /// Prefix of the saved equipped weapon of a class: + class name, holding its save key.
    static constexpr const char* EQUIPPED_WEAPON = "Equipped_Weapon_";
    /// Packaged defaults, for a manager whose scene names none.
    static constexpr const char* kDefaultPistolPath = "Weapons/PistolDefault";
    static constexpr const char* kDefaultSniperPath = "Weapons/SniperDefault";

    // ---- events: (resource, signed amount) ----
    /// One raise per cost of an upgrade not paid by a video (amounts 0 or negative).
    [[nodiscard]] static Managers::ResourceEvent& WeaponUpgraded() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 0>();
    }
    /// The price of a weapon bought with money: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& WeaponPurchased() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 1>();
    }
    /// Raises WeaponPurchased with the same two values.
    static void OnWeaponPurchased(Managers::Resources_Enum type, int amount);
    /// The resource counter of `type` as the upgrade rules read it (0 while
    /// the resources manager is shutting down).
    [[nodiscard]] static int Counter(Managers::Resources_Enum type);

    // ---- weapons ----
    /// A copy of the weapon list, in order; callers may change it freely.
    [[nodiscard]] std::vector<Weapon> GetAllWeapons() const { return AllWeapons; }
    /// Whether `weapon` is the entry of any class.
    [[nodiscard]] bool IsEquipped(const Weapon& weapon) const;
    /// The entry of `type`, else the class default; null only when no default exists.
    [[nodiscard]] Weapon TakeEquipedWeaponData(CoverWeapon type) const;
    void UpdateCurrentWeapon(Weapon weapon) { _selectedWeaponData = std::move(weapon); }
    [[nodiscard]] const Weapon& TakeSelectedWeaponData() const { return _selectedWeaponData; }

    // ---- upgrades ----
    /// Raises `weapon` to `level`, charging for it unless `upgradeWithAd`:
    /// Money and WeaponPart up to the row's costs (never more than the
    /// counter holds, nothing from a counter below 0), plus the gold price
    /// when `upgradeWithGold`. Sends "UpgradeWeapon", selects the weapon and
    /// saves the level. Ignored for a weapon outside the list or a level
    /// above its top. Affordability is the caller's decision.
    void UpgradeWeaponData(const Weapon& weapon, int level, bool upgradeWithGold,
                           bool upgradeWithAd);
    /// "UpgradeWeapon" to the cloud-analytics back-end.
    static void SendAnalyticsEvent(const Models::WeaponData& weapon, int level,
                                   const std::string& upgradeTypeString);
    /// The last row of the weapon's table in stored order; none for an empty table.
    [[nodiscard]] static std::optional<Row> TakeMaxDatas(const Models::WeaponData& weapon);
    /// The row of the next level; none at the top level or when the table lacks it.
    [[nodiscard]] static std::optional<Row> GetNextData(const Models::WeaponData& weapon);
    /// Whether some owned weapon of `type`, reached by level and below its top,
    /// can be upgraded now with the resources or with gold.
    [[nodiscard]] bool IsUpgradeExist(CoverWeapon type) const;

    // ---- owning and equipping ----
    /// Equips the selected weapon in its own class (a sniper reloads the
    /// scope picture), then saves the equipped keys.
    void EquipWeapon();
    /// Shows a rewarded video at `tag` + the weapon's name; when earned, the
    /// weapon becomes owned (saved), then `onSuccess` runs. Otherwise nothing.
    void TryPurchaseWeaponWithRewarded(const Weapon& weapon, std::function<void()> onSuccess,
                                       const std::string& tag);

    // ---- saved keys ----
    /// Reads the equipped pistol and sniper; a saved key naming no weapon of
    /// the list leaves that class empty.
    void Load();
    /// Writes the save key of every class that holds a weapon.
    void Save() const;

    // ---- lifecycle ----
    void Awake() override;
    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    foundation::SerializableDictionary<CoverWeapon, Weapon> EquipedWeapons;
    std::vector<Weapon> AllWeapons;
    Weapon DefaultPistol;
    Weapon DefaultSniper;
    int UpgradeGoldPrice = 50;

protected:
    /// Marks the instance as shutting down, then saves the equipped keys.
    void OnQuit() override;

private:
    [[nodiscard]] bool InList(const Weapon& weapon) const;
    /// The weapon of the list whose save key is `saveKey`, first in order.
    [[nodiscard]] Weapon FindBySaveKey(const std::string& saveKey) const;
    void LoadClass(CoverWeapon type, const Weapon& fallback);

    Weapon _selectedWeaponData;
};
