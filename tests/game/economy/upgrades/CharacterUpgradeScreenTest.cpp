// The character screen of the packaged game scene as a player meets it: the
// packaged characters, their tables and pictures wired to the manager and the
// screen; the row of buttons and their labels; buying, equipping and
// upgrading; the missing-resources popup with both missing groups and its way
// to the store; the med-kit panel; and the current character's health and
// colour reaching the player at a level start.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WeaponTesting.h"
#include "engine/core/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/economy/upgrades/CharacterUpgradeViewModel.h"
#include "game/economy/upgrades/UpgradePopupArrowIconAnimation.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace {

using namespace weapon_testing;
using Charge = std::pair<Resources_Enum, int>;
using Character = CharacterUpgradeManager::Character;
using Managers::Equipments_Enum;

// An empty reference counts as not shown, so a false result alone does not prove that the widget
// exists; the wiring test checks that separately. Because the whole hierarchy is asked, a widget
// under an inactive parent is not shown either.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}
// The same question for a reference to a component, answered through the game object that carries
// it.
template <class TWidget>
bool Shown(const engine::Ref<TWidget>& widget) {
    return widget && widget->gameObject()->activeInHierarchy();
}

// The index is the child's place under the button, so reordering the children in the scene changes
// which text comes back. On the popup's upgrade button, 0 is the text that turns red or white and
// 1 is the caption.
engine::Ref<engine::ui::Text> ChildText(const engine::ui::Button& button, int index) {
    return button.transform().GetChild(index).GetComponent<engine::ui::Text>();
}

// Sets absolute values, and negative ones are used on purpose by some tests. The tests follow it
// with Reopen() or Select(), so that the labels they read are built from the new counters.
void SetCharacterCounts(int money, int badges, int gold) {
    SetCount(Resources_Enum::Money, money);
    SetCount(Resources_Enum::FighterBagde, badges);
    SetCount(Resources_Enum::Gold, gold);
}

// The accessors look the screen and the manager up at each call instead of keeping them, so a test
// can use them after any scene load. They dereference what they find, so the scene must be loaded
// first.
class CharacterScreenTest : public flow_testing::FlowTest {
protected:
    /// The scene with its screens, the counters' first frame, then the screen opened.
    void Open() {
        LoadScene();
        Step();
        // Subscribed before the screen opens, so no upgrade made through it is missed. Amounts are
        // signed: a payment arrives as a negative number, and an upgrade that takes no gold still
        // reports gold with 0.
        CharacterUpgradeManager::CharacterUpgraded() +=
            [this](Resources_Enum r, int n) { charged.emplace_back(r, n); };
        Reopen();
    }
    /// Closes the screen when open, then opens it: every opening refreshes it.
    void Reopen() {
        // Closing takes real time, so the view must be inactive before it is opened again. A
        // failed ASSERT here leaves only this helper, not the test that called it.
        if (Screen()->View()->IsActive()) {
            Screen()->Close({});
            ASSERT_TRUE(StepRealUntil([] { return !Screen()->View()->IsActive(); }, 2.0));
        }
        // Tests read labels and click buttons only once the view reports that it is fully opened.
        Screen()->Open({});
        ASSERT_TRUE(StepRealUntil([] { return Screen()->View()->IsOpened(); }, 2.0));
    }
    [[nodiscard]] static engine::Ref<CharacterUpgradeViewModel> Screen() {
        return CharacterUpgradeViewModel::Registered();
    }
    [[nodiscard]] static CharacterUpgradeView& View() { return *Screen()->View(); }
    [[nodiscard]] static CharacterUpgradeModel& Model() { return Screen()->Model(); }
    [[nodiscard]] static CharacterUpgradeManager& Characters() {
        return *CharacterUpgradeManager::Instance();
    }
    // Gives null when no character has the key. The tests dereference the result directly, so the
    // keys they pass must exist in the packaged scene.
    [[nodiscard]] static Character Named(const std::string& saveKey) {
        for (const auto& character : Characters().AllCharacters)
            if (character->GetSaveKey() == saveKey) return character;
        return nullptr;
    }
    // Matches by identity of the character, not by its name or key, and gives an empty reference
    // when the row has no button for it.
    [[nodiscard]] static engine::Ref<CharacterButton> ButtonOf(const Character& character) {
        for (const auto& button : Model().Buttons())
            if (button->GetData() == character) return button;
        return {};
    }
    // Goes through the event system instead of calling the model, so the wiring from the button to
    // its action is tested as well.
    static void Click(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        engine::ui::EventSystem::Current().SimulateClick(*button);
    }
    // The namespace must be spelled out: inside the class, this member's name hides the free
    // function of the same name.
    [[nodiscard]] std::vector<flow_testing::Params> Sent(const std::string& name) const {
        return weapon_testing::Sent(analytics, name);
    }

    // Every reported change in order of arrival. Tests compare the whole list, so an extra,
    // missing or reordered charge fails them.
    std::vector<Charge> charged;
};

// Loads the scene without Open(), because the state to check is the one before any opening:
// template off, info panel at scale zero, popup inactive.
TEST_F(CharacterScreenTest, ThePackagedSceneWiresCharactersTablesPicturesScreenAndPopup) {
    LoadScene();
    Step();
    const auto& characters = Characters();
    // A fatal check, since the default character is dereferenced further down.
    ASSERT_TRUE(characters.DefaultCharacter);
    ASSERT_EQ(characters.AllCharacters.size(), 7U);
    EXPECT_EQ(characters.AllCharacters.front(), characters.DefaultCharacter) << "shown first";
    EXPECT_EQ(characters.UpgradeGoldPrice, 50);
    ASSERT_TRUE(characters.healthbarImage) << "the in-level health bar's icon";
    std::vector<std::string> keys;
    for (const auto& character : characters.AllCharacters) {
        ASSERT_TRUE(character && character->CharacterSettings);
        SCOPED_TRACE(character->GetSaveKey());
        keys.push_back(character->GetSaveKey());
        const auto& table = character->CharacterSettings->CharacterData.Entries();
        // Row 0 is the starting level and row 1 the first upgrade, whose costs are read below, so
        // two rows are the least a character can have.
        ASSERT_GE(table.size(), 2U);
        for (std::size_t row = 0; row < table.size(); ++row) {
            // A gap or a repeated key shows up here: keys 0, 1, 3 fail at row 2, where 3 is
            // compared with 2.
            EXPECT_EQ(table[row].key, static_cast<int>(row)) << "consecutive from 0";
            EXPECT_GT(table[row].value.health, 0);
            // Row 0 has nothing before it to compare with. Health must grow strictly, so that the
            // gain shown for an upgrade, next health minus current health, is above 0.
            if (row > 0) {
                EXPECT_GT(table[row].value.health, table[row - 1].value.health);
            }
        }
        EXPECT_GT(table[1].value.MoneyCost, 0);
        EXPECT_GT(table[1].value.FighterBadgeCost, 0);
        // One icon name serves three pictures, so a sprite of that name must exist in each folder;
        // a new character needs all three.
        for (const char* folder :
             {"CharacterIcons/HealthBar/", "CharacterIcons/Button/", "CharacterIcons/UpgradeView/"})
            EXPECT_TRUE(engine::Resources::Load<engine::ui::Sprite>(
                folder + engine::EnumToString(character->ItemIcon)))
                << folder;
        // The default character is owned from the start and needs no price. For the others, a
        // minimum level above 0 also keeps "minimum - 1", used as the last played level in other
        // tests, from going negative.
        if (character != characters.DefaultCharacter) {
            EXPECT_GT(character->BuyMoney, 0);
            EXPECT_GT(character->AvailableMinLevel, 0);
        }
    }
    // Sorting puts equal keys side by side, where adjacent_find sees them. Two characters with one
    // key would share their saved purchase and level, since both preference names are built from
    // it.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "save keys differ";
    // Compares addresses, so it relies on loading one path twice giving the same sprite object.
    EXPECT_EQ(characters.healthbarImage->sprite().get(),
              engine::Resources::Load<engine::ui::Sprite>(
                  "CharacterIcons/HealthBar/" +
                  engine::EnumToString(characters.DefaultCharacter->ItemIcon))
                  .get());

    // The screen is registered with every widget, the popup and the med-kit panel inside it.
    ASSERT_TRUE(Screen());
    const auto& view = View();
    for (const auto& text :
         {view.upgradeButtonLevelText, view.healthSliderText, view.healthUpgradeIncreaseText,
          view.moneyCostText, view.fighterBadgeCostText, view.priceText, view.medKitCountText,
          view.equipmentNameText, view.equipmentDescriptionText, view.equipmentCountText,
          view.equipmentMoneyCostText, view.equipmentPlasterCostText})
        EXPECT_TRUE(text);
    for (const auto& button :
         {view.upgradeButton, view.resourcesButton, view.equipButton, view.purchaseButton,
          view.rewardedButton, view.medKitButton, view.equipmentBuyButton, view.closePanelButton,
          view.backgroundBlockerButton})
        EXPECT_TRUE(button);
    EXPECT_TRUE(view.charactersPanel && view.characterButton && view.characterImage &&
                view.healthBarSlider && view.upgradeArrow && view.maxViewPanel && view.infoPanel &&
                view.equipmentIcon && view.equipmentMaxViewPanel);
    EXPECT_TRUE(view.upgradeArrow->GetComponent<UpgradePopupArrowIconAnimation>());
    // Being a child, it disappears whenever the buy button is switched off, with no code of its
    // own to hide it.
    EXPECT_TRUE(view.rewardedButton->transform().IsChildOf(view.purchaseButton->transform()))
        << "the video offer goes with the buy button";
    // Asks for the object's own flag, so an inactive parent cannot make the check pass.
    EXPECT_FALSE(view.characterButton->gameObject()->activeSelf()) << "the template sleeps";
    // The info panel is hidden by its scale and not by its active flag; the med-kit test waits for
    // the scale to reach one.
    EXPECT_EQ(view.infoPanel->transform().localScale(), engine::Vector3::zero());
    const auto& popup = view.missingResourcesPopup;
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->transform().IsChildOf(Screen()->transform()));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Fatal, because the next check dereferences the upgrade button to reach its two texts.
    ASSERT_TRUE(popup->UpgradeButton && popup->UpgradeButtonWithAd && popup->ExitButton &&
                popup->BackgroundButton && popup->MoneyNumber && popup->ResourceNumber &&
                popup->GoldNumber && popup->ResourceImage && popup->Table);
    EXPECT_TRUE(ChildText(*popup->UpgradeButton, 0) && ChildText(*popup->UpgradeButton, 1));
    EXPECT_NE(popup, WeaponUpgradeViewModel::Registered()->View()->missingResourcesPopup)
        << "each screen has its own popup";
    for (const char* key : {"Selected", "READY", "Buy", "LVL. {x}", "Health", "Count"})
        EXPECT_FALSE(LocalizationManager::Text(key).empty()) << key;
    EXPECT_EQ(LocalizationManager::Text("Health"), "Health");
}

// Uses the last played level and a direct purchase to bring characters into each state, then reads
// the labels after a fresh opening.
TEST_F(CharacterScreenTest, AFreshInstallOwnsAndEquipsTheDefaultAndTheRowTellsEachState) {
    Open();
    const auto& characters = Characters();
    const auto fallback = characters.DefaultCharacter;
    EXPECT_EQ(characters.ActiveCharacter, fallback);
    EXPECT_EQ(characters.TakeCurrentCharacterData(), fallback);
    EXPECT_TRUE(fallback->IsPurchased());
    // Ownership of the default is also written to the preferences, not only held in memory.
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchased" + fallback->GetSaveKey()), 1);
    for (const auto& character : characters.AllCharacters) {
        EXPECT_EQ(character->CurrentLevel(), 0);
        if (character != fallback) {
            EXPECT_FALSE(character->IsPurchased());
        }
    }

    // One button per character, in list order, in a row as wide as they are.
    const auto& buttons = Model().Buttons();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(buttons.size(), characters.AllCharacters.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetData(), characters.AllCharacters[i]);
        EXPECT_EQ(buttons[i]->transform().parent(), &View().charactersPanel->transform());
    }
    const auto& grid = *View().charactersPanel;
    // There is one gap fewer than there are buttons: seven buttons take 7 cell widths and 6
    // spacings.
    const float n = static_cast<float>(buttons.size());
    EXPECT_FLOAT_EQ(grid.GetComponent<engine::ui::RectTransform>()->rect().width,
                    grid.cellSize.x * n + grid.spacing.x * (n - 1));
    EXPECT_EQ(Model().SelectedData(), fallback) << "the first opening selects the current one";
    EXPECT_EQ(buttons[0]->Icon->sprite().get(),
              engine::Resources::Load<engine::ui::Sprite>("CharacterIcons/Button/CharacterDefault")
                  .get());

    // Labels by state: locked by level, equipped, owned, for sale.
    const auto late = characters.AllCharacters.back();
    const auto early = Named("character_1");
    // The gap between the two minimums is what lets one level setting unlock the early character
    // while the late one stays locked.
    ASSERT_GT(late->AvailableMinLevel, early->AvailableMinLevel);
    // A minimum of 5 is already met when the last played level is 4, so this is the lowest value
    // that unlocks the early character.
    PlayerData::SetLastPlayedLevel(early->AvailableMinLevel - 1);
    // Makes the character owned without going through the screen, and without equipping it, which
    // is the state labelled READY.
    early->Purchase();
    Reopen();
    EXPECT_EQ(ButtonOf(fallback)->SelectedText->text(), "Selected") << "not upper-cased";
    EXPECT_TRUE(Shown(ButtonOf(fallback)->Equiped));
    EXPECT_FALSE(Shown(ButtonOf(fallback)->Ready));
    EXPECT_EQ(ButtonOf(early)->SelectedText->text(), "READY");
    EXPECT_TRUE(Shown(ButtonOf(early)->Ready));
    EXPECT_FALSE(Shown(ButtonOf(early)->Lock)) << "reached one level before its minimum";
    EXPECT_EQ(ButtonOf(late)->SelectedText->text(),
              "LVL. " + std::to_string(late->AvailableMinLevel));
    EXPECT_TRUE(Shown(ButtonOf(late)->Lock));
    Click(ButtonOf(late)->ButtonComponent);
    EXPECT_EQ(Model().SelectedData(), fallback) << "a locked character does nothing";
    // Now the late character's minimum is met too. It is still not owned, so its label changes
    // from the level to the offer to buy.
    PlayerData::SetLastPlayedLevel(late->AvailableMinLevel - 1);
    Reopen();
    EXPECT_EQ(ButtonOf(late)->SelectedText->text(), "Buy");
    Click(ButtonOf(late)->ButtonComponent);
    // Selecting only moves the marker and the panel to that character; it neither buys nor equips
    // it.
    EXPECT_EQ(Model().SelectedData(), late);
    EXPECT_TRUE(ButtonOf(late)->Selected->activeSelf());
    EXPECT_FALSE(ButtonOf(fallback)->Selected->activeSelf());
}

TEST_F(CharacterScreenTest, BuyingWithMoneyThenEquippingMovesTheUpgradeToTheNewCharacter) {
    Open();
    const auto hero = Named("character_3");
    // Unlocks the character, and also fixes the level number expected in the analytics below,
    // which is this value plus 1.
    PlayerData::SetLastPlayedLevel(hero->AvailableMinLevel);
    std::vector<Charge> paid;
    // Purchases have their own event, apart from the upgrade event that fills the fixture's list.
    CharacterUpgradeManager::CharacterPurchased() +=
        [&](Resources_Enum r, int n) { paid.emplace_back(r, n); };
    // One unit below the price, the closest case that must still be refused.
    SetCharacterCounts(hero->BuyMoney - 1, 0, 0);
    Model().Select(hero);
    EXPECT_TRUE(Shown(View().purchaseButton));
    EXPECT_TRUE(Shown(View().rewardedButton));
    EXPECT_FALSE(Shown(View().upgradeButton));
    EXPECT_FALSE(Shown(View().equipButton));
    EXPECT_FALSE(View().purchaseButton->interactable());
    EXPECT_EQ(View().priceText->text(), std::to_string(hero->BuyMoney));
    EXPECT_EQ(View().priceText->color(), engine::Color::red());
    // Called directly because the button is off at this point: the model has to refuse by itself
    // and not depend on the button's state.
    Model().PurchaseCharacter();
    EXPECT_FALSE(hero->IsPurchased()) << "refused without the money";

    // Exactly the price is enough. Selecting the character again makes the panel read the new
    // counter and recolour the price.
    SetCharacterCounts(hero->BuyMoney, 0, 0);
    Model().Select(hero);
    EXPECT_EQ(View().priceText->color(), engine::Color::green());
    Click(View().purchaseButton);
    EXPECT_TRUE(hero->IsPurchased());
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchased" + hero->GetSaveKey()), 1);
    EXPECT_EQ(paid, (std::vector<Charge>{{Resources_Enum::Money, -hero->BuyMoney}}));
    EXPECT_EQ(Count(Resources_Enum::Money), 0);
    const auto unlocks = Sent("UnlockCharacter");
    ASSERT_EQ(unlocks.size(), 1U);
    // Comparing the full list of names means an added or dropped parameter fails as well as a
    // renamed one.
    EXPECT_EQ(Names(unlocks[0]), (std::vector<std::string>{"Level_Name", "Character_Name",
                                                           "Unlock_Type", "Unlock_Cost"}));
    EXPECT_EQ(unlocks[0].at("Level_Name"), engine::Value(hero->AvailableMinLevel + 1));
    // The name sent is not the save key: this character is saved as "character_3".
    EXPECT_EQ(unlocks[0].at("Character_Name"), engine::Value("Character3"));
    EXPECT_EQ(unlocks[0].at("Unlock_Type"), engine::Value("Purchase"));
    // The cost is sent as text, not as a number.
    EXPECT_EQ(unlocks[0].at("Unlock_Cost"), engine::Value(std::to_string(hero->BuyMoney)));
    EXPECT_FALSE(Shown(View().purchaseButton));
    EXPECT_TRUE(Shown(View().equipButton)) << "owned, not equipped";
    EXPECT_FALSE(Shown(View().upgradeButton));

    Click(View().equipButton);
    EXPECT_EQ(Characters().ActiveCharacter, hero);
    // The equipped character is remembered by its save key, so renaming a key would lose the
    // player's choice.
    EXPECT_EQ(
        engine::Preferences::GetString(CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY),
        hero->GetSaveKey());
    EXPECT_FALSE(Shown(View().equipButton));
    EXPECT_TRUE(Shown(View().upgradeButton));
    // Both labels change without reopening the screen: equipping has to refresh the button of the
    // character it replaces as well as the new one.
    EXPECT_EQ(ButtonOf(hero)->SelectedText->text(), "Selected");
    EXPECT_EQ(ButtonOf(Characters().DefaultCharacter)->SelectedText->text(), "READY");
    EXPECT_EQ(
        Characters().healthbarImage->sprite().get(),
        engine::Resources::Load<engine::ui::Sprite>("CharacterIcons/HealthBar/Character3").get());
    EXPECT_EQ(
        View().characterImage->sprite().get(),
        engine::Resources::Load<engine::ui::Sprite>("CharacterIcons/UpgradeView/Character3").get());
}

TEST_F(CharacterScreenTest, AnUpgradeWithTheResourcesShowsTheNextLevelAndEndsAtTheTop) {
    Open();
    const auto fallback = Characters().DefaultCharacter;
    // A copy of the level 1 row, so it still describes that level after the click below has made
    // it the current one. Dereferencing it requires that a higher level exists.
    const auto next = *CharacterUpgradeManager::GetNextData(*fallback);
    // Exactly the cost and no gold, to show that an upgrade paid from the inventory needs none.
    SetCharacterCounts(next.MoneyCost, next.FighterBadgeCost, 0);
    Reopen();
    EXPECT_EQ(View().upgradeButtonLevelText->text(), "LVL. " + std::to_string(next.level));
    EXPECT_EQ(View().healthSliderText->text(), "Health: " + std::to_string(fallback->Health()));
    // The gain is a difference, not the new total: going from 100 to 120 health would read "+ 20".
    EXPECT_EQ(View().healthUpgradeIncreaseText->text(),
              "+ " + std::to_string(next.health - fallback->Health()));
    EXPECT_EQ(View().moneyCostText->text(), std::to_string(next.MoneyCost));
    EXPECT_EQ(View().moneyCostText->color(), engine::Color::white());
    EXPECT_EQ(View().fighterBadgeCostText->color(), engine::Color::white());
    EXPECT_TRUE(Shown(View().upgradeArrow));
    EXPECT_EQ(Model().currentUpgradeMethod, CharacterUpgradeMethod::Inventory);
    const auto top = *CharacterUpgradeManager::GetMaxData(*fallback);
    // The bar shows current health as a share of the health at the top level. The casts are needed
    // because a division of integers would give 0 for every level below the top.
    EXPECT_FLOAT_EQ(View().healthBarSlider->value(),
                    static_cast<float>(fallback->Health()) / static_cast<float>(top.health));

    Click(View().upgradeButton);
    EXPECT_EQ(fallback->CurrentLevel(), 1);
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Character" + fallback->GetSaveKey()), 1);
    // The order is fixed: money, badges, gold. Gold is reported even though nothing was taken.
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, -next.MoneyCost},
                                            {Resources_Enum::FighterBagde, -next.FighterBadgeCost},
                                            {Resources_Enum::Gold, 0}}));
    EXPECT_EQ(Count(Resources_Enum::Money), 0);
    EXPECT_EQ(View().healthSliderText->text(), "Health: " + std::to_string(next.health));
    EXPECT_EQ(View().moneyCostText->color(), engine::Color::red()) << "the next row is not covered";
    // The method is chosen again after each upgrade. With the money spent, the next click opens
    // the popup instead of upgrading.
    EXPECT_EQ(Model().currentUpgradeMethod, CharacterUpgradeMethod::OpenGoldPopup);
    const auto upgrades = Sent("UpgradeCharacter");
    ASSERT_EQ(upgrades.size(), 1U);
    EXPECT_EQ(Names(upgrades[0]), (std::vector<std::string>{"Level_Name", "Character_Name",
                                                            "Upgrade_Type", "Character_Level"}));
    EXPECT_EQ(upgrades[0].at("Character_Name"), engine::Value("CharacterDefault"));
    EXPECT_EQ(upgrades[0].at("Upgrade_Type"), engine::Value("Inventory"));
    // The level reported is the one reached, not the one left.
    EXPECT_EQ(upgrades[0].at("Character_Level"), engine::Value(1));

    // The top level: no gain, the current level, the full panel instead of the button.
    fallback->SetLevel(fallback->MaxLevel() + 4);
    EXPECT_EQ(fallback->CurrentLevel(), fallback->MaxLevel()) << "held to the top";
    Reopen();
    // At the top the text is empty rather than "+ 0".
    EXPECT_EQ(View().healthUpgradeIncreaseText->text(), "");
    EXPECT_EQ(View().upgradeButtonLevelText->text(),
              "LVL. " + std::to_string(fallback->MaxLevel()));
    EXPECT_FALSE(Shown(View().upgradeButton));
    EXPECT_TRUE(Shown(View().maxViewPanel));
    EXPECT_FALSE(Shown(View().upgradeArrow));
    EXPECT_FLOAT_EQ(View().healthBarSlider->value(), 1.0f);
}

TEST_F(CharacterScreenTest, BadgesShortWithGoldZeroOpenThePopupWithBothMissingGroups) {
    Open();
    const auto fallback = Characters().DefaultCharacter;
    const auto next = *CharacterUpgradeManager::GetNextData(*fallback);
    const auto& popup = View().missingResourcesPopup;
    // The differences of 20 and 3 are what the popup must show as missing. Gold at -1 is the only
    // thing here that turns the button off, as the next setting repeats the other two with gold at
    // 0.
    SetCharacterCounts(next.MoneyCost - 20, next.FighterBadgeCost - 3, -1);
    Reopen();
    EXPECT_FALSE(View().upgradeButton->interactable()) << "Gold below 0";
    SetCharacterCounts(next.MoneyCost - 20, next.FighterBadgeCost - 3, 0);
    Reopen();
    ASSERT_TRUE(View().upgradeButton->interactable());
    EXPECT_EQ(View().fighterBadgeCostText->color(), engine::Color::red());
    Click(View().upgradeButton);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    // Opening the popup takes nothing; only its own button can do that.
    EXPECT_TRUE(charged.empty());
    // Each group is found as the parent of its number, so the number must stay a direct child of
    // the group that is shown, hidden and moved.
    const auto moneyGroup = popup->MoneyNumber->transform().parent()->gameObject();
    const auto resourceGroup = popup->ResourceNumber->transform().parent()->gameObject();
    EXPECT_TRUE(moneyGroup->activeSelf() && resourceGroup->activeSelf()) << "both missing";
    // Cost minus what is held: holding the cost less 20 leaves 20.
    EXPECT_EQ(popup->MoneyNumber->text(), "20");
    EXPECT_EQ(popup->ResourceNumber->text(), "3");
    EXPECT_EQ(popup->GoldNumber->text(), "50");
    EXPECT_EQ(
        popup->ResourceImage->sprite().get(),
        Managers::ResourcesManager::Instance()->GetSprite(Resources_Enum::FighterBagde).get());
    // With 0 gold against a price of 50 the popup cannot pay, so its button leads to the store and
    // the gold price is red.
    EXPECT_EQ(ChildText(*popup->UpgradeButton, 1)->text(), "GO TO\nSTORE");
    EXPECT_EQ(ChildText(*popup->UpgradeButton, 0)->color(), engine::Color::red());
    ASSERT_TRUE(StepRealUntil(
        [&] { return popup->Table->transform().localScale() == engine::Vector3::one(); }, 1.0))
        << "the panel grows in";

    // Closing: the background goes clear at once, the panel shrinks, then all is restored.
    const auto background = popup->GetComponent<engine::ui::Image>();
    // Read while the popup is open, as closing clears the colour at once and must put this one
    // back at the end.
    const auto dimmed = background->color();
    Click(popup->ExitButton);
    EXPECT_EQ(background->color().a, 0.0f);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "still shrinking";
    ASSERT_TRUE(StepRealUntil([&] { return !popup->gameObject()->activeSelf(); }, 1.0));
    EXPECT_EQ(background->color(), dimmed);
    EXPECT_EQ(Model().currentUpgradeMethod, CharacterUpgradeMethod::OpenGoldPopup);
    EXPECT_EQ(fallback->CurrentLevel(), 0);

    // Only badges missing: the resource group alone at x = 0; the next opening starts
    // from the remembered positions.
    const auto moneyRect = moneyGroup->GetComponent<engine::ui::RectTransform>();
    const auto resourceRect = resourceGroup->GetComponent<engine::ui::RectTransform>();
    const auto moneyAt = moneyRect->anchoredPosition();
    const auto resourceAt = resourceRect->anchoredPosition();
    // If the group already stood at x = 0, the move checked below would prove nothing.
    ASSERT_NE(resourceAt.x, 0.0f);
    SetCharacterCounts(next.MoneyCost, next.FighterBadgeCost - 3, 0);
    Reopen();
    Click(View().upgradeButton);
    EXPECT_FALSE(moneyGroup->activeSelf());
    EXPECT_TRUE(resourceGroup->activeSelf());
    // Only x changes; the height is kept.
    EXPECT_EQ(resourceRect->anchoredPosition(), (engine::Vector2{0.0f, resourceAt.y}));
    SetCharacterCounts(next.MoneyCost - 20, next.FighterBadgeCost - 3, 0);
    Reopen();
    Click(View().upgradeButton);
    // With both missing again, each group must return to its recorded place. Without that reset
    // the resource group would stay at x = 0 from the opening before.
    EXPECT_EQ(moneyRect->anchoredPosition(), moneyAt);
    EXPECT_EQ(resourceRect->anchoredPosition(), resourceAt);
    // The background closes the popup just as the exit button does.
    Click(popup->BackgroundButton);
    ASSERT_TRUE(StepRealUntil([&] { return !popup->gameObject()->activeSelf(); }, 1.0));
}

TEST_F(CharacterScreenTest, WithGoldAtThePriceThePopupUpgradesPayingWhatThereIsPlusGold) {
    Open();
    const auto fallback = Characters().DefaultCharacter;
    const auto next = *CharacterUpgradeManager::GetNextData(*fallback);
    const auto& popup = View().missingResourcesPopup;
    // Gold exactly at the price is enough. Money is 20 short and badges are missing entirely, yet
    // the gold price does not depend on how much is missing.
    SetCharacterCounts(next.MoneyCost - 20, 0, Characters().UpgradeGoldPrice);
    Reopen();
    Click(View().upgradeButton);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ChildText(*popup->UpgradeButton, 1)->text(), "GET&\nUPGRADE");
    EXPECT_EQ(ChildText(*popup->UpgradeButton, 0)->color(), engine::Color::white());
    Click(popup->UpgradeButton);
    EXPECT_EQ(fallback->CurrentLevel(), 1) << "the upgrade runs at once";
    // All the money held is taken, then no badges because there are none, then the fixed 50 gold
    // in place of the rest.
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, -(next.MoneyCost - 20)},
                                            {Resources_Enum::FighterBagde, 0},
                                            {Resources_Enum::Gold, -50}}));
    EXPECT_EQ(Sent("UpgradeCharacter").at(0).at("Upgrade_Type"), engine::Value("Gold"));
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the gold button pulses first";
    // The pulse has two halves, out and back; the extra 0.05 seconds lets the last frame finish.
    StepRealSeconds(2 * MissingPopup::kPulseHalfSeconds + 0.05);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The pulse must end at normal size, as the same button is used at the next opening.
    EXPECT_EQ(popup->UpgradeButton->transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(Count(Resources_Enum::Gold), 0);

    // A counter below 0 gives nothing and takes nothing.
    charged.clear();
    // Paying "what there is" from -30 would add 30 if it were not held at 0. The charge is
    // therefore 0 and the counter stays at -30.
    SetCharacterCounts(-30, 0, Characters().UpgradeGoldPrice);
    Reopen();
    Click(View().upgradeButton);
    Click(popup->UpgradeButton);
    EXPECT_EQ(fallback->CurrentLevel(), 2);
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, 0},
                                            {Resources_Enum::FighterBagde, 0},
                                            {Resources_Enum::Gold, -50}}));
    EXPECT_EQ(Count(Resources_Enum::Money), -30);
}

// Plays through a level first, because the bottom menu has to be active for the switch. It does
// not call Open(), so no charges are collected here.
TEST_F(CharacterScreenTest, GoToStoreSwitchesTheBottomMenuToTheStoreTabWithoutUpgrading) {
    StartFlow();
    WinAndWaitForVictory();
    ContinueToMap();
    // A fatal failure inside the flow helpers returns only from the helper, so the test has to
    // stop itself.
    if (HasFatalFailure()) return;
    const auto& menu = BottomMenuController::Instance();
    ASSERT_TRUE(menu && menu->gameObject()->activeInHierarchy());
    Reopen();
    const auto fallback = Characters().DefaultCharacter;
    const auto& popup = View().missingResourcesPopup;
    SetCharacterCounts(0, 0, 0);
    // The screen was opened with the counters the flow left; opening it again applies the zeros.
    Reopen();
    Click(View().upgradeButton);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    // No gold means that this button goes to the store instead of upgrading.
    Click(popup->UpgradeButton);
    EXPECT_EQ(menu->LastSelectedIndex(), 0);
    const auto store = StoreViewModel::Registered();
    ASSERT_TRUE(store && store->View()->layoutGroup);
    // The scroll toward the gold keeps within the store: its one box of deals fits the
    // area, so the content stays where it was authored and the deals stay in sight.
    EXPECT_EQ(store->View()->layoutGroup->anchoredPosition(), engine::Vector2(0.0f, 600.0f))
        << "the store shows its deals";
    EXPECT_EQ(fallback->CurrentLevel(), 0);
    EXPECT_TRUE(Sent("UpgradeCharacter").empty());
    const auto visits = Sent("CharacterUpgradeVisit");
    // The screen was opened more than once, so only the latest visit is examined.
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(Names(visits.back()), (std::vector<std::string>{"Level_Name"}));
    EXPECT_EQ(visits.back().at("Level_Name"), engine::Value(2)) << "one level won";

    // Closing the screen hides the popup with it.
    Screen()->Close({});
    ASSERT_TRUE(StepRealUntil([] { return !Screen()->View()->IsActive(); }, 2.0));
    // Checks the popup's own flag, so it must really be switched off and not just hidden by its
    // closed parent; otherwise it would reappear with the next opening.
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(CharacterScreenTest, TheMedKitPanelSellsMedKitsUntilTheMaximum) {
    Open();
    auto& equipment = *Managers::EquipmentManager::Instance();
    const auto medKit = equipment.GetData(Equipments_Enum::MedKit);
    ASSERT_TRUE(medKit);
    // A plain number taken before buying, so it keeps the starting count while the item's own
    // count moves.
    const int held = medKit->CurrentCount;
    // The test needs room for at least one purchase.
    ASSERT_LT(held, medKit->Max);
    EXPECT_EQ(View().medKitCountText->text(), std::to_string(held));
    // The surplus of 110 is what must remain after one purchase; plaster is set to exactly one
    // price.
    SetCount(Resources_Enum::Money, medKit->MoneyCost + 110);
    SetCount(Resources_Enum::Plaster, medKit->PlasterCost);
    Click(View().medKitButton);
    ASSERT_TRUE(StepRealUntil(
        [&] { return View().infoPanel->transform().localScale() == engine::Vector3::one(); }, 1.0));
    // References to the widgets themselves, so the checks further down see the texts and colours
    // after each refresh.
    const auto& money = *View().equipmentMoneyCostText;
    const auto& plaster = *View().equipmentPlasterCostText;
    // Held amount first, then the price: a price of 200 would read "310/200".
    EXPECT_EQ(money.text(),
              std::to_string(medKit->MoneyCost + 110) + "/" + std::to_string(medKit->MoneyCost));
    EXPECT_EQ(money.color(), engine::Color::white());
    EXPECT_EQ(plaster.text(),
              std::to_string(medKit->PlasterCost) + "/" + std::to_string(medKit->PlasterCost));
    EXPECT_EQ(plaster.color(), engine::Color::white());
    EXPECT_EQ(View().equipmentNameText->text(), LocalizationManager::Text(medKit->Name));
    EXPECT_EQ(View().equipmentDescriptionText->text(),
              LocalizationManager::Text(medKit->Description));
    EXPECT_EQ(View().equipmentCountText->text(), "Count : " + std::to_string(held));
    EXPECT_TRUE(View().equipmentBuyButton->interactable());
    EXPECT_FALSE(Shown(View().equipmentMaxViewPanel));

    Click(View().equipmentBuyButton);
    EXPECT_EQ(medKit->CurrentCount, held + 1);
    EXPECT_EQ(Count(Resources_Enum::Money), 110);
    // One purchase updates both counts, on the main screen and in the open panel.
    EXPECT_EQ(View().medKitCountText->text(), std::to_string(held + 1));
    EXPECT_EQ(View().equipmentCountText->text(), "Count : " + std::to_string(held + 1));

    // Short of money: red and refused.
    SetCount(Resources_Enum::Money, medKit->MoneyCost - 1);
    // Changing the counter from the test does not go through a purchase, so the panel is filled
    // again by hand.
    Model().InitializeEquipmentPanel(Equipments_Enum::MedKit);
    EXPECT_EQ(money.color(), engine::Color::red());
    EXPECT_FALSE(View().equipmentBuyButton->interactable());

    // At the maximum the buy button is off and the full panel shows.
    SetCount(Resources_Enum::Money, 10 * medKit->MoneyCost + 100);
    // Written straight to the item, which skips the purchase, so the panel must be filled again
    // before it can show the maximum.
    medKit->CurrentCount = medKit->Max;
    Model().InitializeEquipmentPanel(Equipments_Enum::MedKit);
    EXPECT_FALSE(View().equipmentBuyButton->interactable());
    EXPECT_TRUE(Shown(View().equipmentMaxViewPanel));
    // A click on the disabled button must not push the count above the maximum.
    Click(View().equipmentBuyButton);
    EXPECT_EQ(medKit->CurrentCount, medKit->Max);

    // Closing shrinks the panel, saves the count and drops the buy action.
    Click(View().closePanelButton);
    ASSERT_TRUE(StepRealUntil(
        [&] { return View().infoPanel->transform().localScale() == engine::Vector3::zero(); },
        1.0));
    EXPECT_EQ(
        engine::Preferences::GetInt(Managers::EquipmentManager::KeyOf(Equipments_Enum::MedKit)),
        medKit->Max);
    // A buy action left on the button would still be there when the panel is next filled.
    EXPECT_EQ(View().equipmentBuyButton->onClick().ListenerCount(), 0U);
    EXPECT_EQ(View().medKitCountText->text(), std::to_string(medKit->Max));
}

// Compares the player before and after a restart, since the character is read when a level starts.
TEST_F(CharacterScreenTest, TheCurrentCharactersHealthAndColourReachThePlayerAtALevelStart) {
    StartFlow();
    auto& characters = Characters();
    const auto fallback = characters.DefaultCharacter;
    const auto& pc = Controller::PlayerController::Instance();
    ASSERT_TRUE(pc);
    // Both the maximum and the current health are checked: the player has to start full, not just
    // with a higher limit.
    EXPECT_EQ(pc->MaxHealth(), fallback->Health());
    EXPECT_EQ(pc->Health, fallback->Health());

    // An upgraded, newly equipped character is what the next start reads.
    const auto hero = Named("character_2");
    // Ownership, level and equipping are set directly on the model; this test does not need the
    // upgrade screen.
    hero->Purchase();
    hero->SetLevel(3);
    characters.EquipCharacter(hero);
    // With equal health the checks after the restart would pass even if the player still had the
    // old character.
    ASSERT_NE(hero->Health(), fallback->Health());
    LoseAndRetry();
    if (HasFatalFailure()) return;
    EXPECT_EQ(pc->MaxHealth(), hero->Health());
    EXPECT_EQ(pc->Health, hero->Health());
    const auto view = TopBarViewModel::FindView();
    ASSERT_TRUE(view);
    // This bar counts in health points, with the character's health as its maximum, unlike the
    // screen's bar, which shows a share from 0 to 1.
    EXPECT_FLOAT_EQ(view->playerHealthBarSlider->maxValue(), static_cast<float>(hero->Health()));
    EXPECT_EQ(view->characterLifeBarFaceBackground->color(), hero->Color());
    // The colour belongs to the level: at level 3 the character gives the colour its settings hold
    // for 3.
    EXPECT_EQ(hero->Color(), hero->CharacterSettings->Color(3));
}

}  // namespace
