/*
 * Keeps the equipped character and carries out upgrades and video unlocks on shared character
 * records, which hold their own level and owned flag. Awake has to run first: it fills the list,
 * loads the records and then matches the saved key against that list. An upgrade sends its costs
 * out as events, while the affordability checks read the counters back through Counter.
 * ActiveCharacter may be null, so the health-bar icon goes through TakeCurrentCharacterData, which
 * falls back to the default.
 */
#include "game/economy/upgrades/CharacterUpgradeManager.h"

#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/ScreenEvents.h"

namespace {

using Managers::Resources_Enum;
using Models::CharacterData;

CharacterUpgradeManager::Character PackagedCharacter(CharacterData::CharacterTypes type) {
    return engine::Resources::Load<CharacterData>(CharacterUpgradeManager::kCharacterFolder +
                                                  engine::EnumToString(type));
}

bool Covers(const CharacterUpgradeManager::Row& row, int money, int badges, int gold,
            int goldPrice) {
    // Enough gold is accepted whatever the other two counters hold. For a row of 200 money and 5
    // badges at a gold price of 50, holding 1000 money, 4 badges and 50 gold gives true; with 49
    // gold it gives false.
    return (money >= row.MoneyCost && badges >= row.FighterBadgeCost) || gold >= goldPrice;
}

}  // namespace

engine::Event<void(const CharacterUpgradeManager::Character&)>&
CharacterUpgradeManager::CharacterUpgradedData() {
    // The event outlives any one manager, so the clearing of its listeners is handed to ResetOnce,
    // once, at the first call.
    static engine::Event<void(const Character&)> event;
    static const engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

void CharacterUpgradeManager::OnCharacterPurchased(Resources_Enum type, int amount) {
    CharacterPurchased().Invoke(type, amount);
}

int CharacterUpgradeManager::Counter(Resources_Enum type) {
    const auto& resources = Managers::ResourcesManager::Instance();
    return resources ? resources->Get(type) : 0;
}

// ---- the current character ----

CharacterUpgradeManager::Character CharacterUpgradeManager::TakeCurrentCharacterData() const {
    return ActiveCharacter ? ActiveCharacter : DefaultCharacter;
}

void CharacterUpgradeManager::EquipCharacter(const Character& character) {
    // An empty selection leaves the active character, the saved key and the icon as they were.
    if (!character) return;
    ActiveCharacter = character;
    Save();
    ChangeHealthbarCharacterIcon();
}

bool CharacterUpgradeManager::IsEquipped(const Character& character) const {
    // Compares the shared record itself, not its type or save key; null is never equipped, even
    // while no character is active.
    return character && character == ActiveCharacter;
}

void CharacterUpgradeManager::ChangeHealthbarCharacterIcon() {
    const auto current = TakeCurrentCharacterData();
    if (!healthbarImage || !current) return;
    healthbarImage->SetSprite(engine::Resources::Load<engine::ui::Sprite>(
        kHealthBarIconFolder + engine::EnumToString(current->ItemIcon)));
}

// ---- upgrades ----

void CharacterUpgradeManager::UpgradeCharacterData(const Character& data, int spendMoney,
                                                   int spendFighterBadge, int spendGold,
                                                   const std::string& upgradeTypeString) {
    if (!data) return;
    const int level = data->CurrentLevel() + 1;
    // The level is raised before the events, so their listeners already read the new level and the
    // next cost row.
    data->SetLevel(level);
    CharacterUpgraded().Invoke(Resources_Enum::Money, -spendMoney);
    CharacterUpgraded().Invoke(Resources_Enum::FighterBagde, -spendFighterBadge);
    CharacterUpgraded().Invoke(Resources_Enum::Gold, -spendGold);
    // Passes the active character rather than `data`; the character screen shows its upgrade
    // button only while the selected character is the equipped one.
    CharacterUpgradedData().Invoke(ActiveCharacter);
    SendAnalyticsEvent(*data, level, upgradeTypeString);
}

void CharacterUpgradeManager::SendAnalyticsEvent(const CharacterData& character, int level,
                                                 const std::string& upgradeTypeString) {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    parameters.insert_or_assign("Character_Name",
                                engine::Value(engine::EnumToString(character.CharacterType)));
    parameters.insert_or_assign("Upgrade_Type", engine::Value(upgradeTypeString));
    parameters.insert_or_assign("Character_Level", engine::Value(static_cast<std::int32_t>(level)));
    Screens::SendCloudEvent("UpgradeCharacter", parameters);
}

std::optional<CharacterUpgradeManager::Row> CharacterUpgradeManager::TakeCostData(
    const CharacterData& character) {
    if (!character.CharacterSettings) return std::nullopt;
    // Rows are found by the level they lead to: a character at level 3 gets the row keyed 4, with
    // the cost and health of that level.
    if (const auto* row =
            character.CharacterSettings->CharacterData.Find(character.CurrentLevel() + 1))
        return *row;
    return std::nullopt;
}

std::optional<CharacterUpgradeManager::Row> CharacterUpgradeManager::GetMaxData(
    const CharacterData& character) {
    if (!character.CharacterSettings || character.CharacterSettings->CharacterData.empty())
        return std::nullopt;
    // The character screen divides by this row's health to fill its bar, so the table has to end
    // with the top level.
    return character.CharacterSettings->CharacterData.Entries().back().value;
}

bool CharacterUpgradeManager::CanUpgrade(const Character& character) const {
    if (!character || character->IsMax()) return false;
    const auto row = TakeCostData(*character);
    return row &&
           Covers(*row, Counter(Resources_Enum::Money), Counter(Resources_Enum::FighterBagde),
                  Counter(Resources_Enum::Gold), UpgradeGoldPrice);
}

bool CharacterUpgradeManager::IsUpgradeExist() const {
    // The counters are read once, before the loop, as they are the same for every character.
    const int money = Counter(Resources_Enum::Money);
    const int gold = Counter(Resources_Enum::Gold);
    const int badges = Counter(Resources_Enum::FighterBagde);
    for (const auto& character : AllCharacters) {
        if (!character || !character->IsPurchased()) continue;
        const auto row = TakeCostData(*character);
        if (row && Covers(*row, money, badges, gold, UpgradeGoldPrice)) return true;
    }
    return false;
}

// ---- owning ----

void CharacterUpgradeManager::TryPurchaseCharacterWithRewarded(const Character& character,
                                                               std::function<void()> onSuccess) {
    const auto& game = GameManager::Instance();
    if (!character || !game) return;
    game->ShowRewardedVideo(
        [character, onSuccess = std::move(onSuccess)] {
            // Owned first, so `onSuccess` already sees the new state when it redraws. The lambda
            // shares ownership of the record, which therefore stays alive while the video runs.
            character->Purchase();
            if (onSuccess) onSuccess();
        },
        {}, kRewardedUnlockTag + engine::EnumToString(character->CharacterType));
}

// ---- saved keys ----

void CharacterUpgradeManager::Load() {
    // With nothing saved the default's own key is looked for, so the default becomes active here
    // only if the list contains it.
    const std::string saved = engine::Preferences::GetString(
        EQUIPPED_CHARACTER_DATA_SAVE_KEY,
        DefaultCharacter ? DefaultCharacter->GetSaveKey() : std::string());
    ActiveCharacter = nullptr;
    for (const auto& character : AllCharacters)
        if (character && character->GetSaveKey() == saved) {
            ActiveCharacter = character;
            return;
        }
}

void CharacterUpgradeManager::Save() const {
    if (ActiveCharacter)
        engine::Preferences::SetString(EQUIPPED_CHARACTER_DATA_SAVE_KEY,
                                       ActiveCharacter->GetSaveKey());
}

// ---- lifecycle ----

void CharacterUpgradeManager::Awake() {
    // Fills the list in the order of the enum's entries; a type without a packaged record is left
    // out.
    if (AllCharacters.empty())
        for (const auto& entry : EnumNames(CharacterData::CharacterTypes{}))
            if (auto character = PackagedCharacter(entry.value))
                AllCharacters.push_back(std::move(character));
    if (!DefaultCharacter) {
        DefaultCharacter = PackagedCharacter(CharacterData::CharacterTypes::CharacterDefault);
        if (!DefaultCharacter) engine::LogError("No default character is packaged.");
    }
    for (const auto& character : AllCharacters)
        if (character) character->Load();
    // The default need not be in the list, so it is loaded on its own.
    if (DefaultCharacter) DefaultCharacter->Load();
    // Needs the complete list, since the saved key is matched against its characters.
    Load();
    // The owned flag is known only after loading, so the default is granted here, and only when it
    // is not owned already.
    if (DefaultCharacter && !DefaultCharacter->IsPurchased()) DefaultCharacter->Purchase();
    ChangeHealthbarCharacterIcon();
}

void CharacterUpgradeManager::Describe(engine::Describer& d) {
    d.Field("AllCharacters", AllCharacters)
        .Field("UpgradeGoldPrice", UpgradeGoldPrice)
        .Field("DefaultCharacter", DefaultCharacter)
        .Field("healthbarImage", healthbarImage);
}
