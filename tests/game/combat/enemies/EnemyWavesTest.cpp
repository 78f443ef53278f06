// Waves on the packaged levels: one spawn point open at a time, the 0.2 s
// insertion, the group alert, clearing waves and the level's success.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::EnemyAdvancedContoller;
using Controller::EnemyStates;

// Plays packaged levels wave by wave and checks how the enemy manager opens spawn points, fills
// its list of live enemies and moves on once a wave is dead. A test loads a level, waits until the
// list has the expected size, then kills, alerts or pauses enemies and steps the clock to see the
// result. The wait matters because enemies join the list a moment after they spawn, and
// ClearWave() shoots just those in the list. Waves() is the one manager shared by all these steps,
// so its counters tell how far the level has come.
class EnemyWavesTest : public testing_support::EnemyLevelTest {
protected:
    // The index is checked by at(), so asking for a wave after the manager's reset has emptied the
    // list throws.
    [[nodiscard]] engine::Ref<engine::GameObject> Wave(int index) const {
        return Waves().enemySpawnPos().at(static_cast<std::size_t>(index));
    }
    int successes = 0;
    void CountSuccesses() {
        // Failed levels raise the same event, so the flag is checked before counting. The handler
        // has to be added before the last wave falls.
        LevelManager::LevelCompleted() += [this](const LevelFinishedArgs& args) {
            if (args.success) ++successes;
        };
    }
};

TEST_F(EnemyWavesTest, OnlyTheFirstSpawnPointOpensAndItsEnemiesJoinTheList0_2sAfterSpawning) {
    StartLevel("Levels/Outpost");
    ASSERT_EQ(Waves().enemySpawnPos().size(), 2u);
    // Despite its name, this counts the waves left and not enemies: it stays at 2 while a cleared
    // wave is held and drops to 1 when the next wave, with three enemies, opens.
    EXPECT_EQ(Waves().currentLevel_enemyCounter, 2);
    EXPECT_TRUE(Wave(0)->activeSelf());
    EXPECT_FALSE(Wave(1)->activeSelf());
    const double spawned = Now();
    // The enemies exist already but are not listed yet, which is why the other tests call
    // WaitForEnemies() before they use the list.
    EXPECT_TRUE(Waves().enemyList.empty());
    ASSERT_TRUE(WaitForEnemies(2));
    EXPECT_NEAR(Now() - spawned, 0.2, 0.05);
    // The enemies walk their path and stop for good at its plain stop.
    StepGameSeconds(3.0);
    // One message for each of the two enemies. A higher count would mean that one of them had set
    // off and stopped again.
    EXPECT_EQ(logs.Count("stopp enemy"), 2);
}

TEST_F(EnemyWavesTest, AnEnemyKilledBeforeItsInsertionNeverHoldsTheWaveOpen) {
    StartLevel("Levels/Outpost");
    Step();
    const auto spawners = Wave(0)->GetComponentsInChildren<Controller::EnemySpawner>();
    ASSERT_GE(spawners.size(), 3u);  // the point's own record and two enemies
    // Index 0 is the point's own record, so index 1 is the first real enemy. It dies one frame
    // after loading, well before the 0.2 s insertion.
    Shoot(spawners[1]->enemyObj(), 100000);
    StepGameSeconds(0.5);
    // After 0.5 s the insertion time has passed, so a size of 1 shows that the dead enemy was not
    // added late. Such an entry could not be killed again and would block the wave.
    EXPECT_EQ(Waves().enemyList.size(), 1u);
    EXPECT_TRUE(spawners[1]->spawnList().empty());
}

TEST_F(EnemyWavesTest, ClearingAWaveCountsItOnceAdvancesAndOpensTheNextAlone) {
    StartLevel("Levels/Outpost");
    ASSERT_TRUE(WaitForEnemies(2));
    const int missions = PlayerData::ArrowDeadCount();
    Controller::PlayerController::SetDamageFlash(true);  // a hit just before the wave fell
    ClearWave();
    EXPECT_FALSE(TopBarViewModel::FindModel()->DamageEffect.Value());
    // Two enemies died but the count rises by one, because it goes by wave and not by kill.
    EXPECT_EQ(PlayerData::ArrowDeadCount(), missions + 1);
    EXPECT_EQ(Waves().spawnOpenCounter, 1);
    EXPECT_EQ(Waves().currentLevel_enemyCounter, 1);
    EXPECT_FALSE(Wave(0)->activeSelf());
    EXPECT_TRUE(Wave(1)->activeSelf());
}

TEST_F(EnemyWavesTest, ATiedHostageHoldsTheWaveAndItsReleaseCountsTheWaveNoSecondTime) {
    StartLevel("Levels/Outpost");
    auto& levelRoot = *LevelManager::Instance()->CurrentLevel;
    levelRoot.SaveHostageLevel = true;
    ASSERT_TRUE(WaitForEnemies(2));
    const int missions = PlayerData::ArrowDeadCount();
    Controller::PlayerController::SetDamageFlash(true);  // a hit just before the wave fell
    ClearWave();
    EXPECT_FALSE(TopBarViewModel::FindModel()->DamageEffect.Value());  // held wave or not
    EXPECT_EQ(PlayerData::ArrowDeadCount(), missions + 1);
    // The wave is dead and counted, but the manager has not moved on: the same point is current,
    // two waves are left and the second stays closed.
    EXPECT_EQ(Waves().spawnOpenCounter, 0);
    EXPECT_EQ(Waves().currentLevel_enemyCounter, 2);
    EXPECT_FALSE(Wave(1)->activeSelf());
    levelRoot.hostageSaved = true;  // the rope hit frees the hostage, then clears again
    // This second call for the same dead wave opens the next one, and the mission count checked
    // below must stay at its earlier value.
    Waves().EnemyDead(0.8f);
    EXPECT_EQ(PlayerData::ArrowDeadCount(), missions + 1);
    EXPECT_EQ(Waves().spawnOpenCounter, 1);
    EXPECT_TRUE(Wave(1)->activeSelf());
}

TEST_F(EnemyWavesTest, ClearingAWaveWalksThePlayerOnAfterTheDelay) {
    StartLevel("Levels/Outpost");
    auto& pc = *Controller::PlayerController::Instance();
    // The player must have arrived at the first cover. Otherwise the rest of that walk would be
    // taken for the walk that follows the cleared wave.
    ASSERT_TRUE(StepUntil(
        [&] { return pc.playerState == Controller::PlayerState::Idle && pc.lookTarget; }, 10.0));
    ASSERT_TRUE(WaitForEnemies(2));
    const float z = pc.transform().position().z;
    ClearWave();
    StepGameSeconds(0.8);
    EXPECT_NEAR(pc.transform().position().z, z, 0.01f);  // still waits out the 1 s
    StepGameSeconds(1.5);
    // By now about 2.35 s have passed since the kills, so the player has had over a second to walk
    // after the 1 s delay.
    EXPECT_GT(pc.transform().position().z, z + 0.5f);
}

TEST_F(EnemyWavesTest, TheLastWaveResetsTheManagerAndReportsSuccessOnce) {
    StartLevel("Levels/Outpost");
    CountSuccesses();
    ASSERT_TRUE(WaitForEnemies(2));
    ClearWave();
    ASSERT_TRUE(WaitForEnemies(3));
    // The second point is kept here because the reset empties the manager's list, and Wave(1)
    // would throw afterwards.
    const auto last = Wave(1);
    ClearWave();
    // The 2 s leave time for a repeated success report to show up, so the count of 1 means once
    // and not just at least once.
    StepGameSeconds(2.0);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(last->activeSelf());
    EXPECT_TRUE(Waves().enemySpawnPos().empty());
    // The manager referred to the level's own list, which the reset emptied.
    ASSERT_TRUE(Controller::EnemyController::enemy());
    EXPECT_TRUE(Controller::EnemyController::enemy()->enemyPosList.empty());
    EXPECT_TRUE(Waves().enemyList.empty());
    EXPECT_EQ(Waves().spawnOpenCounter, 0);
}

TEST_F(EnemyWavesTest, ALevelWithoutSpawnPointsIsReportedAndOpensNothing) {
    StartLevel("Levels/Outpost");
    // The reset removes the spawn points of the loaded level, so EnemyCreate() finds none, as it
    // would in a level built without them.
    Waves().Reset();
    Waves().EnemyCreate();
    EXPECT_TRUE(logs.Contains("faulty level Outpost"));
    EXPECT_TRUE(Waves().enemyList.empty());
}

TEST_F(EnemyWavesTest, TheAlertSendsCoverEnemiesToCoverAndTheOthersShootBackAfterARandomDelay) {
    StartLevel("Levels/Warehouse");
    ASSERT_TRUE(WaitForEnemies(2));
    // The first wave is cleared just to reach the second, whose three enemies are one of each kind
    // needed here.
    ClearWave();
    ASSERT_TRUE(WaitForEnemies(3));
    engine::Ref<EnemyAdvancedContoller> cover, crouch, plain;
    // The enemies are told apart by their settings and not by their place in the list, so the test
    // does not depend on the order in which they were added.
    for (const auto& enemy : Enemies()) {
        const auto ai = enemy->GetComponent<EnemyAdvancedContoller>();
        if (!ai->IsCoverEnemy())
            plain = ai;
        else if (ai->enemySpawner()->CoverMovement == Controller::CoverMovementType::Crouch)
            crouch = ai;
        else
            cover = ai;
    }
    ASSERT_TRUE(cover && crouch && plain);
    StepGameSeconds(2.0);
    Waves().EnemiesRunCover(false);
    EXPECT_TRUE(logs.Contains("ENEMIES RUNNING COVER"));
    EXPECT_TRUE(Waves().EnemiesAreAlerted);
    // The runners change state within the alert call itself, with no step in between. The one
    // without cover is still idle at this point and fires within the next 2 s.
    EXPECT_EQ(cover->state(), EnemyStates::Covering);
    EXPECT_EQ(cover->animController->triggerState, "RifleSprint");
    EXPECT_FLOAT_EQ(cover->GetComponent<gameplay::splineMove>()->speed, 5.0f);
    EXPECT_EQ(crouch->animController->triggerState, "CrouchWalk");
    EXPECT_FLOAT_EQ(crouch->animator->GetFloat("CoverState"), 2.0f);  // LowRight
    EXPECT_EQ(plain->state(), EnemyStates::Idle);
    ASSERT_TRUE(StepUntil([&] { return plain->state() == EnemyStates::OnFire; }, 2.0));
    EXPECT_TRUE(logs.Contains("ENEMY ON FIRE"));
    // The runners reach their cover, take it, and fire once the clip is done.
    ASSERT_TRUE(StepUntil([&] { return cover->state() == EnemyStates::OnFire; }, 4.0));
    EXPECT_EQ(cover->animController->triggerState, "TakeCover");
}

TEST_F(EnemyWavesTest, AWaypointPauseIdlesTheEnemyThenWalksItOnOnceNoKillFollowRuns) {
    StartLevel("Levels/Outpost");
    ASSERT_TRUE(WaitForEnemies(2));
    const auto enemy = Enemies()[0];
    const auto ai = enemy->GetComponent<EnemyAdvancedContoller>();
    const auto mover = enemy->GetComponent<gameplay::splineMove>();
    const auto at = [&] { return enemy->transform().position(); };
    // The arguments are the length of the pause in seconds and the speed to walk on with, which is
    // the 3.0 expected at the end.
    enemy->GetComponentInParent<Controller::EnemySpawner>()->Pause(1.0f, 3.0f);
    EXPECT_EQ(ai->state(), EnemyStates::Idle);
    EXPECT_LT(mover->speed, 1e-20f);  // paused, not stopped at speed 0
    const auto paused = at();
    StepGameSeconds(0.9);
    EXPECT_LT((at() - paused).magnitude(), 1e-4f);
    // The pause is over, but the kill-follow camera holds the enemy where it stands.
    auto& director = *Managers::CameraManager::Instance();
    // The condition stays false, so the view is held for the full 0.6 s. Together with the 0.9 s
    // before, that is 1.5 s, well past the end of the 1 s pause.
    StepUntil(
        [&] {
            director.currentGameState = Managers::CameraManager::GameState::BulletFollow1;
            return false;
        },
        0.6);
    EXPECT_EQ(ai->state(), EnemyStates::Idle);
    EXPECT_LT((at() - paused).magnitude(), 1e-4f);
    // Releasing the view is all that changes here, so the walk that follows shows that the camera
    // was what held the enemy.
    director.currentGameState = Managers::CameraManager::GameState::PlayerCover;
    StepGameSeconds(0.3);
    EXPECT_EQ(ai->state(), EnemyStates::Walk);
    EXPECT_FLOAT_EQ(mover->speed, 3.0f);
    EXPECT_GT((at() - paused).magnitude(), 0.1f);
}

TEST_F(EnemyWavesTest, TheWavesHostageCowersWhenItsEnemiesStartShootingEvenIfTheyDie) {
    StartLevel("Levels/Outpost");
    ASSERT_TRUE(WaitForEnemies(2));
    // A hostage held by the open wave's own record, standing idle.
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    // The hostage gets one state for standing and one for fear, named as the checks below expect
    // them. Idle comes first and is confirmed as the starting state before the test goes on.
    for (const char* name : {"Idle", "AllyTerrified"}) {
        engine::AnimatorState state;
        state.name = name;
        state.clip = std::make_shared<engine::AnimationClip>(name, 1.0f, true,
                                                             std::vector<engine::AnimationEvent>{});
        layer.states.push_back(state);
    }
    controller->layers.push_back(layer);
    // The layer with both states is added before Build(), and the animator gets the controller
    // after it.
    controller->Build();
    auto hostage = engine::GameObject::Create("Hostage")->AddComponent<engine::Animator>();
    hostage->SetController(controller);
    // The hostage is tied to the wave through the spawn point's own record, not through the record
    // of one of its enemies.
    auto own = Wave(0)->GetComponent<Controller::EnemySpawner>();
    own->allyAdd = true;
    own->allyHuman = hostage;
    Step();
    ASSERT_TRUE(hostage->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    const auto shooter = Enemies()[0];
    // The 0.5 s delay starts here and the shooter dies in the same frame. The checks at about 0.4
    // s and 0.6 s lie on either side of its end.
    shooter->GetComponent<Controller::DamageManager>()->EnemysEvent(0.5f);
    Shoot(shooter, 100000);  // its shooting never starts, the hostage's fear does
    StepGameSeconds(0.4);
    EXPECT_TRUE(hostage->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    StepGameSeconds(0.2);
    EXPECT_TRUE(hostage->GetCurrentAnimatorStateInfo(0).IsName("AllyTerrified"));
}

TEST_F(EnemyWavesTest, ThePlayersEscapeLeavesTheWaveLookingAroundExceptAHelicoptersRiders) {
    StartLevel("Levels/Outpost");
    ASSERT_TRUE(WaitForEnemies(2));
    const auto wave = Enemies();
    const auto wrapper = [](const engine::Ref<engine::GameObject>& enemy) {
        return enemy->GetComponent<EnemyAdvancedContoller>()->animController;
    };
    // Just the first enemy is marked as a rider, so the second one in the same wave shows what the
    // escape does to the others.
    wave[0]->GetComponentInParent<Controller::EnemySpawner>()->isEnemyInHeli = true;
    // The trigger is copied as a string before the escape, so the later check compares it with the
    // old value and not with itself.
    const std::string riderBefore = wrapper(wave[0])->triggerState;
    Controller::PlayerController::Instance()->Escape();
    EXPECT_EQ(wrapper(wave[0])->triggerState, riderBefore);
    const auto& looker = *wrapper(wave[1]);
    // Which of the three looks is taken is not fixed, so each of them is accepted.
    EXPECT_THAT(looker.triggerState,
                testing::AnyOf("FearLookAround", "StandingLookAround", "NervousLookAround"));
    EXPECT_TRUE(looker.animAll->applyRootMotion());
    // The enemy animator plays a look-around for each of the three.
    Step(30);
    // The trigger name alone does not prove that anything plays, so after half a second the
    // animator's current state is checked as well.
    const auto state = looker.animAll->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("EnemyLookAround") || state.IsName("RifleIdleLook") ||
                state.IsName("Nervous Look Around Enemy"));
}

TEST_F(EnemyWavesTest, AnAlertRaisedByAnEnemyItselfMakesItShootAtOnce) {
    StartLevel("Levels/Outpost");
    ASSERT_TRUE(WaitForEnemies(2));
    StepGameSeconds(2.0);
    const auto first = Enemies()[0]->GetComponent<EnemyAdvancedContoller>();
    const auto second = Enemies()[1]->GetComponent<EnemyAdvancedContoller>();
    // The alert comes from one enemy here and not from the manager, so this enemy skips the random
    // delay that the other still waits out.
    first->EnemyAlert();
    Step(3);
    EXPECT_EQ(first->state(), EnemyStates::OnFire);
    // Three frames are too few for the delayed enemy. It gets up to 2 s below, which also shows
    // that the alert reached it.
    EXPECT_NE(second->state(), EnemyStates::OnFire);
    EXPECT_TRUE(StepUntil([&] { return second->state() == EnemyStates::OnFire; }, 2.0));
}

}  // namespace
