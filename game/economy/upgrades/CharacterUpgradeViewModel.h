#pragma once
// The character screen: a row of character buttons, the selected character's
// picture, health bar, level and costs, the buy, video-unlock, equip and
// upgrade buttons with the missing-resources popup inside, and the med-kit
// button with its information panel. The bottom menu opens and closes it.
// The first opening builds the row (its width fitted to the characters) and
// selects the current character; every opening refreshes, wires the buttons
// and sends "CharacterUpgradeVisit"; closing removes the handlers, closes the
// med-kit panel and hides the popup. The rewarded-unlock button's visibility
// follows the layout only. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/upgrades/CharacterButton.h"
#include "game/economy/upgrades/CharacterUpgradeModel.h"
#include "game/economy/upgrades/MissingPopup.h"

class CharacterUpgradeView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    // ---- characters ----
    engine::Ref<engine::ui::GridLayoutGroup> charactersPanel;
    /// Copied once per character.
    engine::Ref<CharacterButton> characterButton;
    engine::Ref<engine::ui::Image> characterImage;
    // ---- upgrade ----
    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::ui::Text> upgradeButtonLevelText;
    engine::Ref<engine::GameObject> upgradeArrow;
    engine::Ref<engine::ui::Text> healthSliderText;
    engine::Ref<engine::ui::Text> healthUpgradeIncreaseText;
    engine::Ref<engine::ui::Slider> healthBarSlider;
    engine::Ref<engine::ui::Text> moneyCostText;
    engine::Ref<engine::ui::Text> fighterBadgeCostText;
    engine::Ref<engine::GameObject> maxViewPanel;
    engine::Ref<MissingPopup> missingResourcesPopup;
    engine::Ref<engine::ui::Button> resourcesButton;
    // ---- owning ----
    engine::Ref<engine::ui::Button> equipButton;
    engine::Ref<engine::ui::Button> purchaseButton;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> rewardedButton;
    // ---- med kits ----
    engine::Ref<engine::ui::Button> medKitButton;
    engine::Ref<engine::ui::Text> medKitCountText;
    /// Scaled between 0 (closed) and 1 (open).
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::ui::Image> equipmentIcon;
    engine::Ref<engine::ui::Text> equipmentNameText;
    engine::Ref<engine::ui::Text> equipmentDescriptionText;
    engine::Ref<engine::ui::Text> equipmentCountText;
    engine::Ref<engine::ui::Text> equipmentMoneyCostText;
    engine::Ref<engine::ui::Text> equipmentPlasterCostText;
    engine::Ref<engine::ui::Button> equipmentBuyButton;
    engine::Ref<engine::GameObject> equipmentMaxViewPanel;
    engine::Ref<engine::ui::Button> closePanelButton;
    engine::Ref<engine::ui::Button> backgroundBlockerButton;
};

class CharacterUpgradeViewModel
    : public Bindmere::Core::ViewModel<CharacterUpgradeView, CharacterUpgradeModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    /// Builds the row of buttons once per run and selects the current character.
    void InitializeCharactersPanel();

    // ---- click handlers ----
    void UpgradeCharacter() { Model().UpgradeCharacter(); }
    void Equip() { Model().Equip(); }
    void PurchaseCharacter() { Model().PurchaseCharacter(); }
    void GetWithRewarded() { Model().TryPurchaseCharacterWithRewardedAndUpdateVisuals(); }
    void OpenMedKitPanel() { Model().OpenEquipmentInfoPanel(Managers::Equipments_Enum::MedKit); }
    void CloseEquipmentPanel() { Model().CloseEquipmentInfoPanel(); }
    void OpenResourcesPanel() { Model().OpenResourcesPanel(); }

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<CharacterUpgradeViewModel> Registered();

private:
    void Buttons(bool add);

    bool _isInitialized = false;
};
