/*
 * Keeps the equipped weapon of each class and the current selection, and carries out upgrades and
 * reward unlocks on shared weapon objects. `Awake` has to run first: it loads levels and owned
 * flags, then resolves the saved keys to weapons of the list. Equipping stores the selected weapon
 * under its class and writes the keys. An upgrade raises its cost events, reports itself, selects
 * the weapon and stores the new level. Weapons are compared by pointer, so a second object with
 * the same data counts as a different weapon.
 */
#include "game/economy/upgrades/WeaponUpgradeManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/combat/camera/CameraManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/ScreenEvents.h"

namespace {

using Managers::Resources_Enum;

/// What an upgrade takes of a counter: the cost, at most what the counter
/// holds, and nothing from a counter already below 0.
int Charge(int cost, int counter) {
    // With a cost of 100, a counter of 40 gives 40, and a counter of -5 gives 0 because the outer
    // `max` cuts off the negative minimum.
    return std::max(0, std::min(cost, counter));
}

const std::string& SaveKeyOf(const Models::WeaponData& weapon) {
    // The function returns a reference, so the fallback string has to outlive the call; an
    // ordinary local would dangle.
    static const std::string none;
    return weapon.WeaponUpgradeSetting ? weapon.WeaponUpgradeSetting->GetSaveKey() : none;
}

WeaponUpgradeManager::Weapon PackagedDefault(const char* path) {
    auto weapon = engine::Resources::Load<Models::WeaponData>(path);
    if (!weapon) engine::Log(engine::LogType::Error, std::string("No default weapon at ") + path);
    return weapon;
}

void ShowEquippedScope() {
    if (const auto& director = Managers::CameraManager::Instance()) director->SetScopeBg();
}

}  // namespace

int WeaponUpgradeManager::Counter(Resources_Enum type) {
    const auto& resources = Managers::ResourcesManager::Instance();
    return resources ? resources->Get(type) : 0;
}

void WeaponUpgradeManager::OnWeaponPurchased(Resources_Enum type, int amount) {
    WeaponPurchased().Invoke(type, amount);
}

// ---- weapons ----

bool WeaponUpgradeManager::IsEquipped(const Weapon& weapon) const {
    if (!weapon) return false;
    return std::any_of(EquipedWeapons.Entries().begin(), EquipedWeapons.Entries().end(),
                       [&](const auto& entry) { return entry.value == weapon; });
}

WeaponUpgradeManager::Weapon WeaponUpgradeManager::TakeEquipedWeaponData(CoverWeapon type) const {
    // `LoadClass` stores null for a key it cannot resolve, so an entry can exist and still hold no
    // weapon; both cases go on to the default.
    if (const auto* entry = EquipedWeapons.Find(type); entry && *entry) return *entry;
    return type == CoverWeapon::Pistol ? DefaultPistol : DefaultSniper;
}

bool WeaponUpgradeManager::InList(const Weapon& weapon) const {
    return weapon && std::find(AllWeapons.begin(), AllWeapons.end(), weapon) != AllWeapons.end();
}

WeaponUpgradeManager::Weapon WeaponUpgradeManager::FindBySaveKey(const std::string& saveKey) const {
    for (const auto& weapon : AllWeapons)
        if (weapon && SaveKeyOf(*weapon) == saveKey) return weapon;
    return nullptr;
}

// ---- upgrades ----

void WeaponUpgradeManager::UpgradeWeaponData(const Weapon& weapon, int level, bool upgradeWithGold,
                                             bool upgradeWithAd) {
    if (!InList(weapon) || !weapon->WeaponUpgradeSetting) return;
    auto& settings = *weapon->WeaponUpgradeSetting;
    if (level > settings.MaxLevel()) return;
    // The row of the target level sets the price, not the row of the present one.
    const Row row = settings.Row(level);
    // Both counters are read before the first event, because the events change them while `Invoke`
    // runs.
    const int money = Counter(Resources_Enum::Money);
    const int parts = Counter(Resources_Enum::WeaponPart);
    std::string type = "Ad";
    if (!upgradeWithAd) {
        // With 30 money against a cost of 50 the event carries -30. The gold price below goes out
        // in full, without this limit.
        WeaponUpgraded().Invoke(Resources_Enum::Money, -Charge(row.MoneyCost, money));
        WeaponUpgraded().Invoke(Resources_Enum::WeaponPart, -Charge(row.NeedWeaponCost, parts));
        type = "Resources";
        if (upgradeWithGold) {
            WeaponUpgraded().Invoke(Resources_Enum::Gold, -UpgradeGoldPrice);
            type = "Gold";
        }
    }
    SendAnalyticsEvent(*weapon, level, type);
    _selectedWeaponData = weapon;
    settings.SetLevel(level);
}

void WeaponUpgradeManager::SendAnalyticsEvent(const Models::WeaponData& weapon, int level,
                                              const std::string& upgradeTypeString) {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    parameters.insert_or_assign(
        "Weapon_Type", engine::Value(weapon.Type == CoverWeapon::Sniper ? "Sniper" : "Pistol"));
    parameters.insert_or_assign("Upgrade_Type", engine::Value(upgradeTypeString));
    parameters.insert_or_assign("Weapon_Name", engine::Value(weapon.Name));
    parameters.insert_or_assign("Weapon_Level", engine::Value(static_cast<std::int32_t>(level)));
    Screens::SendCloudEvent("UpgradeWeapon", parameters);
}

std::optional<WeaponUpgradeManager::Row> WeaponUpgradeManager::TakeMaxDatas(
    const Models::WeaponData& weapon) {
    if (!weapon.WeaponUpgradeSetting || weapon.WeaponUpgradeSetting->LevelDamages.empty())
        return std::nullopt;
    return weapon.WeaponUpgradeSetting->LevelDamages.Entries().back().value;
}

std::optional<WeaponUpgradeManager::Row> WeaponUpgradeManager::GetNextData(
    const Models::WeaponData& weapon) {
    auto& settings = weapon.WeaponUpgradeSetting;
    if (!settings || settings->IsMax()) return std::nullopt;
    if (const auto* row = settings->LevelDamages.Find(weapon.CurrentLevel() + 1)) return *row;
    return std::nullopt;
}

bool WeaponUpgradeManager::IsUpgradeExist(CoverWeapon type) const {
    const int money = Counter(Resources_Enum::Money);
    const int gold = Counter(Resources_Enum::Gold);
    const int parts = Counter(Resources_Enum::WeaponPart);
    for (const auto& weapon : AllWeapons) {
        if (!weapon || weapon->Type != type || !weapon->IsPurchased()) continue;
        const Row cost = weapon->TakeCostData();
        // At costs of 100 money and 5 parts, 120 money with 3 parts is not covered, but gold equal
        // to `UpgradeGoldPrice` is enough by itself.
        const bool covered = parts >= cost.NeedWeaponCost && money >= cost.MoneyCost;
        if (!weapon->IsReachedLevel() || (gold < UpgradeGoldPrice && !covered)) continue;
        if (weapon->WeaponUpgradeSetting && !weapon->WeaponUpgradeSetting->IsMax()) return true;
    }
    return false;
}

// ---- owning and equipping ----

void WeaponUpgradeManager::EquipWeapon() {
    if (!_selectedWeaponData) return;
    // The entry is replaced before `Save`, which writes whatever the entries hold at that moment.
    EquipedWeapons.Set(_selectedWeaponData->Type, _selectedWeaponData);
    if (_selectedWeaponData->Type == CoverWeapon::Sniper) ShowEquippedScope();
    Save();
}

void WeaponUpgradeManager::TryPurchaseWeaponWithRewarded(const Weapon& weapon,
                                                         std::function<void()> onSuccess,
                                                         const std::string& tag) {
    const auto& game = GameManager::Instance();
    if (!weapon || !game) return;
    // The callback holds its own reference, so the weapon stays alive until the video ends. The
    // weapon is purchased before `onSuccess` runs, so a redraw made there finds it owned.
    game->ShowRewardedVideo(
        [weapon, onSuccess = std::move(onSuccess)] {
            weapon->Purchase();
            if (onSuccess) onSuccess();
        },
        {}, tag + weapon->Name);
}

// ---- saved keys ----

void WeaponUpgradeManager::LoadClass(CoverWeapon type, const Weapon& fallback) {
    const std::string key = EQUIPPED_WEAPON + engine::EnumToString(type);
    // The default's key serves only when nothing is stored under `key`. A stored key that matches
    // no weapon gives null here, and `TakeEquipedWeaponData` then supplies the default.
    const std::string saved =
        engine::Preferences::GetString(key, fallback ? SaveKeyOf(*fallback) : std::string());
    EquipedWeapons.Set(type, FindBySaveKey(saved));
}

void WeaponUpgradeManager::Load() {
    LoadClass(CoverWeapon::Pistol, DefaultPistol);
    LoadClass(CoverWeapon::Sniper, DefaultSniper);
}

void WeaponUpgradeManager::Save() const {
    for (const auto& [type, weapon] : EquipedWeapons.Entries()) {
        // An empty class is skipped, so its earlier saved key is left as it was.
        if (!weapon) continue;
        engine::Preferences::SetString(EQUIPPED_WEAPON + engine::EnumToString(type),
                                       SaveKeyOf(*weapon));
    }
}

// ---- lifecycle ----

void WeaponUpgradeManager::Awake() {
    if (!DefaultPistol) DefaultPistol = PackagedDefault(kDefaultPistolPath);
    if (!DefaultSniper) DefaultSniper = PackagedDefault(kDefaultSniperPath);
    // A default outside the list still carries its saved level and flag.
    auto known = AllWeapons;
    // The defaults join a copy, so `AllWeapons` and the screens built from it do not gain them.
    for (const auto& weapon : {DefaultSniper, DefaultPistol})
        if (weapon && !InList(weapon)) known.push_back(weapon);
    for (const auto& weapon : known) {
        if (!weapon) continue;
        if (weapon->WeaponUpgradeSetting) weapon->WeaponUpgradeSetting->Load();
        weapon->Load();
    }
    // The owned flags have to be loaded before this test, or defaults already owned would be
    // purchased again at each start.
    for (const auto& weapon : {DefaultSniper, DefaultPistol})
        if (weapon && !weapon->IsPurchased()) weapon->Purchase();
    // Runs after the defaults are filled in, since their save keys are the fallback for classes
    // never saved.
    Load();
    _selectedWeaponData = TakeEquipedWeaponData(CoverWeapon::Sniper);
    if (const auto& progress = LootboxItemManager::Instance()) progress->Initialize();
    ShowEquippedScope();
}

void WeaponUpgradeManager::OnQuit() {
    // `Save` reads only this object's own entries, so it does not need the instance that the base
    // call marks as shutting down.
    SingletonBehaviour::OnQuit();
    Save();
}

void WeaponUpgradeManager::Describe(engine::Describer& d) {
    d.Field("EquipedWeapons", EquipedWeapons)
        .Field("AllWeapons", AllWeapons)
        .Field("DefaultPistol", DefaultPistol)
        .Field("DefaultSniper", DefaultSniper)
        .Field("UpgradeGoldPrice", UpgradeGoldPrice);
}
