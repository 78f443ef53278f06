/*
 * Ties each item picture to a fixed number for stored data and to a text name for resource paths.
 * The enum supplies the number, EnumNames supplies the text, and ItemIconSprite joins that text to
 * the folder name to load the picture. A new icon therefore needs an unused number, an entry in
 * the name table and a picture of exactly that name.
 */
#pragma once
// Names of the item pictures: a screen loads the picture named after the
// member ("Item Icons/<name>", "LoadingScreen/<name>", ...). The numbers are
// stored in asset data and must not change; 20 is unused.

#include <array>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/ui/UiAssets.h"

namespace Models {

enum class ItemIcon {
    // Also the default of StoreItem::ItemIcon, so an item whose icon was never set shows this
    // picture.
    Sniper_1_r = 0,
    Sniper_2_r = 1,
    Sniper_3_r = 2,
    Sniper_4_r = 3,
    Sniper_5_r = 4,
    Sniper_6_r = 5,
    Sniper_7_r = 6,
    Colt_1851_R = 7,
    Default_2_R = 8,
    Default_R = 9,
    Gatewarden_R = 10,
    Gray_FOX_R = 11,
    M1911_R = 12,
    Magnum_R = 13,
    Modified_colt_R = 14,
    Pistol_01_R = 15,
    Pistol_2_R = 16,
    Sci_fi_R = 17,
    // Different from money_1 to money_5 below: both the case and the suffix are part of the
    // picture's name.
    Money = 18,
    Gold = 19,
    // The spelling is repeated in the name table and so in the path "Item Icons/FighterBagde";
    // correcting it in the table alone would look for another picture.
    FighterBagde = 21,
    WeaponPart = 22,
    Plaster = 23,
    Ticket = 24,
    // The seven character icons run in the order of CharacterData::CharacterTypes, 25 higher:
    // Character1 is 0 there and 25 here, CharacterDefault 6 and 31.
    Character1 = 25,
    Character2 = 26,
    Character3 = 27,
    Character4 = 28,
    Character5 = 29,
    Character6 = 30,
    CharacterDefault = 31,
    coin_1 = 32,
    coin_2 = 33,
    coin_3 = 34,
    coin_4 = 35,
    money_1 = 36,
    money_2 = 37,
    money_3 = 38,
    money_4 = 39,
    money_5 = 40,
};

// The parameter is unnamed because only its type matters: it selects this overload among the
// EnumNames functions of the other enums.
constexpr auto EnumNames(ItemIcon) {
    using E = engine::EnumEntry<ItemIcon>;
    // The array's size is deduced from the entries, so leaving out a new member still compiles.
    return std::array{
        E{ItemIcon::Sniper_1_r, "Sniper_1_r"},
        E{ItemIcon::Sniper_2_r, "Sniper_2_r"},
        E{ItemIcon::Sniper_3_r, "Sniper_3_r"},
        E{ItemIcon::Sniper_4_r, "Sniper_4_r"},
        E{ItemIcon::Sniper_5_r, "Sniper_5_r"},
        E{ItemIcon::Sniper_6_r, "Sniper_6_r"},
        E{ItemIcon::Sniper_7_r, "Sniper_7_r"},
        E{ItemIcon::Colt_1851_R, "Colt_1851_R"},
        E{ItemIcon::Default_2_R, "Default_2_R"},
        E{ItemIcon::Default_R, "Default_R"},
        E{ItemIcon::Gatewarden_R, "Gatewarden_R"},
        E{ItemIcon::Gray_FOX_R, "Gray_FOX_R"},
        E{ItemIcon::M1911_R, "M1911_R"},
        E{ItemIcon::Magnum_R, "Magnum_R"},
        E{ItemIcon::Modified_colt_R, "Modified_colt_R"},
        E{ItemIcon::Pistol_01_R, "Pistol_01_R"},
        E{ItemIcon::Pistol_2_R, "Pistol_2_R"},
        E{ItemIcon::Sci_fi_R, "Sci_fi_R"},
        E{ItemIcon::Money, "Money"},
        E{ItemIcon::Gold, "Gold"},
        E{ItemIcon::FighterBagde, "FighterBagde"},
        E{ItemIcon::WeaponPart, "WeaponPart"},
        E{ItemIcon::Plaster, "Plaster"},
        E{ItemIcon::Ticket, "Ticket"},
        E{ItemIcon::Character1, "Character1"},
        E{ItemIcon::Character2, "Character2"},
        E{ItemIcon::Character3, "Character3"},
        E{ItemIcon::Character4, "Character4"},
        E{ItemIcon::Character5, "Character5"},
        E{ItemIcon::Character6, "Character6"},
        E{ItemIcon::CharacterDefault, "CharacterDefault"},
        E{ItemIcon::coin_1, "coin_1"},
        E{ItemIcon::coin_2, "coin_2"},
        E{ItemIcon::coin_3, "coin_3"},
        E{ItemIcon::coin_4, "coin_4"},
        E{ItemIcon::money_1, "money_1"},
        E{ItemIcon::money_2, "money_2"},
        E{ItemIcon::money_3, "money_3"},
        E{ItemIcon::money_4, "money_4"},
        E{ItemIcon::money_5, "money_5"},
    };
}

/// The packaged picture "Item Icons/" + the icon's name; null when not packaged.
[[nodiscard]] std::shared_ptr<engine::ui::Sprite> ItemIconSprite(ItemIcon icon);

}  // namespace Models
