#pragma once
// The weapon manager: its two static change events, and the weapon equipped
// for each class. A class with nothing equipped falls back to the packaged
// default pistol (for `Pistol`) or default sniper rifle (any other class), so
// the shot code always has a weapon while the defaults are packaged. Owning,
// buying and upgrading come with the manager's own work. Main thread only.

#include <memory>
#include <vector>

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/player/PlayerEnums.h"
#include "game/player/weapons/WeaponData.h"

class WeaponUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<WeaponUpgradeManager> {
public:
    using Weapon = std::shared_ptr<Models::WeaponData>;

    /// The cost of an upgrade not paid by a rewarded video (negative amounts).
    [[nodiscard]] static Managers::ResourceEvent& WeaponUpgraded() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 0>();
    }
    /// The price of a bought weapon: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& WeaponPurchased() {
        return Managers::StaticResourceEvent<WeaponUpgradeManager, 1>();
    }

    /// Packaged paths of the fall-back weapons.
    static constexpr const char* kDefaultPistolPath = "Weapons/PistolDefault";
    static constexpr const char* kDefaultSniperPath = "Weapons/SniperDefault";

    /// The weapon equipped for `type`, else the class's default; null only
    /// when the defaults are not packaged.
    [[nodiscard]] Weapon TakeEquipedWeaponData(Enumerations::CoverWeapon type);
    /// Equips `weapon` for its own class; the scope shows its background.
    void EquipWeapon(const Weapon& weapon);

    void Start() override;

private:
    std::vector<Weapon> equipped_;
};
