/*
 * Answers a weapon's stats, prices and ownership by joining a level table with values kept in
 * preferences. A stat query takes the settings' in-memory level, looks up that row and, for
 * damage, adds the weapon's base. Level and ownership load separately, so both `Load` calls must
 * run before the answers reflect saved progress. A missing row or missing settings ends at one
 * shared zero row.
 */
#include "game/player/weapons/WeaponData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/flow/level/PlayerData.h"

namespace Models {

namespace {

// `Row` and `CurrentRow` return references, so the fallback has to be static; a local row would
// dangle after the return.
const WeaponUpgradeData& ZeroRow() {
    static const WeaponUpgradeData zero;
    return zero;
}

}  // namespace

void WeaponUpgradeData::Describe(engine::Describer& d) {
    d.Field("Damage", Damage)
        .Field("ReloadTime", ReloadTime)
        .Field("Capacity", Capacity)
        .Field("MoneyCost", MoneyCost)
        .Field("NeedWeaponCost", NeedWeaponCost);
}

// ---- WeaponSettings ----

const WeaponUpgradeData& WeaponSettings::Row(int level) const {
    if (const auto* row = LevelDamages.Find(level)) return *row;
    engine::Log(engine::LogType::Warning,
                "Weapon " + SaveKey + " has no row for level " + std::to_string(level));
    return ZeroRow();
}

int WeaponSettings::MaxLevel() const {
    int max = 0;
    for (const auto& entry : LevelDamages.Entries()) max = std::max(max, entry.key);
    return max;
}

// `MaxLevel` is never below 0, which keeps the bounds valid for `std::clamp`. With a top key of 4,
// level 7 becomes 4 and level -1 becomes 0, each with a warning.
int WeaponSettings::Clamped(int level) const {
    const int clamped = std::clamp(level, 0, MaxLevel());
    if (clamped != level) {
        engine::Log(engine::LogType::Warning, "Weapon " + SaveKey + " level " +
                                                  std::to_string(level) + " held to " +
                                                  std::to_string(clamped));
    }
    return clamped;
}

void WeaponSettings::Load() {
    const std::string key = kLevelKeyPrefix + SaveKey;
    _level = engine::Preferences::HasKey(key) ? Clamped(engine::Preferences::GetInt(key)) : 0;
}

void WeaponSettings::SetLevel(int level) {
    _level = Clamped(level);
    Save();
}

void WeaponSettings::Save() {
    engine::Preferences::SetInt(kLevelKeyPrefix + SaveKey, _level);
}

// Loading first replaces an unsaved `_level`, so this query changes state. An empty table has a
// `MaxLevel` of 0 and counts as maxed.
bool WeaponSettings::IsMax() {
    Load();
    return _level >= MaxLevel();
}

void WeaponSettings::Describe(engine::Describer& d) {
    d.Field("SaveKey", SaveKey).Field("LevelDamages", LevelDamages).Field("_level", _level);
}

// ---- WeaponData ----

const WeaponUpgradeData& WeaponData::CurrentRow() const {
    if (!WeaponUpgradeSetting) {
        engine::Log(engine::LogType::Warning, "Weapon " + Name + " has no upgrade settings");
        return ZeroRow();
    }
    return WeaponUpgradeSetting->Row(WeaponUpgradeSetting->Level());
}

const std::string& WeaponData::SaveKeyOf() const {
    static const std::string none;
    return WeaponUpgradeSetting ? WeaponUpgradeSetting->SaveKey : none;
}

// A zero row leaves the base damage intact, while capacity and reload time have no base and fall
// to 0.
int WeaponData::Damage() const {
    return BaseDamage + CurrentRow().Damage;
}
int WeaponData::Capacity() const {
    return CurrentRow().Capacity;
}
float WeaponData::ReloadTime() const {
    return CurrentRow().ReloadTime;
}
int WeaponData::CurrentLevel() const {
    return WeaponUpgradeSetting ? WeaponUpgradeSetting->Level() : 0;
}

bool WeaponData::IsReachedLevel() const {
    return PlayerData::LastPlayedLevel() >= AvailableMinLevel;
}

WeaponUpgradeData WeaponData::TakeCostData() const {
    if (!WeaponUpgradeSetting) return {};
    const auto& settings = *WeaponUpgradeSetting;
    const int rows = static_cast<int>(settings.LevelDamages.size());
    const int level = settings.Level();
    // Comparing the row count with a level relies on keys running from 0 without gaps. With 5
    // rows, level 2 gives row 3 and level 4 gives row 4 again. An empty table asks for row -1 and
    // gets the zero row.
    return rows > level + 1 ? settings.Row(level + 1) : settings.Row(rows - 1);
}

void WeaponData::Purchase() {
    _isPurchased = true;
    Save();
}

void WeaponData::Save() {
    engine::Preferences::SetInt(kPurchasedKeyPrefix + SaveKeyOf(), _isPurchased ? 1 : 0);
}

// Only a stored 1 means owned; a missing key reads as 0.
void WeaponData::Load() {
    _isPurchased = engine::Preferences::GetInt(kPurchasedKeyPrefix + SaveKeyOf(), 0) == 1;
}

void WeaponData::Describe(engine::Describer& d) {
    StoreItem::Describe(d);
    d.Field("Name", Name)
        .Field("Type", Type)
        .Field("WeaponTemplate", WeaponTemplate)
        .Field("BaseDamage", BaseDamage)
        .Field("WeaponUpgradeSetting", WeaponUpgradeSetting)
        .Field("AvailableMinLevel", AvailableMinLevel)
        .Field("BuyMoney", BuyMoney)
        .Field("EditFolderPath", EditFolderPath)
        .Field("ScopeFolderPath", ScopeFolderPath);
}

}  // namespace Models
