// Tanks, damage objects, the navigation mover and the turret; the chase and
// orbit cameras and the level key.

#include <gtest/gtest.h>

#include <algorithm>

#include "KitTest.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/cameras/Cameras.h"
#include "kits/vehicles/ground/GroundUnits.h"

namespace {

using engine::Vector3;

// Tests the ground units and the cameras. Damage is mostly fed in by hand: HitBy builds a
// collision and the test passes it to OnCollisionEnter, so the numbers do not depend on physics,
// while one test lets two bodies really meet. The rest runs mainly through stepped frames and is
// read back from positions, counters, cloned templates and log lines. Destroyed objects are
// checked after a further step, when a Ref to them tests false. Loops that share a scene switch
// off each case's unit before the next one.
class GroundTest : public kit_testing::KitTest {
protected:
    /// A collision with a collider of `tag` at `speed`.
    engine::Collision HitBy(const std::string& tag, float speed) {
        // The tagged object and its collider both go into the collision, so the tag can be reached
        // through either. Velocity has only a z part, which makes its length equal to the speed.
        auto go = Make("Round", {0, 0, 0}, tag);
        engine::Collision c;
        c.collider = go->AddComponent<engine::SphereCollider>();
        c.gameObject = go;
        c.relativeVelocity = Vector3{0, 0, speed};
        return c;
    }

    // Health is set before any step, so a low value already applies on the first frame. An empty
    // route gives a tank without waypoints.
    engine::Ref<IFly::Tank> MakeTank(std::vector<Vector3> route, float health = 100) {
        auto tank = Make("Tank", {0, 0, 0})->AddComponent<IFly::Tank>();
        for (const auto& p : route) tank->waypoints.push_back(Make("Road point", p));
        tank->Health = health;
        return tank;
    }
};

TEST_F(GroundTest, BulletsTakeAFifthOfTheSpeedFromATankAndAllFromADamageObject) {
    auto tank = MakeTank({{0, 0, 50}});
    tank->OnCollisionEnter(HitBy("Bullet", 100));
    // 100 / 5 = 20 lost, leaving 80. The untagged hit at the same speed must then change nothing.
    EXPECT_FLOAT_EQ(tank->Health, 80);
    EXPECT_TRUE(logs.Contains("Hit100"));
    tank->OnCollisionEnter(HitBy("Untagged", 100));
    EXPECT_FLOAT_EQ(tank->Health, 80);

    auto explosion = Template("Boom");
    auto crate = Make("Crate", {5, 0, 5});
    auto target = crate->AddComponent<IFly::Damage>();
    target->Explode = explosion;
    target->OnCollisionEnter(HitBy("Bullet", 100));
    // Here the full 100 is taken, which uses up all the health and counts as death.
    EXPECT_FLOAT_EQ(target->Health, 0);
    EXPECT_TRUE(logs.Contains("CrateDead"));
    // The component is still readable just above; the crate is gone only once a frame has passed.
    Step();
    EXPECT_FALSE(crate);
    EXPECT_EQ(Clones("Boom"), 1);
}

TEST_F(GroundTest, PhysicsCollisionWithABulletDamagesTheTank) {
    auto tank = MakeTank({});
    auto body = tank->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    tank->gameObject()->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    // The round's surface starts 7.8 from the tank's box (10 less 2 and 0.2). At 100 a second it
    // arrives after about 0.08 seconds, well inside the time stepped.
    auto round = Make("Round", {0, 0, -10}, "Bullet");
    round->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto roundBody = round->AddComponent<engine::Rigidbody>();
    roundBody->SetUseGravity(false);
    roundBody->SetVelocity({0, 0, 100});
    StepSeconds(0.3);
    // The solver decides the impact speed here, so a tolerance of 1 health allows about 5 units of
    // speed either way.
    EXPECT_NEAR(tank->Health, 80, 1.0f);
}

TEST_F(GroundTest, DamagedTankStopsAndSmokesButKeepsTurningAndDiesAtZero) {
    auto smoke = Make("Smoke", {0, 0, 0});
    auto tank = MakeTank({{20, 0, 0}}, 25);
    // Keeps a handle on the object itself, so that its destruction can be checked after the tank
    // component is gone.
    auto body = tank->gameObject();
    tank->Smoke = smoke;
    tank->Explode = Template("Boom");
    StepSeconds(1);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_TRUE(tank->wait);
    EXPECT_LT(Vector3::Distance(tank->transform().position(), {0, 0, 0}), 0.1f);
    EXPECT_GT(tank->transform().eulerAngles().y, 10);  // turning toward +x
    // 200 / 5 = 40 is more than the 25 left, so this one hit takes health past zero.
    tank->OnCollisionEnter(HitBy("Bullet", 200));
    EXPECT_TRUE(logs.Contains("TankDead"));
    Step();
    EXPECT_FALSE(body);
    EXPECT_EQ(Clones("Boom"), 1);
}

TEST_F(GroundTest, HealthyTankPatrolsItsRouteAndOneWithoutARouteStays) {
    auto smoke = Make("Smoke", {0, 0, 0});
    auto tank = MakeTank({{10, 0, 0}, {10, 0, 10}});
    tank->Smoke = smoke;
    StepSeconds(2.5);
    EXPECT_FALSE(smoke->activeSelf());
    // An index into the route: 1 is the second road point, at (10, 0, 10).
    EXPECT_EQ(tank->current, 1);
    auto idle = MakeTank({});
    idle->transform().SetPosition({3, 0, 3});
    StepSeconds(1);
    EXPECT_EQ(idle->transform().position(), (Vector3{3, 0, 3}));
    // The tank was stepped for a whole second, so a count of 1 shows that the line is logged once
    // and not every frame.
    EXPECT_EQ(logs.Count("has no waypoints"), 1);
}

TEST_F(GroundTest, NavigationMoverVisitsItsPointsAndStaysOnASinglePoint) {
    Make("Ground", {0, 0, 0})->AddComponent<engine::NavMeshSurface>();
    struct Case {
        std::vector<Vector3> points;
        Vector3 after;
    };
    for (const Case& c : {Case{{{5, 0, 0}}, {5, 0, 0}}, Case{{{5, 0, 0}, {5, 0, 5}}, {5, 0, 5}}}) {
        SCOPED_TRACE(c.points.size());
        auto go = Make("Mover", {0, 0, 0});
        auto agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 5;
        auto mover = go->AddComponent<IFly::TankMove>();
        for (const auto& p : c.points)
            mover->points.push_back(engine::RefTo(&Make("P", p)->transform()));
        // Closest approach to each point so far. A mover passes through its points and goes on, so
        // its final position alone would not show which ones it visited.
        std::vector<float> nearest(c.points.size(), 1e9f);
        // Three seconds at speed 5 allow 15 units of travel, enough for the 10 that the longer
        // route needs.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            Step();
            for (std::size_t i = 0; i < c.points.size(); ++i)
                nearest[i] = std::min(nearest[i],
                                      Vector3::Distance(go->transform().position(), c.points[i]));
        }
        EXPECT_FALSE(agent->autoBraking);
        for (float d : nearest) EXPECT_LT(d, 0.5f);
        // Only a mover with a single point comes to rest; with two it keeps travelling, so where
        // it is at the end is not compared.
        if (c.points.size() == 1) {
            EXPECT_LT(Vector3::Distance(go->transform().position(), c.after), 0.05f);
        }
        go->SetActive(false);
    }
}

TEST_F(GroundTest, TurretFiresOnceOnALateTargetThenAtItsInterval) {
    struct Case {
        int ammo;
        int shotsAfterTwoSeconds;
    };
    for (const Case c : {Case{0, 0}, Case{100, 3}}) {
        SCOPED_TRACE(c.ammo);
        auto bullet = Template("Shell");
        auto carrier = Make("Carrier", {0, 0, 0});
        auto turret = Make("Turret", {0, 1, 0});
        turret->transform().SetParent(&carrier->transform());
        auto look = turret->AddComponent<IFly::AILook>();
        look->player = carrier;
        look->Bullet = bullet;
        look->Ammo = c.ammo;
        look->range = 100;
        look->timeAIattack = 1;
        StepSeconds(60);  // nothing to shoot for a minute
        // Counted from here, so shells from an earlier case do not enter this case's result.
        const int before = Clones("Shell");
        auto enemy = Make("Enemy tank", {30, 0, 30}, "Enemy");
        Step(2);
        EXPECT_TRUE(look->target == enemy);
        // The minute of waiting must not be saved up: a target that appears late draws one shot,
        // not one for each interval gone by.
        EXPECT_EQ(Clones("Shell") - before, c.ammo > 0 ? 1 : 0);
        StepSeconds(2.1);
        // With an interval of 1, the three shots are the immediate one and those about 1 and 2
        // seconds later. Without ammunition the count stays at 0.
        EXPECT_EQ(Clones("Shell") - before, c.shotsAfterTwoSeconds);
        carrier->SetActive(false);
        enemy->SetTag("Untagged");
    }
}

class CamerasTest : public kit_testing::KitTest {};

TEST_F(CamerasTest, FollowCameraWithoutRotationKeepsItsYawAndFollows) {
    auto target = Make("Jet", {0, 20, 0});
    // Turning the target makes the two modes tell apart: ignoring its yaw puts the camera at z
    // -10, following it puts the camera 10 behind along x, at 50 - 10 = 40.
    target->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto camera = Make("Camera", {0, 20, -10})->AddComponent<IFly::CameraFollow>();
    camera->target = engine::RefTo(&target->transform());
    StepSeconds(3);
    target->transform().SetPosition({50, 40, 0});
    // The camera eases toward its place, so it gets time to settle before the close comparisons.
    StepSeconds(5);
    const Vector3 p = camera->transform().position();
    EXPECT_NEAR(p.x, 50, 0.01f);  // straight behind along world z: yaw 0
    EXPECT_NEAR(p.z, -10, 0.01f);
    EXPECT_NEAR(p.y, 45, 0.1f);  // target height + 5, damped
    EXPECT_NEAR(camera->wantedRotationAngle, 0, 1e-6f);
    camera->Rotation = true;
    StepSeconds(5);
    EXPECT_NEAR(camera->transform().position().x, 40, 0.1f);  // now behind the target's nose
}

TEST_F(CamerasTest, OrbitCameraStartsNoFartherThanDistanceMaxAndOrbitsWithTheMouse) {
    auto target = Make("Heli", {0, 0, 0});
    // Starts 40 away, beyond the maximum of 15, so the first step has to cut the distance down.
    auto orbit = Make("Camera", {0, 0, -40})->AddComponent<IFly::OrbitCamera>();
    orbit->Target = engine::RefTo(&target->transform());
    Step();
    EXPECT_FLOAT_EQ(orbit->Distance, orbit->DistanceMax);
    EXPECT_FLOAT_EQ(orbit->startingDistance, 15);
    StepSeconds(2);
    // Distance is cut at once, but the camera's position is given two seconds to get there.
    EXPECT_NEAR(Vector3::Distance(orbit->transform().position(), {0, 0, 0}), 15, 0.1f);
    // Dragging with the left button turns the orbit; mouseY keeps to its limits.
    engine::InputInjector::MouseButtonDown(0);
    engine::InputInjector::MouseMove({100, 0}, 1);
    Step(3);
    // 100 of mouse travel x 0.1 x 5 = 50.
    EXPECT_NEAR(orbit->mouseX, 100 * 0.1f * 5, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->mouseY, 15);
    engine::InputInjector::Scroll({0, 10});
    Step();
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 10);
    orbit->Reset();
    // Reset acts at once: the starting 15 is back without another step.
    EXPECT_FLOAT_EQ(orbit->Distance, 15);
}

TEST_F(CamerasTest, SpaceLoadsTheNextSceneOfTheBuildList) {
    engine::SceneManager::LoadScene(0);
    Step(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "KitFirst");
    engine::InputInjector::PressKey(engine::KeyCode::Space);
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "KitSecond");
    // An index outside the build list is refused with a line.
    auto key = Make("Key", {0, 0, 0})->AddComponent<IFly::NextLevel>();
    // Past the end of the list, so the key press must leave the current scene active.
    key->NextLvl = 7;
    engine::InputInjector::PressKey(engine::KeyCode::Space);
    Step(3);
    EXPECT_TRUE(logs.Contains("build index 7 couldn't be loaded"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "KitSecond");
}

}  // namespace
