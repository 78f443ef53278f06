// The weapon screen of the packaged game scene as a player meets it: opened
// from the map's bottom menu, its two grids, the buttons' labels, stars by
// level, the stats and what the next level adds, the top level, the upgrade
// method chosen from the resources at hand with the missing-resources popup,
// buying with money, equipping, and its analytics.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WeaponTesting.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/BottomMenuController.h"

namespace {

using namespace weapon_testing;
using Enumerations::CoverWeapon;
using Charge = std::pair<Resources_Enum, int>;

// Opens the real weapon screen, presses its buttons or selects through its model, and then reads
// the widgets, the records and the recorded events. Tests often change a level, a counter or
// ownership directly and then select the weapon again or reopen the screen, so that it draws the
// new data. Widgets are judged by whether they can be seen: this helper and its overload for
// components need the whole chain of parents to be active, so a widget inside a closed panel
// counts as hidden, and so does a null one.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}
// Takes a component instead of an object and asks the object it sits on. Null gives false, so a
// check that something is hidden also passes when the widget is absent.
template <class TWidget>
bool Shown(const engine::Ref<TWidget>& widget) {
    return widget && widget->gameObject()->activeInHierarchy();
}

// Offers two ways in. Open shows the screen directly and records the charges; OpenFromTheMap plays
// a level first and goes through the bottom menu, without recording them. Screen, View and Model
// are looked up on each call, so no test holds on to a screen from before a scene load.
class WeaponScreenTest : public flow_testing::FlowTest {
protected:
    /// The scene with its screens, the counters' first frame, then the screen opened.
    void Open() {
        LoadScene();
        Step();
        // Subscribed before the screen opens, so a charge made from the screen cannot be missed.
        WeaponUpgradeManager::WeaponUpgraded() +=
            [this](Resources_Enum r, int n) { charged.emplace_back(r, n); };
        Reopen();
    }
    // Opening takes some frames, so this steps until the view reports itself opened, for two
    // seconds at most. A failed ASSERT in a helper ends only the helper; the calling test goes on
    // unless it asks HasFatalFailure.
    void Reopen() {
        Screen()->Open({});
        ASSERT_TRUE(StepRealUntil([this] { return Screen()->View()->IsOpened(); }, 2.0));
    }
    // Waits until the view is inactive, not just until closing has begun, so that a Reopen
    // straight after it starts from a closed screen.
    void Close() {
        Screen()->Close({});
        ASSERT_TRUE(StepRealUntil([this] { return !Screen()->View()->IsActive(); }, 2.0));
    }
    [[nodiscard]] static engine::Ref<WeaponUpgradeViewModel> Screen() {
        return WeaponUpgradeViewModel::Registered();
    }
    [[nodiscard]] static WeaponUpgradeView& View() { return *Screen()->View(); }
    [[nodiscard]] static WeaponUpgradeModel& Model() { return Screen()->Model(); }
    [[nodiscard]] static WeaponUpgradeManager& Weapons() {
        return *WeaponUpgradeManager::Instance();
    }
    // Finds the button by the identity of its record, not by name. This works with records from
    // Packaged because loading a record again gives the object that the weapon list holds. Returns
    // an empty reference if no button carries the weapon.
    [[nodiscard]] static engine::Ref<WeaponUpgradeButton> ButtonOf(const Weapon& weapon) {
        for (const auto& button : Model().Buttons())
            if (button->GetData() == weapon) return button;
        return {};
    }
    // Goes through the event system like a real press, so a button that is not interactable
    // ignores it. Tests use this to check disabled buttons.
    static void Click(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        engine::ui::EventSystem::Current().SimulateClick(*button);
    }
    // Calls the model without pressing the weapon's button. Selecting the weapon that is already
    // selected still redraws the screen, which is how tests make it notice changed levels and
    // counters.
    static void Select(const Weapon& weapon) { Model().SelectWeapon(weapon); }
    [[nodiscard]] std::vector<flow_testing::Params> Sent(const std::string& name) const {
        return weapon_testing::Sent(analytics, name);
    }
    /// After one won level, the map's weapon tab pressed as a player would.
    void OpenFromTheMap() {
        StartFlow();
        WinAndWaitForVictory();
        ContinueToMap();
        // The flow helpers above may have failed inside their own bodies, and the menu would then
        // be missing.
        if (HasFatalFailure()) return;
        const auto& menu = BottomMenuController::Instance();
        ASSERT_TRUE(menu && menu->gameObject()->activeInHierarchy())
            << "the menu shows with the map";
        // Guards the fixed positions used by the tests: tab 3 is the weapon screen and tab 0 the
        // store.
        ASSERT_EQ(menu->Buttons.size(), 5U);
        Click(menu->Buttons[3]);
        ASSERT_TRUE(StepRealUntil([] { return Screen()->View()->IsOpened(); }, 2.0));
    }

    std::vector<Charge> charged;
};

TEST_F(WeaponScreenTest, TheMapsWeaponTabOpensTheScreenAndClosesItAgain) {
    OpenFromTheMap();
    if (HasFatalFailure()) return;
    const auto& menu = BottomMenuController::Instance();
    // Exactly one event shows that opening through the menu counts as a single visit. Its level is
    // the one to play next, hence 2 after one win.
    const auto visits = Sent("WeaponUpgradeVisit");
    ASSERT_EQ(visits.size(), 1U);
    EXPECT_EQ(visits[0].size(), 1U);
    EXPECT_EQ(visits[0].at("Level_Name"), engine::Value(2)) << "one level won";

    // Pressing the selected tab again goes back to the map.
    Click(menu->Buttons[3]);
    ASSERT_TRUE(StepRealUntil([] { return !Screen()->View()->IsActive(); }, 2.0));
    EXPECT_EQ(menu->LastSelectedIndex(), BottomMenuController::kMapTab);
    // Goes on into the next level to show that the menu, visible on the map, disappears once play
    // starts.
    MapContinueToNextLevel();
    EXPECT_FALSE(menu->gameObject()->activeInHierarchy()) << "the level hides the menu";
}

TEST_F(WeaponScreenTest, SnipersFillOneGridAndEveryOtherClassTheOtherOnce) {
    Open();
    const auto all = Weapons().GetAllWeapons();
    // As many buttons as weapons, together with a button found for every weapon below, means that
    // each weapon has exactly one.
    ASSERT_EQ(Model().Buttons().size(), all.size());
    // The pistol grid also takes any class other than pistols that is not a sniper, so the test is
    // for the sniper alone.
    const auto gridOf = [](CoverWeapon type) {
        return type == CoverWeapon::Sniper ? View().sniperUpgradePanel : View().pistolUpgradePanel;
    };
    for (const auto& weapon : all) {
        const auto button = ButtonOf(weapon);
        ASSERT_TRUE(button) << weapon->Name;
        EXPECT_EQ(button->transform().parent(), &gridOf(weapon->Type)->transform()) << weapon->Name;
        EXPECT_EQ(button->Name->text(), weapon->Name);
        EXPECT_TRUE(button->gameObject()->activeSelf());
    }
    // The selected rifle's class shows, with its tab.
    EXPECT_TRUE(View().sniperUpgradePanel->transform().parent()->gameObject()->activeSelf());
    EXPECT_FALSE(View().pistolUpgradePanel->transform().parent()->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(View().sniperSelectButton->Selected));
    EXPECT_TRUE(Shown(View().pistolSelectButton->UnSelected));
    // As many whole cells as fit across the sniper grid, four at most.
    const float width =
        View().sniperUpgradePanel->GetComponent<engine::ui::RectTransform>()->rect().width;
    const auto& grid = *View().sniperUpgradePanel;
    EXPECT_EQ(grid.constraintCount,
              std::min(4, static_cast<int>(width / (grid.cellSize.x + grid.spacing.x))));
    EXPECT_EQ(View().pistolUpgradePanel->constraintCount, grid.constraintCount);

    // The pistol tab; reopening shows the pistols with the pistol last selected.
    Click(View().pistolSelectButton->ButtonComponent);
    EXPECT_TRUE(View().pistolUpgradePanel->transform().parent()->gameObject()->activeSelf());
    EXPECT_EQ(Weapons().TakeSelectedWeaponData(), Weapons().DefaultPistol);
    Close();
    Reopen();
    EXPECT_EQ(Model().Buttons().size(), all.size()) << "the buttons are made once";
    // Counts the children of the grid itself, so buttons added again on reopening would show even
    // if the model's list had stayed the same length.
    EXPECT_EQ(View().pistolUpgradePanel->transform().childCount(),
              static_cast<int>(std::count_if(all.begin(), all.end(), [](const Weapon& w) {
                  return w->Type != CoverWeapon::Sniper;
              })));
    EXPECT_FALSE(View().sniperUpgradePanel->transform().parent()->gameObject()->activeSelf());
    EXPECT_EQ(Model().SelectedButton(), ButtonOf(Weapons().DefaultPistol));
    EXPECT_TRUE(Shown(Model().SelectedButton()->Selected));
    EXPECT_EQ(View().selectedWeaponName->text(), Weapons().DefaultPistol->Name);
}

TEST_F(WeaponScreenTest, LabelsTellLockedEquippedReadyAndForSale) {
    Open();
    const auto scout = Packaged("SniperScout");
    const auto heavy = Packaged("SniperHeavy");
    // Looks the button up and reads its text at each call, so it gives the label as last drawn.
    const auto label = [](const Weapon& w) { return ButtonOf(w)->SelectedText->text(); };
    EXPECT_EQ(label(Weapons().DefaultSniper), "EQUIPPED");
    EXPECT_TRUE(Shown(ButtonOf(Weapons().DefaultSniper)->Equiped));
    EXPECT_FALSE(Shown(ButtonOf(Weapons().DefaultSniper)->Ready));
    EXPECT_EQ(label(scout), "LVL. " + std::to_string(scout->AvailableMinLevel));
    EXPECT_TRUE(Shown(ButtonOf(scout)->Lock));
    EXPECT_EQ(label(heavy), "LVL. " + std::to_string(heavy->AvailableMinLevel));

    // A locked weapon's button does nothing.
    Click(ButtonOf(heavy)->ButtonComponent);
    EXPECT_EQ(Weapons().TakeSelectedWeaponData(), Weapons().DefaultSniper);

    // Reached by level: on sale, then owned but not equipped.
    PlayerData::SetLastPlayedLevel(scout->AvailableMinLevel);
    Close();
    Reopen();
    EXPECT_EQ(label(scout), "Buy");
    Click(ButtonOf(scout)->ButtonComponent);
    EXPECT_EQ(Weapons().TakeSelectedWeaponData(), scout);
    // Buys on the record, past the screen, so the label changes only after the Select that
    // follows.
    scout->Purchase();
    Select(scout);
    EXPECT_EQ(label(scout), "READY");
    EXPECT_TRUE(Shown(ButtonOf(scout)->Ready));
    EXPECT_FALSE(Shown(ButtonOf(scout)->Equiped));
    // The heavy rifle needs a higher level than the scout, so it is still locked and unlocking one
    // weapon has not touched the other.
    EXPECT_EQ(label(heavy), "LVL. " + std::to_string(heavy->AvailableMinLevel));
}

TEST_F(WeaponScreenTest, StarsFollowTheLevel) {
    Open();
    const auto scout = Packaged("SniperScout");
    PlayerData::SetLastPlayedLevel(scout->AvailableMinLevel);
    scout->Purchase();
    // The last pair sets level 10, so the weapon's table must reach that far.
    ASSERT_GE(scout->WeaponUpgradeSetting->MaxLevel(), 10);
    // Each pair is a level and its number of green stars; they lie on both sides of the steps at
    // 1, 4 and 10. The first pair spells out its type so that the bare braces after it can be
    // deduced as the same.
    for (const auto& [at, green] : {std::pair{0, 0}, {1, 1}, {3, 1}, {4, 2}, {9, 2}, {10, 3}}) {
        SCOPED_TRACE(at);
        scout->WeaponUpgradeSetting->SetLevel(at);
        Select(scout);
        // Stars fill from index 0. At level 4 two are green: stars 0 and 1 show green, star 2
        // shows black. Each position must show exactly one of its two pictures.
        for (int star = 0; star < 3; ++star) {
            EXPECT_EQ(Shown(View().weaponGreenStars[star]), star < green) << star;
            EXPECT_EQ(Shown(View().weaponBlackStars[star]), star >= green) << star;
        }
    }
    // Asked of the model directly, as this needs no weapon with 25 levels; the count stops at
    // three.
    EXPECT_EQ(WeaponUpgradeModel::GreenStars(25), 3);
}

TEST_F(WeaponScreenTest, StatsShowWhatTheNextLevelAdds) {
    Open();
    const auto rifle = Weapons().DefaultSniper;
    auto& table = rifle->WeaponUpgradeSetting->LevelDamages;
    struct Case {
        float now, next;
        const char* gain;
    };
    // One decimal, half to even: 0.05 shows nothing.
    for (const Case c : {Case{1.25f, 1.2f, ""}, Case{1.5f, 1.2f, "- 0.3"}}) {
        SCOPED_TRACE(c.now);
        // The table is a reference into the loaded record, so these edits reach the screen. Rows 0
        // and 1 are the current and the next level of a new rifle. The 1.5 of the last case stays
        // in place for the reload label checked after the loop.
        table.Entries()[0].value.ReloadTime = c.now;
        table.Entries()[1].value.ReloadTime = c.next;
        Select(rifle);
        EXPECT_EQ(View().reloadUpgradeIncreaseText->text(), c.gain);
    }
    EXPECT_EQ(View().reloadText->text(), "Reload Time : 1.5");
    const auto& now = table.Entries()[0].value;
    const auto& next = table.Entries()[1].value;
    // The label adds the weapon's base damage to the row's value; in the gain below the base
    // cancels out, so only the two rows are subtracted.
    EXPECT_EQ(View().damageText->text(),
              "Damage : " + std::to_string(rifle->BaseDamage + now.Damage));
    EXPECT_EQ(View().capacityText->text(), "Capacity : " + std::to_string(now.Capacity));
    EXPECT_EQ(View().damageUpgradeIncreaseText->text(),
              "+ " + std::to_string(next.Damage - now.Damage));
    // Capacity may stay the same from one level to the next, and then nothing is shown. Unlike the
    // damage gain, this text begins with a space.
    EXPECT_EQ(
        View().capacityUpgradeIncreaseText->text(),
        next.Capacity > now.Capacity ? " + " + std::to_string(next.Capacity - now.Capacity) : "");
    // Levels count from 0 in the data and from 1 on the screen.
    EXPECT_EQ(View().levelTxt->text(), "LVL. 1");
    // The sliders end at the values of the top level, so their fill shows how far the weapon has
    // come towards its best.
    const auto top = *WeaponUpgradeManager::TakeMaxDatas(*rifle);
    EXPECT_FLOAT_EQ(View().damageSlider->maxValue(),
                    static_cast<float>(rifle->BaseDamage + top.Damage));
    EXPECT_FLOAT_EQ(View().damageSlider->value(), static_cast<float>(rifle->Damage()));
    EXPECT_FLOAT_EQ(View().capacitySlider->maxValue(), static_cast<float>(top.Capacity));
}

TEST_F(WeaponScreenTest, AtTheTopLevelTheUpgradeGivesWayToThePanel) {
    Open();
    const auto rifle = Weapons().DefaultSniper;
    // Checked before the level changes, so that the two checks after Select show a real switch.
    EXPECT_TRUE(Shown(View().upgradeButton));
    EXPECT_FALSE(Shown(View().maxUpgradePanel));
    const int top = rifle->WeaponUpgradeSetting->MaxLevel();
    rifle->WeaponUpgradeSetting->SetLevel(top);
    Select(rifle);
    EXPECT_FALSE(Shown(View().upgradeButton));
    EXPECT_TRUE(Shown(View().maxUpgradePanel));
    for (const auto& gain : {View().damageUpgradeIncreaseText, View().reloadUpgradeIncreaseText,
                             View().capacityUpgradeIncreaseText})
        EXPECT_EQ(gain->text(), "");
    EXPECT_EQ(View().levelTxt->text(), "LVL. " + std::to_string(top + 1));
    // The default rifle is owned and equipped, so neither of the other two actions may take the
    // free place.
    EXPECT_FALSE(Shown(View().equipButton));
    EXPECT_FALSE(Shown(View().purchaseButton));
}

TEST_F(WeaponScreenTest, TheUpgradeMethodFollowsTheResourcesAtHand) {
    Open();
    const auto rifle = Weapons().DefaultSniper;
    // The price of the step from level 0 to level 1. It is a copy, and the level does not change
    // in this test, so it serves all the cases.
    const auto row = rifle->TakeCostData();
    struct Case {
        const char* name;
        int money, parts, gold;
        bool interactable;
        WeaponUpgradeMethod method;
        bool costsWhite;
    };
    // Gold matters only when money or parts are short. The covered case has gold at -5 and still
    // upgrades from the inventory; when short, gold 0 keeps the button enabled and -1 disables it.
    // The disabled case must stay last, because the press after the loop depends on the state it
    // leaves.
    for (const Case c : {
             Case{"covered", row.MoneyCost, row.NeedWeaponCost, -5, true,
                  WeaponUpgradeMethod::Inventory, true},
             Case{"short with gold 0", row.MoneyCost - 1, row.NeedWeaponCost, 0, true,
                  WeaponUpgradeMethod::OpenGoldPopup, false},
             Case{"short with gold below 0", 0, 0, -1, false, WeaponUpgradeMethod::OpenGoldPopup,
                  false},
         }) {
        SCOPED_TRACE(c.name);
        SetCounts(c.money, c.parts, c.gold);
        Select(rifle);
        EXPECT_EQ(View().upgradeButton->interactable(), c.interactable);
        EXPECT_EQ(Model().currentUpgradeMethod, c.method);
        EXPECT_EQ(View().moneyCostTxt->text(), std::to_string(row.MoneyCost));
        // Compares two booleans: the cost is white exactly when it is covered, and when it is not,
        // any other colour passes.
        EXPECT_EQ(View().moneyCostTxt->color() == engine::Color::white(), c.costsWhite);
    }
    // Disabled: a press does nothing.
    Click(View().upgradeButton);
    EXPECT_FALSE(View().missingResourcesPopup->gameObject()->activeSelf());
    EXPECT_TRUE(charged.empty());
}

TEST_F(WeaponScreenTest, AnUpgradeWithTheResourcesSpendsExactlyTheCosts) {
    Open();
    const auto rifle = Weapons().DefaultSniper;
    const auto row = rifle->TakeCostData();
    // Seven money more than the price and exactly enough parts: the rest of 7 and 0 shows that the
    // price was taken once, and that having just enough is sufficient.
    SetCounts(row.MoneyCost + 7, row.NeedWeaponCost, 0);
    Select(rifle);
    EXPECT_EQ(View().levelTxt->text(), "LVL. 1");
    Click(View().upgradeButton);
    // `row` was copied before the upgrade, so it still holds the price paid and not that of the
    // level after it.
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, -row.MoneyCost},
                                            {Resources_Enum::WeaponPart, -row.NeedWeaponCost}}));
    EXPECT_EQ(Count(Resources_Enum::Money), 7);
    EXPECT_EQ(Count(Resources_Enum::WeaponPart), 0);
    EXPECT_EQ(rifle->CurrentLevel(), 1);
    EXPECT_EQ(View().levelTxt->text(), "LVL. 2");
    EXPECT_EQ(Model().currentUpgradeMethod, WeaponUpgradeMethod::OpenGoldPopup)
        << "the refresh chose again: the next level is not covered";
    ASSERT_EQ(Sent("UpgradeWeapon").size(), 1U);
    EXPECT_EQ(Sent("UpgradeWeapon")[0].at("Upgrade_Type"), engine::Value("Resources"));
}

TEST_F(WeaponScreenTest, AShortUpgradeOpensTheMissingResourcesPopupAndGoldCompletesIt) {
    Open();
    const auto rifle = Weapons().DefaultSniper;
    const auto row = rifle->TakeCostData();
    const auto& popup = View().missingResourcesPopup;
    // Money is 40 short and parts are 3 over. The popup therefore has to show 40 for money, and 0
    // for parts instead of a negative number.
    SetCounts(row.MoneyCost - 40, row.NeedWeaponCost + 3, 0);
    Select(rifle);
    Click(View().upgradeButton);
    ASSERT_TRUE(popup->gameObject()->activeSelf()) << "Gold 0 still opens the popup";
    EXPECT_TRUE(charged.empty());
    EXPECT_EQ(popup->MoneyNumber->text(), "40");
    EXPECT_EQ(popup->ResourceNumber->text(), "0") << "the parts are covered: no second resource";
    EXPECT_EQ(popup->GoldNumber->text(), std::to_string(Weapons().UpgradeGoldPrice));
    // Child 1 of the button is its caption. With less gold than the price it offers the way to the
    // store; once the gold suffices, the same button performs the upgrade.
    EXPECT_EQ(
        popup->UpgradeButton->transform().GetChild(1).GetComponent<engine::ui::Text>()->text(),
        "GO TO\nSTORE");
    Click(popup->ExitButton);
    ASSERT_TRUE(StepRealUntil([&] { return !popup->gameObject()->activeSelf(); }, 1.0));
    EXPECT_EQ(Model().currentUpgradeMethod, WeaponUpgradeMethod::OpenGoldPopup);

    // With the gold price at hand the popup upgrades with gold.
    SetCounts(row.MoneyCost - 40, row.NeedWeaponCost + 3, Weapons().UpgradeGoldPrice);
    Select(rifle);
    Click(View().upgradeButton);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(
        popup->UpgradeButton->transform().GetChild(1).GetComponent<engine::ui::Text>()->text(),
        "GET&\nUPGRADE");
    Click(popup->UpgradeButton);
    ASSERT_TRUE(StepRealUntil([&] { return !popup->gameObject()->activeSelf(); }, 1.0));
    // Money gives all it holds, 40 less than the price. Parts give only their cost, so the 3 extra
    // remain, and gold pays its flat price whatever is missing.
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, -(row.MoneyCost - 40)},
                                            {Resources_Enum::WeaponPart, -row.NeedWeaponCost},
                                            {Resources_Enum::Gold, -Weapons().UpgradeGoldPrice}}));
    EXPECT_EQ(rifle->CurrentLevel(), 1);
    EXPECT_EQ(Sent("UpgradeWeapon").at(0).at("Upgrade_Type"), engine::Value("Gold"));
    EXPECT_EQ(Count(Resources_Enum::Gold), 0);
}

TEST_F(WeaponScreenTest, GoToStoreSwitchesTheBottomMenuToTheStoreTab) {
    // The store is a tab of the bottom menu, so this test needs the way through the map; Open
    // alone would not press a tab.
    OpenFromTheMap();
    if (HasFatalFailure()) return;
    const auto& menu = BottomMenuController::Instance();
    SetCounts(0, 0, 0);
    Select(Weapons().DefaultSniper);
    Click(View().upgradeButton);
    const auto& popup = View().missingResourcesPopup;
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    Click(popup->UpgradeButton);
    EXPECT_EQ(menu->LastSelectedIndex(), 0);
    ASSERT_TRUE(StepRealUntil([] { return !Screen()->View()->IsActive(); }, 2.0))
        << "the store tab closes the weapon screen";
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "and the popup with it";
    EXPECT_EQ(Weapons().DefaultSniper->CurrentLevel(), 0);
}

TEST_F(WeaponScreenTest, BuyingWithMoneyThenEquipping) {
    Open();
    const auto scout = Packaged("SniperScout");
    PlayerData::SetLastPlayedLevel(scout->AvailableMinLevel);
    // Purchases have an event of their own, so they are collected apart from the upgrade charges
    // in `charged`.
    std::vector<Charge> paid;
    WeaponUpgradeManager::WeaponPurchased() +=
        [&](Resources_Enum r, int n) { paid.emplace_back(r, n); };
    // One money below the price: the buy button is visible but disabled, the price is red, and the
    // press must not buy.
    SetCounts(scout->BuyMoney - 1, 0, 0);
    Select(scout);
    EXPECT_TRUE(Shown(View().purchaseButton));
    EXPECT_TRUE(Shown(View().rewardedButton)) << "the video offer goes with the buy button";
    EXPECT_FALSE(Shown(View().upgradeButton));
    EXPECT_FALSE(View().purchaseButton->interactable());
    EXPECT_EQ(View().priceText->text(), std::to_string(scout->BuyMoney));
    EXPECT_EQ(View().priceText->color(), engine::Color::red());
    Click(View().purchaseButton);
    EXPECT_FALSE(scout->IsPurchased());

    // Exactly the price is enough, and the counter then ends at 0.
    SetCounts(scout->BuyMoney, 0, 0);
    Select(scout);
    EXPECT_EQ(View().priceText->color(), engine::Color::green());
    Click(View().purchaseButton);
    EXPECT_TRUE(scout->IsPurchased());
    EXPECT_EQ(paid, (std::vector<Charge>{{Resources_Enum::Money, -scout->BuyMoney}}));
    EXPECT_EQ(Count(Resources_Enum::Money), 0);
    const auto unlocks = Sent("UnlockWeapon");
    ASSERT_EQ(unlocks.size(), 1U);
    EXPECT_EQ(Names(unlocks[0]), (std::vector<std::string>{"Level_Name", "Weapon_Name",
                                                           "Unlock_Type", "Unlock_Cost"}));
    // The level sent is one above the last played, which was set to the weapon's minimum level.
    EXPECT_EQ(unlocks[0].at("Level_Name"), engine::Value(scout->AvailableMinLevel + 1));
    EXPECT_EQ(unlocks[0].at("Weapon_Name"), engine::Value(scout->Name));
    EXPECT_EQ(unlocks[0].at("Unlock_Type"), engine::Value("Purchase"));
    // The cost is sent as text, while the level is sent as a number.
    EXPECT_EQ(unlocks[0].at("Unlock_Cost"), engine::Value(std::to_string(scout->BuyMoney)));
    EXPECT_FALSE(Shown(View().purchaseButton));
    EXPECT_TRUE(Shown(View().equipButton));

    // The weapon just bought is still the selected one, so this press equips it, and the upgrade
    // button takes the place of the equip button.
    Click(View().equipButton);
    EXPECT_EQ(Weapons().TakeEquipedWeaponData(CoverWeapon::Sniper), scout);
    EXPECT_FALSE(Shown(View().equipButton));
    EXPECT_TRUE(Shown(View().upgradeButton));
    EXPECT_EQ(ButtonOf(scout)->SelectedText->text(), "EQUIPPED");
    // Only one weapon of a class is equipped at a time, so the former one falls back to owned and
    // its button has to be redrawn as well.
    EXPECT_EQ(ButtonOf(Weapons().DefaultSniper)->SelectedText->text(), "READY");
}

}  // namespace
