// The player rides the packaged test level: what each kind of cover does,
// walking on after a cleared wave, the marker strip, the waypoint wiring and
// the player's per-frame checks.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/camera/CameraRigHelpers.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/CoverPathController.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/Gun.h"
#include "platform/paths/PathManager.h"
#include "support/RailLevel.h"

namespace {

using Controller::PlayerController;
using Controller::PlayerState;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

// Starts the game in SetUp and rides the player along the packaged rail level. Tests wait with
// StepUntil for a condition under a time limit, rather than for a fixed frame, and then check the
// player, the camera director and the level objects together. Later stops are reached by clearing
// the wave before them.
class CoverStopsTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame();
        pc = PlayerController::Instance();
        director = CameraManager::Instance();
        ASSERT_TRUE(pc && director && level);
    }
    float Z() const { return pc->transform().position().z; }
    // Idle alone is not enough, since the player is also Idle before the first stop; the look
    // target tells a real stop from that.
    bool AtStopCover() const { return pc->playerState == PlayerState::Idle && pc->lookTarget; }
    engine::Ref<engine::GameObject> LevelObject(const std::string& name) const {
        auto* t = level->transform().Find(name);
        // A missing child gives an empty reference. The callers below dereference the result at
        // once, so the names they pass must exist in the level.
        return t ? t->gameObject() : engine::Ref<engine::GameObject>();
    }
    /// Clears the open wave by script (enemy deaths come with the enemy behaviour).
    void ClearWaveAndWalkOn() {
        Managers::EnemyManager::Instance()->enemyList.clear();
        // This just starts the coroutine. Callers have to keep stepping until the player reaches
        // the next cover.
        pc->StartRoutine(pc->OpenTps(1.0f));
    }

    engine::Ref<PlayerController> pc;
    engine::Ref<CameraManager> director;
};

TEST_F(CoverStopsTest, APassThroughCoverSetsThePathSpeedAndItsInBetweenAnimation) {
    StepGameSeconds(1.0);
    EXPECT_FLOAT_EQ(pc->playerPath->speed, 4.0f);
    EXPECT_EQ(pc->stopAnimString, "Run");
    EXPECT_EQ(pc->_animationController->triggerState, "Run");
    EXPECT_FALSE(pc->isGunControl);
    EXPECT_EQ(pc->playerState, PlayerState::Idle);  // never walked on yet: the first stop comes
    // At speed 4 a full second covers about 4 units; the bound of 2 leaves room for the start of
    // the ride.
    EXPECT_GT(Z(), 2.0f);
}

TEST_F(CoverStopsTest, AStopCoverHaltsFacesTheFirstEnemyAndTakesTheCoverView) {
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    const float stopZ = Z();
    EXPECT_NEAR(stopZ, 12.0f, 0.05f);
    const auto& enemies = Managers::EnemyManager::Instance()->enemyList;
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(pc->lookTarget.get(), &enemies.front()->transform());
    EXPECT_EQ(TopBarViewModel::FindView()->enemyCountText->text(), "2");
    // Reaching the cover also switches level objects: the props are turned on and the blocker is
    // turned off.
    EXPECT_TRUE(LevelObject("CoverProps")->activeSelf());
    EXPECT_FALSE(LevelObject("PathBlocker")->activeSelf());
    EXPECT_EQ(pc->aimAnimString, "StandAim");
    EXPECT_EQ(pc->crossHairString, "Scope");
    EXPECT_EQ(pc->bazookaHitString, "Close");

    // Gives the turn toward the enemy time to finish before its angles are measured.
    StepGameSeconds(0.6);
    // The turn keeps only the yaw: no pitch or roll toward the enemy.
    const auto q = pc->transform().rotation();
    // A rotation purely about the vertical axis has zero x and z parts in its quaternion, so these
    // two checks rule out any tilt.
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    const auto toEnemy = pc->lookTarget->position() - pc->transform().position();
    const float yaw = pc->transform().eulerAngles().y;
    // atan2 gives -180 to 180 degrees while the Euler angle runs from 0 to 360, so a turn to the
    // left needs 360 added. An enemy 10 degrees to the left gives -10, and -10 + 360 = 350 matches
    // the yaw. The factor 57.29578 turns radians into degrees.
    EXPECT_NEAR(yaw, std::atan2(toEnemy.x, toEnemy.z) * 57.29578f + (yaw > 180 ? 360 : 0), 0.5f);

    ASSERT_TRUE(StepUntil([&] { return director->currentGameState == GameState::PlayerCover; }, 2));
    StepGameSeconds(2.0);
    EXPECT_NEAR(Z(), stopZ, 1e-4f);  // paused: a Stop cover is left only when its wave is cleared
    EXPECT_TRUE(pc->isGunControl);
}

TEST_F(CoverStopsTest, TheGunIsArmedOneSecondOfGameTimeAfterTheStop) {
    // Without the blend-complete notice only the stop's own delayed call arms the gun.
    auto helper = engine::FindObjectOfType<Corwick::CameraRig::SimplifiedCameraBrainHelper>();
    ASSERT_TRUE(helper);
    helper->onCameraBlendToCompleteEvent->calls.clear();
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    // The two waits bracket the one-second delay: still unarmed at 0.95 s, armed at 1.05 s.
    StepGameSeconds(0.95);
    EXPECT_FALSE(pc->isGunControl);
    StepGameSeconds(0.1);
    EXPECT_TRUE(pc->isGunControl);
}

TEST_F(CoverStopsTest, APathChoiceCoverFramesBothBranchesAndOpensTheSelectionView) {
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    // Walking on needs rounds in the clip, as the test of the leaving conditions shows, so the
    // clip is filled by hand.
    Controller::Gun::gun()->Clip = 5;
    ClearWaveAndWalkOn();
    ASSERT_TRUE(
        StepUntil([&] { return director->currentGameState == GameState::SelectionCam; }, 8));
    EXPECT_NEAR(Z(), 24.0f, 0.05f);
    const auto& members = director->CoverTargetGroup->Targets();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].target.get(), &pc->characterFBX->transform());
    EXPECT_EQ(members[1].target.get(), &LevelObject("SelectionA")->transform());
    EXPECT_EQ(members[2].target.get(), &LevelObject("SelectionB")->transform());
    // The player weighs 1 and each branch 2, so the branches hold four fifths of the total weight
    // and the framing leans toward them. The order matters too: player first, then A, then B.
    EXPECT_EQ(std::vector<float>({members[0].weight, members[1].weight, members[2].weight}),
              (std::vector<float>{1, 2, 2}));
    EXPECT_EQ(pc->_animationController->triggerState, "StopLooking");
    EXPECT_FALSE(pc->isGunControl);
    StepGameSeconds(1.0);
    EXPECT_NEAR(Z(), 24.0f, 0.05f);  // held until a branch is chosen
}

TEST_F(CoverStopsTest, AStopAndMoveCoverOnlyTakesTheAimSettingsAndAnimations) {
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    Controller::Gun::gun()->Clip = 5;
    ClearWaveAndWalkOn();
    ASSERT_TRUE(
        StepUntil([&] { return director->currentGameState == GameState::SelectionCam; }, 8));
    pc->playerPath->Resume();  // as a chosen branch would
    // The changed stop animation is the sign that this cover has fired, since the cover does not
    // halt the player.
    ASSERT_TRUE(StepUntil([&] { return pc->stopAnimString == "Idle"; }, 8));
    EXPECT_EQ(pc->startAnimString, "SlowWalk");
    EXPECT_EQ(pc->aimAnimString, "Kestrelle_EmergingLeft");
    EXPECT_EQ(pc->playerState, PlayerState::Walk);
    // The end of the path lies at 36; the bound sits just below it to allow for rounding. A paused
    // mover would run into the time limit instead.
    ASSERT_TRUE(StepUntil([&] { return Z() > 35.99f; }, 4));  // not paused: on to the path's end
    EXPECT_EQ(pc->playerState, PlayerState::Walk);
}

TEST_F(CoverStopsTest, LeavingAimWalksOnOnlyUnderItsConditionsAndAlwaysResetsTheTransforms) {
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    // clip is the rounds in the gun and waves the enemy counter of the level; walks is whether the
    // path should resume under these values.
    struct Case {
        const char* name;
        int clip, waves;
        bool dead, escape, walks;
    };
    auto& waves = *Managers::EnemyManager::Instance();
    auto& gun = *Controller::Gun::gun();
    auto& root = *LevelManager::Instance()->CurrentLevel;
    // The first three rows each break one condition while the others hold. The escape row has
    // neither rounds nor waves and still walks, so the escape flag outweighs both. The last row
    // meets the ordinary conditions.
    for (const Case c :
         {Case{"no clip", 0, 1, false, false, false}, Case{"no waves", 3, 0, false, false, false},
          Case{"dead", 3, 1, true, false, false}, Case{"escape", 0, 0, false, true, true},
          Case{"armed", 3, 1, false, false, true}}) {
        SCOPED_TRACE(c.name);
        gun.Clip = c.clip;
        waves.currentLevel_enemyCounter = c.waves;
        pc->dead = c.dead;
        root.EscapeLevel = c.escape;
        // Both transforms are knocked off their rest values first; otherwise the reset checked
        // below would pass even if nothing were reset.
        pc->tpsCharacter->transform().SetLocalPosition({0.3f, 0, 0});
        pc->characterFBX->transform().SetLocalScale({2, 2, 2});
        // The case before may have left the player walking, so each one starts paused and Idle.
        pc->playerPath->Pause(0);
        pc->playerState = PlayerState::Idle;
        const float z = Z();
        pc->StartRoutine(pc->OpenTps(0.5f));
        // Checked before any step: the state turns to Walk as soon as the routine starts, and does
        // so in every case. The state alone therefore does not tell whether the player moves,
        // which is why the position is compared as well.
        EXPECT_EQ(pc->playerState, PlayerState::Walk);
        StepGameSeconds(1.0);
        EXPECT_EQ(Z() > z + 0.1f, c.walks);
        EXPECT_EQ(pc->tpsCharacter->transform().localPosition(), engine::Vector3::zero());
        EXPECT_EQ(pc->characterFBX->transform().localScale(), engine::Vector3::one());
    }
}

TEST_F(CoverStopsTest, TheMarkerStripColoursFollowTheOpenWave) {
    auto markers = Controller::CoverPathController::Instance();
    ASSERT_EQ(markers->covers.size(), 1u);  // one wave in the test level
    markers->CreatePaths(3);
    // The count goes from one to four, so the three new markers join the one already there instead
    // of replacing it.
    ASSERT_EQ(markers->covers.size(), 4u);
    // The visible colour sits on the image of the first child, not on the cover image itself.
    const auto colourOf = [&](std::size_t i) {
        return markers->covers[i]
            .coverImage->transform()
            .GetChild(0)
            .gameObject()
            ->GetComponent<engine::ui::Image>()
            ->color();
    };
    struct Case {
        int index;
        std::vector<int> expected;  // 0 previous, 1 active, 2 next
    };
    // Markers below the index count as previous, the one at it as active, those above it as next.
    // Index 1 gives previous, active, next, next. An index of 9 lies past the end and makes all
    // four previous; -1 lies before the start and makes all four next.
    for (const auto& c : {Case{1, {0, 1, 2, 2}}, Case{9, {0, 0, 0, 0}}, Case{-1, {2, 2, 2, 2}}}) {
        markers->UpdatePaths(c.index);
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::Color want = c.expected[i] == 0   ? markers->PreviousColor
                                       : c.expected[i] == 1 ? markers->ActiveColor
                                                            : markers->NextColor;
            EXPECT_EQ(colourOf(i), want) << "index " << c.index << " marker " << i;
            // The marker's own colour field has to agree with what the image shows.
            EXPECT_EQ(markers->covers[i].color, want);
        }
    }
    markers->ClearPaths();
    EXPECT_TRUE(markers->covers.empty());
}

TEST_F(CoverStopsTest, WiringFiresEachWaypointsOwnCoverAndReportsFaultyPaths) {
    auto wp = pc->playerWaypoint;
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->coverIniList.size(), 4u);
    // The templates are used up as the four waypoints are wired, so none may be left over.
    EXPECT_TRUE(wp->coverTempList.empty());
    // Slot i must hold the very event of the cover on waypoint i. A shift by one would make each
    // stop fire its neighbour's cover.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pc->playerPath->events[static_cast<std::size_t>(i)],
                  wp->waypointList[static_cast<std::size_t>(i)]
                      ->GetComponent<Controller::Cover>()
                      ->eventCover);

    // A branch with a bare waypoint and a single template: logged, and the mover still starts.
    auto branch = engine::GameObject::Create("Branch");
    branch->AddComponent<platform::PathManager>();
    // Three waypoints at z = 40, 45 and 50, of which just the first gets a Cover. The other two
    // are the faults the log must report.
    for (int i = 0; i < 3; ++i) {
        auto w = engine::GameObject::Create("W" + std::to_string(i));
        w->transform().SetParent(&branch->transform());
        w->transform().SetPosition({0, 0, 40.0f + 5.0f * static_cast<float>(i)});
        if (i == 0) w->AddComponent<Controller::Cover>();
    }
    auto choice = branch->AddComponent<Controller::SelectionWPController>();
    choice->CoverTemplateList.push_back(
        branch->transform().GetChild(0).gameObject()->GetComponent<Controller::Cover>());
    choice->SetAction();
    choice->ManageWaypoint();
    EXPECT_TRUE(logs.Contains("no cover template left"));
    EXPECT_TRUE(logs.Contains("carries no Cover"));
    EXPECT_EQ(choice->coverIniList.size(), 1u);
    // The mover switches to the branch in spite of the faults, and the running path animation
    // checked next shows that it has started.
    EXPECT_EQ(pc->playerPath->pathContainer.get(),
              branch->GetComponent<platform::PathManager>().get());
    ASSERT_TRUE(pc->playerPath->pathAnimation);
}

TEST_F(CoverStopsTest, SightingSkipsEnemiesWithoutAHeadAndAlertsOnAVisibleOne) {
    auto& waves = *Managers::EnemyManager::Instance();
    // Removes the level's own enemies, so that none of them can cause a sighting.
    waves.enemyList.clear();
    waves.EnemiesAreAlerted = true;
    // This object stays at the front of the list for the rest of the test. Skipping it must
    // therefore go on to the next enemy and not end the search.
    waves.enemyList.push_back(engine::GameObject::Create("Headless"));
    Step(3);
    EXPECT_FALSE(pc->EnemiesAreShown);

    const auto camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    auto enemy = engine::GameObject::Create("Seen");
    enemy->AddComponent<Controller::DamageManager>();
    // Eight units along the camera's forward direction puts the enemy in the middle of the view.
    enemy->transform().SetPosition(camera->transform().position() +
                                   camera->transform().forward() * 8.0f);
    auto head = engine::GameObject::Create("Head");
    // Passing false keeps the head's local position at zero, so it lands on the enemy instead of
    // staying at the world origin.
    head->transform().SetParent(&enemy->transform(), false);
    head->AddComponent<Controller::Hit_Head>();
    head->AddComponent<engine::SphereCollider>();
    waves.EnemiesAreAlerted = false;
    waves.enemyList.push_back(enemy);
    Step(2);
    EXPECT_FALSE(pc->EnemiesAreShown);  // not alerted: no sighting
    waves.EnemiesAreAlerted = true;
    // Keep the camera where the enemy was placed for the next frame's test.
    Step(1);
    EXPECT_TRUE(pc->EnemiesAreShown);
    EXPECT_TRUE(logs.Contains("ENEMIES RUNNING COVER"));
}

TEST_F(CoverStopsTest, TheScriptedMoveGoesStraightToItsPointInTwoSecondsWhateverItIsGiven) {
    auto crate = engine::GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0, 0});
    // The last argument asks for 10, but the move still takes two seconds: after one second the
    // crate is half way, near x = 2 and z = 4.
    pc->doMoveAndRotate(crate, {4, 0, 8}, 10.0f);
    StepGameSeconds(1.0);
    const auto halfway = crate->transform().position();
    EXPECT_NEAR(halfway.x, 2.0f, 0.1f);
    EXPECT_NEAR(halfway.z, 4.0f, 0.2f);
    // On the line from the origin to (4, 8), z is twice x at every moment. The tolerance can be
    // tight here because frame timing shifts both values together.
    EXPECT_NEAR(halfway.z, 2.0f * halfway.x, 0.01f) << "on the straight line";
    StepGameSeconds(1.1);
    // Compared without a tolerance: the last step has to place the object on the point, not just
    // bring it close.
    EXPECT_EQ(crate->transform().position(), (engine::Vector3{4, 0, 8})) << "exactly on the point";
    // An object that goes mid-move ends the move quietly.
    auto gone = engine::GameObject::Create("Gone");
    pc->doMoveAndRotate(gone, {4, 0, 8}, 2.0f);
    Step();
    // One step has already run, so the object goes while the routine still holds it. The wait that
    // follows is longer than the two-second move and covers its end as well.
    engine::Destroy(gone);
    StepGameSeconds(2.5);
    EXPECT_FALSE(gone);
}

TEST_F(CoverStopsTest, TheWinKeyExistsOnlyInDevelopmentBuilds) {
    std::vector<bool> ends;
    LevelManager::Instance()->CurrentLevel->Completed +=
        engine::Delegate<void(const LevelFinishedArgs&)>(
            [&](const LevelFinishedArgs& a) { ends.push_back(a.success); });
    engine::InputInjector::PressKey(engine::KeyCode::V);
    Step(3);
#ifdef SCOPELINE_DEV_KEYS
    // Just the first result is looked at; how many arrive during the three frames is left open.
    ASSERT_FALSE(ends.empty());
    EXPECT_TRUE(ends.front());
#else
    EXPECT_TRUE(ends.empty());
#endif
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the lane checks a suite name of their own.
class LaneTest : public CoverStopsTest {};

TEST_F(LaneTest, APathChoiceDrawsTwoLanesAndTheChoiceKeepsOnlyTheChosenOneBriefly) {
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 8.0));
    Controller::Gun::gun()->Clip = 5;
    ClearWaveAndWalkOn();
    ASSERT_TRUE(StepUntil([&] { return pc->WaypointLanes.size() == 2; }, 8));
    // A copy of the list, so both lanes can still be looked up whatever the player does with its
    // own.
    auto lanes = pc->WaypointLanes;
    ASSERT_TRUE(lanes[0] && lanes[1]);
    pc->DestroyWaypointLanes(1);
    auto line = lanes[1]->GetComponent<engine::LineRenderer>();
    // The chosen lane turns green within the call itself, before any frame has passed.
    EXPECT_EQ(line->colorGradient().colorKeys().front().color, (engine::Color{0, 1, 0, 1}));
    // One frame lets the destruction take effect: the lane not chosen is gone, while the chosen
    // one stays for about a second more.
    Step();
    EXPECT_FALSE(lanes[0]);
    EXPECT_TRUE(lanes[1]);
    StepGameSeconds(1.1);
    EXPECT_FALSE(lanes[1]);
    pc->DestroyWaypointLanes(0);  // the lanes are gone: nothing to address
    pc->DestroyWaypointLanes(-1);
    EXPECT_TRUE(pc->WaypointLanes.empty());
}

}  // namespace
