// Enemy behaviour on the packaged levels: the fire loop's rhythm and its
// hurting shot only in the scope view, the reload, the player's death when
// health runs out; and the enemy level tables' step lookup.

#include <gtest/gtest.h>

#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyLevelManager.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::EnemyAdvancedContoller;
using Controller::EnemyStates;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

// Reduces the first wave of a packaged level to one shooter and checks when its shots cost the
// player health, when it reloads and how the player dies. EnemyAlert() starts the firing, then
// HealthAfter() runs the clock while forcing one camera view, because the view decides whether a
// shot can hurt. The windows follow one another, so each expected health builds on the shots of
// the windows before it. The later tests check the step lookup on bare dictionaries, then through
// the manager of the running game scene.
class EnemyFireTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        ASSERT_TRUE(WaitForEnemies(2));
        Shoot(Enemies()[1], 100000);  // one shooter keeps the rhythm readable
        Step(2);
        shooter = Enemies()[0]->GetComponent<EnemyAdvancedContoller>();
        pc = Controller::PlayerController::Instance();
        // Both values are set, so results such as 100 - damage start from a known number whatever
        // the player's own settings are.
        pc->Health = pc->maxHealth = 100;
    }
    /// Steps `seconds` holding the director in `view`; the player's health after.
    int HealthAfter(double seconds, GameState view) {
        auto& director = *CameraManager::Instance();
        // The condition is false on purpose, so the stepping runs for the whole time. It serves as
        // a hook that sets the view again at each check, in case the game changes it meanwhile.
        StepUntil(
            [&] {
                director.currentGameState = view;
                return false;
            },
            seconds);
        return pc->Health;
    }
    engine::Ref<EnemyAdvancedContoller> shooter;
    engine::Ref<Controller::PlayerController> pc;
};

TEST_F(EnemyFireTest, TheSecondShotOfEachThreeHurtsInTheScopeViewThenTheEnemyReloads) {
    shooter->EnemyAlert();
    const int damage = shooter->Damage;
    // The windows end at about 1.05, 2.05 and 3.05 s, each just after a shot, so each check sees
    // the effect of one more shot.
    EXPECT_EQ(HealthAfter(1.05, GameState::PlayerFPS), 100);  // shot 1 at about +1 s: harmless
    EXPECT_EQ(shooter->shootCount(), 1);
    EXPECT_EQ(HealthAfter(1.0, GameState::PlayerFPS), 100 - damage);  // shot 2 hurts
    EXPECT_EQ(HealthAfter(1.0, GameState::PlayerFPS), 100 - damage);  // shot 3: harmless
    EXPECT_EQ(shooter->state(), EnemyStates::Reloading);
    EXPECT_EQ(shooter->animController->triggerState, "ReloadNoneCover");
    // The reload clip (about 2.7 s) ends in the event that lets it fire again:
    // harmless, then hurting.
    EXPECT_EQ(HealthAfter(4.3, GameState::PlayerFPS), 100 - 2 * damage);
}

TEST_F(EnemyFireTest, APlayerWhoNeverAimsThroughTheScopeIsNeverHurt) {
    shooter->EnemyAlert();
    EXPECT_EQ(HealthAfter(8.0, GameState::PlayerCover), 100);
    // The log shows that the enemy did go on fire, so the full health comes from the view and not
    // from an idle enemy.
    EXPECT_TRUE(logs.Contains("ENEMY ON FIRE"));
}

TEST_F(EnemyFireTest, HealthRunningOutKillsThePlayerAndFailsTheLevel) {
    std::string reason;
    // The reason stays empty until a failure is reported, which lets the test tell a pending
    // failure from a reported one.
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs& args) {
        if (!args.success) reason = args.analyticsParams.at("Fail_Reason").ToString();
    };
    // Health equals one shot's damage, so the first hurting shot, the second one at about 2 s,
    // brings it to 0 inside the 2.1 s window.
    pc->Health = shooter->Damage;
    shooter->EnemyAlert();
    HealthAfter(2.1, GameState::PlayerFPS);
    EXPECT_LE(pc->Health, 0);
    // The game scene holds the revive popup: the first lethal hit offers it,
    // and the player turns it down.
    const auto revive = ReviveViewModel::Registered();
    ASSERT_TRUE(revive);
    // Turning the offer down is what lets the death go on, so the dying animation is checked after
    // this call.
    revive->Model().OnRejectButtonClick();
    EXPECT_EQ(pc->_animationController->triggerState, "Dying");
    EXPECT_FALSE(pc->isGunControl);
    EXPECT_TRUE(reason.empty());  // the death routine waits 1 s
    StepGameSeconds(1.2);
    EXPECT_EQ(reason, "Player_Died");
}

TEST_F(EnemyFireTest, AnEnemyLeftAloneShootsAfterFifteenSecondsAndThePlayerIsJoltedFirst) {
    // The enemy must start with no target and not shooting, or the wait would not be that of an
    // enemy left alone.
    ASSERT_FALSE(shooter->onShoot || shooter->Target);
    auto& root = pc->tpsCharacter->transform();
    const auto rest = root.localRotation();
    shooter->AutoShotControl();
    // 14.9 s without a shot and then at most 0.2 s more bracket the fifteen seconds from both
    // sides.
    StepGameSeconds(14.9);
    EXPECT_FALSE(shooter->autoShot);
    ASSERT_TRUE(StepUntil([&] { return shooter->autoShot; }, 0.2));
    EXPECT_EQ(shooter->Target, engine::FindWithTag("Player"));
    Step(3);  // the character root punches about its rest
    EXPECT_GT(engine::Quaternion::Angle(root.localRotation(), rest), 0.05f);
    StepGameSeconds(1.1);
    EXPECT_LT(engine::Quaternion::Angle(root.localRotation(), rest), 1e-3f);
}

TEST_F(EnemyFireTest, ACowardNeverFires) {
    shooter->enemyType = Controller::EnemyType::CowardEnemy;
    shooter->EnemyAlert();
    EXPECT_EQ(HealthAfter(5.0, GameState::PlayerFPS), 100);
    // Full health alone would not prove this, since the first shot of a round is harmless anyway.
    EXPECT_EQ(shooter->shootCount(), 0);
}

// ---- level tables ----------------------------------------------------------

using Controller::EnemySettings;
using Controller::StepLookup;

TEST(EnemyLevelTables, AStepHoldsFromItsKeyUpToTheNextKey) {
    foundation::SerializableDictionary<int, int> table{{0, 100}, {10, 150}, {25, 300}};
    // The cases sit on both sides of the steps: 9 still gives 100, 10 already gives 150, and 100
    // lies past the last key and keeps its 300.
    const std::vector<std::pair<int, int>> cases{
        {0, 100}, {9, 100}, {10, 150}, {24, 150}, {100, 300}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(StepLookup(table, index), expected) << index;
    // Below the first key there is no step to hold, so the lookup gives an empty result instead of
    // the nearest value.
    foundation::SerializableDictionary<int, int> late{{5, 1}};
    EXPECT_FALSE(StepLookup(late, 4).has_value());
}

class EnemyLevelManagerTest : public testing_support::RailLevelTest {};

TEST_F(EnemyLevelManagerTest, HealthAndDamageAreLookedUpApartAndAMissingClassLogsOnce) {
    StartGame(false);
    auto& tables = *Controller::EnemyLevelManager::Instance();
    auto settings = std::make_shared<EnemySettings>();
    settings->LevelHealths = {{0, 100}, {20, 200}};
    settings->ShootingDamages = {{0, 5}, {5, 9}};
    tables.Enemies = {{Controller::EnemyLevelType::Basic, settings}};
    // At level 7 health is still on its step from 0, as the next begins at 20, while damage has
    // passed its step at 5. One shared step for both would fail here.
    const auto data = tables.GetEnemyData(Controller::EnemyLevelType::Basic, 7);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Health, 100);
    EXPECT_EQ(data->Damage, 9);
    EXPECT_FALSE(tables.GetEnemyData(Controller::EnemyLevelType::Armored, 7));
    EXPECT_FALSE(tables.GetEnemyData(Controller::EnemyLevelType::Armored, 8));
    // The two misses use different levels, so the single message shows that the log is limited by
    // class and not by level.
    EXPECT_EQ(logs.Count("enemy class Armored has no settings"), 1);
}

TEST_F(EnemyLevelManagerTest, APackagedManagerReadsEveryClassFromItsSettings) {
    StartGame(false);
    auto& tables = *Controller::EnemyLevelManager::Instance();
    for (const auto type : {Controller::EnemyLevelType::Basic, Controller::EnemyLevelType::Advanced,
                            Controller::EnemyLevelType::Armored})
        EXPECT_TRUE(tables.GetEnemyData(type, 0)) << engine::EnumToString(type);
    // Level 12 must give more health than level 0, which shows that the packaged table has a step
    // in between and that the lookup reaches it.
    EXPECT_GT(tables.GetEnemyData(Controller::EnemyLevelType::Basic, 12)->Health,
              tables.GetEnemyData(Controller::EnemyLevelType::Basic, 0)->Health);
}

}  // namespace
