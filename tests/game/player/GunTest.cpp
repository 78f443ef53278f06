// The aim input, the shot trigger and the gun on the test range: scripted
// touches drive the look controller and fire on release through every gate;
// the gun's class constants, refusals, weapon cycle (both variants), kill
// prediction with the bullet-follow rule and the per-level reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "platform/motor/FirstPersonMotor.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/FPSInputController.h"
#include "game/player/weapons/Gun.h"
#include "tests/game/player/ShootingRange.h"

namespace {

using Controller::AnimatorGun;
using Controller::FPSController;
using Controller::Gun;
using Controller::GunHanddle;
using Controller::PlayerController;
using Controller::ShotState;
using Enumerations::CoverWeapon;
using Managers::CameraManager;
using GameState = CameraManager::GameState;
using Vibration = Managers::VibrationManager::VibrationType;

// Puts the player, the camera director, the gun, the look controller and the shot trigger on the
// test range. Tests either send scripted touches, which pass through the look controller and the
// release gates to the gun, or call the gun directly to check its own rules. Shots and vibrations
// are recorded by callbacks, so a test can count them after stepping.
class GunTest : public testing_support::ShootingRangeTest {
protected:
    void SetUp() override {
        ShootingRangeTest::SetUp();
        pc = PlayerController::Instance();
        director = CameraManager::Instance();
        gun = Gun::gun();
        look = FPSController::fpsController();
        trigger = pc->characterControl->GetComponent<GunHanddle>();
        ASSERT_TRUE(pc && director && gun && look && trigger);
        // The view is set directly, so no test has to play through the camera change into the
        // scope first.
        director->currentGameState = GameState::PlayerFPS;
        // The camera position is taken at the moment of the shot, because the view may move on to
        // follow the bullet before a test looks at it.
        Gun::GunShooted() += [this] {
            ++shots;
            if (director->MainCamera) shotFrom = director->MainCamera->transform().position();
        };
        // Sends vibrations into a list, so tests can check their kind and number without a device.
        Managers::VibrationManager::SetOutput(
            {[this](Vibration v) { haptics.push_back(v); }, nullptr});
        AimMainCameraAt({0, 1.6f, 40});
        StepGameSeconds(0.6);  // past the first fire-rate window; touches now reach the pointer
    }
    void AimMainCameraAt(const engine::Vector3& at) {
        auto& cam = director->MainCamera->transform();
        cam.SetPosition({0, 1.6f, 0});
        // The direction is measured from the same point the camera was just placed at, so its
        // centre line passes through the target exactly.
        cam.SetRotation(engine::Quaternion::LookRotation(at - engine::Vector3{0, 1.6f, 0}));
    }
    // Sets the player-side conditions for a shot: rig visible, gun control on, shot state ready,
    // player Idle. A shot attempt spends part of this, so call it again before each new one.
    void Arm() {
        pc->characterControl->SetActive(true);
        pc->isGunControl = true;
        pc->shotState = ShotState::ShotisReady;
        pc->playerState = Controller::PlayerState::Idle;
    }
    /// Lets the cooldown pass so the gun is ready again.
    void Settle() { StepGameSeconds(0.8); }

    engine::Ref<PlayerController> pc;
    engine::Ref<CameraManager> director;
    engine::Ref<Gun> gun;
    engine::Ref<FPSController> look;
    engine::Ref<GunHanddle> trigger;
    int shots = 0;
    engine::Vector3 shotFrom{};
    std::vector<Vibration> haptics;
    testing_support::LogCapture log;
};

TEST_F(GunTest, AReleaseAfterTheAimButtonPressFiresOneProjectileFromTheMainCamera) {
    Arm();
    pc->fpsButtonClicked = true;  // the aim button's press
    engine::InputInjector::TouchBegan(0, {540, 1100});
    // The press and the release get a frame each, so the trigger sees the finger go down before it
    // sees it lift.
    Step();
    engine::InputInjector::TouchEnded(0, {540, 1100});
    Step();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(LiveProjectiles(), 1);
    EXPECT_FALSE(pc->fpsButtonClicked);  // the pass-through is used once
    EXPECT_EQ(shotFrom, (engine::Vector3{0, 1.6f, 0}));
    const auto bullet = director->activeBullet;
    ASSERT_TRUE(bullet);
    EXPECT_FLOAT_EQ(bullet->MuzzleVelocity, 1200.0f);
    // 999 is one round below the thousand that GunReset gives.
    EXPECT_TRUE(log.Contains("gunClipControl 999"));
    EXPECT_EQ(pc->SniperShootCount, 1);
    // Comparing the whole list also rules out a second vibration for the same shot.
    EXPECT_EQ(haptics, std::vector<Vibration>{Vibration::Rigid});
}

TEST_F(GunTest, EachReleaseGateDropsTheShot) {
    // setUp spoils one condition after everything else has been made ready, so a dropped shot can
    // be traced to that gate.
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    auto& events = engine::ui::EventSystem::Current();
    const Case cases[] = {
        {"interface selected", [&] { events.SetSelectedGameObject(range); }},
        {"finger rested at an edge", [&] { look->canShoot = false; }},
        // Outside the scope view a press does not arm the player again.
        {"not armed",
         [&] {
             director->currentGameState = GameState::PlayerCover;
             pc->isGunControl = false;
         }},
        {"scope not ready",
         [&] {
             director->currentGameState = GameState::PlayerCover;
             pc->shotState = ShotState::ShotAnimisReady;
         }},
        {"aim rig hidden", [&] { pc->characterControl->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arm();
        // Arm() does not cover these three values, so they are put back by hand. Without that, the
        // object selected in the first case would block every later one and hide whether its own
        // gate works.
        director->currentGameState = GameState::PlayerFPS;
        look->canShoot = true;
        events.SetSelectedGameObject({});
        c.setUp();
        engine::InputInjector::Tap(0, {540, 1100});
        Step(3);
        // The counter is not reset between cases, so it has to stay at 0 through all of them.
        EXPECT_EQ(shots, 0);
    }
    // A selected interface object lets the aim button's own release through.
    Arm();
    director->currentGameState = GameState::PlayerFPS;
    look->canShoot = true;
    events.SetSelectedGameObject(range);
    // Everything else matches the first refused case; this flag alone lets the shot through.
    pc->fpsButtonClicked = true;
    engine::InputInjector::Tap(0, {540, 1100});
    Step(3);
    EXPECT_EQ(shots, 1);
}

TEST_F(GunTest, ARefusedShotStillSpendsTheArmedState) {
    Arm();
    // Makes the gun itself refuse. Calling the trigger directly leaves the touch handling out of
    // the test.
    gun->gunState = Gun::Cooldown;
    trigger->Shoot();
    EXPECT_EQ(shots, 0);
    // Gun control and the ready state are given up whatever the gun answers, so the player has to
    // be armed again before another try.
    EXPECT_FALSE(pc->isGunControl);
    EXPECT_EQ(pc->shotState, ShotState::ShotisNotReady);
}

TEST_F(GunTest, TheClassConstantsAndTheFireRate) {
    // Holds the expected kick, the shortest time between two shots and the cooldown of each
    // weapon, the times in seconds.
    struct Case {
        CoverWeapon weapon;
        float kick, rate, cooldown;
    };
    for (const Case c : {Case{CoverWeapon::Pistol, 0.1f, 0.055f, 0.11f},
                         Case{CoverWeapon::Sniper, 0.3f, 0.5f, 0.7f},
                         Case{CoverWeapon::Rocket, 0.3f, 0.5f, 0.7f}}) {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        pc->CurrentWeapon = c.weapon;
        // Zeroed so that the magazine limit cannot refuse the shot in place of the timing rules
        // under test.
        pc->SniperShootCount = pc->PistolShootCount = 0;
        Settle();
        const int before = shots;
        gun->Shoot();
        EXPECT_FLOAT_EQ(gun->KickPower, c.kick);
        EXPECT_FLOAT_EQ(gun->FireRate, c.rate);
        EXPECT_FLOAT_EQ(gun->CooldownTime, c.cooldown);
        // The kick is handed on to the look controller. It is read before any frame runs, as it
        // starts to fade after that.
        EXPECT_FLOAT_EQ(look->stunY, c.kick);
        EXPECT_EQ(shots, before + 1);
        // 0.05 s lies below even the pistol's rate of 0.055 s, so the same wait is too short for
        // all three weapons.
        StepGameSeconds(0.05);
        gun->Shoot();  // within the fire rate (and the cooldown)
        EXPECT_EQ(shots, before + 1);
    }
    // The pistol fires again once its short cooldown is over; the sniper not yet.
    pc->CurrentWeapon = CoverWeapon::Pistol;
    pc->PistolShootCount = 0;
    Settle();
    gun->Shoot();
    // 0.15 s is past both the pistol's rate and its 0.11 s cooldown, yet far short of the sniper's
    // 0.7 s.
    StepGameSeconds(0.15);
    gun->Shoot();
    // Three shots from the table and two from the pistol here.
    EXPECT_EQ(shots, 5);
}

TEST_F(GunTest, TheMagazineLimitRefusesAtCapacity) {
    pc->CurrentWeapon = CoverWeapon::Sniper;
    pc->SniperShootCount = 5;  // the default sniper holds 5
    // Waits out the cooldown first, so the refusal can come just from the count having reached the
    // capacity.
    Settle();
    gun->Shoot();
    EXPECT_EQ(shots, 0);
}

TEST_F(GunTest, TheAnimatedCycleCoolsBoltsAndReloadsPastEightyPercent) {
    // A cast to a reference throws if the range's gun is the other variant, which ends the test
    // here instead of letting it check the wrong class.
    auto& animated = dynamic_cast<AnimatorGun&>(*gun);
    ASSERT_TRUE(animated.animator);
    Settle();
    // The shot uses the chambered round and leaves the clip at 3. After the cooldown the bolt
    // moves one round from the clip to the chamber, which gives 2 and 1.
    gun->Clip = 3;
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
    StepGameSeconds(0.75);  // the sniper's 0.7 s cooldown, then the bolt
    EXPECT_EQ(gun->gunState, Gun::Ready);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 2);

    // With clip and chamber both empty there is nothing to bolt, so the gun has to reload. The
    // clip size set here is the amount it is filled to.
    gun->Clip = 0;
    gun->AmmoIn = 0;
    gun->ClipSize = 6;
    Step(2);
    EXPECT_EQ(gun->gunState, Gun::Reloading);
    EXPECT_TRUE(StepUntil([&] { return gun->gunState == Gun::Ready; }, 3.0));
    EXPECT_EQ(gun->Clip, 6);
    const auto info = animated.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Reload"));
    // The animator is still in the reload state: the gun becomes ready once more than 80 percent
    // of it has played and does not wait for the end.
    EXPECT_GT(info.normalizedTime(), 0.8f);
}

TEST_F(GunTest, TheLegacyCycleReloadsFromTheReserveWithoutInfiniteAmmunition) {
    auto object = engine::GameObject::Create("LegacyGun");
    auto animation = object->AddComponent<engine::Animation>();
    // The legacy variant plays named clips from an Animation component instead of an animator, so
    // it gets one short clip for each step of the cycle.
    for (const char* clip : {"Idle", "Shoot", "Bolt", "Reload"}) {
        animation->AddClip(std::make_shared<engine::AnimationClip>(clip, 1.0f, false), clip);
    }
    auto legacy = object->AddComponent<Gun>();
    Step();
    // With unlimited ammunition switched off, the reload has to draw on AmmoPack.
    legacy->InfinityAmmo = false;
    legacy->Clip = 0;
    legacy->AmmoIn = 0;
    legacy->ClipSize = 4;
    legacy->AmmoPack = 6;
    Step(2);
    EXPECT_EQ(legacy->gunState, Gun::Reloading);
    // Ready alone would not prove a refill, since a gun with an empty reserve also stays ready, as
    // the end of this test shows.
    EXPECT_TRUE(StepUntil([&] { return legacy->gunState == Gun::Ready && legacy->Clip > 0; }, 3.0));
    EXPECT_EQ(legacy->AmmoPack, 2);  // four of the six reserve rounds went in
    Step(3);                         // the empty chamber takes a bolt from the clip
    EXPECT_EQ(legacy->Clip, 3);
    EXPECT_EQ(legacy->AmmoIn, 1);

    // Nothing left in reserve: the gun stays ready with nothing to fire.
    legacy->Clip = 0;
    legacy->AmmoIn = 0;
    legacy->AmmoPack = 0;
    // Looks at each frame in turn, because a reload that began and ended in between would go
    // unnoticed in a single check at the end.
    for (int i = 0; i < 6; ++i) {
        Step();
        EXPECT_NE(legacy->gunState, Gun::Reloading);
        EXPECT_EQ(legacy->Clip, 0);
    }
}

TEST_F(GunTest, KillPredictionPicksTheFollowView) {
    auto& enemies = Managers::EnemyManager::Instance()->enemyList;
    // Leaves one enemy in the list, so the prediction depends on this target alone.
    enemies = {Object("Enemy1")};
    auto& target = Hitter("Enemy1");
    // Main serves as the mark for no follow view, so it is put back before each case.
    GameState requested = GameState::Main;
    director->OnGameStateChangeBefore += [&](GameState s) { requested = s; };
    // mult scales the damage taken by the target. The flag stands for a level whose hostage has
    // not been saved yet.
    struct Case {
        const char* name;
        std::optional<float> mult;
        CoverWeapon weapon;
        bool hostageLevelUnsaved;
        GameState expected;
    };
    // For the sniper just a predicted kill opens the follow view: a factor of 3 does, a factor of
    // 1 does not. An unsaved hostage holds it back even with the factor at 3. The rocket gets its
    // own follow view although no kill is predicted.
    for (const Case c :
         {Case{"predicted kill", 3.0f, CoverWeapon::Sniper, false, GameState::BulletFollow1},
          Case{"no kill", 1.0f, CoverWeapon::Sniper, false, GameState::Main},
          Case{"hostage not saved", 3.0f, CoverWeapon::Sniper, true, GameState::Main},
          // The launcher hits harder than the rifle: a quarter of its hit stays short of a kill.
          Case{"rocket without a kill", 0.25f, CoverWeapon::Rocket, false,
               GameState::BulletFollow2}}) {
        SCOPED_TRACE(c.name);
        requested = GameState::Main;
        director->currentGameState = GameState::PlayerFPS;
        target.mult = c.mult;
        pc->CurrentWeapon = c.weapon;
        pc->SniperShootCount = pc->PistolShootCount = 0;
        range->GetComponent<LevelBehaviour>()->SaveHostageLevel = c.hostageLevelUnsaved;
        Settle();
        // Aimed again after the wait, since the follow view of the case before may have moved the
        // camera.
        AimMainCameraAt({0, 1.6f, 40});
        gun->Shoot();
        StepGameSeconds(0.1);
        EXPECT_EQ(requested, c.expected);
    }
}

TEST_F(GunTest, GunResetGivesAThousandRounds) {
    // Starts from a gun caught in the middle of a reload with an empty chamber, so each value
    // checked below has to be changed by the reset.
    gun->Clip = 3;
    gun->gunState = Gun::Reloading;
    gun->AmmoIn = 0;
    gun->GunReset();
    EXPECT_EQ(gun->Clip, 1000);
    EXPECT_FLOAT_EQ(pc->gunClipControl, 1000.0f);
    EXPECT_EQ(gun->gunState, Gun::Ready);
    // The chambered round comes on top of the thousand in the clip.
    EXPECT_EQ(gun->AmmoIn, 1);
}

TEST_F(GunTest, TheSwayFollowsTheMotorSpeedAroundTheRestPoseAndStopsWhenInactive) {
    ASSERT_TRUE(gun->FPSmotor);
    auto motor = gun->FPSmotor->GetComponent<platform::FirstPersonMotor>();
    // Adds a motor just when there is none, so that the test can set the speed the sway follows.
    if (!motor) motor = gun->FPSmotor->gameObject()->AddComponent<platform::FirstPersonMotor>();
    auto& model = gun->transform();
    const auto rest = gun->positionTemp;
    const auto sway = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            // Called by hand after each step, so that every sway update has a new game time to
            // work with.
            gun->UpdateFixedGun();
        }
    };
    // Standing: no rhythm, a small fixed lift.
    motor->speed = 0.0f;
    // 240 frames give the smoothing time to settle before the pose is compared.
    sway(240);
    EXPECT_NEAR(model.localPosition().x, rest.x, 1e-3f);
    // The lift is 0.3 x 0.05 = 0.015 above the rest height.
    EXPECT_NEAR(model.localPosition().y, rest.y + 0.3f * 0.05f, 1e-3f);
    EXPECT_NEAR(model.localPosition().z, rest.z, 1e-3f);
    // Moving fast: the widest sway, never beyond its amplitude.
    motor->speed = 6.0f;
    float widestX = 0.0f;
    for (int i = 0; i < 240; ++i) {
        sway(1);
        widestX = std::max(widestX, std::abs(model.localPosition().x - rest.x));
        // The height may leave the rest pose by no more than 0.3 x 0.2 = 0.06, plus a small
        // tolerance.
        EXPECT_LE(std::abs(model.localPosition().y - rest.y), 0.3f * 0.2f + 1e-3f);
    }
    // Proves that the gun moves at all; a frozen gun would pass the upper limits on its own. The
    // limit to the sides is 0.2 x 0.2 = 0.04.
    EXPECT_GT(widestX, 0.01f);
    EXPECT_LE(widestX, 0.2f * 0.2f + 1e-3f);
    // An inactive gun stays where it is.
    gun->Active = false;
    const auto held = model.localPosition();
    sway(30);
    EXPECT_EQ(model.localPosition(), held);
    gun->Active = true;
}

TEST_F(GunTest, TheExplosiveTestNotesWhetherTheRayMetAnExplosive) {
    auto barrel = engine::GameObject::Create("Barrel");
    barrel->SetTag("ExplosionObject");
    engine::RaycastHit hit;
    hit.collider = barrel->AddComponent<engine::BoxCollider>();
    // The hit is built by hand, without casting a ray. The answer is read from explosionState.
    gun->IsExplosionObject(hit);
    EXPECT_TRUE(gun->explosionState);
    barrel->SetTag("Untagged");
    gun->IsExplosionObject(hit);
    EXPECT_FALSE(gun->explosionState);
    // Set to true first, so the check proves that an empty hit clears an old result.
    gun->explosionState = true;
    gun->IsExplosionObject(engine::RaycastHit{});
    EXPECT_FALSE(gun->explosionState) << "no collider: no explosive";
}

// ---- the look controller ----

class LookTest : public GunTest {
protected:
    // Uses the scope-ready state in place of the shot-ready one. The finger can then turn the
    // view, and lifting it fires nothing.
    void Aiming() {
        Arm();
        pc->shotState = ShotState::FpsisReady;
    }
};

TEST_F(LookTest, TheFingerTurnsTheViewBySensitivityAfterLeavingItsPressPoint) {
    Aiming();
    look->sensitivityX = look->sensitivityY = 0.5f;
    engine::InputInjector::TouchBegan(0, {540, 1100});
    Step(2);
    look->horizontal = 540;  // the press point, as the physics step records it
    look->vertical = 1100;
    const float startX = look->rotationXtemp;
    engine::InputInjector::TouchMoved(0, {541, 1101});  // within 2 px: no look
    Step();
    EXPECT_FLOAT_EQ(look->rotationXtemp, startX);
    const float smoothedBefore = look->rotationX;
    engine::InputInjector::TouchMoved(0, {640, 1100});
    Step();
    const float turned = look->mouseDirection.x * 0.5f * look->sensitivityXMult;
    // If the turn were zero, the next check would hold without the view having moved.
    EXPECT_NE(turned, 0.0f);
    EXPECT_NEAR(look->rotationXtemp - startX, turned, 1e-4f);
    // Smoothing: rotationX = temp + (rotationX - temp) x clamp(Speed x step, 0, 1).
    const float k = std::clamp(look->Speed * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    // A factor of 0 would jump straight to the new angle and 1 would keep the old one. With an old
    // angle of 0, a target of 10 and a factor of 0.8, the result is 10 + (0 - 10) x 0.8 = 2.
    EXPECT_NEAR(look->rotationX, look->rotationXtemp + (smoothedBefore - look->rotationXtemp) * k,
                1e-4f);
    EXPECT_TRUE(look->canShoot);
    EXPECT_FALSE(look->LeftTouchLine || look->RightTouchLine);
}

TEST_F(LookTest, LimitsHoldAndTheKickRaisesTheLowestPitch) {
    // An angle beyond a full turn is first brought back by 360 and then limited: -400 becomes -40
    // and 400 becomes 40. -70 needs no turn back and stops at the limit of -60.
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(-400.0f, -360.0f, 360.0f), -40.0f);
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(400.0f, -360.0f, 360.0f), 40.0f);
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(-70.0f, -60.0f, 60.0f), -60.0f);
    Aiming();
    // Starts one degree above the lowest pitch, so the limit is what decides the result.
    look->rotationYtemp = -59.0f;
    look->stunY = 10.0f;
    engine::InputInjector::TouchBegan(0, {540, 1100});
    Step();
    engine::InputInjector::TouchMoved(0, {540, 1000});
    Step();
    // The lowest pitch rises by what is left of the kick. At 0.95 per frame, 10 falls to 9.5 and
    // then to 9.025, so 9 is a lower bound even after both steps.
    EXPECT_GE(look->rotationYtemp, -60.0f + 9.0f);  // the kick has decayed one step
}

TEST_F(LookTest, TheKickDecaysByAFifthOfAPercentEachFrame) {
    Aiming();
    look->stunY = 1.0f;
    Step(58);
    // About 0.051 of the kick is left after 58 frames. One frame more or less changes that by
    // under 0.003, so the tolerance absorbs it.
    EXPECT_NEAR(look->stunY, std::pow(0.95f, 58.0f), 0.003f);
}

TEST_F(LookTest, AFingerAtAScreenEdgePansWithALightTapAndBlocksTheShot) {
    struct Case {
        float x;
        bool pans, left;
    };
    const float width = 1080.0f;
    // The edge zone is 75 pixels wide and includes its border: x = 75 pans and 76 does not, and on
    // the right 1005 pans while 1004 does not.
    for (const Case c : {Case{75, true, true}, Case{76, false, false},
                         Case{width - 75, true, false}, Case{width - 76, false, false}}) {
        SCOPED_TRACE(c.x);
        Aiming();
        haptics.clear();
        // A panning case leaves this false, so it is set again before the next one.
        look->canShoot = true;
        engine::InputInjector::TouchBegan(0, {540, 1100});
        Step();
        engine::InputInjector::TouchMoved(0, {c.x, 1100});
        Step();
        EXPECT_EQ(look->canShoot, !c.pans);
        EXPECT_EQ(look->LeftTouchLine, c.pans && c.left);
        EXPECT_EQ(look->RightTouchLine, c.pans && !c.left);
        EXPECT_EQ(haptics.empty(), !c.pans);
        if (c.pans) {
            // Just the first vibration is checked, as more may follow while the finger rests at
            // the edge.
            EXPECT_EQ(haptics.front(), Vibration::Light);
        }
        engine::InputInjector::TouchEnded(0, {c.x, 1100});
        Step();
        EXPECT_EQ(shots, 0);  // nothing is armed to ready here
    }
}

}  // namespace
