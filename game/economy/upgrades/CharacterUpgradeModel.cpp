/*
 * Runs the character screen around one selected button, whose character the upgrade, equip and
 * purchase actions work on. Initialize decides what the upgrade button will do and stores it in
 * currentUpgradeMethod; UpgradeCharacter later acts on that stored value, so Initialize has to run
 * again after a change of selection, level or counters. When money or badges are short, the
 * missing-resources popup sets another method and calls UpgradeCharacter again. The equipment
 * panel has its own cycle of opening, buying and closing, and closing it refreshes the upgrade
 * part, since both draw on Money.
 */
#include "game/economy/upgrades/CharacterUpgradeModel.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/text/Format.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/upgrades/CharacterUpgradeViewModel.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

using Managers::Resources_Enum;
using Row = CharacterUpgradeManager::Row;

int Counter(Resources_Enum type) {
    return CharacterUpgradeManager::Counter(type);
}

/// What a gold upgrade takes of a counter: the cost, at most what the counter
/// holds, and nothing from a counter below 0 (that would pay the player).
int Charge(int cost, Resources_Enum type) {
    // For a cost of 500, a counter of 320 gives 320 and a counter of 900 gives 500; a counter of
    // -5 makes the inner minimum -5, which the outer maximum lifts to 0.
    return std::max(0, std::min(cost, Counter(type)));
}

template <class TWidget>
void Show(const engine::Ref<TWidget>& widget, bool show) {
    // Switches the widget's whole game object, so its children disappear with it.
    if (widget) widget->gameObject()->SetActive(show);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void SetColor(const engine::Ref<engine::ui::Text>& text, bool good, engine::Color goodColor) {
    if (text) text->SetColor(good ? goodColor : engine::Color::red());
}

/// "have/cost", white when covered, red when not; whether it is covered.
bool CostText(const engine::Ref<engine::ui::Text>& text, int have, int cost) {
    // 3 of 5 gives "3/5" in red and false; 5 of 5 gives "5/5" in white and true.
    SetText(text, std::to_string(have) + "/" + std::to_string(cost));
    SetColor(text, have >= cost, engine::Color::white());
    return have >= cost;
}

void ScalePanel(const engine::Ref<engine::GameObject>& panel, float end) {
    if (!panel) return;
    auto& t = panel->transform();
    // A panel closed while still opening would otherwise have two tweens pulling its scale to
    // different ends.
    engine::Tweens::Kill(t);
    // Ignoring the time scale lets the panel move even while game time is stopped.
    engine::TweenLocalScale(t, end, CharacterUpgradeModel::kInfoPanelSeconds)
        ->SetEase(engine::Ease::InSine)
        .SetIgnoreTimeScale();
}

engine::Ref<CharacterUpgradeManager> Characters() {
    return CharacterUpgradeManager::Instance();
}

}  // namespace

CharacterUpgradeModel::CharacterUpgradeModel()
    : _viewModel(CharacterUpgradeViewModel::Registered()) {}

// Looks the view up afresh through the link at each call, and gives null once the view model is
// gone. The pointer owns nothing, so it is used within one call and not stored; callbacks that run
// later capture the link instead.
CharacterUpgradeView* CharacterUpgradeModel::View() const {
    const auto viewModel = _viewModel.Get();
    return viewModel ? viewModel->View().get() : nullptr;
}

// ---- the row and the selection ----

CharacterUpgradeModel::Character CharacterUpgradeModel::SelectedData() const {
    // Null until a button has been selected, which the methods below treat as nothing to do.
    return _lastSelectedButton ? _lastSelectedButton->GetData() : nullptr;
}

// Moves the selection to the button holding `character`, then redraws the row and the upgrade
// part. If no button holds it, the earlier selection stays and is redrawn. The selection has to be
// stored before the redraw, because InitButton finds the selected button by comparing with
// SelectedData.
void CharacterUpgradeModel::Select(const Character& character) {
    for (const auto& button : _buttons)
        if (button && button->GetData() == character) {
            _lastSelectedButton = button;
            break;
        }
    SetButtonsStates();
    Initialize();
}

void CharacterUpgradeModel::InitButton(const Character& character, CharacterButton& button) {
    button.InitializeVisuals(character);
    // The null test matters when nothing is selected: a button without a character would otherwise
    // equal the empty selection and be drawn as selected.
    button.SetButtonState(character && character == SelectedData());
    // A character not yet reached by level gets no listener here, so it cannot be selected by this
    // route. The listener goes through the link, and a press after the screen is gone does
    // nothing.
    if (character && character->IsReachedLevel()) {
        const auto link = _viewModel;
        button.AddListener([link, character] {
            if (const auto viewModel = link.Get()) viewModel->Model().Select(character);
        });
    }
}

void CharacterUpgradeModel::SetButtonsStates() {
    for (const auto& button : _buttons)
        if (button && button->GetData()) InitButton(button->GetData(), *button);
}

// ---- refresh ----

void CharacterUpgradeModel::SetUpgradePanelsState() {
    // Picks which controls fit the selected character. Not owned shows the purchase button; owned
    // but not equipped shows the equip button; owned and equipped shows the upgrade button, or at
    // the top level the max panel in its place. The arrow also needs the next upgrade to be
    // affordable, by gold included.
    auto* view = View();
    const auto& characters = Characters();
    const auto character = SelectedData();
    if (!view || !characters || !character) return;
    const bool owned = character->IsPurchased();
    const bool max = character->IsMax();
    const bool equipped = characters->IsEquipped(character);
    Show(view->upgradeButton, owned && equipped && !max);
    Show(view->purchaseButton, !owned);
    Show(view->equipButton, owned && !equipped);
    Show(view->upgradeArrow, characters->CanUpgrade(character) && equipped);
    Show(view->maxViewPanel, max && owned && equipped);
    // The price is drawn only while its button is visible; the colour and the button both follow
    // CanPurchase, so a green price means a usable button.
    if (!owned) {
        UpdatePurchaseButtonVisuals(character);
        if (view->purchaseButton) view->purchaseButton->SetInteractable(CanPurchase());
    }
}

void CharacterUpgradeModel::UpdatePurchaseButtonVisuals(const Character& character) {
    auto* view = View();
    if (!view || !character) return;
    SetText(view->priceText, std::to_string(character->BuyMoney));
    SetColor(view->priceText, CanPurchase(), engine::Color::green());
}

void CharacterUpgradeModel::Initialize() {
    // Runs before the checks below, and makes its own, so the panels follow the selection in the
    // same refresh as the texts.
    SetUpgradePanelsState();
    auto* view = View();
    const auto character = SelectedData();
    if (!view || !character) return;
    const auto maxRow = CharacterUpgradeManager::GetMaxData(*character);
    const auto nextRow = CharacterUpgradeManager::GetNextData(*character);
    const int health = character->Health();
    // Shows the level the upgrade leads to; with no next row it shows the level already reached.
    SetText(view->upgradeButtonLevelText,
            SelectionButton::LevelText("LVL. {x}",
                                       nextRow ? nextRow->level : character->CurrentLevel()));
    SetText(view->healthSliderText,
            LocalizationManager::Text("Health") + ": " + std::to_string(health));
    // Health 120 with 150 in the next row gives "+ 30"; with no next row the text is emptied, so
    // the gain of a character shown earlier does not linger.
    SetText(view->healthUpgradeIncreaseText,
            nextRow ? "+ " + std::to_string(nextRow->health - health) : std::string());
    // The bar is a share of the last row's health: 120 of 400 gives 0.3. The casts keep the
    // division from rounding down to 0, and a last row with health 0 leaves the bar as it was.
    if (view->healthBarSlider && maxRow && maxRow->health != 0)
        view->healthBarSlider->SetValue(static_cast<float>(health) /
                                        static_cast<float>(maxRow->health));
    if (nextRow) {
        SetText(view->moneyCostText, std::to_string(nextRow->MoneyCost));
        const bool money = Counter(Resources_Enum::Money) >= nextRow->MoneyCost;
        SetColor(view->moneyCostText, money, engine::Color::white());
        SetText(view->fighterBadgeCostText, std::to_string(nextRow->FighterBadgeCost));
        const bool badges = Counter(Resources_Enum::FighterBagde) >= nextRow->FighterBadgeCost;
        SetColor(view->fighterBadgeCostText, badges, engine::Color::white());
        // Gold at 0 still opens the popup: it also offers the video.
        const bool usable = (money && badges) || Counter(Resources_Enum::Gold) >= 0;
        // Inventory needs both costs covered. With costs of 200 money and 5 badges, holding 250
        // and 4 selects OpenGoldPopup, just as being short of both would.
        if (usable)
            currentUpgradeMethod = money && badges ? CharacterUpgradeMethod::Inventory
                                                   : CharacterUpgradeMethod::OpenGoldPopup;
        if (view->upgradeButton) view->upgradeButton->SetInteractable(usable);
    }
    if (view->characterImage)
        view->characterImage->SetSprite(engine::Resources::Load<engine::ui::Sprite>(
            kPictureFolder + engine::EnumToString(character->ItemIcon)));
}

// ---- actions ----

void CharacterUpgradeModel::UpgradeCharacter() {
    // Initialize chooses between Inventory and OpenGoldPopup; Gold and Ad come from the popup's
    // actions, which set the method right before calling this.
    switch (currentUpgradeMethod) {
        case CharacterUpgradeMethod::Inventory:
            UpgradeWithInventory();
            break;
        case CharacterUpgradeMethod::OpenGoldPopup:
            InitializeMissingPanel();
            break;
        case CharacterUpgradeMethod::Gold: {
            const auto& characters = Characters();
            // Gold is checked at the moment of the upgrade, because Initialize chooses the popup
            // without comparing gold with the price.
            if (characters && Counter(Resources_Enum::Gold) >= characters->UpgradeGoldPrice)
                UpgradeWithGold();
            break;
        }
        case CharacterUpgradeMethod::Ad:
            UpgradeWithAd();
            break;
    }
}

void CharacterUpgradeModel::UpgradeWithInventory() {
    const auto character = SelectedData();
    const auto row = character ? CharacterUpgradeManager::TakeCostData(*character) : std::nullopt;
    if (!row) return;
    // The row is read before the upgrade, since afterwards the same lookup would give the cost of
    // the level after it. Initialize then shows that new cost and chooses the method again.
    Upgrade(row->MoneyCost, row->FighterBadgeCost, 0);
    Initialize();
}

void CharacterUpgradeModel::UpgradeWithGold() {
    const auto& characters = Characters();
    const auto character = SelectedData();
    const auto row = character ? CharacterUpgradeManager::TakeCostData(*character) : std::nullopt;
    if (!row || !characters) return;
    // The gold price comes on top of what the counters can give. With costs of 500 money and 8
    // badges, a player holding 320 and 10 pays 320 money, 8 badges and the gold price; the missing
    // 180 money is waived.
    Upgrade(Charge(row->MoneyCost, Resources_Enum::Money),
            Charge(row->FighterBadgeCost, Resources_Enum::FighterBagde),
            characters->UpgradeGoldPrice);
    Initialize();
}

void CharacterUpgradeModel::UpgradeWithAd() {
    // Costs nothing, yet the three cost events are still raised with 0, and listeners have to
    // accept that.
    Upgrade(0, 0, 0);
    Initialize();
}

void CharacterUpgradeModel::Upgrade(int money, int badge, int gold) {
    const auto& characters = Characters();
    const auto character = SelectedData();
    if (!characters || !character) return;
    // The current method's name is reported as the upgrade type, so Initialize, which may change
    // the method, has to run after this and not before.
    characters->UpgradeCharacterData(character, money, badge, gold,
                                     engine::EnumToString(currentUpgradeMethod));
}

void CharacterUpgradeModel::InitializeMissingPanel() {
    auto* view = View();
    const auto& characters = Characters();
    const auto character = SelectedData();
    if (!view || !characters || !character || !view->missingResourcesPopup) return;
    const auto row = CharacterUpgradeManager::TakeCostData(*character);
    if (!row) return;
    // The popup sets the method for the upgrade it starts; closing it sets it back.
    const auto link = _viewModel;
    const auto withMethod = [link](CharacterUpgradeMethod method,
                                   bool upgrade) -> MissingPopup::Action {
        // The method is set before the upgrade because UpgradeCharacter branches on it. The
        // actions hold the link, so one that runs after the screen is gone does nothing.
        return [link, method, upgrade] {
            const auto viewModel = link.Get();
            if (!viewModel) return;
            viewModel->Model().currentUpgradeMethod = method;
            if (upgrade) viewModel->Model().UpgradeCharacter();
        };
    };
    // The shortfalls are plain differences and can be 0 or negative: a cost of 200 with 250 held
    // passes -50, meaning that this resource is covered.
    view->missingResourcesPopup->OpenWith(
        withMethod(CharacterUpgradeMethod::Gold, true),
        withMethod(CharacterUpgradeMethod::Ad, true),
        withMethod(CharacterUpgradeMethod::OpenGoldPopup, false),
        row->MoneyCost - Counter(Resources_Enum::Money), -1,
        row->FighterBadgeCost - Counter(Resources_Enum::FighterBagde),
        characters->UpgradeGoldPrice);
}

void CharacterUpgradeModel::Equip() {
    const auto& characters = Characters();
    if (!characters) return;
    characters->EquipCharacter(SelectedData());
    SetUpgradePanelsState();
    // The whole row is redrawn, because equipping changes two buttons: the one equipped now and
    // the one equipped before.
    SetButtonsStates();
}

bool CharacterUpgradeModel::CanPurchase() const {
    const auto character = SelectedData();
    return character && !character->IsPurchased() &&
           Counter(Resources_Enum::Money) >= character->BuyMoney;
}

void CharacterUpgradeModel::PurchaseCharacter() {
    if (!CanPurchase()) return;
    const auto character = SelectedData();
    const int cost = character->BuyMoney;
    // The price goes out before the character becomes owned. The resources manager applies it at
    // once, so the redraw below already sees both the smaller counter and the new owner state.
    // With a price of 1000 the event carries -1000, while the analytics get the positive 1000.
    CharacterUpgradeManager::OnCharacterPurchased(Resources_Enum::Money, -cost);
    character->Purchase();
    SendAnalyticsEvent(*character, "Purchase", cost);
    SetUpgradePanelsState();
    SetButtonsStates();
}

void CharacterUpgradeModel::TryPurchaseCharacterWithRewardedAndUpdateVisuals() {
    const auto& characters = Characters();
    const auto character = SelectedData();
    if (!characters || !character) return;
    const auto link = _viewModel;
    // The character is captured rather than read from the selection later, as the player may have
    // selected another one by the time the video ends. The redraw needs the screen, but the unlock
    // is reported even if the screen is gone.
    characters->TryPurchaseCharacterWithRewarded(character, [link, character] {
        if (const auto viewModel = link.Get()) {
            viewModel->Model().SetUpgradePanelsState();
            viewModel->Model().SetButtonsStates();
        }
        SendAnalyticsEvent(*character, "Rewarded", 0);
    });
}

void CharacterUpgradeModel::OpenResourcesPanel() {
    if (const auto popup = Managers::ResourcesViewModel::Registered()) popup->Open({});
}

void CharacterUpgradeModel::SendAnalyticsEvent(const Models::CharacterData& character,
                                               const std::string& unlockTypeString, int cost) {
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    parameters.insert_or_assign("Character_Name",
                                engine::Value(engine::EnumToString(character.CharacterType)));
    parameters.insert_or_assign("Unlock_Type", engine::Value(unlockTypeString));
    // The cost is sent as text, so a video unlock reports "0".
    parameters.insert_or_assign("Unlock_Cost", engine::Value(std::to_string(cost)));
    Screens::SendCloudEvent("UnlockCharacter", parameters);
}

// ---- med-kit panel ----

void CharacterUpgradeModel::OpenEquipmentInfoPanel(Kind kind) {
    auto* view = View();
    if (!view) return;
    ScalePanel(view->infoPanel, 1.0f);
    InitializeEquipmentPanel(kind);
    if (view->equipmentBuyButton) {
        const auto link = _viewModel;
        // The listener fixes the kind for this opening. Closing removes it, so that the next
        // opening does not also buy the kind shown before.
        view->equipmentBuyButton->onClick().AddListener(engine::Delegate<void()>([link, kind] {
            if (const auto viewModel = link.Get()) viewModel->Model().BuyEquipment(kind);
        }));
    }
}

void CharacterUpgradeModel::CloseEquipmentInfoPanel() {
    auto* view = View();
    if (!view) return;
    ScalePanel(view->infoPanel, 0.0f);
    if (view->equipmentBuyButton) view->equipmentBuyButton->onClick().RemoveAllListeners();
    if (const auto& equipment = Managers::EquipmentManager::Instance()) equipment->SetDatasToPref();
    UpdateAllEquipmentCountTexts();
    // Money spent in the panel may leave the next upgrade uncovered, so its colours and method are
    // worked out again.
    Initialize();
}

void CharacterUpgradeModel::InitializeEquipmentPanel(Kind kind) {
    auto* view = View();
    const auto& equipment = Managers::EquipmentManager::Instance();
    const auto data = equipment ? equipment->GetData(kind) : nullptr;
    if (!view || !data) return;
    // Both results are stored before they are combined. Calling CostText inside the condition
    // would skip the plaster text whenever money is short.
    const bool money =
        CostText(view->equipmentMoneyCostText, Counter(Resources_Enum::Money), data->MoneyCost);
    const bool plasters = CostText(view->equipmentPlasterCostText, Counter(Resources_Enum::Plaster),
                                   data->PlasterCost);
    if (view->equipmentBuyButton)
        view->equipmentBuyButton->SetInteractable(money && plasters && !data->IsMaxedOut());
    SetText(view->equipmentNameText, LocalizationManager::Text(data->Name));
    SetText(view->equipmentDescriptionText, LocalizationManager::Text(data->Description));
    SetText(view->equipmentCountText,
            foundation::Format("{0} : {1}", LocalizationManager::Text("Count"),
                               engine::Value(data->CurrentCount)));
    if (view->equipmentIcon) view->equipmentIcon->SetSprite(data->Icon);
    Show(view->equipmentMaxViewPanel, data->IsMaxedOut());
}

void CharacterUpgradeModel::BuyEquipment(Kind kind) {
    if (const auto& equipment = Managers::EquipmentManager::Instance())
        equipment->PurchaseEquipment(kind);
    // Redrawn whatever came of the purchase: the costs, the count and the button are read again,
    // so the button goes dead as soon as a cost is no longer covered or the maximum is reached.
    InitializeEquipmentPanel(kind);
    SetEquipmentCountText(kind);
}

void CharacterUpgradeModel::SetEquipmentCountText(Kind kind) {
    auto* view = View();
    const auto& equipment = Managers::EquipmentManager::Instance();
    // Only the med-kit has a count text on this screen; other kinds are ignored, which lets
    // UpdateAllEquipmentCountTexts pass every entry of the list.
    if (!view || !equipment || kind != Kind::MedKit) return;
    SetText(view->medKitCountText, std::to_string(equipment->GetCount(kind)));
}

void CharacterUpgradeModel::UpdateAllEquipmentCountTexts() {
    const auto& equipment = Managers::EquipmentManager::Instance();
    if (!equipment) return;
    for (const auto& entry : equipment->EquipmentsList.Entries()) SetEquipmentCountText(entry.key);
}
