// The camera director on the packaged game scene (rows, virtual cameras, the
// brain and its helpers wired to the director): queue and change routine,
// refusals, blend notices on the HUD, the ammunition gate, scope settings
// and the real-time fallback.

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/camera/SlowMotionManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"
#include "support/RailLevel.h"

namespace {

using Managers::CameraManager;
using GameState = CameraManager::GameState;
using DirectorState = CameraManager::CameraManagerState;

struct Switch {
    GameState state;
    int frame;
};

class CameraManagerTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        director = CameraManager::Instance();
        pc = Controller::PlayerController::Instance();
        ASSERT_TRUE(director && pc);
        director->OnGameStateChangeBefore += engine::Delegate<void(GameState)>([this](GameState s) {
            switches.push_back({s, engine::Time::frameCount()});
        });
    }
    void TearDown() override {
        director->OnGameStateChangeBefore.Clear();
        RailLevelTest::TearDown();
    }
    /// Requests a state and steps until the director has finished the change.
    void SwitchTo(GameState state) {
        director->SetGameState(state);
        ASSERT_TRUE(StepUntil(
            [&] {
                return director->currentGameState == state &&
                       director->currentCameraManagerState == DirectorState::Changed;
            },
            5.0));
    }
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }

    engine::Ref<CameraManager> director;
    engine::Ref<Controller::PlayerController> pc;
    std::vector<Switch> switches;
};

TEST_F(CameraManagerTest, QueuedRequestsRunOneAtATimeWithRowDelaysAndCloseTimes) {
    director->SetGameState(GameState::PlayerTPS);
    Step(2);
    ASSERT_EQ(director->currentCameraManagerState, DirectorState::Changing);
    director->SetGameState(GameState::PlayerCover);
    director->SetGameState(GameState::PlayerFPS);
    director->SetGameState(GameState::BulletFollow1);
    EXPECT_EQ(director->QueuedCount(), 3u);
    ASSERT_TRUE(StepUntil([&] { return switches.size() == 4; }, 5.0));
    ASSERT_EQ(switches[0].state, GameState::PlayerTPS);
    ASSERT_EQ(switches[1].state, GameState::PlayerCover);
    ASSERT_EQ(switches[2].state, GameState::PlayerFPS);
    ASSERT_EQ(switches[3].state, GameState::BulletFollow1);
    // Frames between switches: the earlier row's close, then the next row's delay, one frame each
    // at least.
    const auto gap = [&](int i) { return switches[i].frame - switches[i - 1].frame; };
    EXPECT_NEAR(gap(1), 30 + 12 + 1, 2);  // TPS close 0.5 s, Cover delay 0.2 s
    EXPECT_NEAR(gap(2), 30 + 1 + 1, 2);   // Cover close 0.5 s, FPS delay 0
    EXPECT_NEAR(gap(3), 18 + 1 + 1, 2);   // FPS close 0.3 s, BulletFollow1 delay 0
    // Only the state's own camera is on; the follow view slows the game down.
    EXPECT_TRUE(director->IsLive(GameState::BulletFollow1));
    EXPECT_FALSE(director->IsLive(GameState::PlayerFPS));
    EXPECT_TRUE(Managers::SlowMotionManager::Instance()->slowMotionState);
    EXPECT_EQ(director->previousGameState, GameState::PlayerFPS);
}

TEST_F(CameraManagerTest, DuplicateAndCurrentRequestsAreRefusedUnlessTakenOver) {
    SwitchTo(GameState::PlayerTPS);
    switches.clear();
    director->SetGameState(GameState::PlayerTPS);
    EXPECT_EQ(director->QueuedCount(), 0u);
    Step(40);
    EXPECT_TRUE(switches.empty());

    // Taken over: queued, and its routine finds the state current and ends without a change.
    director->SetGameState(GameState::PlayerTPS, {}, {}, 0, true);
    Step(5);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(director->currentCameraManagerState, DirectorState::Changed);

    // While a change holds the director, a second identical request only queues with take-over.
    director->SetGameState(GameState::PlayerCover);
    Step(15);
    ASSERT_EQ(director->currentCameraManagerState, DirectorState::Changing);
    director->SetGameState(GameState::PlayerFPS);
    director->SetGameState(GameState::PlayerFPS);
    EXPECT_EQ(director->QueuedCount(), 1u);
    director->SetGameState(GameState::PlayerFPS, {}, {}, 0, true);
    EXPECT_EQ(director->QueuedCount(), 2u);
}

TEST_F(CameraManagerTest, FromTheScopeToTheCoverTheSwitchComesOneFrameLater) {
    SwitchTo(GameState::PlayerTPS);
    switches.clear();
    const int fromTps = engine::Time::frameCount();
    SwitchTo(GameState::PlayerCover);
    const int tpsFrames = switches.back().frame - fromTps;
    SwitchTo(GameState::PlayerFPS);
    const int fromFps = engine::Time::frameCount();
    SwitchTo(GameState::PlayerCover);
    EXPECT_EQ(switches.back().frame - fromFps, tpsFrames + 1);
}

TEST_F(CameraManagerTest, SeveralRoutinesInFlightAndTheLastSwitchWins) {
    SwitchTo(GameState::PlayerTPS);
    switches.clear();
    // Both start at once (the director is Changed while they wait their delays).
    director->SetGameState(GameState::PlayerCover);    // row delay 0.2 s
    director->SetGameState(GameState::BulletFollow2);  // row delay 0
    EXPECT_EQ(director->QueuedCount(), 0u);
    ASSERT_TRUE(StepUntil([&] { return switches.size() == 2; }, 2.0));
    EXPECT_EQ(switches[0].state, GameState::BulletFollow2);
    EXPECT_EQ(switches[1].state, GameState::PlayerCover);
    EXPECT_EQ(director->currentGameState, GameState::PlayerCover);
    EXPECT_TRUE(director->IsLive(GameState::PlayerCover));
    EXPECT_FALSE(director->IsLive(GameState::BulletFollow2));
}

TEST_F(CameraManagerTest, BlendNoticesDriveTheHudAndTheScopeReadyBit) {
    const auto view = TopBarViewModel::FindView();
    ASSERT_TRUE(view);
    SwitchTo(GameState::PlayerTPS);
    SwitchTo(GameState::PlayerCover);
    Step(60);  // the blend completes: Closed for the cover view
    EXPECT_TRUE(Shown(view->fpsOpenButton));
    EXPECT_TRUE(Shown(view->changeWeapon));
    EXPECT_TRUE(Shown(view->useMedKitButton));
    EXPECT_TRUE(pc->isGunControl);

    pc->isGunControl = false;
    pc->shotState = Controller::ShotState::ShotAnimisReady;
    director->SetGameState(GameState::PlayerFPS);
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerFPS; }, 2));
    Step(3);  // blend start
    EXPECT_FALSE(Shown(view->fpsOpenButton));
    EXPECT_FALSE(Shown(view->changeWeapon));
    EXPECT_FALSE(Shown(view->useMedKitButton));
    EXPECT_FALSE(Controller::HasBits(pc->shotState, Controller::ShotState::FpsisReady));
    // The scope-ready bit completes the readiness; with the finger already off
    // the screen the shot released early fires at once through the trigger,
    // which spends the armed state.
    int triggered = 0;
    auto trigger = pc->characterControl->GetComponent<Controller::GunHanddle>();
    ASSERT_TRUE(trigger);
    trigger->PlayerShootAction += [&] { ++triggered; };
    ASSERT_TRUE(StepUntil([&] { return triggered == 1; }, 2));
    EXPECT_EQ(pc->shotState, Controller::ShotState::ShotisNotReady);
    EXPECT_FALSE(pc->isGunControl);

    // Back to the cover from the scope: the aim button returns at the blend start.
    pc->Reloading = false;
    director->SetGameState(GameState::PlayerCover);
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerCover; }, 2));
    Step(3);
    EXPECT_TRUE(Shown(view->fpsOpenButton));
    EXPECT_FALSE(Shown(view->changeWeapon));
}

TEST_F(CameraManagerTest, OutOfAmmunitionFailsTheLevelInsteadOfRequesting) {
    auto levelObject = engine::GameObject::Create("Level");
    auto root = levelObject->AddComponent<LevelBehaviour>();
    LevelManager::Instance()->CurrentLevel = root;
    std::vector<LevelFinishedArgs> ends;
    root->Completed += engine::Delegate<void(const LevelFinishedArgs&)>(
        [&](const LevelFinishedArgs& a) { ends.push_back(a); });
    auto gun = Controller::Gun::gun();
    ASSERT_TRUE(gun);
    SwitchTo(GameState::PlayerTPS);

    struct Case {
        int clip, pack;
        bool fails;
    };
    for (const Case c :
         {Case{1, 0, true}, Case{0, 0, true}, Case{2, 0, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.clip) + "/" + std::to_string(c.pack));
        ends.clear();
        switches.clear();
        gun->Clip = c.clip;
        gun->AmmoPack = c.pack;
        director->OpenCam(GameState::PlayerCover, 0.1f, false, std::nullopt);
        StepGameSeconds(1.5);
        ASSERT_EQ(ends.size(), c.fails ? 1u : 0u);
        EXPECT_EQ(switches.empty(), c.fails);
        if (c.fails) {
            EXPECT_FALSE(ends[0].success);
            EXPECT_EQ(ends[0].analyticsParams.at("Fail_Reason").ToString(), "Bullet_Clip_Empty");
        } else {
            SwitchTo(GameState::PlayerTPS);
        }
    }
    LevelManager::Instance()->CurrentLevel.Reset();
}

TEST_F(CameraManagerTest, OpenCamTestsWalkingOnlyWithAnIgnoreList) {
    SwitchTo(GameState::PlayerTPS);
    pc->playerState = Controller::PlayerState::Idle;
    switches.clear();
    director->OpenCam(GameState::PlayerCover, 0, true, std::vector<GameState>{});
    StepGameSeconds(1.0);
    EXPECT_TRUE(switches.empty());  // canOpen true needs a walking player
    director->OpenCam(GameState::PlayerCover, 0, true,
                      std::vector<GameState>{GameState::PlayerTPS});
    pc->playerState = Controller::PlayerState::Walk;
    StepGameSeconds(1.0);
    EXPECT_TRUE(switches.empty());  // the current state is ignored
    director->OpenCam(GameState::PlayerCover, 0, false, std::nullopt);  // no list: no tests
    StepGameSeconds(1.0);
    ASSERT_EQ(switches.size(), 1u);
}

TEST_F(CameraManagerTest, TheScopeViewFollowsTheWeaponClass) {
    auto* row = director->Row(GameState::PlayerFPS);
    ASSERT_TRUE(row && row->scopeObject && row->aimtarget);
    auto look = Controller::FPSController::fpsController();
    ASSERT_TRUE(look);
    LevelManager::Instance()->currentSniperScopeFov = 20.0f;

    pc->CurrentWeapon = Enumerations::CoverWeapon::Sniper;
    SwitchTo(GameState::PlayerFPS);
    EXPECT_TRUE(row->scopeObject->activeSelf());
    EXPECT_FLOAT_EQ(row->camera->Lens().FieldOfView, 20.0f);
    EXPECT_FLOAT_EQ(look->sensitivityX, look->scopeSensitivity * 0.5f / (30.0f / 20.0f));
    EXPECT_FLOAT_EQ(row->camera->GetThirdPersonFollow()->CameraDistance, row->scopeDistance);
    EXPECT_FLOAT_EQ(row->aimtarget->transform().localPosition().z, 30.0f - row->orginalDistance);

    SwitchTo(GameState::PlayerTPS);
    pc->CurrentWeapon = Enumerations::CoverWeapon::Pistol;
    SwitchTo(GameState::PlayerFPS);
    EXPECT_FALSE(row->scopeObject->activeSelf());
    EXPECT_FLOAT_EQ(row->camera->Lens().FieldOfView, row->orginalFOW);
    EXPECT_FLOAT_EQ(look->sensitivityX, 0.5f);
    EXPECT_FLOAT_EQ(look->sensitivityY, 0.5f);
    EXPECT_FLOAT_EQ(row->camera->GetThirdPersonFollow()->CameraDistance, row->orginalDistance);
    EXPECT_FLOAT_EQ(row->aimtarget->transform().localPosition().z, 30.0f - row->scopeDistance);
}

TEST_F(CameraManagerTest, TheFallbackToTheCoverCountsRealTime) {
    auto enemy = engine::GameObject::Create("Enemy");
    Managers::EnemyManager::Instance()->enemyList.push_back(enemy);
    pc->playerState = Controller::PlayerState::Idle;
    SwitchTo(GameState::EnemyDie);
    engine::Time::SetTimeScale(0.25f);  // slowed game time must not stretch the 15 s
    switches.clear();
    StepSeconds(14.5);
    EXPECT_TRUE(switches.empty());
    StepSeconds(1.0);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.front().state, GameState::PlayerCover);
}

TEST_F(CameraManagerTest, AStateWithoutARowAndNoCameraEverActiveStillFinishesTheChange) {
    ASSERT_FALSE(director->activeCamera);
    director->SetGameState(GameState::EnemySpawn);  // no row in the scene
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::EnemySpawn; }, 1));
    EXPECT_TRUE(logs.Contains("EnemySpawn"));
    Step(3);
    EXPECT_EQ(director->currentCameraManagerState, DirectorState::Changed);
    SwitchTo(GameState::PlayerTPS);  // the director is not stuck
    EXPECT_TRUE(director->IsLive(GameState::PlayerTPS));
}

TEST_F(CameraManagerTest, ShakeSetsTheNoiseGainsForItsDurationOnly) {
    director->ShakeCamera(0.5f, 1.0f, 1.0f);  // no active camera yet: nothing
    SwitchTo(GameState::PlayerCover);
    auto* noise = director->activeCamera->GetNoise();
    ASSERT_TRUE(director->activeCamera->HasNoise() && noise);
    director->ShakeCamera(0.7f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain, 1.0f);
    EXPECT_FLOAT_EQ(noise->FrequencyGain, 2.0f);
    StepGameSeconds(0.6);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain, 1.0f);
    StepGameSeconds(0.2);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise->FrequencyGain, 0.0f);
}

TEST_F(CameraManagerTest, TheEscapeMoveAnimatesResumesThePathAndAsksForTheThirdPersonView) {
    SwitchTo(GameState::PlayerCover);
    pc->playerState = Controller::PlayerState::Idle;
    switches.clear();
    pc->startAnimString = "Run";
    pc->Escape();
    EXPECT_EQ(pc->playerState, Controller::PlayerState::Walk);
    EXPECT_FALSE(pc->isGunControl);
    StepGameSeconds(0.9);
    EXPECT_TRUE(switches.empty());  // the hit view is not shown during the wait
    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerTPS; }, 1.0));
    EXPECT_EQ(pc->_animationController->triggerState, "Run");
}

}  // namespace

namespace {

TEST_F(CameraManagerTest, TheScopeShowsTheEquippedRiflesBackgroundOrKeepsTheOldOne) {
    auto bg = engine::GameObject::Create("ScopeBg");
    director->ScopeBg = bg->AddComponent<engine::ui::Image>();
    director->SetScopeBg();  // the default rifle's scope
    ASSERT_TRUE(director->ScopeBg->sprite());
    const auto defaultScope = director->ScopeBg->sprite();

    auto& upgrades = *WeaponUpgradeManager::Instance();
    auto heavy = engine::Resources::Load<Models::WeaponData>("Weapons/SniperHeavy");
    upgrades.UpdateCurrentWeapon(heavy);
    upgrades.EquipWeapon();  // equipping switches the background
    EXPECT_NE(director->ScopeBg->sprite(), defaultScope);

    const auto shown = director->ScopeBg->sprite();
    heavy->ScopeFolderPath = "NoSuchScope";
    director->SetScopeBg();
    EXPECT_EQ(director->ScopeBg->sprite(), shown);
}

}  // namespace

namespace {

TEST_F(CameraManagerTest, ThePlayersOwnViewsFollowItsCharacterOnceItArrives) {
    Step();
    const auto* character = &pc->tpsCharacter->transform();
    for (const auto state : {GameState::PlayerTPS, GameState::PlayerCover}) {
        SCOPED_TRACE(engine::EnumToString(state));
        const auto* row = director->Row(state);
        ASSERT_TRUE(row && row->camera);
        EXPECT_EQ(row->camera->Follow().get(), character);
    }
    // The scope view turns with the look: it follows the aim rig's rotating root.
    const auto look = pc->GetComponentInChildren<Controller::FPSController>(true);
    ASSERT_TRUE(look && look->FPSmain);
    EXPECT_EQ(director->Row(GameState::PlayerFPS)->camera->Follow().get(),
              &look->FPSmain->transform());
    // A camera the scene aims elsewhere keeps its target.
    auto other = engine::GameObject::Create("Elsewhere");
    director->Row(GameState::PlayerTPS)->camera->SetFollow(engine::RefTo(&other->transform()));
    director->WirePlayerRig(engine::RefTo(&pc->transform()));
    EXPECT_EQ(director->Row(GameState::PlayerTPS)->camera->Follow().get(), &other->transform());
}

TEST_F(CameraManagerTest, ANightVisionLevelsScopeSeesThroughTheNightVisionEffect) {
    // The game scene's main camera, which shows the scope view, carries the effect, off.
    const auto effect = director->NightVisionEffect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->gameObject(), director->MainCamera->gameObject());
    EXPECT_FALSE(effect->enabled());
    auto root = engine::GameObject::Create("Level");
    const auto levelRoot = root->AddComponent<LevelBehaviour>();
    LevelManager::Instance()->CurrentLevel = levelRoot;
    const auto scopeReady = [&] {
        return Controller::HasBits(pc->shotState, Controller::ShotState::FpsisReady);
    };
    struct Case {
        LevelBehaviour::LevelTypes type;
        bool seen;
    };
    for (const Case c : {Case{LevelBehaviour::LevelTypes::Night, false},
                         Case{LevelBehaviour::LevelTypes::NightVision, true}}) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        levelRoot->LevelTimeType = c.type;
        SwitchTo(GameState::PlayerCover);
        Step(60);  // the cover view has blended in
        pc->shotState = Controller::ShotState::ShotisNotReady;
        pc->fpsOpenTime = 0.0f;  // a fresh aim: the last one's time-out is not carried over
        SwitchTo(GameState::PlayerFPS);
        ASSERT_TRUE(StepUntil(scopeReady, 3.0));  // the scope view has blended in
        EXPECT_EQ(effect->enabled(), c.seen);
        // Back in third person the effect is off again (asked for before the
        // scope's own time-out returns to the cover).
        director->SetGameState(GameState::PlayerTPS);
        ASSERT_TRUE(
            StepUntil([&] { return director->currentGameState == GameState::PlayerTPS; }, 1.0));
        EXPECT_FALSE(effect->enabled());
    }
}

}  // namespace
