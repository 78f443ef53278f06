#include "game/economy/upgrades/CharacterUpgradeManager.h"

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Preferences.h"

namespace {

using Models::CharacterData;

std::shared_ptr<CharacterData> PackagedCharacter(CharacterData::CharacterTypes type) {
    return engine::Resources::Load<CharacterData>(CharacterUpgradeManager::kCharacterFolder +
                                                  std::string(engine::EnumToString(type)));
}

}  // namespace

std::shared_ptr<CharacterData> CharacterUpgradeManager::GetActiveCharacterData() const {
    const auto fallback = PackagedCharacter(CharacterData::CharacterTypes::CharacterDefault);
    const std::string saved = engine::Preferences::GetString(
        kEquippedCharacterKey, fallback ? fallback->GetSaveKey() : std::string());
    for (const auto& entry : EnumNames(CharacterData::CharacterTypes{})) {
        const auto character = PackagedCharacter(entry.value);
        if (character && character->GetSaveKey() == saved) return character;
    }
    return fallback;
}
