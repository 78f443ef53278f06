#pragma once
// The weapon screen's logic. Every weapon of the weapon manager has a button,
// made on the first opening (snipers in the sniper grid, every other class
// in the pistol grid) and kept. The selected weapon is always the manager's;
// each opening shows the grid of its class with that class's last selected
// weapon. A refresh shows the weapon's stats against its top row, what the
// next level adds, the stars by level, the costs (white when covered, red
// when not), the price (green when affordable, red when not), and which of
// upgrade, buy, equip and the top-level panel apply. The upgrade button's
// method follows the resources at hand: the resources when Money and
// WeaponPart cover the next row, else the missing-resources popup, unless
// Gold is below 0, which disables the button. Ownership, costs and levels
// are the manager's rules; nothing here changes a counter directly.
// Refused actions show no message. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/OrderedMap.h"
#include "game/economy/upgrades/WeaponUpgradeButton.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/screens/ScreenEvents.h"

/// What the upgrade button does next.
enum class WeaponUpgradeMethod { Inventory = 0, OpenGoldPopup = 1, Gold = 2, Ad = 3 };

constexpr auto EnumNames(WeaponUpgradeMethod) {
    using M = WeaponUpgradeMethod;
    using E = engine::EnumEntry<M>;
    return std::array{E{M::Inventory, "Inventory"}, E{M::OpenGoldPopup, "OpenGoldPopup"},
                      E{M::Gold, "Gold"}, E{M::Ad, "Ad"}};
}

class WeaponUpgradeViewModel;
class WeaponUpgradeView;

class WeaponUpgradeModel {
public:
    using Weapon = WeaponUpgradeManager::Weapon;
    using Row = WeaponUpgradeManager::Row;
    using CoverWeapon = Enumerations::CoverWeapon;

    /// Takes the screen's view model from the screen registry.
    WeaponUpgradeModel();

    // ---- opening ----
    /// Shows the grid and tab of `type`, refreshes the buttons and selects the
    /// class's last selected weapon.
    void OpenPanel(CoverWeapon type);
    /// Makes one button per weapon, once per run.
    void InitializeButtons();
    /// The class tabs open their panels (added once).
    void InitSelectionButtons();
    /// Both grids get min(4, whole cells across the sniper grid's width) columns.
    void InitializeSnipersAndPistolsPanelResponsiveness();
    /// Each object becomes half as wide as its parent; heights stay.
    static void HalfSizeThem(const std::vector<engine::Ref<engine::GameObject>>& items);

    // ---- refresh ----
    void SelectWeapon(const Weapon& weapon);
    void UpdateVisuals(const Weapon& weapon);
    void InitButton(const Weapon& weapon, WeaponUpgradeButton& button);
    void SetButtonsStates();
    void UpdateUpgradeState(const Weapon& weapon);
    void UpdateUpgradeButtonVisuals(const Row& row);
    void UpdatePurchaseButtonVisuals(const Weapon& weapon);
    void SetUpgradeButtonInteractable(const Row& row);
    void UpdateStarsVisuals(const Weapon& weapon);
    void CheckUpgradeArrowIconStates();

    // ---- actions ----
    /// Acts by the current method for the selected weapon, then selects it again.
    void UpgradeWeapon();
    void EquipWeapon();
    /// Buys the selected weapon with Money when CanPurchase holds.
    void PurchaseWeaponWithMoney();
    /// Money covers the selected weapon's price and it is not owned.
    [[nodiscard]] bool CanPurchase() const;
    void TryGetWeaponWithRewardedAndUpdateVisuals();
    void OpenResourcesPanel();
    /// Opens the missing-resources popup for the next level of `weapon`.
    void InitializeMissingPanel(const Weapon& weapon);
    /// "UnlockWeapon" to the cloud-analytics back-end.
    static void SendAnalyticsEvent(const Models::WeaponData& weapon,
                                   const std::string& unlockTypeString, int cost);

    // ---- texts ----
    /// What the next row adds: "+ n" damage, "- t" reload time (one decimal,
    /// half to even), " + n" capacity; each empty when nothing is gained.
    struct Gains {
        std::string damage, reload, capacity;
    };
    [[nodiscard]] static Gains GainTexts(const Models::WeaponData& weapon,
                                         const std::optional<Row>& next);
    /// Green stars at `level`: 0 none, 1 to 3 one, 4 to 9 two, 10 and above three.
    [[nodiscard]] static int GreenStars(int level);

    // ---- state ----
    [[nodiscard]] const std::vector<engine::Ref<WeaponUpgradeButton>>& Buttons() const {
        return _buttons;
    }
    [[nodiscard]] const engine::Ref<WeaponUpgradeButton>& SelectedButton() const {
        return _selectedButton;
    }

    WeaponUpgradeMethod currentUpgradeMethod = WeaponUpgradeMethod::Inventory;

private:
    [[nodiscard]] WeaponUpgradeView* View() const;
    [[nodiscard]] static Weapon Selected();
    /// The class's last selected weapon, made with the two defaults on first use.
    [[nodiscard]] engine::OrderedMap<CoverWeapon, Weapon>& LastSelected();

    Screens::ViewModelLink<WeaponUpgradeViewModel> _viewModel;
    std::vector<engine::Ref<WeaponUpgradeButton>> _buttons;
    engine::Ref<WeaponUpgradeButton> _selectedButton;
    bool _isButtonsInitialized = false;
    std::optional<engine::OrderedMap<CoverWeapon, Weapon>> lastSelectedWeapon;
};
