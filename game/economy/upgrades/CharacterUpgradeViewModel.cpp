/*
 * Runs the open and close cycle of the character screen and passes its button clicks on to the
 * model. Bind prepares the row of buttons, has the model refresh what is shown, and only then
 * wires the clicks; Unbind takes the same wiring off through the shared Buttons helper. The row
 * and its selection outlive a closing, because _isInitialized is never reset here, while click
 * handlers last for one opening.
 */
#include "game/economy/upgrades/CharacterUpgradeViewModel.h"

#include "engine/core/Asset.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"

// None when the UI module does not exist yet or is already gone, so callers test the result before
// use.
engine::Ref<CharacterUpgradeViewModel> CharacterUpgradeViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<CharacterUpgradeViewModel>()
                    : engine::Ref<CharacterUpgradeViewModel>();
}

// One list serves both directions: Bind passes true, Unbind passes false. A button added here is
// therefore wired and unwired together. The view must exist, as it is dereferenced unchecked.
void CharacterUpgradeViewModel::Buttons(bool add) {
    auto& view = *View();
    using Self = CharacterUpgradeViewModel;
    Screens::Wire(view.upgradeButton, engine::Bind<void()>(this, &Self::UpgradeCharacter), add);
    Screens::Wire(view.equipButton, engine::Bind<void()>(this, &Self::Equip), add);
    Screens::Wire(view.purchaseButton, engine::Bind<void()>(this, &Self::PurchaseCharacter), add);
    Screens::Wire(view.rewardedButton, engine::Bind<void()>(this, &Self::GetWithRewarded), add);
    Screens::Wire(view.medKitButton, engine::Bind<void()>(this, &Self::OpenMedKitPanel), add);
    Screens::Wire(view.closePanelButton, engine::Bind<void()>(this, &Self::CloseEquipmentPanel),
                  add);
    // A tap beside the med-kit panel does the same as its close button.
    Screens::Wire(view.backgroundBlockerButton,
                  engine::Bind<void()>(this, &Self::CloseEquipmentPanel), add);
    Screens::Wire(view.resourcesButton, engine::Bind<void()>(this, &Self::OpenResourcesPanel), add);
}

void CharacterUpgradeViewModel::InitializeCharactersPanel() {
    auto* view = View().get();
    const auto& characters = CharacterUpgradeManager::Instance();
    if (_isInitialized || !view || !characters || !view->charactersPanel || !view->characterButton)
        return;
    // Set only after the checks above pass, so an opening that lacks the view, the manager or the
    // template leaves the row to be built by a later one.
    _isInitialized = true;
    auto& model = Model();
    model.ClearButtons();
    const auto& grid = *view->charactersPanel;
    const auto count = static_cast<float>(characters->AllCharacters.size());
    // Cells plus the gaps between them: 5 characters with cells 100 wide and spacing 10 give 100 *
    // 5 + 10 * 4 = 540. With no characters the formula would yield minus one spacing, hence the
    // count check.
    if (const auto rect = grid.GetComponent<engine::ui::RectTransform>(); rect && count > 0)
        rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                        grid.cellSize.x * count + grid.spacing.x * (count - 1));
    for (const auto& character : characters->AllCharacters) {
        const auto copy =
            engine::Instantiate(view->characterButton->gameObject(), &grid.transform());
        const auto button =
            copy ? copy->GetComponent<CharacterButton>() : engine::Ref<CharacterButton>();
        if (!button) continue;
        // The copy takes over the template's active state, so it is switched on in case the
        // template is kept hidden.
        copy->SetActive(true);
        button->InitializeVisuals(character);
        model.AddButton(button);
    }
    // Comes after the loop because Select looks for the character among the buttons just added.
    model.Select(characters->TakeCurrentCharacterData());
    model.SetUpgradePanelsState();
}

// The row has to exist before the button states and texts are refreshed, so it is built first; on
// later openings that call returns at once.
void CharacterUpgradeViewModel::Bind() {
    auto& model = Model();
    InitializeCharactersPanel();
    model.SetButtonsStates();
    model.Initialize();
    model.UpdateAllEquipmentCountTexts();
    Buttons(true);
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    Screens::SendCloudEvent("CharacterUpgradeVisit", parameters);
}

void CharacterUpgradeViewModel::Unbind() {
    auto& view = *View();
    Buttons(false);
    if (view.medKitButton) view.medKitButton->onClick().RemoveAllListeners();
    // Buttons does not cover this one, so its handlers are cleared separately.
    if (view.equipmentBuyButton) view.equipmentBuyButton->onClick().RemoveAllListeners();
    Model().CloseEquipmentInfoPanel();
    // Hidden directly, without the shrink animation or the opener's close action.
    if (const auto& popup = view.missingResourcesPopup) popup->gameObject()->SetActive(false);
    engine::Resources::UnloadUnusedAssets();
}

void CharacterUpgradeView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("charactersPanel", charactersPanel)
        .Field("characterButton", characterButton)
        .Field("characterImage", characterImage)
        .Field("upgradeButton", upgradeButton)
        .Field("upgradeButtonLevelText", upgradeButtonLevelText)
        .Field("upgradeArrow", upgradeArrow)
        .Field("healthSliderText", healthSliderText)
        .Field("healthUpgradeIncreaseText", healthUpgradeIncreaseText)
        .Field("healthBarSlider", healthBarSlider)
        .Field("moneyCostText", moneyCostText)
        .Field("fighterBadgeCostText", fighterBadgeCostText)
        .Field("maxViewPanel", maxViewPanel)
        .Field("missingResourcesPopup", missingResourcesPopup)
        .Field("resourcesButton", resourcesButton)
        .Field("equipButton", equipButton)
        .Field("purchaseButton", purchaseButton)
        .Field("priceText", priceText)
        .Field("rewardedButton", rewardedButton)
        .Field("medKitButton", medKitButton)
        .Field("medKitCountText", medKitCountText)
        .Field("infoPanel", infoPanel)
        .Field("equipmentIcon", equipmentIcon)
        .Field("equipmentNameText", equipmentNameText)
        .Field("equipmentDescriptionText", equipmentDescriptionText)
        .Field("equipmentCountText", equipmentCountText)
        .Field("equipmentMoneyCostText", equipmentMoneyCostText)
        .Field("equipmentPlasterCostText", equipmentPlasterCostText)
        .Field("equipmentBuyButton", equipmentBuyButton)
        .Field("equipmentMaxViewPanel", equipmentMaxViewPanel)
        .Field("closePanelButton", closePanelButton)
        .Field("backgroundBlockerButton", backgroundBlockerButton);
}
