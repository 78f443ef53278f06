// The player's projectile on the test range: the start ray decides the hit
// (one reaction per projectile, the nearest valid one), plain colliders take
// the damage message, the ally rule, re-arming, destruction and the camera
// request that follows, homing on the look-ahead target and the follow hold.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "tests/game/player/ShootingRange.h"

namespace {

using Controller::PlayerController;
using Controller::ShotState;
using Enumerations::CoverWeapon;
using Managers::CameraManager;
using GameState = CameraManager::GameState;
using testing_support::MessageRecorder;

// Every aim point sits at 1.6, the height of Fire's default muzzle {0, 1.6, 0}, so the shots fly
// level. The sideways offsets of 12 give each target its own line from the muzzle.
constexpr engine::Vector3 kEnemy1{0, 1.6f, 40};
constexpr engine::Vector3 kAlly{12, 1.6f, 40};
constexpr engine::Vector3 kFinish{-12, 1.6f, 40};

class ProjectileTest : public testing_support::ShootingRangeTest {};

// One start ray crosses the wall and then the line of enemies, so this single shot shows both
// kinds of answer. Plain colliders get a message, while a hit reaction runs on the nearest enemy
// and not on the one behind it.
TEST_F(ProjectileTest, TheWallTakesTheDamageMessageAndOnlyTheNearerEnemyReacts) {
    auto bullet = Fire(kEnemy1);
    ASSERT_TRUE(bullet);
    // The recorder has to be added before the first Step, because the start ray runs in that step
    // and DoHit also goes to the projectile's own object. Added later, it would still count 0.
    auto own = bullet->gameObject()->AddComponent<MessageRecorder>();
    Step();

    const auto& wall = *Object("Wall")->GetComponent<MessageRecorder>();
    ASSERT_EQ(wall.damage.size(), 1u);
    ASSERT_TRUE(wall.damage[0].Is<float>());              // the damage goes out as a float
    EXPECT_FLOAT_EQ(wall.damage[0].Get<float>(), 60.0f);  // the default sniper's base damage
    EXPECT_EQ(own->doHits, 1);
    EXPECT_EQ(Hitter("Enemy1").hits, 1);
    EXPECT_EQ(Hitter("Enemy1").damageSeen, 60);
    EXPECT_EQ(Hitter("Enemy2").hits, 0);  // one reaction per projectile
    EXPECT_TRUE(bullet->firsthited);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(bullet->MuzzleVelocity, 790.0f);  // its own speed until the gun sets 1200
}

// The projectile remembers the colliders it has struck, so calling RayShoot a second time finds
// nothing new and returns false. Both counts must stay at one, for the enemy's reaction and for
// the wall's message alike.
TEST_F(ProjectileTest, EachColliderReactsOnceAndAStruckOneIsNotStruckAgain) {
    auto bullet = Fire(kEnemy1);
    Step();
    EXPECT_FALSE(bullet->RayShoot(true));  // the same ray again: everything was seen
    EXPECT_EQ(Hitter("Enemy1").hits, 1);
    EXPECT_EQ(Object("Wall")->GetComponent<MessageRecorder>()->damage.size(), 1u);
}

TEST_F(ProjectileTest, AShotBeyondTheRayOrOffTheLineStrikesNothing) {
    auto bullet = Fire(kEnemy1);
    // The length is changed between Fire and Step because the start ray reads it in the first
    // step. After that step the change would come too late for this ray.
    bullet->FirstRaylength = 30.0f;  // reaches the wall, not the enemy at 40
    Step();
    EXPECT_EQ(Hitter("Enemy1").hits, 0);
    EXPECT_EQ(Object("Wall")->GetComponent<MessageRecorder>()->damage.size(), 1u);
    // The wall was struck, yet the projectile lives on: taking the damage message does not make a
    // plain collider end the flight.
    EXPECT_FALSE(bullet->destroyed);
}

// The level's failure travels through its Completed event, which the fixture collects and
// FailReason reads back. The ally's reaction still runs, but with the projectile's damage already
// set to zero.
TEST_F(ProjectileTest, StrikingTheAllyFailsTheLevelAndReactsWithNoDamage) {
    Fire(kAlly);
    Step();
    EXPECT_EQ(FailReason(), "Ally_Kill");
    EXPECT_EQ(Hitter("Ally").hits, 1);
    // RecordingHitter starts with damageSeen at -1, so 0 here means a reaction ran and saw no
    // damage, not that no reaction ran.
    EXPECT_EQ(Hitter("Ally").damageSeen, 0);
}

TEST_F(ProjectileTest, TheFinishColliderDestroysEvenWhenHitsDoNotAndThePlayerTagIsPassed) {
    auto bullet = Fire(kFinish);
    // With this flag off, destruction can come only from what was struck, so it must be cleared
    // before the step that casts the start ray.
    bullet->DestroyWhenHit = false;
    Step();
    EXPECT_EQ(Hitter("Finish").hits, 1);
    EXPECT_TRUE(bullet->destroyed);

    // An enemy stops a non-destroying projectile too, through its tag; the
    // "Player" shield in front never counts as struck.
    auto second = Fire(kEnemy1);
    second->DestroyWhenHit = false;
    Step();
    EXPECT_TRUE(second->destroyed);
    for (const auto& c : second->hittedList) EXPECT_NE(c->tag(), "Player");
}

TEST_F(ProjectileTest, ADestroyingHitRemovesItAfterAFifthOfASecondThenAsksForTheCoverView) {
    auto director = CameraManager::Instance();
    // Starting from Main means that a later PlayerCover can only be the result of the projectile's
    // own request.
    director->currentGameState = GameState::Main;
    Fire(kEnemy1);
    Step();
    EXPECT_EQ(LiveProjectiles(), 1);
    // The two waits bracket the delay of 0.2 s. At about 0.15 s the projectile must still exist,
    // and at about 0.25 s it must be gone.
    StepGameSeconds(0.15);
    EXPECT_EQ(LiveProjectiles(), 1);
    StepGameSeconds(0.1);
    EXPECT_EQ(LiveProjectiles(), 0);
    EXPECT_NE(director->currentGameState, GameState::PlayerCover);  // 1.5 s later, not at once
    // The limit of 2.5 s leaves a margin over the 1.5 s after which the view is asked for, since
    // the camera may also need time to change state.
    EXPECT_TRUE(
        StepUntil([&] { return director->currentGameState == GameState::PlayerCover; }, 2.5));
}

// Sniper and pistol hits hand control back in the same step as the hit, while a rocket hit leaves
// all three signs of readiness off. The three are checked together because a player with only some
// of them set would be half armed.
TEST_F(ProjectileTest, AHitReArmsThePlayerAtOnceButARocketGoesBackToTheStopPose) {
    auto pc = PlayerController::Instance();
    struct Case {
        CoverWeapon weapon;
        bool armedAtOnce;
    };
    for (const Case c : {Case{CoverWeapon::Sniper, true}, Case{CoverWeapon::Pistol, true},
                         Case{CoverWeapon::Rocket, false}}) {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        // Each pass begins disarmed. Without these resets the pistol case would pass on the state
        // the sniper hit left behind, and the rocket case would fail on it.
        pc->CurrentWeapon = c.weapon;
        pc->isGunControl = false;
        pc->shotState = ShotState::ShotisNotReady;
        pc->characterControl->SetActive(false);
        Object("Enemy1")->GetComponent<testing_support::RecordingHitter>()->hits = 0;
        Fire(kEnemy1);
        Step();
        EXPECT_EQ(pc->isGunControl, c.armedAtOnce);
        // The comparison is checked against the expected flag in both directions, so a rocket that
        // reached ShotisReady would fail as surely as a sniper that did not.
        EXPECT_EQ(pc->shotState == ShotState::ShotisReady, c.armedAtOnce);
        EXPECT_EQ(pc->characterControl->activeSelf(), c.armedAtOnce);
    }
}

// When the start ray finds nothing, a projectile under gravity looks further ahead and locks the
// enemy it would meet. From then on its velocity is turned towards that enemy on each step instead
// of being left to fall.
TEST_F(ProjectileTest, AFallingShotLocksTheLookAheadTargetAndSteersToIt) {
    auto bullet = Fire(kEnemy1);
    bullet->FirstRaylength = 10.0f;  // the start ray strikes nothing
    bullet->GetComponent<engine::Rigidbody>()->SetUseGravity(true);
    // The speed is set before the first Step so that the look-ahead and the flight both start from
    // 1200, not from the projectile's own speed.
    bullet->BulletVelocity(1200.0f);  // as the gun does before the projectile starts
    Step();
    ASSERT_TRUE(bullet->targetLocked);
    EXPECT_EQ(bullet->targetLocked->name(), "Enemy1");
    EXPECT_EQ(Hitter("Enemy1").hits, 0);  // locked, not struck

    auto enemy = Object("Enemy1");
    // The new place is well off the first line. Seen from the muzzle, the old heading would score
    // about 400 / 404.5 = 0.989 against it, which is below the 0.999 demanded further down, so a
    // shot that flew straight on would fail.
    enemy->transform().SetPosition({60, 1.6f, 400});  // it runs: the shot turns after it
    Step(2);
    // The lock keeps an offset from the enemy's position, so the aim point has to be rebuilt from
    // where the enemy is now.
    const auto aim = enemy->transform().position() + bullet->targetLockedOffset;
    const auto toTarget = (aim - bullet->transform().position()).normalized();
    const auto heading = bullet->GetComponent<engine::Rigidbody>()->velocity().normalized();
    // A dot product of 0.999 allows roughly 2.6 degrees between the heading and the line to the
    // target.
    EXPECT_GT(engine::Vector3::Dot(heading, toTarget), 0.999f);
    // Steering may change the direction of the velocity but not its length, so the speed must
    // still match MuzzleVelocity after the turn.
    EXPECT_NEAR(bullet->GetComponent<engine::Rigidbody>()->velocity().magnitude(),
                bullet->MuzzleVelocity, 1.0f);
}

TEST_F(ProjectileTest, AMissOutsideAFollowViewIsDestroyedAfterTheHoldOnRealTime) {
    auto director = CameraManager::Instance();
    director->currentGameState = GameState::PlayerFPS;
    engine::Time::SetTimeScale(0.25f);  // slow motion must not stretch the hold
    // Aimed almost straight up, with a rise of about 498 for one unit forward, so the shot meets
    // nothing on the range and only the hold can end it.
    auto bullet = Fire({0, 500, 1});
    Step();
    // The hold is measured on unscaled time. On scaled time, 1.1 real seconds at a scale of 0.25
    // would count as only 0.275 s, and the projectile would far outlive the second loop.
    const double start = static_cast<double>(engine::Time::unscaledTime());
    while (static_cast<double>(engine::Time::unscaledTime()) - start < 1.1) Step();
    EXPECT_EQ(LiveProjectiles(), 1);
    while (static_cast<double>(engine::Time::unscaledTime()) - start < 1.3) Step();
    // The hold is over: the clean-up ran and the destroy waits 2 s of game time.
    const double atHold = engine::Time::timeAsDouble();
    EXPECT_TRUE(StepUntil([&] { return LiveProjectiles() == 0; }, 2.2));
    // This second delay runs on game time, so at a scale of 0.25 it lasts about eight real
    // seconds. Measuring it with timeAsDouble keeps it apart from the hold before it.
    EXPECT_NEAR(engine::Time::timeAsDouble() - atHold, 2.0, 0.1);
    // The time scale is static state of engine::Time and not part of the projectile, so it is put
    // back by hand.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ProjectileTest, TheKillFollowHoldRestartsOnRealTimeSoSlowMotionCannotCutItShort) {
    auto director = CameraManager::Instance();
    auto spawnerObject = engine::GameObject::Create("Spawner");
    // The spawner's isFollow flag together with the BulletFollow1 view keeps the hold restarting.
    // Without either of them the projectile would be cleaned up after one hold.
    spawnerObject->AddComponent<Controller::EnemySpawner>()->isFollow = true;
    director->currentGameState = GameState::BulletFollow1;
    engine::Time::SetTimeScale(0.1f);
    auto bullet = Fire({0, 500, 1});
    Step();
    const double start = static_cast<double>(engine::Time::unscaledTime());
    while (static_cast<double>(engine::Time::unscaledTime()) - start < 3.0) Step();
    ASSERT_EQ(LiveProjectiles(), 1);
    // A restarted hold began at most about 1.2 s ago, so timeCount must lie close to the present.
    // A hold that had never restarted would lag by about 3 s and fail.
    EXPECT_NEAR(bullet->timeCount, engine::Time::unscaledTime(), 1.25f);

    // Leaving the follow view, the hold still runs its full 1.2 s of real time.
    director->currentGameState = GameState::PlayerFPS;
    // The start of the current hold is read once, after the view has changed, so that the 1.1 s is
    // measured from the last restart and not from the shot.
    const float heldSince = bullet->timeCount;
    while (engine::Time::unscaledTime() - heldSince < 1.1f) Step();
    EXPECT_EQ(LiveProjectiles(), 1);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(StepUntil([&] { return LiveProjectiles() == 0; }, 3.5));
}

// The two spawners disagree on purpose. If the later one were read, its isFollow would keep
// restarting the hold in this view and the projectile would still be alive at the end.
TEST_F(ProjectileTest, TheFollowHoldReadsTheFirstCreatedSpawner) {
    auto director = CameraManager::Instance();
    auto first = engine::GameObject::Create("First");
    first->AddComponent<Controller::EnemySpawner>()->isFollow = false;
    auto later = engine::GameObject::Create("Later");
    later->AddComponent<Controller::EnemySpawner>()->isFollow = true;
    director->currentGameState = GameState::BulletFollow1;
    Fire({0, 500, 1});
    Step();
    // This passes the hold of 1.2 s. The limit on the next line then covers the 2 s that the
    // destroy waits.
    StepGameSeconds(1.3);
    EXPECT_TRUE(StepUntil([&] { return LiveProjectiles() == 0; }, 2.5));
}

TEST_F(ProjectileTest, TheHumanPredictionSeesOnlyAHumanWithinOneUnitAlongTheLine) {
    const engine::Vector3 from{30, 1, 0};
    auto human = engine::GameObject::Create("Bystander");
    // The box is 0.4 deep, so its near face lies 0.6 from the start, inside the one-unit reach.
    // Moved to 1.5, that face lies at 1.3, out of reach.
    human->transform().SetPosition({30, 1, 0.8f});
    human->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    human->SetTag("Human");
    // A step follows each change before the next query, so that the prediction is asked about the
    // collider's new place or tag.
    Step();
    EXPECT_TRUE(Controller::AsBullet::RayHumanPrediction(from, {30, 1, 5}));
    EXPECT_FALSE(Controller::AsBullet::RayHumanPrediction(from, {30, 1, -5})) << "behind the line";
    human->transform().SetPosition({30, 1, 1.5f});
    Step();
    EXPECT_FALSE(Controller::AsBullet::RayHumanPrediction(from, {30, 1, 5})) << "beyond one unit";
    // The distance goes back to one that was accepted before, which leaves the tag as the only
    // reason for the last refusal.
    human->transform().SetPosition({30, 1, 0.8f});
    human->SetTag("Enemy");
    Step();
    EXPECT_FALSE(Controller::AsBullet::RayHumanPrediction(from, {30, 1, 5}));
}

TEST_F(ProjectileTest, ExplodedObjectsGoAfterSeventeenSecondsUnlessTheyCarryASpawner) {
    auto debris = engine::GameObject::Create("Debris");
    auto spawnPoint = engine::GameObject::Create("Barrel with a spawn point");
    auto closed = engine::GameObject::Create("Closed spawner");
    closed->SetActive(false);  // a closed wave's spawner still belongs to the wave
    // The spawner sits on an inactive child, so the check has to look through children and include
    // the inactive ones. Looking only at the object itself would let the wave's spawn point be
    // destroyed.
    closed->transform().SetParent(&spawnPoint->transform(), false);
    closed->AddComponent<Controller::EnemySpawner>();
    // The empty third entry shows that the list may hold objects which are already gone.
    Controller::AsBullet::DestroyExploded({debris, spawnPoint, {}});
    // The waits end at 16.9 s and about 17.1 s, one just before and one just after the deadline.
    StepSeconds(16.9);
    EXPECT_TRUE(debris);
    StepSeconds(0.2);
    EXPECT_FALSE(debris);
    EXPECT_TRUE(spawnPoint);
}

TEST_F(ProjectileTest, DisposeReturnsTheObjectToThePoolAfterItsGameTime) {
    auto spark = engine::GameObject::Create("Spark");
    auto host = engine::GameObject::Create("Host")->AddComponent<MessageRecorder>();
    // Dispose is a routine and does nothing until someone runs it. A separate host does so here,
    // because the spark itself is switched off at the end.
    host->StartRoutine(Controller::AsBullet::Dispose(spark, 1.0f));
    engine::Time::SetTimeScale(0.5f);
    StepSeconds(1.5);  // 0.75 s of game time
    EXPECT_TRUE(spark->activeSelf());
    // The total is now 2.1 s of real time, or 1.05 s of game time at half speed, just past the
    // requested 1.0.
    StepSeconds(0.6);
    // A destroyed object would make the reference false. Being still valid but inactive is what
    // shows that the object went back to the pool.
    EXPECT_TRUE(spark) << "recycled, not destroyed";
    EXPECT_FALSE(spark->activeSelf());
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
