/*
 * Draws one weapon's state on its button from the weapon itself and the manager's equipped
 * entries. `InitializeVisuals` or `SetData` has to supply a weapon first, because `SetButtonState`
 * stops after the base part without one. The label and the frames are computed afresh in
 * `SetButtonState`, so a purchase or a change of equipment shows only after the next call.
 */
#include "game/economy/upgrades/WeaponUpgradeButton.h"

#include "engine/core/Culture.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

void WeaponUpgradeButton::InitializeVisuals(const Weapon& weapon) {
    // Null is stored as well, while the name, picture and lock already on screen stay as they are.
    _data = weapon;
    if (!weapon) return;
    if (Name) Name->SetText(weapon->Name);
    if (Icon) Icon->SetSprite(Models::ItemIconSprite(weapon->ItemIcon));
    Show(Lock, !weapon->IsReachedLevel());
}

std::string WeaponUpgradeButton::StateText(const Models::WeaponData& weapon, bool isEquipped) {
    // The lock is tested first, so even an owned weapon below its level shows the level label.
    if (!weapon.IsReachedLevel()) return LevelText("LVL. {x}", weapon.AvailableMinLevel);
    if (isEquipped)
        return engine::Culture::Invariant().ToUpper(LocalizationManager::Text("Equipped"));
    return LocalizationManager::Text(weapon.IsPurchased() ? "READY" : "Buy");
}

void WeaponUpgradeButton::SetButtonState(bool isSelected) {
    SelectionButton::SetButtonState(isSelected);
    if (!_data) return;
    const auto& weapons = WeaponUpgradeManager::Instance();
    const bool equipped = weapons && weapons->IsEquipped(_data);
    if (SelectedText) SelectedText->SetText(StateText(*_data, equipped));
    SetFrames(isSelected, equipped, _data->IsPurchased());
}

void WeaponUpgradeButton::SetFrames(bool /*isSelected*/, bool isEquipped, bool isPurchased) {
    Show(Equiped, isEquipped);
    Show(Ready, isPurchased && !isEquipped);
}

void WeaponUpgradeButton::Describe(engine::Describer& d) {
    SelectionButton::Describe(d);
    d.Field("Icon", Icon)
        .Field("Name", Name)
        .Field("NotActiveImage", NotActiveImage)
        .Field("Equiped", Equiped)
        .Field("Lock", Lock)
        .Field("SelectedText", SelectedText)
        .Field("Ready", Ready);
}
