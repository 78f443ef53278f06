// The level root's lighting and end records, the UI manager's cover and popup
// pause, the victory opener's tally and the victory popup with its bar.

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/weapons/Gun.h"

namespace {

using flow_testing::FlowTest;

// The map is walked in its own order, so comparing the result with a list checks the sequence of
// the keys as well as their presence.
std::vector<std::string> Keys(const engine::OrderedMap<std::string, engine::Value>& params) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    return keys;
}

TEST_F(FlowTest, LevelEndRecordsCarryTheirKeysInOrderWithTheirTypes) {
    StartFlow();
    // Six completed levels make the current one number 7, the Level_Name both records must carry.
    PlayerData::SetLastPlayedLevel(6);
    const auto won = LevelCompleteFactory::CreateLevelSuccessFinishedArgs();
    EXPECT_TRUE(won.success);
    EXPECT_EQ(Keys(won.analyticsParams),
              (std::vector<std::string>{"Level_Name", "Remained_Bullet", "Level_Completed_Time",
                                        "Selected_Path", "KilledBySniper", "KilledByPistol"}));
    // A won record holds the level as an integer, a lost one as the text "7". The two differ on
    // purpose here, so aligning one with the other would change what is sent.
    EXPECT_TRUE(won.analyticsParams.at("Level_Name").Equals(engine::Value(7)));
    // Only the type is checked, because bullets and time depend on how the run went.
    EXPECT_TRUE(won.analyticsParams.at("Remained_Bullet").Is<float>());
    EXPECT_TRUE(won.analyticsParams.at("Level_Completed_Time").Is<float>());
    EXPECT_TRUE(won.analyticsParams.at("KilledBySniper").Equals(engine::Value(0)));
    const auto lost = LevelCompleteFactory::CreateLevelFailFinishedArgs("Mine_Exploded");
    EXPECT_FALSE(lost.success);
    // A lost record names the reason and leaves out the remaining bullets and the selected path.
    EXPECT_EQ(Keys(lost.analyticsParams),
              (std::vector<std::string>{"Level_Name", "Fail_Reason", "Level_Completed_Time",
                                        "KilledBySniper", "KilledByPistol"}));
    EXPECT_TRUE(lost.analyticsParams.at("Level_Name").Equals(engine::Value(std::string("7"))));
    EXPECT_TRUE(
        lost.analyticsParams.at("Fail_Reason").Equals(engine::Value(std::string("Mine_Exploded"))));
}

// One level root is switched through its modes. LevelInitiate is called again after each change,
// because that is what applies the new settings to the light, the sky and the fog.
TEST_F(FlowTest, TheLevelLightsItselfByItsMode) {
    StartFlow();
    auto& root = *LevelManager::Instance()->CurrentLevel;
    const auto& light = LevelManager::Instance()->environmentLight;
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->intensity(), 1.1f);
    EXPECT_NE(engine::RenderSettings::skybox(), nullptr);

    root.LevelTimeType = LevelBehaviour::LevelTypes::Night;
    root.HasOwnedSkyBox = true;  // but no own night sky: one of the manager's
    root.fogSettings.fogEnable = true;
    root.fogSettings.fogEndDistance = 150.0f;
    root.LevelInitiate();
    EXPECT_FLOAT_EQ(light->intensity(), 0.5f);
    // The root claims a sky of its own but has none set, so the night mode falls back to the
    // manager's list.
    EXPECT_EQ(engine::RenderSettings::skybox(), LevelManager::Instance()->NightSkyBox[0]);
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), 150.0f);

    root.LevelTimeType = LevelBehaviour::LevelTypes::NightVision;
    root.LevelInitiate();
    EXPECT_FLOAT_EQ(light->intensity(), 0.01f);
    // The ambient colour is given on the 0 to 255 scale: 10 / 255 is about 0.04, nearly dark.
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().r, 10.0f / 255.0f);
    EXPECT_EQ(engine::RenderSettings::skybox(), LevelManager::Instance()->NightVisionSkyBox);

    // Tutorial keeps what the last level left; only the light's colour changes.
    root.LevelTimeType = LevelBehaviour::LevelTypes::Tutorial;
    root.lightColor = engine::Color{1.0f, 0.5f, 0.5f, 1.0f};
    root.LevelInitiate();
    // This 0.01 is left over from the night-vision pass above; the tutorial mode set no intensity
    // of its own.
    EXPECT_FLOAT_EQ(light->intensity(), 0.01f);
    EXPECT_FLOAT_EQ(light->color().g, 0.5f);
}

// ---- the cover ----------------------------------------------------------------------------

TEST_F(FlowTest, TheCoverGoesOnAtOnceWhenItIsAlreadyWhereItIsAskedToGo) {
    StartFlow();
    // Lets the cover of the first load clear, so that the FadeOut below finds it already
    // transparent.
    StepRealSeconds(2.5);
    auto& ui = *UIManager::Instance();
    int started = 0, completed = 0;
    // Both callbacks have to run within the call; no frame is stepped before they are counted. A
    // caller waiting for the completion would otherwise hang.
    ui.FadeOut([&] { ++started; }, [&] { ++completed; }, 1.0f, 0.0f);
    EXPECT_EQ(started + completed, 2) << "transparent: both calls at once";
    // Forced opaque by hand to reach the same shortcut from the other side, through FadeIn.
    ui._fade->SetAlpha(1.0f);
    ui.FadeIn([&] { ++started; }, [&] { ++completed; }, 1.0f, 0.0f);
    EXPECT_EQ(started + completed, 4) << "opaque: both calls at once, nothing stalls";
    ui._fade->SetAlpha(0.0f);
    // One covering at a time: a second press does not run its completion.
    ui.FadeIn(
        {}, [&] { ++completed; }, 1.0f, 0.0f);
    ui.FadeIn(
        {}, [&] { ++completed; }, 1.0f, 0.0f);
    StepRealSeconds(0.2);
    // Two completions came from the calls above, so 3 means that just one of the two overlapping
    // requests ran its callback.
    EXPECT_EQ(completed, 3);
    // With no tips the cover still covers.
    TipManager::Instance()->TipLocalizationKeys.clear();
    // Transparent again, or the request would take the already-opaque shortcut and never reach the
    // part that deals with tips.
    ui._fade->SetAlpha(0.0f);
    ui.FadeIn(
        {}, [&] { ++completed; }, 1.0f, 0.0f);
    StepRealSeconds(0.2);
    EXPECT_EQ(completed, 4);
}

// ---- the victory opener and popup -----------------------------------------------------

TEST_F(FlowTest, TheMultiKillBonusFollowsTheClipAndIsNeverNegative) {
    StartFlow();
    auto& model = VictoryModel::Current();
    // The rows fit 100 * (clip - 1), held between 0 and 300: a clip of 3 gives 200, 4 reaches the
    // cap, and 1 or less gives nothing.
    for (const auto& [clip, bonus] : std::vector<std::pair<int, int>>{
             {1000, 300}, {4, 300}, {3, 200}, {2, 100}, {1, 0}, {0, 0}, {-5, 0}}) {
        // Clears the tally of the previous row; without it the bonuses would add up from row to
        // row.
        model.PointUpdate();
        Controller::Gun::gun()->Clip = clip;
        // The tally is complete when this returns, so the model is read without stepping a frame.
        UIManager::Instance()->ShowVictoryPopup(1000, {}, false);
        EXPECT_EQ(model.OneShotMoney.Value(), bonus) << clip;
        EXPECT_EQ(model.EarnedMoney.Value(), 1000 + bonus) << clip;
    }
}

TEST_F(FlowTest, ChestAndExplosionBonusesCountOnceAndNotAfterALostAttempt) {
    StartFlow();
    auto& ui = *UIManager::Instance();
    auto& model = VictoryModel::Current();
    // A full clip fixes the multi-kill bonus at 300, which leaves the chest and the explosion as
    // the only difference between the two victories.
    Controller::Gun::gun()->Clip = 1000;
    ui.isChestHit = true;
    ui.isExplosionHappened = true;
    ui.ShowVictoryPopup(1000, {}, false);
    // Chest and explosion together add 250 to the base of 150.
    EXPECT_EQ(model.Money.Value(), 400);
    // 1000 for the level, 300 for the clip and 200 for chest and explosion together.
    EXPECT_EQ(model.EarnedMoney.Value(), 1500);
    model.PointUpdate();
    // The test does not reset the two flags itself. The lower sums prove that the first victory
    // used them up.
    ui.ShowVictoryPopup(1000, {}, false);
    EXPECT_EQ(model.Money.Value(), 150);
    EXPECT_EQ(model.EarnedMoney.Value(), 1300);
    // A lost attempt's chest and drops do not reach the next victory.
    model.PointUpdate();
    ui.isChestHit = true;
    // Stands for parts picked up during the attempt that is then abandoned.
    model.WeaponPart.SetValue(40);
    // Loading a level is enough to drop both; no victory has to come in between.
    LevelManager::Instance()->LoadLevel();
    EXPECT_FALSE(ui.isChestHit);
    EXPECT_EQ(model.WeaponPart.Value(), 0);
}

TEST_F(FlowTest, VictoryOpensAfterItsDelayPausesAndPaysTheCoinsOnce) {
    StartFlow();
    StepRealSeconds(2.5);
    // Both balances are read before the win, since money and coins are paid at different moments:
    // money when the popup opens, coins when Continue is pressed.
    const int coins = Managers::InventoryManager::Instance()->GetCoin();
    const int money = Managers::ResourcesManager::Instance()->Get(Managers::Resources_Enum::Money);
    Controller::Gun::gun()->Clip = 1000;
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    // This wait and the next bracket the delay: still closed after 3.4 s, open by 3.6 s.
    StepRealSeconds(3.4);
    EXPECT_FALSE(VictoryViewModel::Registered()->View()->IsActive());
    StepRealSeconds(0.2);
    EXPECT_TRUE(VictoryViewModel::Registered()->View()->IsActive());
    EXPECT_EQ(Managers::ResourcesManager::Instance()->Get(Managers::Resources_Enum::Money),
              money + 150);
    // The pause reaches the time scale a frame late, so it is stepped before being checked.
    Step();
    Step();
    EXPECT_TRUE(GameManager::Instance()->Paused.Value());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Level 1 won: LastPlayedLevel 1 is odd, so no bar and "X2".
    const auto& view = *VictoryViewModel::Registered()->View();
    EXPECT_EQ(view.claimCount->text(), "X2");
    EXPECT_FALSE(view.gambling->gameObject()->activeSelf());
    // The packaged first loot box falls due at 1 level: its bar fills from 0 to 1 in 0.8 s.
    EXPECT_TRUE(view.lootBoxRoot->activeSelf());
    EXPECT_EQ(view.completeIndicator->text(), "+1,000");
    // Continue shows after 1.75 s of real time, while the game is paused.
    StepRealSeconds(1.6);
    EXPECT_EQ(view.lootBoxText->text(), "%100");
    EXPECT_FLOAT_EQ(view.lootBoxImage->fillAmount(), 1.0f);
    EXPECT_FALSE(view.continueButton->gameObject()->activeSelf());
    // Together with the 1.6 s above, this brackets the 1.75 s delay from both sides. Much longer
    // first steps would break the check that the button is still hidden.
    StepRealSeconds(0.3);
    EXPECT_TRUE(view.continueButton->gameObject()->activeSelf());
    // Kept before Continue, which sets EarnedMoney back to 0.
    const int earned = VictoryModel::Current().EarnedMoney.Value();
    EXPECT_EQ(earned, 1300);  // 1000 for the level, 300 for the full clip
    view.continueButton->onClick().Invoke();
    VictoryModel::Current().Continue();  // a second press pays nothing more
    // Two calls, one payment: the balance rises by the earned amount once.
    EXPECT_EQ(Managers::InventoryManager::Instance()->GetCoin(), coins + earned);
    EXPECT_EQ(VictoryModel::Current().EarnedMoney.Value(), 0);
    // Continue lifts the pause, and the time scale again follows with a delay.
    Step();
    Step();
    EXPECT_FALSE(GameManager::Instance()->Paused.Value());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlowTest, AnInterstitialHidesContinueUntilOneAndThreeQuarterSecondsAfterItCloses) {
    StartFlow();
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    // Waits for IsOpened and not for VictoryOpen, which would also wait for the continue button
    // whose delay is under test.
    ASSERT_TRUE(
        StepRealUntil([] { return VictoryViewModel::Registered()->View()->IsOpened(); }, 10.0));
    auto& victory = *VictoryViewModel::Registered();
    const auto& button = victory.View()->continueButton;
    StepRealSeconds(1.0);
    victory.BeforeIntersButton();  // the interstitial starts showing
    // With the second before it, this makes 2.5 s since opening, well past 1.75 s, so the button
    // can only be hidden because of the interstitial.
    StepRealSeconds(1.5);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    victory.AfterIntersButton(false);  // and closes
    // The delay counts anew from the closing: hidden at 1.6 s, shown by 1.9 s.
    StepRealSeconds(1.6);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    StepRealSeconds(0.3);
    EXPECT_TRUE(button->gameObject()->activeSelf());
}

TEST_F(FlowTest, OnEvenLevelsTheBarSweepsInRealTimeAndItsZonesPay) {
    // One level is already complete, so this win makes two, an even count, and the bar is shown.
    PlayerData::SetLastPlayedLevel(1);
    StartFlow();
    LevelManager::Instance()->CurrentLevel->LevelSuccess();
    ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen(); }, 10.0));
    const auto& view = *VictoryViewModel::Registered()->View();
    auto& bar = *view.gambling;
    EXPECT_TRUE(bar.gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Read with the time scale at 0, so a changed value later proves that the sweep runs on
    // unscaled time.
    const float before = bar.mainCursor->value();
    StepRealSeconds(0.3);
    EXPECT_NE(bar.mainCursor->value(), before) << "the cursor moves while the game is paused";
    // The zones: lower bounds inclusive, 100 in the right outer zone, outside none.
    struct Zone {
        float value;
        GamblingController::Spin spin;
        float pays;
    };
    using S = GamblingController::Spin;
    // Zones are 20 wide, and a value on a border belongs to the zone above it: 19.9 is still x2L,
    // 20 is x25L. The names are not the amounts paid: x25L and x25R pay 3, and x3 pays 5.
    for (const Zone& z : {Zone{0, S::x2L, 2}, Zone{19.9f, S::x2L, 2}, Zone{20, S::x25L, 3},
                          Zone{40, S::x3, 5}, Zone{60, S::x25R, 3}, Zone{80, S::x2R, 2},
                          Zone{100, S::x2R, 2}, Zone{-1, S::none, 0}, Zone{101, S::none, 0}}) {
        // Reset for each row, so an amount left from the row before cannot pass for this one.
        float pays = 0;
        EXPECT_EQ(bar.ZoneOf(z.value, &pays), z.spin) << z.value;
        EXPECT_EQ(pays, z.pays) << z.value;
    }
    // A stop in the centre selects the 5 zone and highlights it.
    engine::Tweens::Kill(bar.mainCursor.get());
    // 50 lies between 40 and 60, the centre zone that pays 5.
    bar.mainCursor->SetValue(50.0f);
    bar.SpinComplete();
    EXPECT_EQ(bar.selectRewardCount, S::x3);
    EXPECT_EQ(bar.rewardCount, 5.0f);
    // The selected zone's image is at full brightness while another one is dimmed to half.
    EXPECT_FLOAT_EQ(bar.x3_img->color().g, 1.0f);
    EXPECT_FLOAT_EQ(bar.x2L_img->color().r, 0.5f);
}

// Blanks are stripped from the table's keys but not from the text asked for, so " level" finds
// nothing. An unknown key gives an empty string, whereas a known key without a translation gives
// nullopt.
TEST_F(FlowTest, TextLookupsIgnoreCaseAndBlanksOfTheTableKeyOnly) {
    StartGame(false);
    auto& texts = *LocalizationManager::Instance();
    EXPECT_EQ(texts.GetLocalizationString("level"), std::optional<std::string>("LEVEL"));
    EXPECT_EQ(texts.GetLocalizationString("PLASTER"), std::optional<std::string>("PLASTER"));
    EXPECT_EQ(texts.GetLocalizationString(" level"), std::optional<std::string>(""));
    EXPECT_EQ(texts.GetLocalizationString("No such key"), std::optional<std::string>(""));
    // An entry whose id has no text. The nullopt below, rather than an empty string, shows that
    // the key was found despite its blanks and capital letter.
    texts.mtable->shared.push_back({" Untranslated ", 999});
    EXPECT_EQ(texts.GetLocalizationString("untranslated"), std::nullopt);
}

TEST_F(FlowTest, ASecondLaunchContinuesFromTheSavedLevelWithTheEarnedMoneyAndCoins) {
    StartFlow();
    PlayWonLevel();
    // A fatal failure inside the helper does not end this test by itself. Stopping here keeps a
    // stuck flow from running further time-outs and burying the first error.
    if (HasFatalFailure()) return;
    PlayWonLevel();
    if (HasFatalFailure()) return;
    // Read before the relaunch, to be compared with what the second launch restores.
    const int coins = Managers::InventoryManager::Instance()->GetCoin();
    const int money = Managers::ResourcesManager::Instance()->Get(Managers::Resources_Enum::Money);
    // Guards the comparison at the end, which would prove nothing if both balances were zero.
    EXPECT_GT(coins, 0);
    Relaunch();
    StartFlow();
    // Two wins were saved, so the second launch goes on with order 3.
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 2);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevel->gameObject()->name(), "Warehouse")
        << "the third level, after the walkthrough and Outpost";
    EXPECT_EQ(Managers::InventoryManager::Instance()->GetCoin(), coins);
    EXPECT_EQ(Managers::ResourcesManager::Instance()->Get(Managers::Resources_Enum::Money), money);
}

}  // namespace
