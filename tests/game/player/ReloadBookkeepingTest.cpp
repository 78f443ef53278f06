// The player's magazine on the packaged game scene and player: each shot of
// the gun counts against the equipped weapon's capacity and shows the rounds
// left; the last one reloads (panel, return to the cover view while enemies
// remain) until the reload clip's end refills it; a sniper shot alerts the
// wave; every shot kicks the camera through the player's recoil shake.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "support/RailLevel.h"

namespace {

using Controller::PlayerController;
using Controller::PlayerState;
using Enumerations::CoverWeapon;
using GameState = Managers::CameraManager::GameState;

// Feeds shots straight into the player's handler and reads the outcome where the user would see
// it, on the top bar, as well as in the player's counters. SetUp ends with InitializePlayer, so
// each test starts from a full magazine.
class ReloadBookkeepingTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame();
        pc = player->GetComponent<PlayerController>();
        view = TopBarViewModel::FindView();
        ASSERT_TRUE(pc && view);
        pc->InitializePlayer();
    }
    /// `n` shots of the gun with `weapon` in hand.
    void Shots(CoverWeapon weapon, int n) {
        pc->CurrentWeapon = weapon;
        // The handler is called directly, so aim, touch input and fire rate play no part and n
        // calls count as exactly n rounds.
        for (int i = 0; i < n; ++i) pc->Gun_GunShooted();
    }
    [[nodiscard]] std::string Bullets() const { return view->bulletIndicator->text(); }
    [[nodiscard]] bool ReloadPanelShown() const { return view->reloadingPanel->activeSelf(); }

    engine::Ref<PlayerController> pc;
    engine::Ref<TopBarView> view;
};

TEST_F(ReloadBookkeepingTest, ShotsCountDownTheMagazineAndTheLastOneReloadsUntilTheClipEnds) {
    for (const CoverWeapon weapon : {CoverWeapon::Sniper, CoverWeapon::Pistol}) {
        SCOPED_TRACE(engine::EnumToString(weapon));
        const int capacity = PlayerController::MagazineCapacity(weapon);
        // A capacity of one would make the first group of shots empty and the "x1" check
        // meaningless. With a capacity of 5, for example, four shots must leave "x1" and the fifth
        // must leave "x0" and start the reload.
        ASSERT_GT(capacity, 1);
        Shots(weapon, capacity - 1);
        EXPECT_EQ(Bullets(), "x1");
        EXPECT_FALSE(pc->Reloading);
        EXPECT_FALSE(ReloadPanelShown());
        Shots(weapon, 1);
        EXPECT_EQ(Bullets(), "x0");
        EXPECT_TRUE(pc->Reloading);
        EXPECT_TRUE(ReloadPanelShown());
        EXPECT_EQ(pc->shotState, Controller::ShotState::ShotisNotReady);

        // The player has to stand still here, because a reload that ends while walking leaves the
        // button hidden.
        pc->playerState = PlayerState::Idle;
        // The button is hidden first, so finding it active later shows that the end of the reload
        // brought it back.
        ShowHud(view->fpsOpenButton, false);
        // Called by hand in place of the animation's end. Until it runs, Reloading stays set and
        // the magazine stays empty.
        pc->ReloadAnimCompleted();
        EXPECT_FALSE(pc->Reloading);
        EXPECT_EQ(Bullets(), "x" + std::to_string(capacity));
        EXPECT_FALSE(ReloadPanelShown());
        EXPECT_TRUE(view->fpsOpenButton->activeSelf());
        // Both counters are checked through their sum, so the refill has to leave neither the
        // sniper count nor the shared pistol count behind.
        EXPECT_EQ(pc->SniperShootCount + pc->PistolShootCount, 0);
    }
}

// Two pistol shots and one rocket shot add up to 3 in PistolShootCount, while a sniper shot goes
// to its own counter. Anyone who gives the rocket its own count has to change the refill and the
// display with it.
TEST_F(ReloadBookkeepingTest, PistolAndRocketShareOneCountAndAWalkingReloadKeepsTheButtonsHidden) {
    Shots(CoverWeapon::Pistol, 2);
    Shots(CoverWeapon::Rocket, 1);
    EXPECT_EQ(pc->PistolShootCount, 3);
    EXPECT_EQ(pc->SniperShootCount, 0);
    Shots(CoverWeapon::Sniper, 1);
    EXPECT_EQ(pc->PistolShootCount, 3);

    pc->playerState = PlayerState::Walk;
    // Both buttons start hidden, and the end of the reload must leave them so while the player
    // walks.
    ShowHud(view->fpsOpenButton, false);
    ShowHud(view->changeWeapon, false);
    pc->ReloadAnimCompleted();
    EXPECT_FALSE(view->fpsOpenButton->activeSelf());
    EXPECT_FALSE(view->changeWeapon->activeSelf());
}

TEST_F(ReloadBookkeepingTest, AReloadAtACoverReturnsToTheCoverViewOnlyWhileEnemiesRemain) {
    auto& director = *Managers::CameraManager::Instance();
    std::vector<GameState> asked;
    // Requests are recorded before the state changes, so a request counts even if the camera has
    // not yet arrived in that view.
    director.OnGameStateChangeBefore += [&](GameState s) { asked.push_back(s); };
    auto& waves = *Managers::EnemyManager::Instance();
    for (const bool enemiesLeft : {false, true}) {
        SCOPED_TRACE(enemiesLeft);
        // The pass with an enemy left is expected to move to the cover view, so each pass first
        // returns to the first-person view and waits until it is really there.
        director.SetGameState(GameState::PlayerFPS);
        ASSERT_TRUE(
            StepUntil([&] { return director.currentGameState == GameState::PlayerFPS; }, 2.0));
        // Cleared after the switch, so that only requests made by the reload are counted.
        asked.clear();
        waves.enemyList.clear();
        // A bare object is enough, because the reload looks only at whether the list has entries.
        if (enemiesLeft) waves.enemyList.push_back(engine::GameObject::Create("Enemy"));
        pc->playerState = PlayerState::Idle;
        // The pass before ended in the middle of a reload, since ReloadAnimCompleted was not
        // called, so the player is set up again before the next magazine is emptied.
        pc->InitializePlayer();
        Shots(CoverWeapon::Sniper, PlayerController::MagazineCapacity(CoverWeapon::Sniper));
        // The return to cover is asked for with a delay, so the count is taken after 0.8 s. The
        // expected value is exactly 1, which also rules out a request for each shot.
        StepGameSeconds(0.8);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), GameState::PlayerCover),
                  enemiesLeft ? 1 : 0);
    }
    // The handler holds a reference to the local list, so it must be removed before the test ends
    // and the list is gone.
    director.OnGameStateChangeBefore.Clear();
}

// The pistol has to come first. Once a sniper shot has raised the alert, the flag could no longer
// show that a pistol shot leaves it alone.
TEST_F(ReloadBookkeepingTest, OnlyASniperShotAlertsTheWave) {
    auto& waves = *Managers::EnemyManager::Instance();
    Shots(CoverWeapon::Pistol, 1);
    EXPECT_FALSE(waves.EnemiesAreAlerted);
    Shots(CoverWeapon::Sniper, 1);
    EXPECT_TRUE(waves.EnemiesAreAlerted);
}

TEST_F(ReloadBookkeepingTest, EveryShotKicksTheCameraThroughThePlayersRecoilShake) {
    // The packaged player wires its recoil shake, and the game scene's main camera hears it.
    ASSERT_TRUE(pc->sniperRecoilShakeSource);
    const auto listener = engine::Camera::main()->GetComponent<engine::ImpulseListener>();
    ASSERT_TRUE(listener);
    struct Case {
        CoverWeapon weapon;
        engine::Vector3 kick;
        float seconds;
    };
    // Both weapons use the same shake source, and each shot writes its own velocity and duration
    // into it. Running the pistol after the sniper shows that the stronger values do not linger.
    for (const Case c : {Case{CoverWeapon::Sniper, {0, 1, 0}, 0.9f},
                         Case{CoverWeapon::Pistol, {0, 0.5f, -0.5f}, 0.4f}}) {
        SCOPED_TRACE(engine::EnumToString(c.weapon));
        Shots(c.weapon, 1);
        EXPECT_EQ(pc->sniperRecoilShakeSource->DefaultVelocity(), c.kick);
        EXPECT_FLOAT_EQ(pc->sniperRecoilShakeSource->ImpulseDuration(), c.seconds);
        // Two steps give the impulse time to reach the listener and move the camera.
        Step(2);
        EXPECT_GT(listener->CurrentOffset().magnitude(), 0.0f);
        // Just 0.05 s after the impulse's duration the offset must be exactly zero, so the camera
        // returns to rest and one weapon's shake cannot leak into the next case.
        StepGameSeconds(c.seconds + 0.05);
        EXPECT_EQ(listener->CurrentOffset(), engine::Vector3::zero());
    }
}

}  // namespace
