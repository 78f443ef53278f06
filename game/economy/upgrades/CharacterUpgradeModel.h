#pragma once
// The character screen's logic. Every character of the character manager has
// a button in one row, made on the first opening and kept; the first opening
// selects the current character, and the selection stays across openings. A
// refresh shows the selected character's picture, health against its top
// row, what the next level adds, the next level's costs (white when covered,
// red when not), the price (green when affordable, red when not), and which
// of upgrade, buy, equip and the top-level panel apply. Only the equipped
// character can be upgraded. The upgrade button's method follows the
// resources at hand: Money and fighter badges when they cover the next row,
// else the missing-resources popup, unless Gold is below 0, which disables
// the button. The med-kit panel buys med kits with Money and plasters.
// Ownership, costs and levels are the manager's rules; nothing here changes
// a counter directly. Refused actions show no message. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/upgrades/CharacterButton.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/screens/ScreenEvents.h"

/// What the upgrade button does next; the names go out as "Upgrade_Type".
enum class CharacterUpgradeMethod { Inventory = 0, OpenGoldPopup = 1, Gold = 2, Ad = 3 };

constexpr auto EnumNames(CharacterUpgradeMethod) {
    using M = CharacterUpgradeMethod;
    using E = engine::EnumEntry<M>;
    return std::array{E{M::Inventory, "Inventory"}, E{M::OpenGoldPopup, "OpenGoldPopup"},
                      E{M::Gold, "Gold"}, E{M::Ad, "Ad"}};
}

class CharacterUpgradeViewModel;
class CharacterUpgradeView;

class CharacterUpgradeModel {
public:
    using Character = CharacterUpgradeManager::Character;
    using Kind = Managers::Equipments_Enum;

    static constexpr const char* kPictureFolder = "CharacterIcons/UpgradeView/";
    static constexpr float kInfoPanelSeconds = 0.12f;

    /// Takes the screen's view model from the screen registry.
    CharacterUpgradeModel();

    // ---- the row and the selection ----
    /// Empties the button list (the view model fills it).
    void ClearButtons() { _buttons.clear(); }
    void AddButton(engine::Ref<CharacterButton> button) { _buttons.push_back(std::move(button)); }
    /// The first button showing `character` becomes the selected one; then a refresh.
    void Select(const Character& character);
    [[nodiscard]] Character SelectedData() const;
    void InitButton(const Character& character, CharacterButton& button);
    void SetButtonsStates();

    // ---- refresh ----
    /// The panels, the texts of the next level and the upgrade method.
    void Initialize();
    void SetUpgradePanelsState();
    void UpdatePurchaseButtonVisuals(const Character& character);

    // ---- actions ----
    /// Acts by the current method for the selected character.
    void UpgradeCharacter();
    void UpgradeWithInventory();
    /// Only with the gold price at hand: what Money and badges there are, plus the gold price.
    void UpgradeWithGold();
    void UpgradeWithAd();
    void Upgrade(int money, int badge, int gold);
    /// Opens the missing-resources popup for the selected character's next level.
    void InitializeMissingPanel();
    void Equip();
    /// Money covers the selected character's price and it is not owned.
    [[nodiscard]] bool CanPurchase() const;
    void PurchaseCharacter();
    void TryPurchaseCharacterWithRewardedAndUpdateVisuals();
    void OpenResourcesPanel();
    /// "UnlockCharacter" to the cloud-analytics back-end.
    static void SendAnalyticsEvent(const Models::CharacterData& character,
                                   const std::string& unlockTypeString, int cost);

    // ---- med-kit panel ----
    void OpenEquipmentInfoPanel(Kind kind);
    void CloseEquipmentInfoPanel();
    void InitializeEquipmentPanel(Kind kind);
    void BuyEquipment(Kind kind);
    void SetEquipmentCountText(Kind kind);
    void UpdateAllEquipmentCountTexts();

    // ---- state ----
    [[nodiscard]] const std::vector<engine::Ref<CharacterButton>>& Buttons() const {
        return _buttons;
    }

    CharacterUpgradeMethod currentUpgradeMethod = CharacterUpgradeMethod::Inventory;

private:
    [[nodiscard]] CharacterUpgradeView* View() const;

    Screens::ViewModelLink<CharacterUpgradeViewModel> _viewModel;
    engine::Ref<CharacterButton> _lastSelectedButton;
    std::vector<engine::Ref<CharacterButton>> _buttons;
};
