#pragma once
// A playable character's data: a store item with its level table, the key
// that identifies it in saved preferences (also the value saved as the
// equipped character), its type, its price and the level from which it can
// be chosen. The owned flag and upgrade level are saved state, read from the
// preferences at run time, not authored.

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

/// A character's level table: upgrade level to its row.
class CharacterSettings : public engine::Asset {
public:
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

    [[nodiscard]] const std::string& GetSaveKey() const { return SaveKey; }

    /// The store item's fields, then the authored character fields in order.
    void Describe(engine::Describer& d) override;

    std::shared_ptr<Models::CharacterSettings> CharacterSettings;
    std::string SaveKey;
    CharacterTypes CharacterType = CharacterTypes::Character1;
    int BuyMoney = 0;
    int AvailableMinLevel = 0;

private:
    // Held for the saved-keys upgrade state; nothing reads them yet.
    [[maybe_unused]] bool _isPurchased = false;
    [[maybe_unused]] int _level = 0;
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
