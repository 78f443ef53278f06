/*
 * Joins the weapon screen's layout to its model. Opening runs Bind, which wires the action
 * buttons, has the model make the tabs and weapon buttons, and only then opens a panel, because
 * the panel works on those buttons. Closing runs Unbind, which takes off the same handlers. Clicks
 * pass through this class to the model, and Describe lists by name the view fields they act on.
 */
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"

#include "engine/core/Asset.h"
#include "foundation/screens/UIModule.h"

// Callers must test the result: it is an empty reference when there is no UI module instance.
engine::Ref<WeaponUpgradeViewModel> WeaponUpgradeViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<WeaponUpgradeViewModel>()
                    : engine::Ref<WeaponUpgradeViewModel>();
}

// One list serves both directions, so a button added here is also released on closing. The
// handlers are bound anew on each call; removal therefore relies on two binds of the same object
// and method being equal.
void WeaponUpgradeViewModel::Buttons(bool add) {
    auto& view = *View();
    using Self = WeaponUpgradeViewModel;
    Screens::Wire(view.upgradeButton, engine::Bind<void()>(this, &Self::UpgradeWeapon), add);
    Screens::Wire(view.purchaseButton, engine::Bind<void()>(this, &Self::PurchaseWeapon), add);
    Screens::Wire(view.rewardedButton, engine::Bind<void()>(this, &Self::GetWithRewarded), add);
    Screens::Wire(view.resourcesButton, engine::Bind<void()>(this, &Self::OpenResourcesPanel), add);
    Screens::Wire(view.equipButton, engine::Bind<void()>(this, &Self::EquipWeapon), add);
}

void WeaponUpgradeViewModel::Bind() {
    auto& model = Model();
    Buttons(true);
    WeaponUpgradeModel::HalfSizeThem(View()->halfScreenWidthItems);
    model.CheckUpgradeArrowIconStates();
    model.InitSelectionButtons();
    // Must come before OpenPanel, which refreshes these buttons and selects one of them. Later
    // openings keep the buttons made the first time.
    model.InitializeButtons();
    const auto& weapons = WeaponUpgradeManager::Instance();
    const auto selected = weapons ? weapons->TakeSelectedWeaponData() : nullptr;
    // With no weapon manager or no selected weapon, the sniper class is shown.
    model.OpenPanel(selected ? selected->Type : Enumerations::CoverWeapon::Sniper);
    model.InitializeSnipersAndPistolsPanelResponsiveness();
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    Screens::SendCloudEvent("WeaponUpgradeVisit", parameters);
}

void WeaponUpgradeViewModel::Unbind() {
    Buttons(false);
    // Without this the popup would still be showing at the next opening.
    if (const auto& popup = View()->missingResourcesPopup) popup->gameObject()->SetActive(false);
    engine::Resources::UnloadUnusedAssets();
}

void WeaponUpgradeView::Describe(engine::Describer& d) {
    // The base view lists its own fields first; leaving this call out would drop them from the
    // description.
    AnimatedView::Describe(d);
    // Each string is the key of its field, so renaming a member here means renaming it in the
    // layout data as well.
    d.Field("halfScreenWidthItems", halfScreenWidthItems)
        .Field("damageText", damageText)
        .Field("reloadText", reloadText)
        .Field("capacityText", capacityText)
        .Field("damageUpgradeIncreaseText", damageUpgradeIncreaseText)
        .Field("reloadUpgradeIncreaseText", reloadUpgradeIncreaseText)
        .Field("capacityUpgradeIncreaseText", capacityUpgradeIncreaseText)
        .Field("damageSlider", damageSlider)
        .Field("reloadSlider", reloadSlider)
        .Field("capacitySlider", capacitySlider)
        .Field("weaponSlider", weaponSlider)
        .Field("weaponGreenStars", weaponGreenStars)
        .Field("weaponBlackStars", weaponBlackStars)
        .Field("moneyCostTxt", moneyCostTxt)
        .Field("weaponPartCostTxt", weaponPartCostTxt)
        .Field("levelTxt", levelTxt)
        .Field("upgradeButton", upgradeButton)
        .Field("maxUpgradePanel", maxUpgradePanel)
        .Field("pistolUpgradeArrowIcon", pistolUpgradeArrowIcon)
        .Field("sniperUpgradeArrowIcon", sniperUpgradeArrowIcon)
        .Field("upgradeButtonArrowIcon", upgradeButtonArrowIcon)
        .Field("missingResourcesPopup", missingResourcesPopup)
        .Field("resourcesButton", resourcesButton)
        .Field("weaponUpgradeButtonTemplate", weaponUpgradeButtonTemplate)
        .Field("sniperSelectButton", sniperSelectButton)
        .Field("pistolSelectButton", pistolSelectButton)
        .Field("selectedWeaponIcon", selectedWeaponIcon)
        .Field("selectedWeaponName", selectedWeaponName)
        .Field("pistolUpgradePanel", pistolUpgradePanel)
        .Field("sniperUpgradePanel", sniperUpgradePanel)
        .Field("purchaseButton", purchaseButton)
        .Field("priceText", priceText)
        .Field("equipButton", equipButton)
        .Field("rewardedButton", rewardedButton);
}
