// Aim transitions at a cover: opening aim, the random pose, the camera
// placement per pose, the firing-pose bit, the return after a rocket hit,
// the weapon-pose blend and the full-body IK switch.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"
#include "support/RailLevel.h"

namespace {

using Controller::PlayerController;
using Controller::ShotState;
using Enumerations::CoverWeapon;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

// The tests run on a started rail level and call the player controller's aim steps directly, then
// watch the camera director, the gun and the animation state react. Most waits are in game time
// and are set just before and just after the moment a step should take effect, so changed
// durations in the controller show up here.
class AimTransitionsTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        // The level must be started before the two instances are fetched; the assertion below
        // stops a test early if either is missing.
        StartGame(false);
        pc = PlayerController::Instance();
        director = CameraManager::Instance();
        ASSERT_TRUE(pc && director);
    }
    // Gives the third-person settings of the camera that belongs to a game state. It dereferences
    // the row directly, so it may be called only for states that have a row with such a camera.
    engine::ThirdPersonFollow& Follow(GameState s) {
        return *director->Row(s)->camera->GetThirdPersonFollow();
    }
    engine::Ref<PlayerController> pc;
    engine::Ref<CameraManager> director;
};

TEST_F(AimTransitionsTest, ARandomPoseBecomesStandOrCrouchAimEachTime) {
    std::set<std::string> seen;
    // Forty draws make a missed pose practically impossible: were both equally likely, the chance
    // of seeing only one would be 2 * 0.5^40, about 2 in a trillion.
    for (int i = 0; i < 40; ++i) {
        // SetAimString() overwrites this field with the pose it picked, so the request for a
        // random pose has to be written again each time round.
        pc->aimAnimString = "RandomAim";
        pc->SetAimString();
        seen.insert(pc->aimAnimString);
    }
    // Comparing the whole set also proves that no third value turns up and that "RandomAim" itself
    // is never left in place.
    EXPECT_EQ(seen, (std::set<std::string>{"StandAim", "CrouchAim"}));
}

TEST_F(AimTransitionsTest, CamerasArePlacedPerPose) {
    // One pose with the camera values it must lead to. `arm` and `side` apply to both the aim and
    // the cover camera, `explosionSide` to the explosion camera and `shoulderZ` to the aim camera
    // alone.
    struct Case {
        const char* pose;
        float arm, side, explosionSide, shoulderZ;
        bool lowCrossHair;
    };
    const float keep = -1.0f;  // value left as it was
    for (const Case c : {Case{"StandAim", keep, 0.5f, 0.5f, 0.0f, false},
                         Case{"Kestrelle_Stand_Emerging_Right", 1.65f, 0.87f, 0.87f, 0.0f, false},
                         Case{"Kestrelle_EmergingLeft", 1.65f, 0.23f, 0.23f, 0.0f, false},
                         Case{"Kestrelle_CrouchCoverShotLeft", 1.65f, 0.23f, 0.23f, 0.0f, true},
                         Case{"Kestrelle_CrouchCoverShotRight", 1.65f, 0.7f, 0.7f, 0.25f, true},
                         Case{"Kestrelle_CrounchAim", 1.15f, 0.8f, keep, 0.0f, false}}) {
        SCOPED_TRACE(c.pose);
        // The 9 is a marker no pose sets. If it is still there after SetCamSide(), the pose left
        // that value alone: "StandAim" keeps the arm length at 9 but sets the side to 0.5.
        for (auto s : {GameState::PlayerFPS, GameState::PlayerCover})
            Follow(s).VerticalArmLength = 9;
        Follow(GameState::Explosion).CameraSide = 9;
        pc->aimAnimString = c.pose;
        pc->SetCamSide();
        for (auto s : {GameState::PlayerFPS, GameState::PlayerCover}) {
            // A `keep` entry is turned into the marker here. In the last case the explosion camera
            // must still read 9 while the other two cameras have moved to 0.8.
            EXPECT_FLOAT_EQ(Follow(s).VerticalArmLength, c.arm == keep ? 9.0f : c.arm);
            EXPECT_FLOAT_EQ(Follow(s).CameraSide, c.side);
        }
        EXPECT_FLOAT_EQ(Follow(GameState::Explosion).CameraSide,
                        c.explosionSide == keep ? 9.0f : c.explosionSide);
        // This value is not reset between cases, so order matters: the pose after the one with
        // 0.25 has to bring it back to 0 itself.
        EXPECT_FLOAT_EQ(Follow(GameState::PlayerFPS).ShoulderOffset.z, c.shoulderZ);
        // The same carry-over holds for the crosshair target. The last case follows two low ones,
        // so it also checks the way back to the zero position.
        const auto cross = director->CrossHairLookAt->transform().localPosition();
        EXPECT_EQ(cross, c.lowCrossHair ? (engine::Vector3{0.05f, 0.003f, -1.03f})
                                        : engine::Vector3::zero());
    }
}

TEST_F(AimTransitionsTest, OpeningAimPlaysThePoseAndThenEnablesTheAimRig) {
    // A short physics step, as slow motion would leave behind. Opening the aim has to restore the
    // normal 0.02.
    engine::Time::SetFixedDeltaTime(0.006f);
    pc->aimAnimString = "CrouchAim";
    pc->coverFirstShoot = true;
    pc->characterControl->SetActive(false);
    // The routine runs up to its first wait inside this call, so the next three checks hold before
    // any frame has passed.
    pc->StartRoutine(pc->FPSOpen());
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(pc->coverFirstShoot);
    EXPECT_EQ(pc->_animationController->triggerState, "CrouchAim");
    // The rig is still off after 0.25 seconds and on after 0.35, which leaves time for the pose
    // animation in between.
    StepGameSeconds(0.25);
    EXPECT_FALSE(pc->characterControl->activeSelf());
    StepGameSeconds(0.1);
    EXPECT_TRUE(pc->characterControl->activeSelf());
    EXPECT_EQ(pc->CurrentBullet, Controller::Gun::gun()->Bullets);
}

TEST_F(AimTransitionsTest, TheFiringPoseBitIsSetOncePerAimAndPointsTheAimIkByWeapon) {
    auto aim = pc->Character->Aim;
    // The director gets the character's own aim solver, so the test can read from `aim` what the
    // controller writes through the director.
    director->AimIK = aim;
    auto gun = Controller::Gun::gun();
    struct Case {
        CoverWeapon weapon;
        engine::Ref<engine::Transform> point;
    };
    for (const auto& c : {Case{CoverWeapon::Sniper, gun->SnipershotPoint},
                          Case{CoverWeapon::Pistol, gun->PistolshotPoint},
                          Case{CoverWeapon::Rocket, gun->shotPoint}}) {
        pc->CurrentWeapon = c.weapon;
        // The notice counts only while the state is FpsisReady. It then moves on to ShotisReady,
        // so each weapon needs the state put back.
        pc->shotState = ShotState::FpsisReady;
        // The target is emptied first; otherwise the point left by the weapon before could hide a
        // missing assignment.
        aim->solver.transform.Reset();
        pc->ShotAnimIsDone();
        EXPECT_EQ(pc->shotState, ShotState::ShotisReady);
        EXPECT_EQ(aim->solver.transform, c.point);
        // The moment of readiness is stored, and the aim's time-out is measured from it.
        EXPECT_FLOAT_EQ(pc->fpsOpenTime, engine::Time::time());
    }
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerFPS; }, 2));
    // A second notice in the same aim changes nothing.
    aim->solver.transform.Reset();
    // The state is already ShotisReady, so the call must return without pointing the solver again.
    // The target emptied just above therefore stays empty.
    pc->ShotAnimIsDone();
    EXPECT_FALSE(aim->solver.transform);
    pc->ShotIsNotReady();
    EXPECT_EQ(pc->shotState, ShotState::ShotisNotReady);
}

TEST_F(AimTransitionsTest, TheStopPoseReturnsAfterARocketHitUnlessTheWaveIsGoneOrThePlayerWalks) {
    auto& waves = *Managers::EnemyManager::Instance();
    pc->aimAnimString = "CrouchAim";
    // The starting picture is the aim figure shown and the third-person figure hidden. A
    // successful return swaps the two, so an unchanged aim figure means the routine did nothing.
    pc->characterControl->SetActive(true);
    pc->tpsCharacter->SetActive(false);

    pc->StartRoutine(pc->OpenTpsShot(0.2f));  // no enemy left: nothing
    StepGameSeconds(0.5);
    EXPECT_TRUE(pc->characterControl->activeSelf());

    // A bare object is enough, since the routine only needs the list of enemies not to be empty.
    // From here on only the walking state can hold it back.
    waves.enemyList.push_back(engine::GameObject::Create("Enemy"));
    pc->playerState = Controller::PlayerState::Walk;
    pc->StartRoutine(pc->OpenTpsShot(0.2f));
    StepGameSeconds(0.5);
    EXPECT_TRUE(pc->characterControl->activeSelf());

    pc->playerState = Controller::PlayerState::Idle;
    pc->StartRoutine(pc->OpenTpsShot(0.2f));
    // The swap comes later than the 0.2 seconds passed in: nothing has changed at 0.25, and it is
    // done by 0.45.
    StepGameSeconds(0.25);
    EXPECT_TRUE(pc->characterControl->activeSelf());
    StepGameSeconds(0.2);
    EXPECT_FALSE(pc->characterControl->activeSelf());
    EXPECT_TRUE(pc->tpsCharacter->activeSelf());
    // The stop pose is derived from the aim pose: "CrouchAim" leads to "StopCrouch".
    EXPECT_EQ(pc->_animationController->triggerState, "StopCrouch");
}

TEST_F(AimTransitionsTest, TheWeaponPoseBlendsOverItsTimeAndThenShowsTheAimButton) {
    const auto view = TopBarViewModel::FindView();
    auto animator = pc->_animationController->animAll;
    // The order gives both directions of the blend. The pistol goes from 0 up to 1, and the sniper
    // then starts from that 1 and goes back to 0.
    for (const auto weapon : {CoverWeapon::Pistol, CoverWeapon::Sniper}) {
        pc->CurrentWeapon = weapon;
        ShowHud(view->fpsOpenButton, false);
        pc->ChangeCoverState();
        StepGameSeconds(0.15);
        // After 0.15 seconds both directions pass through 0.5, which puts the whole blend at about
        // 0.3 seconds. The margin allows for the length of a frame.
        EXPECT_NEAR(animator->GetFloat("Weapon"), 0.5f, 0.06f);
        EXPECT_FALSE(view->fpsOpenButton->activeSelf());
        StepGameSeconds(0.2);
        EXPECT_FLOAT_EQ(animator->GetFloat("Weapon"), weapon == CoverWeapon::Pistol ? 1.0f : 0.0f);
        EXPECT_TRUE(view->fpsOpenButton->activeSelf());
    }
    // Stopped half-way: the value stays and the button stays hidden.
    ShowHud(view->fpsOpenButton, false);
    pc->ChangeCoverState();
    StepGameSeconds(0.1);
    // Showing the aim button is the routine's last step, so stopping it early means the button
    // stays hidden until something else shows it.
    pc->StopAnimateRoutine();
    const float held = animator->GetFloat("Weapon");
    StepGameSeconds(0.5);
    EXPECT_EQ(animator->GetFloat("Weapon"), held);
    EXPECT_FALSE(view->fpsOpenButton->activeSelf());
}

TEST_F(AimTransitionsTest, TheAimIkRampRisesLinearlyOverItsTimeWithTheLookAtHeldAtZero) {
    // The test rig has no character model: give the director its two solvers.
    auto model = engine::GameObject::Create("Model");
    director->AimIK = model->AddComponent<platform::AimIK>();
    director->LookAtIK = model->AddComponent<platform::LookAtIK>();
    pc->ikWeight = 1.0f;  // the per-frame ramp of the aim is over
    // A value other than zero is needed here, or the check that the ramp pushes it to zero would
    // pass without any work being done.
    director->LookAtIK->solver.IKPositionWeight = 0.7f;
    pc->StartRoutine(pc->AnimateValueOverTime(2.0f));
    // The first step of the ramp has already run inside the start call, so the weight may be
    // slightly above zero.
    EXPECT_NEAR(director->AimIK->solver.IKPositionWeight, 0.0f, 0.02f);
    EXPECT_EQ(director->LookAtIK->solver.IKPositionWeight, 0.0f);
    // One second of a two-second ramp gives 1 / 2 = 0.5, and together with the 1.1 seconds below
    // the ramp is past its end at 1.
    StepGameSeconds(1.0);
    EXPECT_NEAR(director->AimIK->solver.IKPositionWeight, 0.5f, 0.03f);
    director->LookAtIK->solver.IKPositionWeight = 0.7f;
    Step();
    EXPECT_EQ(director->LookAtIK->solver.IKPositionWeight, 0.0f) << "held at zero at every step";
    StepGameSeconds(1.1);
    EXPECT_FLOAT_EQ(director->AimIK->solver.IKPositionWeight, 1.0f);
    // The ramp has ended: later weights stay as set.
    director->AimIK->solver.IKPositionWeight = 0.2f;
    StepGameSeconds(0.5);
    EXPECT_FLOAT_EQ(director->AimIK->solver.IKPositionWeight, 0.2f);
}

TEST_F(AimTransitionsTest, FullBodyIkIsOnlyForTheSniper) {
    auto& ik = *pc->Character->BipedIK;
    pc->CurrentWeapon = CoverWeapon::Sniper;
    pc->fullbodyIK();
    EXPECT_TRUE(ik.enabled());
    // For the sniper the solver is switched on with half weight at once.
    EXPECT_FLOAT_EQ(ik.solver.IKPositionWeight, 0.5f);
    pc->fullbodyIKNonAnim(false);
    // Passing false takes the weight to zero but leaves the solver enabled, so the two settings
    // must be checked apart.
    EXPECT_TRUE(ik.enabled());
    EXPECT_FLOAT_EQ(ik.solver.IKPositionWeight, 0.0f);
    pc->CurrentWeapon = CoverWeapon::Pistol;
    // The weapon outranks the argument: even with true, a pistol switches the solver off and keeps
    // its weight at zero.
    pc->fullbodyIKNonAnim(true);
    EXPECT_FALSE(ik.enabled());
    EXPECT_FLOAT_EQ(ik.solver.IKPositionWeight, 0.0f);
}

TEST_F(AimTransitionsTest, TheAimTimesOutAfterASecondWithoutATouch) {
    director->SetGameState(GameState::PlayerFPS);
    // The camera change takes some frames, and the time-out works from the aim view, so the test
    // waits until the director has arrived there.
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerFPS; }, 2));
    pc->fpsOpenTime = 0;  // aim never opened: no time-out
    StepGameSeconds(1.5);
    EXPECT_EQ(director->currentGameState, GameState::PlayerFPS);
    // Writing the current time starts the one-second limit now. At 0.9 seconds the shot must still
    // be ready, and after that the view goes back to the cover and the shot state drops.
    pc->fpsOpenTime = engine::Time::time();
    pc->shotState = ShotState::ShotisReady;
    StepGameSeconds(0.9);
    EXPECT_EQ(pc->shotState, ShotState::ShotisReady);
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerCover; }, 2));
    EXPECT_EQ(pc->shotState, ShotState::ShotisNotReady);
}

TEST_F(AimTransitionsTest, APressInTheScopeViewArmsTheGunWhileStandingAndTheFingerHoldsTheAim) {
    director->SetGameState(GameState::PlayerFPS);
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerFPS; }, 2));
    pc->playerState = Controller::PlayerState::Walk;
    // Cleared by hand so that the walking press is seen to leave it false and the later standing
    // press to set it.
    pc->isGunControl = false;
    engine::InputInjector::MouseButtonDown(0);
    Step();
    EXPECT_FALSE(pc->isGunControl);  // walking: no arming
    // The finger is recorded whether the player walks or stands; only the arming depends on
    // standing.
    EXPECT_TRUE(pc->touchHold);
    engine::InputInjector::MouseButtonUp(0);
    Step();
    EXPECT_FALSE(pc->touchHold);

    pc->playerState = Controller::PlayerState::Idle;
    // The press itself has to make the shot ready, so the state starts from not ready.
    pc->shotState = ShotState::ShotisNotReady;
    engine::InputInjector::MouseButtonDown(0);
    Step();
    EXPECT_TRUE(pc->isGunControl);
    EXPECT_EQ(pc->shotState, ShotState::ShotisReady);
    // Held: the aim never times out.
    StepGameSeconds(2.0);
    EXPECT_EQ(director->currentGameState, GameState::PlayerFPS);
    engine::InputInjector::MouseButtonUp(0);
    // After the release nothing holds the aim any more, so the normal time-out takes the camera
    // back to the cover. The limit leaves room for that second and for the camera change.
    ASSERT_TRUE(
        StepUntil([&] { return director->currentGameState == GameState::PlayerCover; }, 2.5));
}

}  // namespace
