#pragma once
// The character manager as the resources manager sees it so far: its two
// static change events and the equipped character. Owning, equipping and
// upgrading characters come with its own work. Main thread only.

#include <memory>

#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/CharacterData.h"
#include "game/economy/items/Resources_Enum.h"

class CharacterUpgradeManager
    : public QuorvaleGames::Rigwright::SingletonBehaviour<CharacterUpgradeManager> {
public:
    /// The cost of an upgrade (amounts negative or 0).
    [[nodiscard]] static Managers::ResourceEvent& CharacterUpgraded() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 0>();
    }
    /// The price of a bought character: (Money, minus the price).
    [[nodiscard]] static Managers::ResourceEvent& CharacterPurchased() {
        return Managers::StaticResourceEvent<CharacterUpgradeManager, 1>();
    }

    /// Saved preference holding the equipped character's save key (the
    /// loading screen reads it too).
    static constexpr const char* kEquippedCharacterKey = "EQU\xC4\xB0PPED_CHARACTER_DATA";
    /// Packaged character records, one per type: "Characters/<type name>".
    static constexpr const char* kCharacterFolder = "Characters/";

    /// The packaged character whose save key is saved as equipped, else the
    /// default character; null only when neither is packaged.
    [[nodiscard]] std::shared_ptr<Models::CharacterData> GetActiveCharacterData() const;
    /// Whether some owned character can be upgraded now (the bottom menu's
    /// marker and reminder ask). No character can be upgraded yet: false.
    [[nodiscard]] bool IsUpgradeExist() const { return false; }
};
