// The bottom menu of the packaged game scene: the tab layout from the bar's
// width and the positions of a selected tab, switching screens with the
// framework's open and close quirks, the locked tab, Play with the upgrade
// reminder, and the upgrade markers following the resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FlowFixture.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/economy/rewards/LootboxItemViewModel.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/screens/RateUsViewModel.h"

namespace {

using engine::ui::RectTransform;
using Managers::Resources_Enum;

class BottomMenuTest : public flow_testing::FlowTest {
protected:
    // Looked up afresh on each call. The argument includes inactive objects, which is needed
    // because the menu is off before it is shown and again once a level starts.
    static engine::Ref<BottomMenuController> Menu() {
        return engine::FindObjectOfType<BottomMenuController>(true);
    }
    static engine::Ref<RectTransform> Tab(int i) {
        return Menu()->Buttons[static_cast<std::size_t>(i)]->GetComponent<RectTransform>();
    }
    /// The game started and the menu shown as the map shows it.
    void ShowMenu() {
        StartFlow();
        Menu()->gameObject()->SetActive(true);
        Step();
    }
    // Sets a count by granting the difference, which may be negative: from 100000 to 0 it grants
    // -100000. Going through the manager also lets the upgrade markers react to the change.
    static void SetCount(Resources_Enum kind, int value) {
        auto& resources = *Managers::ResourcesManager::Instance();
        resources.GameManager_ResourceGet(kind, value - resources.Get(kind));
    }
    /// Enough of everything for any weapon upgrade, or nothing at all.
    static void Rich(bool rich) {
        // Badges are not among these kinds, so Rich leaves their count as it was.
        for (auto kind : {Resources_Enum::Money, Resources_Enum::WeaponPart, Resources_Enum::Gold})
            SetCount(kind, rich ? 100000 : 0);
    }
    static engine::Ref<HardLevelViewModel> HardLevel() {
        return Bindmere::Core::UIModule::Instance()->Get<HardLevelViewModel>();
    }
    // Sends the press through the event system, so the button's own wiring is tested too. Tests
    // that call OnButtonClick directly start behind it.
    static void Click(const engine::Ref<engine::ui::Button>& button) {
        engine::ui::EventSystem::Current().SimulateClick(*button);
    }
};

TEST_F(BottomMenuTest, TabsAreLaidOutFromTheBarWidthAndMoveToTheFormulasPlaces) {
    // Loads the scene without starting the game, so the bar and tabs can be resized before the
    // menu is first activated and lays itself out.
    LoadScene();
    // A bar of the design width with 150-wide tabs: k = 1.
    auto bar = Menu()->container;
    // With both anchors on one point, the size delta is the bar's real width and does not depend
    // on the parent.
    bar->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bar->SetSizeDelta({1125.0f, 240.0f});
    for (int i = 0; i < 5; ++i) Tab(i)->SetSizeDelta({150.0f, 240.0f});
    Menu()->gameObject()->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(Menu()->SmallButtonWidth(), 150.0f);
    // The selected tab takes what the four small ones leave: 1125 - 4 * 150 = 525.
    EXPECT_FLOAT_EQ(Menu()->SelectionButtonWidth(), 525.0f);
    // Tab centres measured from the middle of the bar, with the map tab selected. The bar starts
    // at -562.5, so the first centre is -562.5 + 75 = -487.5 and the next lies 150 further on. The
    // wide tab runs from -262.5 to 262.5, which puts its centre at 0.
    const std::vector<float> start = {-487.5f, -337.5f, 0.0f, 337.5f, 487.5f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Tab(i)->anchoredPosition().x, start[i]) << i;
    EXPECT_FLOAT_EQ(Tab(2)->sizeDelta().x, 525.0f);

    // One row for each selected tab, each packing the bar from edge to edge. In the first row the
    // wide tab is centred at -562.5 + 262.5 = -300, and its neighbour at -300 + 262.5 + 75 = 37.5.
    const std::vector<std::vector<float>> selected = {
        {-300.0f, 37.5f, 187.5f, 337.5f, 487.5f},    {-487.5f, -150.0f, 187.5f, 337.5f, 487.5f},
        {-487.5f, -337.5f, 0.0f, 337.5f, 487.5f},    {-487.5f, -337.5f, -187.5f, 150.0f, 487.5f},
        {-487.5f, -337.5f, -187.5f, -37.5f, 300.0f},
    };
    for (int index = 0; index < 5; ++index) {
        const auto x = Menu()->TabPositions(index);
        ASSERT_EQ(x.size(), 5U);
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(x[i], selected[index][i]) << index << "/" << i;
    }

    // Selecting tab 3 animates there over 0.3 s of real time, even while paused.
    engine::Time::SetTimeScale(0.0f);
    Menu()->OnButtonClick(3);
    // A little longer than the animation, so the checks below see its end and not a step on the
    // way. Tab 3 should then be at 150, as in the fourth row above.
    StepRealSeconds(0.4);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(Tab(3)->anchoredPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(Tab(3)->sizeDelta().x, 525.0f);
    EXPECT_FLOAT_EQ(Tab(2)->sizeDelta().x, 150.0f);
    EXPECT_FLOAT_EQ(Tab(2)->anchoredPosition().y, 240.0f) << "a side tab sits at its own height";
    EXPECT_EQ(Menu()->SelectionButton->transform().parent(), &Tab(3)->transform())
        << "the play button moved under the selected tab";
    EXPECT_FLOAT_EQ(Menu()->Buttons[3]->transform().GetChild(0).localScale().x, 1.2f);
}

TEST_F(BottomMenuTest, TheSelectedTabPressedAgainGoesBackToTheMap) {
    ShowMenu();
    const auto weapons = WeaponUpgradeViewModel::Registered();
    Click(Menu()->Buttons[3]);
    // The screen opens over several frames, so the test waits for it, for two seconds at most. The
    // second press has to meet a screen that is fully open.
    ASSERT_TRUE(StepRealUntil([&] { return weapons->View()->IsOpened(); }, 2.0));
    EXPECT_EQ(Menu()->LastSelectedIndex(), 3);
    EXPECT_FALSE(Menu()->SelectionButton->GetComponent<engine::ui::Button>()->enabled())
        << "play works only on the map tab";
    Click(Menu()->Buttons[3]);
    ASSERT_TRUE(StepRealUntil([&] { return !weapons->View()->IsActive(); }, 2.0));
    EXPECT_EQ(Menu()->LastSelectedIndex(), BottomMenuController::kMapTab);
    EXPECT_TRUE(Menu()->SelectionButton->enabled());
}

TEST_F(BottomMenuTest, TheStoreOpenedFromTheMapStaysOpenUntilTheNextSwitch) {
    ShowMenu();
    Menu()->OnButtonClick(BottomMenuController::kMapTab);
    // Lets the switch to the map finish first, so that the map is the tab being left when the
    // store is chosen.
    StepRealSeconds(0.5);
    const auto store = StoreViewModel::Registered();
    ASSERT_TRUE(store);
    // The map has no screen, so leaving it gives the menu nothing to close, and the close request
    // reaches the store just as it starts to open. A screen that is still opening does not act on
    // it. The next switch finds the store open and does close it.
    Menu()->OnButtonClick(BottomMenuController::kStoreTab);
    StepRealSeconds(1.0);
    EXPECT_TRUE(store->View()->IsOpened())
        << "still opening when the map tab's empty entry asked to close it";
    EXPECT_EQ(Menu()->LastSelectedIndex(), 0);
    Menu()->OnButtonClick(3);
    StepRealSeconds(1.0);
    EXPECT_FALSE(store->View()->IsActive());
}

TEST_F(BottomMenuTest, TheLockedTabShakesFloatsLockedAndIgnoresPressesForASecond) {
    ShowMenu();
    Menu()->OnButtonClick(3);
    // Tab 3 is chosen so that the last check can tell a kept selection from the map tab. The wait
    // lets the tabs settle before the icon's resting place is recorded.
    StepRealSeconds(0.5);
    auto& icon = Menu()->Buttons[4]->transform().GetChild(0);
    const auto iconRect = icon.gameObject()->GetComponent<RectTransform>();
    const auto rest = iconRect->anchoredPosition();
    // The floating text is added as the last child, so this count is also its index.
    const int children = icon.childCount();
    Menu()->OnButtonClick(BottomMenuController::kLockedTab);
    ASSERT_EQ(icon.childCount(), children + 1);
    const auto copy = icon.GetChild(children).gameObject()->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), "LOCKED");
    EXPECT_FLOAT_EQ(copy->fontSize(), 30.0f * 1.2f);
    const float startY = copy->GetComponent<RectTransform>()->anchoredPosition().y;
    // A few frames are enough to catch the icon away from its resting place.
    Step(3);
    EXPECT_NE(iconRect->anchoredPosition(), rest) << "the icon shakes";
    EXPECT_FALSE(Menu()->Buttons[4]->IsInteractable());
    StepRealSeconds(0.5);
    EXPECT_EQ(iconRect->anchoredPosition(), rest) << "the shake ends where it began";
    EXPECT_GT(copy->GetComponent<RectTransform>()->anchoredPosition().y, startY + 100.0f);
    // Together with the half second above this makes 1.1 s, just past the second for which the
    // copy lives and the tab is locked.
    StepRealSeconds(0.6);
    EXPECT_EQ(icon.childCount(), children) << "the copy is gone after 1 s";
    EXPECT_TRUE(Menu()->Buttons[4]->IsInteractable());
    EXPECT_EQ(Menu()->LastSelectedIndex(), 3) << "the selection stays";
}

TEST_F(BottomMenuTest, PlayAsksFirstWhenAnUpgradeIsAffordableAndFiveLevelsHavePassed) {
    ShowMenu();
    Rich(true);
    PlayerData::SetLastPlayedLevel(5);
    // The level at which the reminder was last shown. The menu stays quiet while this number is at
    // least the last played level minus 4. Here 0 is less than 5 - 4 = 1, so it asks.
    engine::Preferences::SetInt(HardLevelViewModel::HardLevelIndexKey, 0);
    Click(Menu()->SelectionButton);
    ASSERT_TRUE(StepRealUntil([] { return HardLevel()->View()->IsOpened(); }, 2.0));
    EXPECT_EQ(engine::Preferences::GetInt(HardLevelViewModel::HardLevelIndexKey, 0), 5);
    const auto bar = Menu()->GetComponent<RectTransform>();
    // The menu is moved out of the way and stays active while the question is open. Choosing the
    // upgrade moves it back to 0.
    EXPECT_EQ(bar->anchoredPosition(), (engine::Vector2{0.0f, -1000.0f}));
    EXPECT_TRUE(Menu()->gameObject()->activeSelf()) << "no level starts yet";

    HardLevel()->Model().GoToUpgrade();
    EXPECT_EQ(Menu()->LastSelectedIndex(), BottomMenuController::kWeaponTab);
    EXPECT_EQ(bar->anchoredPosition(), (engine::Vector2{0.0f, 0.0f}));
    ASSERT_TRUE(StepRealUntil(
        [] { return WeaponUpgradeViewModel::Registered()->View()->IsOpened(); }, 2.0));

    // Only four levels later: no reminder, the level starts.
    PlayerData::SetLastPlayedLevel(9);
    // Back to the map before Play, since the play button works only on that tab. The saved 5 is
    // not less than 9 - 4 = 5, so the level starts without a question and the saved number stays.
    Menu()->OnButtonClick(BottomMenuController::kMapTab);
    StepRealSeconds(0.5);
    Menu()->OnPlayButtonClick();
    EXPECT_FALSE(Menu()->gameObject()->activeSelf()) << "the level starts";
    EXPECT_EQ(engine::Preferences::GetInt(HardLevelViewModel::HardLevelIndexKey, 0), 5);
}

TEST_F(BottomMenuTest, NoReminderAtFourLevelsAndACharacterUpgradeGoesToTheCharacterTab) {
    ShowMenu();
    Rich(true);
    PlayerData::SetLastPlayedLevel(4);
    engine::Preferences::SetInt(HardLevelViewModel::HardLevelIndexKey, 0);
    // The last level without a reminder: at 5 the same saved number would let it through, as the
    // test above shows.
    EXPECT_FALSE(Menu()->CheckUpgradeView(true)) << "0 >= 4 - 4";
    EXPECT_FALSE(HardLevel()->View()->IsActive());

    // Money and badges cover a character's next level, not a weapon's (no parts).
    Rich(false);
    // Weapon parts and gold stay at 0, so a character is the only thing that can be upgraded and
    // the popup has to lead to its tab.
    SetCount(Resources_Enum::Money, 100000);
    SetCount(Resources_Enum::FighterBagde, 100000);
    PlayerData::SetLastPlayedLevel(6);
    ASSERT_TRUE(Menu()->CheckUpgradeView(true));
    HardLevel()->Model().GoToUpgrade();
    EXPECT_EQ(Menu()->LastSelectedIndex(), BottomMenuController::kCharacterTab);

    // With nothing affordable Play starts the level at once.
    Rich(false);
    // The level count alone would ask again, as 6 is less than 20 - 4 = 16. It is the lack of
    // money that lets Play through, even though the badges are still there.
    PlayerData::SetLastPlayedLevel(20);
    Menu()->OnPlayButtonClick();
    EXPECT_FALSE(Menu()->gameObject()->activeSelf());
    EXPECT_EQ(engine::Preferences::GetInt(HardLevelViewModel::HardLevelIndexKey, 0), 6);
}

TEST_F(BottomMenuTest, UpgradeMarkersFollowTheResourcesAndShake) {
    ShowMenu();
    const auto weaponMarker = Menu()->UpgradeMarker(BottomMenuController::kWeaponTab);
    const auto characterMarker = Menu()->UpgradeMarker(BottomMenuController::kCharacterTab);
    ASSERT_TRUE(weaponMarker && characterMarker);
    Rich(false);
    // No frame is stepped between the change and the check, so the markers must follow the
    // resource event and not wait for an update.
    EXPECT_FALSE(weaponMarker->activeSelf());
    Rich(true);
    EXPECT_TRUE(weaponMarker->activeSelf()) << "at once, on the resource change";
    EXPECT_TRUE(characterMarker->activeSelf()) << "gold covers a character upgrade too";
    const auto shaking = weaponMarker->GetComponent<BottomMenuUpgradeAnimation>();
    ASSERT_TRUE(shaking);
    EXPECT_TRUE(shaking->Looping());
    // The three samples have to fall into a shake, the rest after it and the next shake. A change
    // to the animation's timing needs new step counts here.
    Step(6);
    EXPECT_NE(weaponMarker->transform().localEulerAngles().z, 0.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(weaponMarker->transform().localEulerAngles().z, 0.0f, 1e-3f) << "rests between";
    Step(40);
    EXPECT_NE(weaponMarker->transform().localEulerAngles().z, 0.0f) << "and shakes again";
    Rich(false);
    EXPECT_FALSE(weaponMarker->activeSelf());
    EXPECT_FALSE(characterMarker->activeSelf());
    // Hiding the marker must also end the loop, so that it does not stay marked as running on an
    // inactive object.
    EXPECT_FALSE(shaking->Looping());
}

TEST_F(BottomMenuTest, ThePackagedSceneWiresTheTabsTheirScreensAndTheWeaponProgressPopup) {
    StartFlow();
    const auto& menu = *Menu();
    ASSERT_EQ(menu.Buttons.size(), 5U);
    std::vector<std::string> labels;
    for (const auto& tab : menu.Buttons) {
        // Asserted, because the lookup below takes the first child without a check of its own.
        ASSERT_TRUE(tab && tab->transform().childCount() > 0) << "each tab has its icon first";
        labels.push_back(tab->transform()
                             .GetChild(0)
                             .GetChild(0)
                             .gameObject()
                             ->GetComponent<engine::ui::Text>()
                             ->text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Store", "Heroes", "Map", "Weapons", "Locked"}));
    // Popups runs parallel to Buttons: the entry at a tab's index is the screen that tab opens,
    // and an empty entry means that the tab has none.
    ASSERT_EQ(menu.Popups.size(), 5U);
    // The view model is wrapped in a reference to the base type, so that both sides of the
    // comparison have the type the list holds.
    EXPECT_EQ(menu.Popups[0],
              engine::Ref<Bindmere::Core::ViewModelBase>(StoreViewModel::Registered()));
    EXPECT_FALSE(menu.Popups[2]) << "the map has no screen of its own";
    EXPECT_EQ(menu.Popups[3],
              engine::Ref<Bindmere::Core::ViewModelBase>(WeaponUpgradeViewModel::Registered()));
    EXPECT_FALSE(menu.Popups[4]);
    // The child count is asserted together with the button, since the label is read from the
    // second child.
    ASSERT_TRUE(menu.SelectionButton && menu.SelectionButton->transform().childCount() == 2);
    EXPECT_EQ(menu.SelectionButton->transform()
                  .GetChild(1)
                  .gameObject()
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "Play");
    EXPECT_TRUE(menu.UpgradeMarker(BottomMenuController::kCharacterTab));
    EXPECT_TRUE(menu.UpgradeMarker(BottomMenuController::kWeaponTab));
    EXPECT_GT(menu.Buttons[4]->transform().GetChild(0).childCount(), 1) << "the locked tab's text";

    const auto popup = LootboxItemViewModel::Registered();
    // The popup must have been initialised by the start of the game, before its view is used.
    ASSERT_TRUE(popup && popup->Initialized());
    const auto& view = *popup->View();
    // These references are set in the scene and not in code, so a lost link would otherwise show
    // up only when the popup is drawn.
    EXPECT_TRUE(view.weaponImage && view.weaponBackgroundImage && view.newWeaponText &&
                view.nextUnlockText && view.progressText && view.weaponName && view.claimButton &&
                view.continueButton && view.continueButtonText);
    // After the first win the popup shows the way to the level-2 weapon.
    WinAndWaitForVictory();
    // The popup belongs to the return to the map, so it is checked after this step and not on the
    // victory screen.
    ContinueToMap();
    EXPECT_TRUE(view.IsActive());
    EXPECT_EQ(LootboxItemManager::Instance()->Progress(), 50);
    EXPECT_EQ(view.weaponName->text(), "Harrier");
}

}  // namespace
