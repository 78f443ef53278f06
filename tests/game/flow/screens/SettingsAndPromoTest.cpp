// The settings popups and the cross-promotion panels on the packaged game
// scene: what the switches and the slider save and apply (and when sound is
// heard again after the pausing popup), which buttons each opening shows,
// the main menu's way to the map, and which promotion panels show at which
// completed-level count, what a tap saves and opens, and that a pick leaves
// the shared random sequence alone.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/screens/CrossPromoViewModel.h"
#include "game/flow/screens/MapSettingsViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/SettingsViewModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace {

using flow_testing::FlowTest;

// Looks the view model up by its type in the running screen registry, so it can be called only
// after StartFlow has brought the scene up. The fixtures assert what it returns before any test
// uses it.
template <class TViewModel>
engine::Ref<TViewModel> Screen() {
    return Bindmere::Core::UIModule::Instance()->Get<TViewModel>();
}

// Sends the click through the event system instead of calling the handler. A null button is a
// fatal failure, but it leaves this helper only: the calling test runs on unless it checks
// HasFatalFailure.
void Click(const engine::Ref<engine::ui::Button>& button) {
    ASSERT_TRUE(button);
    engine::ui::EventSystem::Current().SimulateClick(*button);
}

// A null object counts as hidden. Only the object's own flag is read, so a panel under a closed
// popup can still count as shown.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// Reads the flag of the object that holds the widget, not the widget's own, because the settings
// popup hides a button together with its holder. A null widget, or one without a parent, counts as
// hidden.
template <class TWidget>
bool ParentShown(const engine::Ref<TWidget>& widget) {
    return widget && widget->transform().parent() &&
           widget->transform().parent()->gameObject()->activeSelf();
}

// Starts the whole flow inside a level and keeps the two settings view models, plus one audio
// source whose mute flag stands for what the player hears.
class SettingsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartFlow();
        // A failed assertion inside StartFlow returns from StartFlow only. Without this check the
        // lookups below would run on a scene that never came up. Each test body repeats the check
        // for the same reason.
        if (HasFatalFailure()) return;
        settings = Screen<SettingsViewModel>();
        mapSettings = Screen<MapSettingsViewModel>();
        ASSERT_TRUE(settings && mapSettings);
        // A sound of the fight, registered as every owner registers its sources.
        source = engine::GameObject::Create("Heard")->AddComponent<engine::AudioSource>();
        // The mute expectations rest on this registration: the audio manager is what mutes and
        // unmutes the source, and it is handed the source here, after the flow has started.
        Managers::AudioManager::Instance()->Register(source);
    }

    /// The in-level settings button of the top bar.
    void OpenInLevel() {
        const auto topBar = TopBarViewModel::FindView();
        ASSERT_TRUE(topBar && topBar->settingsButton);
        engine::ui::EventSystem::Current().SimulateClick(*topBar->settingsButton);
        // The view counts as opened only when its opening has finished, so a second of real time
        // is played before the check. Tests that call this helper find the popup ready for taps.
        StepRealSeconds(1.0);
        ASSERT_TRUE(settings->View()->IsOpened());
    }
    void CloseSettings() {
        Click(settings->View()->backgroundCloseButton);
        StepRealSeconds(1.0);
        // Checks that the view is inactive, which is more than not being open: a popup still
        // playing its closing would fail here.
        ASSERT_FALSE(settings->View()->IsActive());
    }
    /// A player's tap on a switch, played through its animation.
    void Tap(const engine::Ref<Views::ModernToggleElement>& toggle) {
        ASSERT_TRUE(toggle);
        engine::ui::PointerEventData tap;
        // The toggle's own pointer handler is called, so a tap flips whatever state the switch is
        // in. Two taps in a row bring the first state back, which the map settings test uses to go
        // from on to off to on.
        toggle->OnPointerClick(tap);
        StepRealSeconds(0.5);
    }

    engine::Ref<SettingsViewModel> settings;
    engine::Ref<MapSettingsViewModel> mapSettings;
    engine::Ref<engine::AudioSource> source;
};

TEST_F(SettingsTest, AFreshInstallOpensWithItsDefaultsAndTheSliderRoundsHalvesToEven) {
    if (HasFatalFailure()) return;
    OpenInLevel();
    auto& view = *settings->View();
    EXPECT_TRUE(GameManager::Instance()->Paused.Value()) << "the settings popup pauses";
    EXPECT_TRUE(view.audioToggle->State());
    EXPECT_TRUE(view.vibrationToggle->State());
    EXPECT_TRUE(view.musicToggle->State());
    EXPECT_FALSE(view.unlimitedFPSToggle->State());
    EXPECT_FLOAT_EQ(view.sensitivitySlider->value(), 1.0f);
    EXPECT_EQ(view.sensitivityValue->text(), "1.0");

    // Holds where the slider is moved, what must then be saved, and the text beside it. Values are
    // kept to one decimal and a tie goes to the even digit: 1.25 is 12.5 tenths and becomes 12, so
    // 1.2, while 0.75 is 7.5 tenths and becomes 8, so 0.8. Both are exact in binary, so they are
    // true ties.
    struct Case {
        float moved;
        float stored;
        const char* shown;
    };
    // Each move differs from the value the previous case left behind (1.0, then 1.2, 1.3 and 0.8),
    // so every case is a real change of the slider.
    for (const Case c : {Case{1.25f, 1.2f, "1.2"}, Case{1.26f, 1.3f, "1.3"},
                         Case{0.75f, 0.8f, "0.8"}, Case{2.0f, 2.0f, "2.0"}}) {
        view.sensitivitySlider->SetValue(c.moved);
        // The fallback of 0 equals no stored value in the table, so a setting that was never saved
        // fails instead of passing by chance. The slider is compared with the stored value as
        // well, since the rounded number is written back to it.
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("AimSensitivity", 0.0f), c.stored) << c.moved;
        EXPECT_FLOAT_EQ(view.sensitivitySlider->value(), c.stored) << c.moved;
        EXPECT_EQ(view.sensitivityValue->text(), c.shown) << c.moved;
    }
}

TEST_F(SettingsTest, TheFrameRateSwitchAppliesAtOnceAndOnlyOnceAfterManyOpenings) {
    if (HasFatalFailure()) return;
    // Three full rounds come before the opening that is measured. If closing left its handler
    // behind, the count below would be 4 instead of 1.
    for (int i = 0; i < 3; ++i) {
        OpenInLevel();
        CloseSettings();
    }
    OpenInLevel();
    const auto& toggle = settings->View()->unlimitedFPSToggle;
    EXPECT_EQ(toggle->StateChanged().Count(), 1u) << "each opening's handler went at its closing";
    // Set changes the state without a pointer event, and the frame rate is read on the next line
    // with no time stepped. This proves that the rate does not wait for an animation or for the
    // popup to close.
    toggle->Set(true);
    EXPECT_EQ(engine::Application::targetFrameRate(), 240);
    EXPECT_TRUE(PlayerData::UnlimitedFPSEnabled());
    toggle->Set(false);
    EXPECT_EQ(engine::Application::targetFrameRate(), 48);
    EXPECT_FALSE(PlayerData::UnlimitedFPSEnabled());
    CloseSettings();
    EXPECT_EQ(toggle->StateChanged().Count(), 0u);
}

TEST_F(SettingsTest, TheMusicSwitchSetsTheMusicSettingAndVibrationItsOwn) {
    if (HasFatalFailure()) return;
    OpenInLevel();
    // Both switches start on in a fresh install, so a single tap turns each off. Sound is checked
    // in between to show that the music switch writes a setting of its own.
    Tap(settings->View()->musicToggle);
    EXPECT_FALSE(PlayerData::MusicEnabled());
    EXPECT_TRUE(PlayerData::SoundEnabled()) << "music is not sound";
    Tap(settings->View()->vibrationToggle);
    EXPECT_FALSE(PlayerData::VibrationEnabled());
    CloseSettings();
}

TEST_F(SettingsTest, SoundTurnedOnInThePausingPopupIsHeardOnlyAtTheResume) {
    if (HasFatalFailure()) return;
    OpenInLevel();
    // The sound setting is still on here, so this mute comes from the pause alone. That is why the
    // saved setting and the mute flag are checked separately from here on.
    EXPECT_TRUE(source->mute()) << "the pause mutes";
    Tap(settings->View()->audioToggle);
    EXPECT_FALSE(PlayerData::SoundEnabled()) << "saved at once";
    CloseSettings();
    StepRealSeconds(0.5);
    EXPECT_TRUE(source->mute()) << "the resume applies the saved setting: off";

    // The second round starts with sound saved as off, and the switch must show that when the
    // popup opens. The tap then turns it on while the pause still holds the mute.
    OpenInLevel();
    EXPECT_FALSE(settings->View()->audioToggle->State());
    Tap(settings->View()->audioToggle);
    EXPECT_TRUE(PlayerData::SoundEnabled()) << "saved at once";
    EXPECT_TRUE(source->mute()) << "still paused: nothing heard yet";
    CloseSettings();
    StepRealSeconds(0.5);
    EXPECT_FALSE(source->mute()) << "heard from the resume on";
}

TEST_F(SettingsTest, OnTheMapTheTopBarHidesRestartAndMainMenuAndTheMapSettingsApplySoundAtOnce) {
    if (HasFatalFailure()) return;
    OpenInLevel();
    // Both buttons are seen in the level first, so that their absence on the map later is a change
    // made by the place and not a missing widget.
    EXPECT_TRUE(ParentShown(settings->View()->restartButton));
    EXPECT_TRUE(ParentShown(settings->View()->mainMenuButton));
    CloseSettings();

    WinAndWaitForVictory();
    ContinueToMap();
    if (HasFatalFailure()) return;
    const auto topBar = TopBarViewModel::FindView();
    ASSERT_TRUE(topBar->topBarSettingButton);
    EXPECT_TRUE(topBar->topBarSettingButton->isActiveAndEnabled());
    Click(topBar->topBarSettingButton);
    StepRealSeconds(1.0);
    ASSERT_TRUE(settings->View()->IsOpened());
    EXPECT_FALSE(ParentShown(settings->View()->restartButton));
    EXPECT_FALSE(ParentShown(settings->View()->mainMenuButton));
    CloseSettings();

    const auto map = UIManager::Instance()->_mapView->GetComponent<MapView>();
    Click(map->mapOpenSettingsButton);
    StepRealSeconds(1.0);
    ASSERT_TRUE(mapSettings->View()->IsOpened());
    // With no pause there is no resume to wait for, so this popup has to apply the sound setting
    // itself. Hence both taps below expect the source to change straight away.
    EXPECT_FALSE(GameManager::Instance()->Paused.Value()) << "the map settings do not pause";
    EXPECT_FALSE(source->mute());
    Tap(mapSettings->View()->audioToggle);
    EXPECT_FALSE(PlayerData::SoundEnabled());
    EXPECT_TRUE(source->mute()) << "muted at once";
    Tap(mapSettings->View()->audioToggle);
    EXPECT_TRUE(PlayerData::SoundEnabled());
    EXPECT_FALSE(source->mute()) << "heard at once";
    Click(mapSettings->View()->closeButton);
    StepRealSeconds(1.0);
    EXPECT_FALSE(mapSettings->View()->IsActive());

    // A bottom-menu tab closes the settings popup at once.
    Click(topBar->topBarSettingButton);
    StepRealSeconds(1.0);
    ASSERT_TRUE(settings->View()->IsOpened());
    // The tab handler is called directly and no time is stepped before the checks, so a close that
    // played an animation would fail. The pause must be lifted in the same call.
    engine::FindObjectOfType<BottomMenuController>(true)->OnButtonClick(3);
    EXPECT_FALSE(settings->View()->IsActive());
    EXPECT_FALSE(GameManager::Instance()->Paused.Value());
}

TEST_F(SettingsTest, MainMenuCountsTheLevelAsRestartedAndReachesTheMap) {
    if (HasFatalFailure()) return;
    // Pressed while the level's cover is still being revealed.
    ASSERT_TRUE(UIManager::Instance()->IsFading());
    // Opening takes a second of real time, so the fade is asserted again afterwards. Otherwise the
    // cover might be gone by then and the press would no longer test the overlap.
    OpenInLevel();
    ASSERT_TRUE(UIManager::Instance()->IsFading());
    Click(settings->View()->mainMenuButton);
    ASSERT_TRUE(StepRealUntil([this] { return static_cast<bool>(MapContinueButton()); }, 8.0));
    // Leaving through the main menu sends the same restart event to analytics as a restart would.
    // The last played level must stay 0, so leaving does not unlock anything.
    const auto names = analytics.CloudNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "custom:Level_Restart"), names.end());
    EXPECT_FALSE(settings->View()->IsActive());
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 0) << "leaving is not winning";
    MapContinueToNextLevel();
}

TEST_F(SettingsTest, RestartPlaysTheLevelAgainAndClosesThePopup) {
    if (HasFatalFailure()) return;
    OpenInLevel();
    // Counted after the popup is open and just before the click, so the wait below is for exactly
    // one load caused by the button.
    const int before = LevelsLoaded();
    Click(settings->View()->restartButton);
    ASSERT_TRUE(StepRealUntil([&] { return LevelsLoaded() == before + 1; }, 5.0));
    StepRealSeconds(1.0);  // the level loads before the popup has finished closing
    EXPECT_FALSE(settings->View()->IsActive());
    EXPECT_FALSE(GameManager::Instance()->Paused.Value());
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 0);
}

TEST_F(SettingsTest, TheShopAndConsentButtonsShowOnlyWhenTheyCanServe) {
    if (HasFatalFailure()) return;
    using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
    const auto& view = *settings->View();
    struct Case {
        bool firstSession, consentEverRequired;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // Both inputs are set before the popup opens, so that the opening can choose its buttons
        // from them. The two cases flip both inputs, and the closing at the end of each lets the
        // next start afresh.
        GameManager::Instance()->firstSession = c.firstSession;
        DataUsageConsentManager::SetIsCmpEverRequired(c.consentEverRequired);
        OpenInLevel();
        EXPECT_EQ(view.shopButton->gameObject()->activeSelf(), !c.firstSession);
        // Ever required counts only where the consent rules apply (not this profile's region).
        EXPECT_EQ(view.adSettingsButton->gameObject()->activeSelf(),
                  DataUsageConsentManager::IsCmpEverRequired());
        // Comparing with the getter alone would also pass if the getter wrongly said yes. When
        // consent was not required, the button is therefore expected to be hidden outright.
        if (!c.consentEverRequired) {
            EXPECT_FALSE(view.adSettingsButton->gameObject()->activeSelf());
        }
        CloseSettings();
    }
}

TEST_F(SettingsTest, TheCaptionsFollowTheLanguageWhileOpen) {
    if (HasFatalFailure()) return;
    using QuorvaleGames::Localization::Linguara;
    OpenInLevel();
    const auto& captions = settings->View()->captions;
    ASSERT_FALSE(captions.labels.empty());
    // The label is found by its key, because its text is what changes with the language. The
    // iterator stays in use across the closing and the second opening.
    const auto title = std::find_if(captions.labels.begin(), captions.labels.end(),
                                    [](const auto& label) { return label.key == "SETTINGS"; });
    ASSERT_NE(title, captions.labels.end());
    EXPECT_EQ(title->text->text(), "SETTINGS");
    Linguara::InvokeLanguageChange("tr");
    Linguara::InvokeLanguageChange();
    EXPECT_EQ(title->text->text(), "AYARLAR");
    CloseSettings();
    Linguara::InvokeLanguageChange("en");
    Linguara::InvokeLanguageChange();
    EXPECT_EQ(title->text->text(), "AYARLAR") << "a closed popup does not follow";
    // The change to English was missed while the popup was closed, so the caption still read
    // AYARLAR. Opening writes the captions again and catches up with the current language.
    OpenInLevel();
    EXPECT_EQ(title->text->text(), "SETTINGS");
}

// ---- cross promotion --------------------------------------------------------------------

class CrossPromoTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartFlow();
        if (HasFatalFailure()) return;
        promo = Screen<CrossPromoViewModel>();
        ASSERT_TRUE(promo && promo->View());
    }
    // The level count is saved first because the choice depends on it. A test can call this
    // repeatedly on one scene, and each call chooses and shows the panels anew.
    void ChooseAt(int completedLevels) {
        PlayerData::SetLastPlayedLevel(completedLevels);
        promo->InitializeCrossPromo();
    }
    [[nodiscard]] const CrossPromoView& View() const { return *promo->View(); }

    engine::Ref<CrossPromoViewModel> promo;
};

TEST_F(CrossPromoTest, ThePackagedListsNameGamesWithPicturesAndStorePages) {
    if (HasFatalFailure()) return;
    for (const auto* list :
         {&promo->promoSmallWinItems, &promo->promoLargeWinItems, &promo->promoSmallMapItems}) {
        // PickPosition gives positions 0, 1 and 2 in the cases tested below, so a list needs at
        // least three entries for each of them to land on a game.
        ASSERT_GE(list->size(), 3u);
        for (const auto& item : *list) {
            ASSERT_TRUE(item);
            EXPECT_FALSE(item->promoName.empty());
            // A result of 0 from rfind with start position 0 means the address begins with this
            // prefix. A match further along would not count.
            EXPECT_EQ(item->promoAndroidUrl.rfind("https://play.google.com/store/apps/", 0), 0u)
                << item->promoName;
            EXPECT_TRUE(item->promoImage) << item->promoName;
            EXPECT_GT(item->oddRatio, 0) << item->promoName;
        }
    }
    EXPECT_EQ(View().contentLargeWin, VictoryViewModel::Registered()->View()->crossPromoLargePopup)
        << "the large panel sits on the victory popup";
}

TEST_F(CrossPromoTest, ThePanelsShowByTheCompletedLevelCount) {
    if (HasFatalFailure()) return;
    // No row shows both win panels. The map panel appears from 2 on, 10, 20 and 40 bring the large
    // panel but 30 brings neither, and 0 brings the large one without the map one.
    struct Case {
        int level;
        bool map, smallWin, largeWin;
    };
    for (const Case c :
         {Case{1, false, false, false}, Case{2, true, false, false}, Case{3, true, true, false},
          Case{10, true, false, true}, Case{15, true, true, false}, Case{20, true, false, true},
          Case{30, true, false, false}, Case{40, true, false, true}, Case{0, false, false, true}}) {
        // All rows run on one scene, so a choice must also hide what the row before it showed:
        // going from 10 to 15 takes the large panel away and brings the small one.
        ChooseAt(c.level);
        EXPECT_EQ(Shown(View().contentSmallMap), c.map) << "L = " << c.level;
        EXPECT_EQ(Shown(View().contentSmallWin), c.smallWin) << "L = " << c.level;
        EXPECT_EQ(Shown(View().contentLargeWin), c.largeWin) << "L = " << c.level;
        // Five seconds later the victory popup's close button follows the large panel.
        StepRealSeconds(5.2);
        const auto& close = VictoryViewModel::Registered()->View()->crossPromoLargeCloseButton;
        EXPECT_EQ(close->gameObject()->activeSelf(), c.largeWin) << "L = " << c.level;
    }
}

TEST_F(CrossPromoTest, PicksInOneMillisecondTakeOnePositionAndLeaveTheSharedSequenceAlone) {
    if (HasFatalFailure()) return;
    // Gives the index of the item in its list. A pick that is not in the list, such as null, gives
    // the list's size.
    const auto position = [](const CrossPromoItems& list, const auto& item) {
        return std::find(list.begin(), list.end(), item) - list.begin();
    };
    engine::Random::InitState(1234);
    // Braced initialisers are evaluated from left to right, so the two draws have a fixed order.
    // After the same seed and the choice, the next two draws must match them; had the choice drawn
    // once, the first would equal expected[1].
    const int expected[] = {engine::Random::Range(0, 1 << 30), engine::Random::Range(0, 1 << 30)};
    engine::Random::InitState(1234);
    ChooseAt(20);
    const int drawn[] = {engine::Random::Range(0, 1 << 30), engine::Random::Range(0, 1 << 30)};
    EXPECT_EQ(drawn[0], expected[0]);
    EXPECT_EQ(drawn[1], expected[1]);
    const auto& model = promo->Model();
    // At 20 the small win panel is hidden, yet its pick is compared too: a game is chosen for
    // every list, whether or not its panel shows.
    const auto at = position(promo->promoSmallMapItems, model.currentSmallMapPromo);
    EXPECT_EQ(position(promo->promoSmallWinItems, model.currentSmallWinPromo), at);
    EXPECT_EQ(position(promo->promoLargeWinItems, model.currentLargeWinPromo), at);
    // These values sit on either side of both thresholds: up to 399 gives position 0, 400 to 699
    // gives 1, and 700 starts position 2.
    EXPECT_EQ(CrossPromoModel::PickPosition(399), 0u);
    EXPECT_EQ(CrossPromoModel::PickPosition(400), 1u);
    EXPECT_EQ(CrossPromoModel::PickPosition(699), 1u);
    EXPECT_EQ(CrossPromoModel::PickPosition(700), 2u);
}

TEST_F(CrossPromoTest, ATapSavesItsFlagOpensItsStorePageAndHidesItsPanel) {
    if (HasFatalFailure()) return;
    WinAndWaitForVictory();
    ContinueToMap();
    if (HasFatalFailure()) return;
    ChooseAt(3);
    // Kept before the tap, because the tap chooses again and the model may then hold another game.
    // The flag and the store page must belong to the game that was tapped.
    const auto item = promo->Model().currentSmallMapPromo;
    ASSERT_TRUE(item && Shown(View().contentSmallMap));
    EXPECT_EQ(engine::Preferences::GetInt(item->promoName, 0), 0);
    Click(View().promoSmallMapButton);
    EXPECT_EQ(engine::Preferences::GetInt(item->promoName, 0), 1);
    EXPECT_EQ(engine::Application::lastOpenedURL(), item->promoAndroidUrl);
    EXPECT_FALSE(Shown(View().contentSmallMap)) << "the tapped panel stays hidden";
    EXPECT_TRUE(promo->Model().currentSmallMapPromo) << "chosen again after the tap";
}

TEST_F(CrossPromoTest, AnEmptySlotFallsBackToAGameTappedBeforeAndAnEmptyListHidesItsPanel) {
    if (HasFatalFailure()) return;
    // Copied out before the list is replaced, since the new list reuses this item as its last
    // entry.
    const auto tapped = promo->promoSmallMapItems.back();
    // Only empty slots where the draw can land; the item after them is reached by the fallback.
    promo->promoSmallMapItems = {nullptr, nullptr, nullptr, tapped};
    // Whichever of positions 0 to 2 is drawn is empty, and no game has its tapped flag set, so the
    // fallback finds nothing either. The pick stays null and the panel hides.
    ChooseAt(4);
    EXPECT_FALSE(promo->Model().currentSmallMapPromo) << "nothing tapped yet";
    EXPECT_FALSE(Shown(View().contentSmallMap));
    // Writes the same flag that a tap saves, under the game's name. With the list unchanged, the
    // fallback now reaches the item at position 3.
    engine::Preferences::SetInt(tapped->promoName, 1);
    ChooseAt(4);
    EXPECT_EQ(promo->Model().currentSmallMapPromo, tapped);
    EXPECT_TRUE(Shown(View().contentSmallMap));

    // The panel is showing from the step before, so an empty list has to clear the old pick and
    // hide the panel, not just leave things as they were.
    promo->promoSmallMapItems.clear();
    ChooseAt(4);
    EXPECT_FALSE(promo->Model().currentSmallMapPromo);
    EXPECT_FALSE(Shown(View().contentSmallMap));
}

}  // namespace
