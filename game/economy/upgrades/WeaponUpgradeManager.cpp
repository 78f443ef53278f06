#include "game/economy/upgrades/WeaponUpgradeManager.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "game/combat/camera/CameraManager.h"

WeaponUpgradeManager::Weapon WeaponUpgradeManager::TakeEquipedWeaponData(
    Enumerations::CoverWeapon type) {
    for (const auto& weapon : equipped_) {
        if (weapon->Type == type) return weapon;
    }
    const char* path =
        type == Enumerations::CoverWeapon::Pistol ? kDefaultPistolPath : kDefaultSniperPath;
    auto fallback = engine::Resources::Load<Models::WeaponData>(path);
    if (!fallback) engine::Log(engine::LogType::Error, std::string("No default weapon at ") + path);
    return fallback;
}

void WeaponUpgradeManager::EquipWeapon(const Weapon& weapon) {
    if (!weapon) return;
    std::erase_if(equipped_, [&](const Weapon& w) { return w->Type == weapon->Type; });
    equipped_.push_back(weapon);
    if (const auto& director = Managers::CameraManager::Instance()) director->SetScopeBg();
}

void WeaponUpgradeManager::Start() {
    if (const auto& director = Managers::CameraManager::Instance()) director->SetScopeBg();
}
