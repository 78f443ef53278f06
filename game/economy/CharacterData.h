#pragma once
// A playable character: a store item with its level table (health, health-bar
// colour and the cost of each level), the key that identifies it in saved
// preferences (also the value saved as the equipped character), its type,
// its price and the level from which it can be chosen. The owned flag and
// the upgrade level are saved state, read from the preferences at run time:
// "IsPurchased" + key (1 = owned) and "Upgraded_Character" + key; Save()
// always writes both. A level outside the table is held to 0 .. MaxLevel()
// when loaded or set. A table without a row for the level answers a zero
// row with a warning, so lookups never fail. Main thread only.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/economy/StoreItem.h"

namespace Models {

/// One row of a character's level table.
struct CharacterUpgradeData {
    int level = 0;
    int health = 0;
    int MoneyCost = 0;
    int FighterBadgeCost = 0;
    engine::Color color;

    void Describe(engine::Describer& d);
};

/// A character's level table: upgrade level to its row (keys 0, 1, 2, ...).
class CharacterSettings : public engine::Asset {
public:
    /// The row of `level`; a zero row (with a warning) when the table has none.
    [[nodiscard]] const CharacterUpgradeData& Row(int level) const;
    [[nodiscard]] int Health(int level) const { return Row(level).health; }
    [[nodiscard]] engine::Color Color(int level) const { return Row(level).color; }
    /// The highest key (0 for an empty table).
    [[nodiscard]] int MaxLevel() const;

    void Describe(engine::Describer& d) override;

    foundation::SerializableDictionary<int, CharacterUpgradeData> CharacterData;
};

class CharacterData : public StoreItem {
public:
    enum class CharacterTypes {
        Character1 = 0,
        Character2 = 1,
        Character3 = 2,
        Character4 = 3,
        Character5 = 4,
        Character6 = 5,
        CharacterDefault = 6,
    };

    /// Prefix of the saved upgrade level ("Upgraded_Character" + SaveKey).
    static constexpr const char* SAVE_CONST = "Upgraded_Character";
    /// Prefix of the saved owned flag; weapons use the same form, so save keys differ.
    static constexpr const char* kPurchasedKeyPrefix = "IsPurchased";

    // ---- the current level ----
    [[nodiscard]] int CurrentLevel() const { return _level; }
    [[nodiscard]] int Health() const { return TakeCurrentUpgradeData().health; }
    [[nodiscard]] engine::Color Color() const { return TakeCurrentUpgradeData().color; }
    [[nodiscard]] const CharacterUpgradeData& TakeCurrentUpgradeData() const;
    /// Held to 0 .. MaxLevel(), then saved.
    void SetLevel(int level);
    /// Reads both saved keys again, then compares the level with MaxLevel().
    [[nodiscard]] bool IsMax();
    /// The table's top level (0 without a table).
    [[nodiscard]] int MaxLevel() const;

    // ---- owning ----
    /// The last played level is at least AvailableMinLevel - 1.
    [[nodiscard]] bool IsReachedLevel() const;
    [[nodiscard]] bool IsPurchased() const { return _isPurchased; }
    /// Owned, then saved.
    void Purchase();

    // ---- saved keys ----
    [[nodiscard]] const std::string& GetSaveKey() const { return SaveKey; }
    void Save() const;
    /// Reads the level (0 when absent) and the owned flag.
    void Load();

    /// The store item's fields, then the authored character fields in order.
    void Describe(engine::Describer& d) override;

    std::shared_ptr<Models::CharacterSettings> CharacterSettings;
    std::string SaveKey;
    CharacterTypes CharacterType = CharacterTypes::Character1;
    int BuyMoney = 0;
    int AvailableMinLevel = 0;

private:
    [[nodiscard]] int Clamped(int level) const;

    bool _isPurchased = false;
    int _level = 0;
    // Read every frame by the health bar: a missing table is named once.
    mutable bool warnedNoTable_ = false;
};

constexpr auto EnumNames(CharacterData::CharacterTypes) {
    using T = CharacterData::CharacterTypes;
    using E = engine::EnumEntry<T>;
    return std::array{
        E{T::Character1, "Character1"},
        E{T::Character2, "Character2"},
        E{T::Character3, "Character3"},
        E{T::Character4, "Character4"},
        E{T::Character5, "Character5"},
        E{T::Character6, "Character6"},
        E{T::CharacterDefault, "CharacterDefault"},
    };
}

}  // namespace Models
