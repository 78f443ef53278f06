/*
 * Drives the weapon screen: it builds the grid buttons, follows the selection and turns clicks
 * into upgrades, purchases and equipping. A click reaches the model through the view model, the
 * model changes the weapon directly or through the manager, and `SelectWeapon` or `UpdateVisuals`
 * redraws the screen from the weapon and the counters. The redraw also picks
 * `currentUpgradeMethod`, unless it disables the upgrade button, and that method decides what the
 * next press does. The view and the manager are looked up at each use, and a step that lacks one
 * it needs is skipped.
 */
#include "game/economy/upgrades/WeaponUpgradeModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "foundation/text/Format.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

using Managers::Resources_Enum;

int Counter(Resources_Enum type) {
    return WeaponUpgradeManager::Counter(type);
}

template <class TWidget>
void Show(const engine::Ref<TWidget>& widget, bool show) {
    if (widget) widget->gameObject()->SetActive(show);
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void SetColor(const engine::Ref<engine::ui::Text>& text, bool good, engine::Color goodColor) {
    if (text) text->SetColor(good ? goodColor : engine::Color::red());
}

void SetSlider(const engine::Ref<engine::ui::Slider>& slider, float max, float value) {
    if (!slider) return;
    // The range is replaced before the value, so the value is not set against the previous
    // weapon's maximum.
    slider->SetMaxValue(max);
    slider->SetValue(value);
}

/// "{0} : {1}" with the text under `key` and `value`.
std::string StatText(const char* key, const engine::Value& value) {
    return foundation::Format("{0} : {1}", LocalizationManager::Text(key), value);
}

}  // namespace

WeaponUpgradeModel::WeaponUpgradeModel() : _viewModel(WeaponUpgradeViewModel::Registered()) {}

WeaponUpgradeView* WeaponUpgradeModel::View() const {
    // The pointer is borrowed from the view model, so the methods fetch it anew on each call
    // instead of keeping it.
    const auto viewModel = _viewModel.Get();
    return viewModel ? viewModel->View().get() : nullptr;
}

WeaponUpgradeModel::Weapon WeaponUpgradeModel::Selected() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    return weapons ? weapons->TakeSelectedWeaponData() : nullptr;
}

engine::OrderedMap<Enumerations::CoverWeapon, WeaponUpgradeModel::Weapon>&
WeaponUpgradeModel::LastSelected() {
    // Starts with the two defaults on first use. `SelectWeapon` then overwrites the entry of the
    // weapon's class, so each class reopens on the weapon last picked there.
    if (!lastSelectedWeapon) {
        lastSelectedWeapon.emplace();
        const auto& weapons = WeaponUpgradeManager::Instance();
        (*lastSelectedWeapon)[CoverWeapon::Pistol] = weapons ? weapons->DefaultPistol : nullptr;
        (*lastSelectedWeapon)[CoverWeapon::Sniper] = weapons ? weapons->DefaultSniper : nullptr;
    }
    return *lastSelectedWeapon;
}

// ---- opening ----

void WeaponUpgradeModel::OpenPanel(CoverWeapon type) {
    auto& last = LastSelected();
    if (auto* view = View()) {
        const auto showParent = [](const engine::Ref<engine::ui::GridLayoutGroup>& grid,
                                   bool show) {
            if (grid && grid->transform().parent())
                grid->transform().parent()->gameObject()->SetActive(show);
        };
        showParent(view->sniperUpgradePanel, type == CoverWeapon::Sniper);
        showParent(view->pistolUpgradePanel, type == CoverWeapon::Pistol);
        if (view->sniperSelectButton)
            view->sniperSelectButton->SetButtonState(type == CoverWeapon::Sniper);
        if (view->pistolSelectButton)
            view->pistolSelectButton->SetButtonState(type == CoverWeapon::Pistol);
    }
    // This refresh counts when no weapon is remembered for `type`; otherwise `SelectWeapon`
    // refreshes the buttons once more.
    SetButtonsStates();
    if (const auto found = last.find(type); found != last.end() && found->second)
        SelectWeapon(found->second);
}

void WeaponUpgradeModel::InitializeButtons() {
    auto* view = View();
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (_isButtonsInitialized || !view || !weapons || !view->weaponUpgradeButtonTemplate) return;
    // Set only once the view, manager and template are there, so a call made too early can be
    // repeated, while a call after success cannot double the buttons.
    _isButtonsInitialized = true;
    for (const auto& weapon : weapons->GetAllWeapons()) {
        if (!weapon) continue;
        const auto& grid = weapon->Type == CoverWeapon::Sniper ? view->sniperUpgradePanel
                                                               : view->pistolUpgradePanel;
        if (!grid) continue;
        const auto copy = engine::Instantiate(view->weaponUpgradeButtonTemplate->gameObject(),
                                              &grid->transform());
        const auto button =
            copy ? copy->GetComponent<WeaponUpgradeButton>() : engine::Ref<WeaponUpgradeButton>();
        if (!button) continue;
        // Activated explicitly, so the button shows even when the template is kept inactive in the
        // layout.
        copy->SetActive(true);
        InitButton(weapon, *button);
        _buttons.push_back(button);
    }
}

void WeaponUpgradeModel::InitSelectionButtons() {
    auto* view = View();
    if (!view) return;
    // The click actions hold this link instead of `this` and look up the view model at click time,
    // so a click after it is gone does nothing.
    const auto link = _viewModel;
    const auto open = [link](CoverWeapon type) {
        return [link, type] {
            if (const auto viewModel = link.Get()) viewModel->Model().OpenPanel(type);
        };
    };
    if (view->sniperSelectButton) view->sniperSelectButton->AddListener(open(CoverWeapon::Sniper));
    if (view->pistolSelectButton) view->pistolSelectButton->AddListener(open(CoverWeapon::Pistol));
}

void WeaponUpgradeModel::InitializeSnipersAndPistolsPanelResponsiveness() {
    auto* view = View();
    if (!view || !view->sniperUpgradePanel) return;
    const auto rect = view->sniperUpgradePanel->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const float width = rect->rect().width;
    for (const auto& grid : {view->sniperUpgradePanel, view->pistolUpgradePanel}) {
        if (!grid) continue;
        const float step = grid->cellSize.x + grid->spacing.x;
        if (step <= 0.0f) continue;
        // With a width of 500, cells of 140 and a spacing of 10, the step is 150 and 3.33 is cut
        // to 3 columns; a width of 900 gives 6, limited to 4. The sniper grid's width counts for
        // both grids.
        grid->constraintCount = std::min(4, static_cast<int>(width / step));
    }
}

void WeaponUpgradeModel::HalfSizeThem(const std::vector<engine::Ref<engine::GameObject>>& items) {
    for (const auto& item : items) {
        const auto rect = item ? item->GetComponent<engine::ui::RectTransform>()
                               : engine::Ref<engine::ui::RectTransform>();
        const auto parent = rect ? rect->parentRect() : engine::Ref<engine::ui::RectTransform>();
        // A parent is found only when `rect` exists, so this one test covers both. A parent 600
        // wide makes the item 300 wide.
        if (parent)
            rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                            parent->rect().width / 2.0f);
    }
}

// ---- refresh ----

void WeaponUpgradeModel::SelectWeapon(const Weapon& weapon) {
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!weapon || !weapons) return;
    LastSelected()[weapon->Type] = weapon;
    // Cleared first, so a weapon without a button leaves no stale button for `EquipWeapon` to
    // read.
    _selectedButton = {};
    for (const auto& button : _buttons)
        if (button && button->GetData() == weapon) {
            _selectedButton = button;
            break;
        }
    // Has to come before `UpdateVisuals`, because the button highlights and `CanPurchase` read the
    // manager's selection and would otherwise still follow the previous weapon.
    weapons->UpdateCurrentWeapon(weapon);
    if (auto* view = View()) {
        if (view->selectedWeaponIcon)
            view->selectedWeaponIcon->SetSprite(Models::ItemIconSprite(weapon->ItemIcon));
        SetText(view->selectedWeaponName, weapon->Name);
    }
    UpdateVisuals(weapon);
}

void WeaponUpgradeModel::UpdateVisuals(const Weapon& weapon) {
    auto* view = View();
    if (!weapon || !view) return;
    SetButtonsStates();
    UpdateUpgradeState(weapon);

    // A weapon without table rows gets a default row here, so the sliders below still have a row
    // to read.
    const auto maxRow = WeaponUpgradeManager::TakeMaxDatas(*weapon).value_or(Row{});
    const auto nextRow = WeaponUpgradeManager::GetNextData(*weapon);
    const int level = weapon->CurrentLevel();
    // The label counts from 1 and the slider from 0: level 4 reads as 5 in the text and sets the
    // slider to 0.4.
    SetText(view->levelTxt, WeaponUpgradeButton::LevelText("Lvl. {x}", level + 1));
    if (view->weaponSlider) view->weaponSlider->SetValue(static_cast<float>(level) / 10.0f);

    // Table damage comes on top of `BaseDamage`: a base of 20 and a last row of 80 make a maximum
    // of 100.
    SetSlider(view->damageSlider, static_cast<float>(weapon->BaseDamage + maxRow.Damage),
              static_cast<float>(weapon->Damage()));
    // Held full for each weapon; the reload time itself is told by the text below.
    SetSlider(view->reloadSlider, 1.0f, 1.0f);
    SetSlider(view->capacitySlider, static_cast<float>(maxRow.Capacity),
              static_cast<float>(weapon->Capacity()));

    SetText(view->damageText, StatText("Damage", engine::Value(weapon->Damage())));
    SetText(view->reloadText, StatText("Reload Time", engine::Value(weapon->ReloadTime())));
    SetText(view->capacityText, StatText("Capacity", engine::Value(weapon->Capacity())));

    // Without a next row all three texts are empty, which clears the gains of the weapon shown
    // before.
    const Gains gains = GainTexts(*weapon, nextRow);
    SetText(view->damageUpgradeIncreaseText, gains.damage);
    SetText(view->reloadUpgradeIncreaseText, gains.reload);
    SetText(view->capacityUpgradeIncreaseText, gains.capacity);

    UpdateStarsVisuals(weapon);
    SetUpgradeButtonInteractable(weapon->TakeCostData());
    // Has to run last, because it reads whether the upgrade button is active and interactable, and
    // the steps above set both.
    CheckUpgradeArrowIconStates();
}

WeaponUpgradeModel::Gains WeaponUpgradeModel::GainTexts(const Models::WeaponData& weapon,
                                                        const std::optional<Row>& next) {
    if (!next) return {};
    Gains gains;
    // The settings' damage is compared with the row's, leaving `BaseDamage` out: a next row of 30
    // against 22 gives "+ 8".
    const int current = weapon.WeaponUpgradeSetting ? weapon.WeaponUpgradeSetting->GetDamage() : 0;
    if (const int damage = next->Damage - current; damage > 0)
        gains.damage = "+ " + std::to_string(damage);
    // Shown to one decimal; the difference is taken and rounded in single precision.
    const float tenths =
        engine::Mathf::Round(std::fabs(next->ReloadTime - weapon.ReloadTime()) * 10.0f);
    // Going from 2.0 to 1.8 seconds gives 2 tenths and a gain of 0.2; a change of 0.04 rounds to 0
    // and shows nothing.
    if (const float reload = tenths * 0.1f; reload > 0.0f)
        gains.reload = "- " + engine::Value(reload).ToString();
    if (const int capacity = next->Capacity - weapon.Capacity(); capacity > 0)
        gains.capacity = " + " + std::to_string(capacity);
    return gains;
}

void WeaponUpgradeModel::InitButton(const Weapon& weapon, WeaponUpgradeButton& button) {
    button.InitializeVisuals(weapon);
    // This runs again at each refresh. A locked weapon gets no click action; the first refresh
    // after its level is reached adds it, and `AddListener` ignores the repeats.
    if (weapon && weapon->IsReachedLevel()) {
        const auto link = _viewModel;
        button.AddListener([link, weapon] {
            if (const auto viewModel = link.Get()) viewModel->Model().SelectWeapon(weapon);
        });
    }
    button.SetButtonState(weapon && weapon == Selected());
}

void WeaponUpgradeModel::SetButtonsStates() {
    // The weapon passed here is a reference to the button's own `_data`, so `InitializeVisuals`
    // assigns it to itself and the weapon is kept.
    for (const auto& button : _buttons)
        if (button && button->GetData()) InitButton(button->GetData(), *button);
}

void WeaponUpgradeModel::UpdateUpgradeState(const Weapon& weapon) {
    auto* view = View();
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!weapon || !view || !weapons || !weapon->WeaponUpgradeSetting) return;
    const bool owned = weapon->IsPurchased();
    const bool max = weapon->WeaponUpgradeSetting->IsMax();
    const bool equipped = weapons->IsEquipped(weapon);
    // The conditions leave exactly one of the four to show. An unowned weapon gets the purchase
    // button, an owned but unequipped one the equip button even at its top level, and an owned and
    // equipped one the upgrade button or, at the top, the max panel.
    Show(view->upgradeButton, owned && equipped && !max);
    Show(view->purchaseButton, !owned);
    Show(view->equipButton, owned && !equipped);
    if (view->maxUpgradePanel) view->maxUpgradePanel->SetActive(max && owned && equipped);
    if (owned)
        UpdateUpgradeButtonVisuals(weapon->TakeCostData());
    else
        UpdatePurchaseButtonVisuals(weapon);
}

void WeaponUpgradeModel::UpdateUpgradeButtonVisuals(const Row& row) {
    auto* view = View();
    if (!view) return;
    SetText(view->moneyCostTxt, std::to_string(row.MoneyCost));
    SetColor(view->moneyCostTxt, Counter(Resources_Enum::Money) >= row.MoneyCost,
             engine::Color::white());
    SetText(view->weaponPartCostTxt, std::to_string(row.NeedWeaponCost));
    SetColor(view->weaponPartCostTxt, Counter(Resources_Enum::WeaponPart) >= row.NeedWeaponCost,
             engine::Color::white());
}

void WeaponUpgradeModel::UpdatePurchaseButtonVisuals(const Weapon& weapon) {
    auto* view = View();
    if (!view || !weapon) return;
    // `CanPurchase` tests the selected weapon and not the argument, so `weapon` has to be selected
    // first, as `SelectWeapon` does before it redraws.
    const bool affordable = CanPurchase();
    SetText(view->priceText, std::to_string(weapon->BuyMoney));
    SetColor(view->priceText, affordable, engine::Color::green());
    if (view->purchaseButton) view->purchaseButton->SetInteractable(affordable);
}

void WeaponUpgradeModel::SetUpgradeButtonInteractable(const Row& row) {
    auto* view = View();
    // Both resources have to suffice. At costs of 100 money and 5 parts, 120 money and 3 parts are
    // not covered, so the button leads to the popup unless gold is below 0.
    const bool covered = Counter(Resources_Enum::Money) >= row.MoneyCost &&
                         Counter(Resources_Enum::WeaponPart) >= row.NeedWeaponCost;
    // Gold at 0 still opens the popup: it also offers the video.
    if (!covered && Counter(Resources_Enum::Gold) < 0) {
        if (view && view->upgradeButton) view->upgradeButton->SetInteractable(false);
        return;
    }
    if (view && view->upgradeButton) view->upgradeButton->SetInteractable(true);
    // Reached again by the redraw after an upgrade, which replaces the method that the popup had
    // set for it.
    currentUpgradeMethod =
        covered ? WeaponUpgradeMethod::Inventory : WeaponUpgradeMethod::OpenGoldPopup;
}

int WeaponUpgradeModel::GreenStars(int level) {
    // Tested from the top down, so levels 1 to 3 give one star, 4 to 9 two, and 10 or more three.
    if (level >= 10) return 3;
    if (level >= 4) return 2;
    return level >= 1 ? 1 : 0;
}

void WeaponUpgradeModel::UpdateStarsVisuals(const Weapon& weapon) {
    auto* view = View();
    if (!view || !weapon) return;
    const int green = GreenStars(weapon->CurrentLevel());
    for (int i = 0; i < 3; ++i) {
        const auto star = static_cast<std::size_t>(i);
        // Level 5 gives two green stars: places 0 and 1 show the green object and place 2 the
        // black one. Each list is checked on its own, so either may hold fewer than three.
        if (star < view->weaponGreenStars.size() && view->weaponGreenStars[star])
            view->weaponGreenStars[star]->SetActive(i < green);
        if (star < view->weaponBlackStars.size() && view->weaponBlackStars[star])
            view->weaponBlackStars[star]->SetActive(i >= green);
    }
}

void WeaponUpgradeModel::CheckUpgradeArrowIconStates() {
    auto* view = View();
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!view || !weapons) return;
    const bool pistol = weapons->IsUpgradeExist(CoverWeapon::Pistol);
    const bool sniper = weapons->IsUpgradeExist(CoverWeapon::Sniper);
    if (view->pistolUpgradeArrowIcon) view->pistolUpgradeArrowIcon->SetActive(pistol);
    if (view->sniperUpgradeArrowIcon) view->sniperUpgradeArrowIcon->SetActive(sniper);
    const auto& upgrade = view->upgradeButton;
    const bool usable = upgrade && upgrade->interactable() && upgrade->gameObject()->activeSelf();
    if (view->upgradeButtonArrowIcon)
        view->upgradeButtonArrowIcon->SetActive((pistol || sniper) && usable);
}

// ---- actions ----

void WeaponUpgradeModel::UpgradeWeapon() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    const auto weapon = Selected();
    if (!weapon || !weapons) return;
    const int next = weapon->CurrentLevel() + 1;
    switch (currentUpgradeMethod) {
        case WeaponUpgradeMethod::Inventory:
            weapons->UpgradeWeaponData(weapon, next, false, false);
            break;
        case WeaponUpgradeMethod::OpenGoldPopup:
            InitializeMissingPanel(weapon);
            break;
        case WeaponUpgradeMethod::Gold:
            if (Counter(Resources_Enum::Gold) >= weapons->UpgradeGoldPrice)
                weapons->UpgradeWeaponData(weapon, next, true, false);
            break;
        case WeaponUpgradeMethod::Ad:
            // The ad flag skips all charges, so the gold flag beside it has no effect.
            weapons->UpgradeWeaponData(weapon, next, true, true);
            break;
    }
    // Selecting the same weapon again redraws its level, costs and arrows and picks the method for
    // the next press, whether or not an upgrade took place.
    SelectWeapon(weapon);
}

void WeaponUpgradeModel::InitializeMissingPanel(const Weapon& weapon) {
    auto* view = View();
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!view || !weapons || !weapon || !view->missingResourcesPopup) return;
    const Row row = weapon->TakeCostData();
    // The popup sets the method for the upgrade it starts; closing it sets it back.
    const auto link = _viewModel;
    const auto withMethod = [link](WeaponUpgradeMethod method,
                                   bool upgrade) -> MissingPopup::Action {
        return [link, method, upgrade] {
            const auto viewModel = link.Get();
            if (!viewModel) return;
            // Set before the call, because `UpgradeWeapon` switches on it. The weapon upgraded is
            // the one selected at that moment.
            viewModel->Model().currentUpgradeMethod = method;
            if (upgrade) viewModel->Model().UpgradeWeapon();
        };
    };
    // The shortages are cost minus counter: a cost of 100 against 120 money gives -20, so a
    // resource held in excess is passed as a negative number.
    view->missingResourcesPopup->OpenWith(
        withMethod(WeaponUpgradeMethod::Gold, true), withMethod(WeaponUpgradeMethod::Ad, true),
        withMethod(WeaponUpgradeMethod::OpenGoldPopup, false),
        row.MoneyCost - Counter(Resources_Enum::Money),
        row.NeedWeaponCost - Counter(Resources_Enum::WeaponPart), -1, weapons->UpgradeGoldPrice);
}

void WeaponUpgradeModel::EquipWeapon() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!weapons) return;
    weapons->EquipWeapon();
    const auto weapon = _selectedButton ? _selectedButton->GetData() : Selected();
    // `UpdateUpgradeState` returns early for a weapon without upgrade settings, so the equip
    // button is hidden here for that case too.
    if (auto* view = View(); view && weapons->IsEquipped(weapon)) Show(view->equipButton, false);
    UpdateVisuals(weapon);
}

bool WeaponUpgradeModel::CanPurchase() const {
    const auto weapon = Selected();
    return weapon && !weapon->IsPurchased() && Counter(Resources_Enum::Money) >= weapon->BuyMoney;
}

void WeaponUpgradeModel::PurchaseWeaponWithMoney() {
    // This also rules out a missing selection, which is dereferenced below, and a weapon already
    // owned, which must not be charged again.
    if (!CanPurchase()) return;
    const auto weapon = Selected();
    const int cost = weapon->BuyMoney;
    // A price of 500 goes out as -500. The counter has dropped before the redraw below, so prices
    // and colours there follow the new amount.
    WeaponUpgradeManager::OnWeaponPurchased(Resources_Enum::Money, -cost);
    weapon->Purchase();
    SendAnalyticsEvent(*weapon, "Purchase", cost);
    UpdateVisuals(weapon);
}

void WeaponUpgradeModel::TryGetWeaponWithRewardedAndUpdateVisuals() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    const auto weapon = Selected();
    if (!weapons || !weapon) return;
    const auto link = _viewModel;
    weapons->TryPurchaseWeaponWithRewarded(
        weapon,
        [link, weapon] {
            // The weapon is already owned at this point. The captured one is used because the
            // selection may have changed during the video, and the event below is sent even when
            // the view model is gone.
            if (const auto viewModel = link.Get()) viewModel->Model().UpdateVisuals(weapon);
            SendAnalyticsEvent(*weapon, "Rewarded", 0);
        },
        "UnlockWeapon-");
}

void WeaponUpgradeModel::OpenResourcesPanel() {
    if (const auto popup = Managers::ResourcesViewModel::Registered()) popup->Open({});
}

void WeaponUpgradeModel::SendAnalyticsEvent(const Models::WeaponData& weapon,
                                            const std::string& unlockTypeString, int cost) {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    parameters.insert_or_assign("Weapon_Name", engine::Value(weapon.Name));
    parameters.insert_or_assign("Unlock_Type", engine::Value(unlockTypeString));
    // The cost goes out as text, "0" for a weapon earned by a video.
    parameters.insert_or_assign("Unlock_Cost", engine::Value(std::to_string(cost)));
    Screens::SendCloudEvent("UnlockWeapon", parameters);
}
