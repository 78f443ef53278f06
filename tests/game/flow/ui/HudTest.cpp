// The in-level HUD as a player sees it: the level text in the player's
// language, counters that count up in real time, the damage flash and the
// low-health darkening on game time, the weapon swap, the med-kit button,
// the target counters and the shot-information panel.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "foundation/localisation/Linguara.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TargetItemElement.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace screens_test {
namespace {

using Enumerations::CoverWeapon;

// The fixture builds a top bar whose view holds just the nodes these tests look at, plus a player
// and a one-word string table. Tests write to the model or the player and read the result from the
// view. The bar is already open when a test body starts, so its first values have been shown by
// then.
class HudTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto table = std::make_shared<platform::localisation::StringTable>();
        // The lookup takes two steps: the key " Level " gives id 1, and id 1 in the active
        // language gives " level ". Both carry spaces at each end, while the test expects "LEVEL
        // 5", so the padding must not reach the screen. The table is filed under the active
        // language code so that the test does not depend on the machine's language.
        table->shared = {{" Level ", 1}};
        table->languages = {
            {QuorvaleGames::Localization::Linguara::ActiveLanguageCode(), {{1, " level "}}}};
        Node("Texts")->AddComponent<LocalizationManager>()->mtable = table;

        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        auto& view = *topBar->View();
        const auto content = view.contentRoot();
        view.levelIndicator = MakeText("Level", content);
        view.moneyIndicator = MakeText("Money", content);
        view.medKitCount = MakeText("MedKits", content);
        view.useMedKitButton = MakeButton("UseMedKit", content)->gameObject();
        view.medkitGetWithAddObject = Node("MedKitForVideo", content);
        view.changeWeapon = MakeButton("ChangeWeapon", content)->gameObject();
        view.fpsOpenButton = MakeButton("Aim", content)->gameObject();
        view.pistolChangeImage = Node("ToPistol", content);
        view.sniperChangeImage = Node("ToSniper", content);
        view.damageEffect = MakeImage("Damage", content);
        view.lowHealthDarker = MakeImage("Darker", content);
        view.heartBeat = Node("Heart", content)->AddComponent<engine::AudioSource>();
        view.panel = Node("Panel", content)->GetComponent<engine::ui::RectTransform>();
        player = Node("Player")->AddComponent<Controller::PlayerController>();
        // The view's references are all assigned before the screens are initialised and the bar is
        // opened, since the bound values write their first state into these nodes. A new node for
        // the view belongs above this line.
        InitializeScreens();
        topBar->Open({});
    }

    [[nodiscard]] TopBarModel& Model() { return topBar->Model(); }
    [[nodiscard]] TopBarView& View() { return *topBar->View(); }
    [[nodiscard]] float DamageAlpha() { return View().damageEffect->color().a; }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<Controller::PlayerController> player;
};

TEST_F(HudTest, TheLevelIndicatorShowsTheLocalisedWordUpperCasedAndTheNumber) {
    Model().Level.SetValue(5);
    EXPECT_EQ(View().levelIndicator->text(), "LEVEL 5");
    Model().LevelIndicatorVisible.SetValue(true);
    EXPECT_TRUE(View().levelIndicator->gameObject()->activeSelf());
    Model().LevelIndicatorVisible.SetValue(false);
    EXPECT_FALSE(View().levelIndicator->gameObject()->activeSelf());
}

TEST_F(HudTest, MoneyCountsUpInRealTimeAndRestartsFromTheShownValue) {
    EXPECT_EQ(View().moneyIndicator->text(), "0") << "shown at once when bound";
    // With a time scale of zero game time stands still, so a counter that still moves must be
    // running on real time.
    engine::Time::SetTimeScale(0.0f);
    Model().Money.SetValue(1750);
    StepSeconds(0.875);
    const std::string halfway = View().moneyIndicator->text();
    // The exact number half-way depends on the easing and the frame length, so the test only rules
    // out both ends: the count has left 0 and has not yet reached 1,750.
    EXPECT_NE(halfway, "0");
    EXPECT_NE(halfway, "1,750");
    Model().Money.SetValue(3000);  // a change mid-count starts from what is shown
    // The wait is long enough for the second count to end, and the final text must be exactly the
    // target, with its thousands separator.
    StepSeconds(1.8);
    EXPECT_EQ(View().moneyIndicator->text(), "3,000");
}

TEST_F(HudTest, EveryHitFlashesAnewAndTheFlashFreezesWhilePaused) {
    Model().DamageEffect.SetValue(true);
    // The flash starts at its full alpha in the same call that sets the flag, before any frame has
    // run.
    EXPECT_FLOAT_EQ(DamageAlpha(), 0.7f);
    StepSeconds(0.2);
    const float faded = DamageAlpha();
    EXPECT_LT(faded, 0.7f);
    EXPECT_GT(faded, 0.0f);

    // The pause comes in the middle of the fade, where a flash on real time would be visibly
    // weaker a second later. The alpha has to stay at the value read just before.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(DamageAlpha(), faded) << "game time: the flash waits for the pause";
    engine::Time::SetTimeScale(1.0f);

    // Enemy fire sets the flag false and then true for each hit.
    Model().DamageEffect.SetValue(false);
    // The write of false in between makes this a real change of value. The alpha jumps back to 0.7
    // from wherever the first fade had got to, and half a second later it is fully gone.
    Model().DamageEffect.SetValue(true);
    EXPECT_FLOAT_EQ(DamageAlpha(), 0.7f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(DamageAlpha(), 0.0f);
}

// One row of the low-health table: the health to set, whether the effect is on, and the expected
// peak darkness and heartbeat volume. The last two are not compared when `active` is false.
struct LowHealthCase {
    int health;
    bool active;
    float peak;
    float volume;
};

TEST_F(HudTest, TheLowHealthEffectFollowsTheHealthRatio) {
    // The rows fit a straight line below 50 health. At 30 the shortfall is 20 of 50, or 0.4, which
    // gives volume 0.4 and peak 0.3 * 0.4 = 0.12; at 0 they reach 1.0 and 0.3. The limit itself
    // counts as low: 50 is active with zero strength, 51 is off.
    for (const auto& c : {LowHealthCase{30, true, 0.12f, 0.4f}, LowHealthCase{0, true, 0.3f, 1.0f},
                          LowHealthCase{50, true, 0.0f, 0.0f}, LowHealthCase{51, false, 0, 0}}) {
        SCOPED_TRACE(c.health);
        player->Health = c.health;
        Model().CheckLowHealthDarkerEffect();
        EXPECT_EQ(View().lowHealthDarker->gameObject()->activeSelf(), c.active);
        EXPECT_EQ(topBar->EnableLowHealthDarkerAnimation, c.active);
        if (!c.active) continue;
        EXPECT_NEAR(Model().LowHealthRatio(), c.peak, 1e-5f);
        EXPECT_NEAR(View().heartBeat->volume(), c.volume, 1e-5f);
    }
}

TEST_F(HudTest, TheLowHealthPulseRunsOnGameTimeAndClosesAfterAMedKit) {
    player->Health = 30;
    Model().CheckLowHealthDarkerEffect();
    StepSeconds(0.1);
    EXPECT_GT(Model().SinValue(), 0.0f);
    // The pulse moves the alpha up and down beneath the peak for 30 health, which is 0.12. The
    // small margin only absorbs float rounding.
    EXPECT_LE(View().lowHealthDarker->color().a, 0.12f + 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    // The phase is read after the time scale went to zero, so no frame with running game time lies
    // between this value and the comparison.
    const float phase = Model().SinValue();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Model().SinValue(), phase);
    engine::Time::SetTimeScale(1.0f);

    player->Health = 80;
    // The effect does not watch the health by itself here: the check has to be called after the
    // change. Above the limit it hides the image, stops the heartbeat and puts the phase back to
    // zero, so the next low-health spell starts its pulse afresh.
    Model().CheckLowHealthDarkerEffect();
    EXPECT_FALSE(View().lowHealthDarker->gameObject()->activeSelf());
    EXPECT_FALSE(View().heartBeat->isPlaying());
    EXPECT_FLOAT_EQ(Model().SinValue(), 0.0f);
}

TEST_F(HudTest, TheSwapButtonAlternatesPistolAndSniper) {
    // The rocket is neither of the two weapons the button swaps between, so this also fixes where
    // the swap starts: from anything that is not the pistol the first press leads to the pistol.
    player->CurrentWeapon = CoverWeapon::Rocket;
    auto swap = View().changeWeapon->GetComponent<engine::ui::Button>();
    swap->Press();
    EXPECT_EQ(player->CurrentWeapon, CoverWeapon::Pistol);
    // The picture shows the weapon the next press will bring, not the one in hand: with the pistol
    // drawn the sniper picture is visible, and the other way round.
    EXPECT_TRUE(View().sniperChangeImage->activeSelf());
    EXPECT_FALSE(View().pistolChangeImage->activeSelf());
    EXPECT_FALSE(View().fpsOpenButton->activeSelf()) << "the aim button hides for the swap";
    swap->Press();
    EXPECT_EQ(player->CurrentWeapon, CoverWeapon::Sniper);
    EXPECT_TRUE(View().pistolChangeImage->activeSelf());
}

TEST_F(HudTest, WithoutMedKitsTheButtonStaysUsableAndOffersAVideo) {
    // Nothing in the setup hands out a kit, so this is the state of an empty stock.
    EXPECT_EQ(View().medKitCount->text(), "0");
    EXPECT_TRUE(View().medkitGetWithAddObject->activeSelf());
    EXPECT_TRUE(View().useMedKitButton->GetComponent<engine::ui::Button>()->interactable());
}

TEST_F(HudTest, TheTopPanelMovesBelowTheUnsafeTop) {
    // SetUp opened the bar with the default safe area. It is closed here so that the later Open()
    // runs again and reads the changed device values.
    topBar->Close({});
    const float before = View().panel->offsetMax().y;
    auto& device = engine::Engine::Get().MutableDevice();
    device.safeAreaY = 0;
    // The safe area starts at 0 and is 90 shorter than the screen, so the whole loss lies at the
    // top. The upper edge of the panel must drop by the same 90.
    device.safeAreaHeight = device.screenHeight - 90;
    device.safeAreaWidth = device.screenWidth;
    topBar->Open({});
    EXPECT_FLOAT_EQ(View().panel->offsetMax().y, before - 90.0f);
}

// ---- target counters and the shot-information panel ------------------------------------

TEST_F(HudTest, ATargetKindIsMarkedCompleteWhenItsLastTargetFalls) {
    auto element = Node("Target")->AddComponent<TargetItemElement>();
    element->totalCount = MakeText("Total");
    element->DestroyedCount = MakeText("Destroyed");
    element->DestroyedIcon = MakeImage("Done");
    // Set() already counts the first target of the kind. With the two increases after it the total
    // is 1 + 2 = 3, so three falls are needed before the icon may show.
    element->Set(std::make_shared<Target>(), TargetUIs::Tank);
    element->IncreaseTotalCount();
    element->IncreaseTotalCount();
    EXPECT_EQ(element->totalCount->text(), "3");
    element->IncreaseDestroyedCount();
    element->IncreaseDestroyedCount();
    // Two of three have fallen, so the icon must still be hidden. This catches a comparison that
    // is off by one.
    EXPECT_FALSE(element->DestroyedIcon->gameObject()->activeSelf());
    element->IncreaseDestroyedCount();
    EXPECT_EQ(element->DestroyedCount->text(), "3");
    EXPECT_TRUE(element->DestroyedIcon->gameObject()->activeSelf());
}

TEST_F(HudTest, TheInformationPanelShowsTwoRealSecondsAndOneGameSecond) {
    auto panels = Node("Shots")->AddComponent<DistanceGUIManager>();
    panels->DistancePanel = Node("Distance");
    panels->infoPanel = Node("Info");
    panels->infoText = MakeText("InfoText");
    panels->infoText->SetText("before");
    // Only Tank gets a record, with a text and no picture. Ship is left without one on purpose for
    // the last part of the test.
    panels->infoPart.Set(DistanceGUIManager::missionInfoState::Tank, {nullptr, "TANK", {}});
    panels->infoPanel->SetActive(false);
    // The first frame lets the component start: after it the static accessor returns this object
    // and the distance panel has been hidden.
    Step();
    EXPECT_EQ(DistanceGUIManager::distanceGUI(), panels);
    EXPECT_FALSE(panels->DistancePanel->activeSelf());

    panels->InfoPanelControl(DistanceGUIManager::missionInfoState::Tank);
    Step(2);
    EXPECT_TRUE(panels->infoPanel->activeSelf());
    EXPECT_EQ(panels->infoText->text(), "TANK");
    // These 2.5 seconds use up the two real seconds and about half of the game second. The five
    // paused seconds add nothing to the rest, and the final 0.6 brings game time to about 1.1,
    // past the end.
    StepSeconds(2.5);
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(5);
    EXPECT_TRUE(panels->infoPanel->activeSelf()) << "the last second waits for the pause";
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.6);
    EXPECT_FALSE(panels->infoPanel->activeSelf());

    // A part without a record shows what the panel showed before.
    panels->InfoPanelControl(DistanceGUIManager::missionInfoState::Ship);
    Step(2);
    EXPECT_TRUE(panels->infoPanel->activeSelf());
    EXPECT_EQ(panels->infoText->text(), "TANK");
}

}  // namespace
}  // namespace screens_test
