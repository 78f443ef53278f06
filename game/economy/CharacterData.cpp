#include "game/economy/CharacterData.h"

namespace Models {

void CharacterUpgradeData::Describe(engine::Describer& d) {
    d.Field("level", level)
        .Field("health", health)
        .Field("MoneyCost", MoneyCost)
        .Field("FighterBadgeCost", FighterBadgeCost)
        .Field("color", color);
}

void CharacterSettings::Describe(engine::Describer& d) {
    d.Field("CharacterData", CharacterData);
}

void CharacterData::Describe(engine::Describer& d) {
    StoreItem::Describe(d);
    d.Field("CharacterSettings", CharacterSettings)
        .Field("SaveKey", SaveKey)
        .Field("CharacterType", CharacterType)
        .Field("BuyMoney", BuyMoney)
        .Field("AvailableMinLevel", AvailableMinLevel);
}

}  // namespace Models
