#pragma once
// The player's characters outside the fight: the list of characters (scene
// data, in display order), which are owned, the equipped (active) character,
// upgrades and the unlock by rewarded video. It never changes a resource
// counter itself: it raises its static events with signed amounts and the
// resources manager applies them synchronously.
//
// Creation (Awake) loads every character's level and owned flag, reads the
// active character from "EQUİPPED_CHARACTER_DATA" (absent: the default's
// key; a key naming no character of the list leaves none active), makes the
// default owned and shows the current character on the health bar. The
// current character is the active one, else the default. A manager whose
// scene names no list or default takes the packaged records
// "Characters/<type name>". Levels and owned flags are saved on every
// change; nothing is saved at quit. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/CharacterData.h"
#include "game/economy/items/Resources_Enum.h"

class CharacterUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<CharacterUpgradeManager> {
public:
    using Character = std::shared_ptr<Models::CharacterData>;
    using Row = Models::CharacterUpgradeData;

    /// Saved preference holding the active character's save key (the
    /// loading scene reads it too); the fourth character is U+0130.
    static constexpr const char* EQUIPPED_CHARACTER_DATA_SAVE_KEY =
        "EQU\xC4\xB0PPED_CHARACTER_DATA";
    /// Packaged character records, one per type: "Characters/<type name>".
    static constexpr const char* kCharacterFolder = "Characters/";
    /// Packaged health-bar pictures: + the character's icon name.
    static constexpr const char* kHealthBarIconFolder = "CharacterIcons/HealthBar/";
    /// Placement prefix of the video unlock: + the character type's name.
    static constexpr const char* kRewardedUnlockTag = "UnlockCharacter-";

    // ---- events ----
    /// One raise per cost of an upgrade, 0 included (amounts 0 or negative).
    [[nodiscard]] static Managers::ResourceEvent& CharacterUpgraded() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 0>();
    }
    /// The price of a character bought with money: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& CharacterPurchased() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 1>();
    }
    /// After each upgrade, with the active character.
    [[nodiscard]] static engine::Event<void(const Character&)>& CharacterUpgradedData();
    /// Raises CharacterPurchased with the same two values.
    static void OnCharacterPurchased(Managers::Resources_Enum type, int amount);

    // ---- the current character ----
    /// The active character, else the default; null only when neither exists.
    [[nodiscard]] Character TakeCurrentCharacterData() const;
    /// Makes `character` active, saves its key and updates the health-bar icon.
    void EquipCharacter(const Character& character);
    [[nodiscard]] bool IsEquipped(const Character& character) const;
    /// `healthbarImage` shows "CharacterIcons/HealthBar/" + the current character's icon name.
    void ChangeHealthbarCharacterIcon();

    // ---- upgrades ----
    /// One level up (saved), then CharacterUpgraded with (Money, -spendMoney),
    /// (FighterBagde, -spendFighterBadge), (Gold, -spendGold), each raised
    /// even at 0, then CharacterUpgradedData and "UpgradeCharacter". Neither
    /// affordability nor the top level is checked: the caller decides.
    void UpgradeCharacterData(const Character& data, int spendMoney, int spendFighterBadge,
                              int spendGold, const std::string& upgradeTypeString);
    /// "UpgradeCharacter" to the cloud-analytics back-end.
    static void SendAnalyticsEvent(const Models::CharacterData& character, int level,
                                   const std::string& upgradeTypeString);
    /// The row of the character's level + 1; none when the table has no such row.
    [[nodiscard]] static std::optional<Row> TakeCostData(const Models::CharacterData& character);
    [[nodiscard]] static std::optional<Row> GetNextData(const Models::CharacterData& character) {
        return TakeCostData(character);
    }
    /// The last row of the table in stored order; none for an empty table.
    [[nodiscard]] static std::optional<Row> GetMaxData(const Models::CharacterData& character);
    /// Below its top and the next row is covered by Money and fighter badges, or by the gold price.
    [[nodiscard]] bool CanUpgrade(const Character& character) const;
    /// Some owned character has a next row covered as CanUpgrade says
    /// (minimum level and equipped state do not matter).
    [[nodiscard]] bool IsUpgradeExist() const;
    /// The resource counter as the upgrade rules read it (0 without a resources manager).
    [[nodiscard]] static int Counter(Managers::Resources_Enum type);

    // ---- owning ----
    /// Rewarded video at "UnlockCharacter-" + the type's name; when earned
    /// the character becomes owned (saved) and `onSuccess` runs; else nothing.
    void TryPurchaseCharacterWithRewarded(const Character& character,
                                          std::function<void()> onSuccess);

    // ---- saved keys ----
    /// Reads the active character from its saved key.
    void Load();
    /// Writes the active character's key (nothing while none is active).
    void Save() const;

    // ---- lifecycle ----
    void Awake() override;
    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    Character ActiveCharacter;
    std::vector<Character> AllCharacters;
    int UpgradeGoldPrice = 50;
    Character DefaultCharacter;
    engine::Ref<engine::ui::Image> healthbarImage;
};
