#pragma once
// Crash-report custom keys. The setters feed no crash reporter yet: they do
// nothing, and callers need not care whether one is attached.

#include <string_view>

class CrashReportUtility {
public:
    static constexpr std::string_view PlayerInitializeRecovered = "PlayerInitializeRecovered";
    static constexpr std::string_view PreviouslySelectedWeapon = "PreviouslySelectedWeapon";
    static constexpr std::string_view CurrentlySelectedWeapon = "CurrentlySelectedWeapon";
    static constexpr std::string_view LastSpawnedWeaponId = "LastSpawnedWeaponId";
    static constexpr std::string_view LastPlayedLevel = "LastPlayedLevel";

    static void SetInvalidWeaponIdRecovered(bool /*state*/) {}
    static void SetPreviouslySelectedWeapon(std::string_view /*weaponId*/) {}
    static void SetCurrentlySelectedWeapon(std::string_view /*weaponId*/) {}
    static void SetLastSpawnedWeaponId(std::string_view /*weaponId*/) {}
    static void SetLastPlayedLevel(int /*level*/) {}
};
