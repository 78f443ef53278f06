/*
 * Draws one character's state on its button from the record given to InitializeVisuals, which has
 * to run before SetButtonState; without a record SetButtonState stops after the base states.
 * SetButtonState asks the upgrade manager whether the character is equipped and uses that one
 * answer for both the label and the frames, so the two agree. Nothing here listens for changes:
 * whoever equips or buys a character has to refresh the button.
 */
#include "game/economy/upgrades/CharacterButton.h"

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

void CharacterButton::InitializeVisuals(const Character& character) {
    // Stored before the null check, so passing null also drops the character held before.
    _data = character;
    if (!character) return;
    if (Icon)
        Icon->SetSprite(engine::Resources::Load<engine::ui::Sprite>(
            kIconFolder + engine::EnumToString(character->ItemIcon)));
    Show(Lock, !character->IsReachedLevel());
}

std::string CharacterButton::StateText(const Models::CharacterData& character, bool isEquipped) {
    if (!character.IsReachedLevel()) return LevelText("LVL. {x}", character.AvailableMinLevel);
    if (isEquipped) return LocalizationManager::Text("Selected");
    return LocalizationManager::Text(character.IsPurchased() ? "READY" : "Buy");
}

void CharacterButton::SetButtonState(bool isSelected) {
    SelectionButton::SetButtonState(isSelected);
    if (!_data) return;
    const auto& characters = CharacterUpgradeManager::Instance();
    // Without a manager no character counts as equipped, and a reached one reads READY or Buy.
    const bool equipped = characters && characters->IsEquipped(_data);
    if (SelectedText) SelectedText->SetText(StateText(*_data, equipped));
    SetFrames(isSelected, equipped, _data->IsPurchased());
}

void CharacterButton::SetFrames(bool /*isSelected*/, bool isEquipped, bool isPurchased) {
    Show(Equiped, isEquipped);
    Show(Ready, isPurchased && !isEquipped);
}

void CharacterButton::Describe(engine::Describer& d) {
    SelectionButton::Describe(d);
    d.Field("Icon", Icon)
        .Field("SelectedText", SelectedText)
        .Field("Lock", Lock)
        .Field("Equiped", Equiped)
        .Field("Ready", Ready);
}
