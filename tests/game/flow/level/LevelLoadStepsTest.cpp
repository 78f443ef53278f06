// What the level manager does around a packaged level: the kills counted by
// the weapon in hand for the level-end record, the top bar made ready for the
// level ahead (health bar, level numbers, magazine), the path choice closed
// when a level has loaded, and the teardown that ends the low-health effect
// and the path choice's animations.

#include <gtest/gtest.h>

#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "platform/ik/IkComponents.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::PlayerController;
using Enumerations::CoverWeapon;

class LevelLoadStepsTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        ASSERT_TRUE(WaitForEnemies(2));
        pc = player->GetComponent<PlayerController>();
        view = TopBarViewModel::FindView();
        ASSERT_TRUE(pc && view);
    }
    /// Kills `enemy` with a head shot and lets the death run.
    void Kill(const engine::Ref<engine::GameObject>& enemy) {
        Shoot(enemy, 100000);
        Step(2);
    }
    static engine::Ref<SelectionViewModel> PathChoice() {
        return Bindmere::Core::UIModule::Instance()->Get<SelectionViewModel>();
    }

    engine::Ref<PlayerController> pc;
    engine::Ref<TopBarView> view;
};

TEST_F(LevelLoadStepsTest, KillsCountByTheWeaponInHandIntoTheLevelEndRecord) {
    auto& levels = *LevelManager::Instance();
    const auto wave = Enemies();
    pc->CurrentWeapon = CoverWeapon::Sniper;
    Kill(wave[0]);
    pc->CurrentWeapon = CoverWeapon::Pistol;
    Kill(wave[1]);
    EXPECT_EQ(levels.KilledBySniper, 1);
    EXPECT_EQ(levels.KilledByPistol, 1);
    // A rocket kill is counted for neither.
    ASSERT_TRUE(StepUntil([] { return !Waves().enemyList.empty(); }, 5.0));
    pc->CurrentWeapon = CoverWeapon::Rocket;
    Kill(Enemies()[0]);
    EXPECT_EQ(levels.KilledBySniper + levels.KilledByPistol, 2);

    const auto won = LevelCompleteFactory::CreateLevelSuccessFinishedArgs();
    EXPECT_TRUE(won.analyticsParams.at("KilledBySniper").Equals(engine::Value(1)));
    EXPECT_TRUE(won.analyticsParams.at("KilledByPistol").Equals(engine::Value(1)));
    const auto lost = LevelCompleteFactory::CreateLevelFailFinishedArgs("Player_Died");
    EXPECT_TRUE(lost.analyticsParams.at("KilledBySniper").Equals(engine::Value(1)));

    // The next level counts afresh.
    levels.DisposeLevel();
    EXPECT_EQ(levels.KilledBySniper, 0);
    EXPECT_EQ(levels.KilledByPistol, 0);
}

TEST_F(LevelLoadStepsTest, TheTopBarShowsTheLevelAheadWithAFullHealthBarAndMagazine) {
    ASSERT_TRUE(view->currentLevelText && view->nextLevelText);  // placed in the game scene
    EXPECT_EQ(view->currentLevelText->text(), "1");
    EXPECT_EQ(view->nextLevelText->text(), "2");

    // What an earlier level left: a short bar, an emptied magazine.
    auto& slider = *view->playerHealthBarSlider;
    slider.SetMaxValue(1.0f);
    slider.SetValue(0.3f);
    view->bulletIndicator->SetText("x0");
    view->characterLifeBarFaceBackground->SetColor(engine::Color::white());
    PlayerData::SetLastPlayedLevel(6);
    LoadLevelAlone("Levels/Outpost");
    EXPECT_EQ(view->currentLevelText->text(), "7");
    EXPECT_EQ(view->nextLevelText->text(), "8");
    EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), static_cast<float>(pc->MaxHealth()));
    EXPECT_FLOAT_EQ(slider.value(), static_cast<float>(pc->MaxHealth()));
    EXPECT_EQ(view->bulletIndicator->text(),
              "x" + std::to_string(PlayerController::MagazineCapacity(pc->CurrentWeapon)));
    EXPECT_NE(view->bulletIndicator->text(), "x0");
    // The equipped character (the default, on a fresh install) colours the face.
    const auto& characters = *CharacterUpgradeManager::Instance();
    ASSERT_TRUE(characters.ActiveCharacter);
    EXPECT_EQ(view->characterLifeBarFaceBackground->color(), characters.ActiveCharacter->Color());
    EXPECT_NE(characters.ActiveCharacter->Color(), engine::Color::gray());
}

TEST_F(LevelLoadStepsTest, ALoadedLevelClosesThePathChoiceAndRaisesTheManagersFullBodyIK) {
    auto ik = LevelManager::Instance()->gameObject()->AddComponent<platform::FullBodyBipedIK>();
    ik->solver.IKPositionWeight = 0.0f;
    UIManager::Instance()->ShowSelectioPopup({});
    ASSERT_TRUE(StepUntil([] { return PathChoice()->View()->IsOpened(); }, 2.0));
    LoadLevelAlone("Levels/Outpost");
    EXPECT_FLOAT_EQ(ik->solver.IKPositionWeight, 1.0f);
    EXPECT_TRUE(StepUntil([] { return !PathChoice()->View()->IsActive(); }, 2.0));
}

TEST_F(LevelLoadStepsTest, LowHealthBeatsTheHeartOnItsPackagedLoopUntilHealthReturns) {
    TopBarViewModel::OpenAtGameStart();  // as the game's start does
    const auto& heart = view->heartBeat;
    ASSERT_TRUE(heart && heart->clip());
    EXPECT_TRUE(heart->loop());
    pc->Health = 10;
    pc->CheckLowHealthDarkerEffect();
    EXPECT_TRUE(heart->isPlaying());
    StepGameSeconds(3.0);  // longer than one beat
    EXPECT_TRUE(heart->isPlaying());
    pc->RegenerateHealth();
    EXPECT_FALSE(heart->isPlaying());
}

TEST_F(LevelLoadStepsTest, TearingALevelDownEndsTheLowHealthEffectAndThePathChoiceAnimations) {
    pc->Health = 10;
    pc->CheckLowHealthDarkerEffect();
    ASSERT_TRUE(view->lowHealthDarker->gameObject()->activeSelf());
    const auto& circle = PathChoice()->View()->circleAImage;
    ASSERT_TRUE(circle);
    engine::TweenFillAmount(*circle, 0.0f, 5.0f);
    ASSERT_TRUE(engine::Tweens::IsTweening(*circle));

    LevelManager::Instance()->DisposeLevel();
    EXPECT_FALSE(view->lowHealthDarker->gameObject()->activeSelf());
    auto& topBar = *Bindmere::Core::UIModule::Instance()->Get<TopBarViewModel>();
    EXPECT_FALSE(topBar.EnableLowHealthDarkerAnimation);
    EXPECT_FALSE(view->heartBeat->isPlaying());
    EXPECT_FALSE(engine::Tweens::IsTweening(*circle));
}

}  // namespace
