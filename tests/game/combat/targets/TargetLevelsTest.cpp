// The three packaged levels built around the special targets, loaded by
// address and played on the virtual clock: enemies are killed through their
// damage components, the rope, barrels, box and car are struck by real
// projectiles fired from the player's side.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Effects.h"
#include "game/combat/enemies/HostageBomb.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/combat/targets/VehicleTargets.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AsBullet.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

// Plays whole levels from start to result: a test calls Play, waits for waves to open, shoots or
// clears them, then steps the virtual clock until an outcome arrives. Play has to come first,
// because it loads the level the other helpers search and hooks its Completed event. Each outcome
// is appended to `finished`, and Won and FailReason look only at the first one, so a later result
// cannot alter the verdict. Shoot steps the engine once before returning, which lets tests check
// the effect of a hit on the very next line.
class TargetLevelsTest : public testing_support::EnemyLevelTest {
protected:
    // A failed assertion in here leaves only this helper, not the calling test.
    void Play(const std::string& address) {
        StartLevel(address);
        ASSERT_TRUE(level) << address;
        LevelManager::Instance()->CurrentLevel->Completed +=
            [this](const LevelFinishedArgs& args) { finished.push_back(args); };
    }
    // The search includes inactive objects, which the rope test relies on when it looks up
    // RopeModel after it has been switched off. The first match by name wins, and an unknown name
    // gives an empty reference.
    [[nodiscard]] engine::Ref<engine::GameObject> Object(const std::string& name) const {
        for (const auto& t : level->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return {};
    }
    /// A sniper projectile from `from` at `at`, started at once.
    engine::Ref<Controller::AsBullet> Shoot(engine::Vector3 at, engine::Vector3 from) {
        // The projectile is copied from the player's own templates; if either lookup fails the
        // result is an empty reference and nothing is fired.
        auto* templates = player->transform().Find("Templates");
        auto* original = templates ? templates->Find("SniperBullet") : nullptr;
        if (!original) return {};
        auto copy = engine::Instantiate(original->gameObject(), from,
                                        engine::Quaternion::LookRotation(at - from));
        auto bullet = copy->GetComponent<Controller::AsBullet>();
        bullet->BulletVelocity(1200.0f);
        // Callers read damage, logs and results straight after the shot, so the projectile has to
        // reach its target within this one step.
        Step();
        return bullet;
    }
    /// From above and in front, so no enemy stands in the way.
    engine::Ref<Controller::AsBullet> ShootFromAbove(
        const engine::Ref<engine::GameObject>& target) {
        const auto at = target->transform().position();
        // The levels run towards positive z, so minus 8 lies on the player's side. The flight is
        // about 8.5 units long, the root of 3 squared plus 8 squared.
        return Shoot(at, at + engine::Vector3{0, 3, -8});
    }
    [[nodiscard]] bool Won() const { return !finished.empty() && finished.front().success; }
    // Gives an empty string both while the level is still running and when the result carries no
    // Fail_Reason, so a comparison with an expected reason fails in either case.
    [[nodiscard]] std::string FailReason() const {
        if (finished.empty()) return {};
        const auto& params = finished.front().analyticsParams;
        const auto reason = params.find(std::string("Fail_Reason"));
        return reason == params.end() ? std::string() : reason->second.ToString();
    }
    std::vector<LevelFinishedArgs> finished;
};

TEST_F(TargetLevelsTest, HostageHoldsItsWavesUntilTheRopeIsShotAndIsWonAfterIt) {
    Play("Levels/Hostage");
    auto bomb = Object("Bomb")->GetComponent<Controller::BombCounter>();
    const int startCount = bomb->count;
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    ClearWave();
    // Long enough for the next wave to open if nothing held it back; the counter staying at 0 is
    // then down to the tied hostage.
    StepGameSeconds(3.0);
    EXPECT_EQ(Waves().spawnOpenCounter, 0) << "a tied hostage holds the next wave";
    EXPECT_LT(bomb->count, startCount) << "the bomb counts down";
    EXPECT_EQ(bomb->counter->text(), Controller::BombCounter::CountText(bomb->count));
    EXPECT_FALSE(bomb->exploded);

    ShootFromAbove(Object("Rope"));
    EXPECT_TRUE(logs.Contains("ENEMY COUNT : 0"));
    EXPECT_TRUE(LevelManager::Instance()->CurrentLevel->hostageSaved);
    EXPECT_FALSE(Object("RopeModel")->activeSelf());
    ASSERT_TRUE(WaitForEnemies(3, 30.0)) << "freed after the wave: the next one opens";
    ClearWave();
    // The wave of three is the last one, so clearing it with the hostage free ends the level.
    EXPECT_TRUE(StepUntil([this] { return !finished.empty(); }, 3.0));
    EXPECT_TRUE(Won());
}

TEST_F(TargetLevelsTest, HostageIsLostByShootingTheHostage) {
    Play("Levels/Hostage");
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    // Low on the body, below the rope.
    const auto legs =
        Object("Captive")->transform().Find("Body")->position() + engine::Vector3{0, -0.6f, 0};
    // Same slant as ShootFromAbove, but that helper aims at an object's own position and this shot
    // needs a point 0.6 under Body. The reason is checked with no further stepping, so the hit
    // must end the level at once.
    Shoot(legs, legs + engine::Vector3{0, 3, -8});
    EXPECT_EQ(FailReason(), "Hostage_Kill");
}

TEST_F(TargetLevelsTest, TheBombGoingOffWithTheHostageTiedLosesTheLevel) {
    Play("Levels/Hostage");
    auto bomb = Object("Bomb")->GetComponent<Controller::BombCounter>();
    bomb->count = 2;  // goes off at its second step, 2.2 s in
    ASSERT_TRUE(StepUntil([&] { return !finished.empty(); }, 5.0)) << "the level must not hang";
    EXPECT_TRUE(bomb->exploded);
    // Exactly one result: the explosion must not report the defeat a second time.
    EXPECT_EQ(finished.size(), 1u);
    // Checked against the constant and then the literal text, so changing the constant alone also
    // fails the test.
    EXPECT_EQ(FailReason(), Controller::BombCounter::kFailReason);
    EXPECT_EQ(FailReason(), "Hostage_Kill") << "the defeat screen reads \"Hostage Died\"";
    EXPECT_TRUE(logs.Contains("Hostage bomb exploded: hostage died"));
}

TEST_F(TargetLevelsTest, TheBombGoingOffAfterTheRopeIsShotLosesNothing) {
    Play("Levels/Hostage");
    auto bomb = Object("Bomb")->GetComponent<Controller::BombCounter>();
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    ClearWave();
    ShootFromAbove(Object("Rope"));
    ASSERT_TRUE(LevelManager::Instance()->CurrentLevel->hostageSaved);
    // Lowered only after the rope is shot, so the explosion is certain to find the hostage already
    // free. With 1 left, the next countdown step sets it off.
    bomb->count = 1;
    ASSERT_TRUE(StepUntil([&] { return bomb->exploded; }, 3.0));
    // A few more steps give a defeat reported late the chance to show up before the list is
    // checked.
    Step(5);
    EXPECT_TRUE(finished.empty()) << FailReason();
    ASSERT_TRUE(WaitForEnemies(3, 30.0)) << "the next wave opens all the same";
    ClearWave();
    EXPECT_TRUE(StepUntil([this] { return !finished.empty(); }, 3.0));
    EXPECT_TRUE(Won());
}

TEST_F(TargetLevelsTest, ARopeShotThatEmptiesTheMagazineStillLeavesTheAimButtonAtTheNextCover) {
    Play("Levels/Hostage");
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    ClearWave();
    StepGameSeconds(3.0);
    auto& shooter = *Controller::PlayerController::Instance();
    // The rope takes the magazine's last round: the reload starts as the walk on does.
    shooter.Reloading = true;
    shooter.ReloadGun();
    ShootFromAbove(Object("Rope"));
    ASSERT_TRUE(WaitForEnemies(3, 30.0));
    // A missing view or button counts as not shown, so the expectation fails instead of
    // dereferencing nothing.
    const auto aimButton = [] {
        const auto view = TopBarViewModel::FindView();
        return view && view->fpsOpenButton && view->fpsOpenButton->activeSelf();
    };
    // Idle alone would not do, since the player can also be idle at the cover just left; the z
    // limit makes sure the walk has been made.
    const auto atCoverTwo = [&] {
        return shooter.playerState == Controller::PlayerState::Idle &&
               player->transform().position().z > 28.0f;
    };
    ASSERT_TRUE(StepUntil(atCoverTwo, 20.0)) << "the player walks on to the next cover";
    // Leaves time after arrival for the reload to finish and the button to return.
    StepGameSeconds(2.0);
    EXPECT_FALSE(shooter.Reloading);
    EXPECT_TRUE(aimButton()) << "the aim button is back at the next cover";
}

TEST_F(TargetLevelsTest, DepotIsWonWithTheBarrelGroupAndTheElectricalBox) {
    Play("Levels/Depot");
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    StepGameSeconds(2.0);  // the riflemen reach their spots by the barrels
    auto barrels = Object("BarrelGroup")->GetComponent<Miscellaneous::ExplosionMulti>();
    auto first = barrels->expList.at(0);
    auto second = barrels->expList.at(1);
    ShootFromAbove(first);
    // Both riflemen are still alive after the first barrel; the group goes off only when the
    // second is hit too.
    EXPECT_EQ(Enemies().size(), 2u) << "one barrel of the group does nothing yet";
    ShootFromAbove(second);
    EXPECT_TRUE(WaitForEnemies(0, 2.0)) << "the group's blast takes the first wave";

    ASSERT_TRUE(WaitForEnemies(3, 30.0));
    StepGameSeconds(2.0);
    // No enemy of this wave is shot directly, so the win has to come from the box.
    ShootFromAbove(Object("ElectricalBox"));
    EXPECT_TRUE(StepUntil([this] { return !finished.empty(); }, 5.0));
    EXPECT_TRUE(Won());
}

TEST_F(TargetLevelsTest, ConvoyIsWonBeforeTheCarReachesTheMineLine) {
    Play("Levels/Convoy");
    ASSERT_TRUE(WaitForEnemies(2, 30.0));
    ClearWave();
    ASSERT_TRUE(WaitForEnemies(3, 30.0));
    ClearWave();
    EXPECT_TRUE(StepUntil([this] { return !finished.empty(); }, 5.0));
    EXPECT_TRUE(Won());
    // Shows that the win came from clearing both waves while the car was still on its way.
    EXPECT_LT(Object("GetawayCar")->transform().position().z, 90.0f);
}

TEST_F(TargetLevelsTest, ConvoyIsLostWhenTheCarTripsTheMineLine) {
    Play("Levels/Convoy");
    auto car = Object("GetawayCar");
    // No enemy is touched here; the car is only sped up so that it reaches the line within the 20
    // s allowed.
    car->GetComponent<gameplay::splineMove>()->ChangeSpeed(5.0f);
    EXPECT_TRUE(StepUntil([this] { return !finished.empty(); }, 20.0));
    EXPECT_EQ(FailReason(), "Mine_Exploded");
}

TEST_F(TargetLevelsTest, ConvoysWreckedCarNoLongerTripsTheLines) {
    Play("Levels/Convoy");
    auto car = Object("GetawayCar");
    // The aim is taken afresh from the car's position for each shot, so the car may move between
    // them.
    for (int i = 0; i < 4; ++i) ShootFromAbove(car);
    ASSERT_TRUE(car->GetComponent<Controller::Hit_Car>()->exploded());
    // At speed 5 the line is reached within 20 s, which is at most 100 units. A wreck that still
    // drove at 15 for 10 s would cover 150 and trip it.
    car->GetComponent<gameplay::splineMove>()->ChangeSpeed(15.0f);
    StepGameSeconds(10.0);
    // An empty reason passes as well: the level may still be running, it just must not have been
    // lost to either line.
    EXPECT_NE(FailReason(), "Mine_Exploded");
    EXPECT_NE(FailReason(), "End_Of_Line");
}

}  // namespace
