#pragma once
// The weapon screen: two grids of weapon buttons (snipers, pistols), the
// selected weapon's picture, name, stats, level and stars, and the buy,
// video-unlock, equip and upgrade buttons with the missing-resources popup
// inside. The bottom menu opens and closes it. Every opening wires the five
// action buttons, sizes the half-width items and the grids' columns, shows
// the selected weapon's class and sends "WeaponUpgradeVisit"; closing removes
// the handlers and hides the popup. The rewarded-unlock button and each
// button's not-active image follow the layout only. Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/upgrades/MissingPopup.h"
#include "game/economy/upgrades/SelectionButton.h"
#include "game/economy/upgrades/WeaponUpgradeButton.h"
#include "game/economy/upgrades/WeaponUpgradeModel.h"

class WeaponUpgradeView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<engine::GameObject>> halfScreenWidthItems;
    engine::Ref<engine::ui::Text> damageText;
    engine::Ref<engine::ui::Text> reloadText;
    engine::Ref<engine::ui::Text> capacityText;
    engine::Ref<engine::ui::Text> damageUpgradeIncreaseText;
    engine::Ref<engine::ui::Text> reloadUpgradeIncreaseText;
    engine::Ref<engine::ui::Text> capacityUpgradeIncreaseText;
    engine::Ref<engine::ui::Slider> damageSlider;
    engine::Ref<engine::ui::Slider> reloadSlider;
    engine::Ref<engine::ui::Slider> capacitySlider;
    engine::Ref<engine::ui::Slider> weaponSlider;
    /// Three each: star i shows its green or its black object.
    std::vector<engine::Ref<engine::GameObject>> weaponGreenStars;
    std::vector<engine::Ref<engine::GameObject>> weaponBlackStars;
    engine::Ref<engine::ui::Text> moneyCostTxt;
    engine::Ref<engine::ui::Text> weaponPartCostTxt;
    engine::Ref<engine::ui::Text> levelTxt;
    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::GameObject> maxUpgradePanel;
    engine::Ref<engine::GameObject> pistolUpgradeArrowIcon;
    engine::Ref<engine::GameObject> sniperUpgradeArrowIcon;
    engine::Ref<engine::GameObject> upgradeButtonArrowIcon;
    engine::Ref<MissingPopup> missingResourcesPopup;
    engine::Ref<engine::ui::Button> resourcesButton;
    engine::Ref<WeaponUpgradeButton> weaponUpgradeButtonTemplate;
    engine::Ref<SelectionButton> sniperSelectButton;
    engine::Ref<SelectionButton> pistolSelectButton;
    engine::Ref<engine::ui::Image> selectedWeaponIcon;
    engine::Ref<engine::ui::Text> selectedWeaponName;
    /// Each grid sits inside a parent object shown for its class.
    engine::Ref<engine::ui::GridLayoutGroup> pistolUpgradePanel;
    engine::Ref<engine::ui::GridLayoutGroup> sniperUpgradePanel;
    engine::Ref<engine::ui::Button> purchaseButton;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> equipButton;
    engine::Ref<engine::ui::Button> rewardedButton;
};

class WeaponUpgradeViewModel
    : public Bindmere::Core::ViewModel<WeaponUpgradeView, WeaponUpgradeModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

    // ---- click handlers ----
    void UpgradeWeapon() { Model().UpgradeWeapon(); }
    void PurchaseWeapon() { Model().PurchaseWeaponWithMoney(); }
    void EquipWeapon() { Model().EquipWeapon(); }
    void GetWithRewarded() { Model().TryGetWeaponWithRewardedAndUpdateVisuals(); }
    void OpenResourcesPanel() { Model().OpenResourcesPanel(); }

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<WeaponUpgradeViewModel> Registered();

private:
    void Buttons(bool add);
};
