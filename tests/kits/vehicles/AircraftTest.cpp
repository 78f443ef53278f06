// The aircraft AI on the virtual clock: mode changes by range, ammunition
// and angle, turns, waypoints, fuel, take-off, obstacle rays, and player
// control from scripted keys and mouse.

#include <gtest/gtest.h>

#include "KitTest.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/navigation/Terrain.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/aircraft/IFLY.h"
#include "kits/vehicles/projectiles/Projectiles.h"
#include "kits/vehicles/weapons/IWeapon.h"

namespace {

using engine::Vector3;
using IFly::IFLY;
using IFly::IWeapon;
using Mode = IFLY::Mode;

// Checks the aircraft AI by building an aircraft per case, stepping the clock and reading its
// public state back. MakeAircraft assembles the object, and these flags choose the weapons it
// carries, so a test states only type, position, loadout and control. Enemies are plain objects
// tagged Enemy that the aircraft finds by itself during a step, so they are made without any link
// to it. Tests that run several cases in one scene have to retire the earlier objects before the
// next case, because nothing else removes them between cases.
struct Loadout {
    bool gun = false, missiles = false, bombs = false;
};

class AircraftTest : public kit_testing::KitTest {
protected:
    // No step is taken in here, so a test can still change fuel, ranges or waypoints on the
    // returned aircraft before its first frame.
    engine::Ref<IFLY> MakeAircraft(IFLY::Type type, Vector3 position, Loadout loadout = {},
                                   IFLY::Control control = IFLY::Control::AI) {
        auto go = Make("Aircraft", position);
        auto body = go->AddComponent<engine::Rigidbody>();
        // With gravity on, the body would also fall while the clock runs, and heights would no
        // longer come from the flight code alone.
        body->SetUseGravity(false);
        go->AddComponent<engine::SphereCollider>();
        // One inactive bullet per aircraft, shared by all the weapons it is given below.
        auto shot = Template("Shot");
        shot->AddComponent<IFly::IMoverBullet>()->Lifetime = 10;
        auto fly = go->AddComponent<IFLY>();
        fly->type = type;
        fly->control = control;
        auto weapon = [&](const char* name, IWeapon::Type kind) {
            auto w = Make(name, position);
            // Weapons hang under the aircraft, and hard points under their weapon, so the whole
            // set moves with the body.
            w->transform().SetParent(&go->transform());
            auto component = w->AddComponent<IWeapon>();
            component->type = kind;
            component->Bullet = shot;
            // Missiles and bombs get two hard points each in BulletOut; a gun's list is left as it
            // was.
            if (kind != IWeapon::Type::Gun) {
                for (int i = 0; i < 2; ++i) {
                    auto point = Make("Hard point", position);
                    point->transform().SetParent(&w->transform());
                    component->BulletOut.push_back(engine::RefTo(&point->transform()));
                }
            }
            return component;
        };
        // A slot whose flag is false is not touched, so the default loadout gives an unarmed
        // aircraft.
        if (loadout.gun) fly->weapons.Gun = weapon("Gun", IWeapon::Type::Gun);
        if (loadout.missiles) fly->weapons.Missiles = weapon("Missiles", IWeapon::Type::Missile);
        if (loadout.bombs) fly->weapons.Bombs = weapon("Bombs", IWeapon::Type::Bomb);
        return fly;
    }

    // The points become children of one base in the order given; the test then hands that base to
    // Waypoint.WaypointBase.
    engine::Ref<engine::GameObject> MakeWaypoints(std::vector<Vector3> points) {
        auto base = Make("Waypoints", {0, 0, 0});
        for (const auto& p : points) Make("Point", p)->transform().SetParent(&base->transform());
        return base;
    }
};

// The aircraft starts at z -300 with its nose along +x, so the origin lies a quarter turn to its
// left and the first reading is about 0. After two seconds it must exceed 0.3, meaning the nose is
// within roughly 72 degrees of the origin.
TEST_F(AircraftTest, WithoutWaypointOrTargetItSteersToTheOrigin) {
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, -300});
    fly->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // Cosine of the angle between the nose and the direction to the origin: 1 is straight at it, 0
    // is side-on.
    auto facing = [&] {
        const Vector3 to = (Vector3::zero() - fly->transform().position()).normalized();
        return Vector3::Dot(fly->transform().forward(), to);
    };
    const float before = facing();
    StepSeconds(2);
    EXPECT_EQ(fly->AirInfo.mode, Mode::Waypoint);
    EXPECT_EQ(fly->Settings.PositionTarget, Vector3::zero());
    EXPECT_GT(facing(), before + 0.3f);
}

TEST_F(AircraftTest, WaypointsAdvanceInsideNextWayDistanceAndWrap) {
    struct Case {
        std::vector<Vector3> points;
        int expected;
    };
    // The first point is 20 away, near enough to count as reached. With one point the index wraps
    // back to 0; with two it moves to 1 and stays, as the second point is 400 away. The second
    // case also proves that the index moves at all, which a 0 alone would not.
    for (const Case& c : {Case{{{0, 100, 20}}, 0}, Case{{{0, 100, 20}, {0, 100, 400}}, 1}}) {
        SCOPED_TRACE(c.points.size());
        auto base = MakeWaypoints(c.points);
        auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0});
        fly->Waypoint.WaypointBase = base;
        StepSeconds(1);
        EXPECT_EQ(fly->Waypoint.currentWaypoint, c.expected);
        EXPECT_EQ(fly->Waypoint.waypointmp,
                  fly->Waypoint.waypoints[static_cast<std::size_t>(c.expected)]);
        // Switched off so that this aircraft does not fly on beside the one of the next case.
        fly->gameObject()->SetActive(false);
        base->SetActive(false);
    }
}

TEST_F(AircraftTest, WaypointToCombatByRangeAndAmmunition) {
    struct Case {
        const char* name;
        IFLY::Type type;
        Loadout loadout;
        Vector3 target;
        Mode expected;
    };
    // The aircraft sits at z 0 with its nose along +z, so the target's z is its distance and the
    // sign tells ahead from behind. Type and weapon both matter: a gun at 500 brings the
    // helicopter into combat but not the jet, while the jet's missiles do so at 700.
    const Case cases[] = {
        {"jet gun, target at 500", IFLY::Type::JetFigther, {true}, {0, 100, 500}, Mode::Waypoint},
        {"jet gun, target at 50", IFLY::Type::JetFigther, {true}, {0, 100, 50}, Mode::Combat},
        {"jet missiles, target at 700",
         IFLY::Type::JetFigther,
         {false, true},
         {0, 100, 700},
         Mode::Combat},
        {"heli gun, target at 500", IFLY::Type::Helicopter, {true}, {0, 100, 500}, Mode::Combat},
        {"heli bombs ahead",
         IFLY::Type::Helicopter,
         {false, false, true},
         {0, 100, 700},
         Mode::Combat},
        {"heli bombs behind",
         IFLY::Type::Helicopter,
         {false, false, true},
         {0, 100, -700},
         Mode::Waypoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Make("Bandit", c.target, "Enemy");
        auto fly = MakeAircraft(c.type, {0, 100, 0}, c.loadout);
        Step();
        EXPECT_TRUE(fly->TargetInfo.Target == target);
        EXPECT_EQ(fly->AirInfo.mode, c.expected);
        fly->gameObject()->SetActive(false);
        // Only the tag makes it a target. Left tagged, it could be picked in a later case, and the
        // comparison with that case's own target would fail.
        target->SetTag("Untagged");
    }
}

TEST_F(AircraftTest, CombatTurnsAwayOutsideItsAltitudeBandAndComesBack) {
    Make("Bandit", {0, 30, 300}, "Enemy");
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 30, 0}, {false, true});
    std::vector<Mode> modes;
    for (int i = 0; i < 4; ++i) {
        Step();
        // A mode is stored only when it differs from the last one, so the list holds transitions,
        // not frames.
        if (modes.empty() || modes.back() != fly->AirInfo.mode) modes.push_back(fly->AirInfo.mode);
    }
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[0], Mode::Combat);
    EXPECT_EQ(modes[1], Mode::Turn);
    EXPECT_EQ(modes[2], Mode::Combat);
    EXPECT_EQ(fly->TargetInfo.targetType, IFLY::TargetType::Dynamic);
    const Vector3 turn = fly->targetSet.directionTurn;
    // Only the range of the turn direction is checked, not its exact value, and y is left out.
    for (float v : {turn.x, turn.z}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
    }
}

TEST_F(AircraftTest, TargetsOnTheTerrainAreStaticAndAboveItDynamic) {
    // A corner at -500 and sides of 1000 cover -500 to 500 on both axes, so the target at z 300 is
    // over the terrain.
    auto ground = Make("Terrain", {-500, 0, -500})->AddComponent<engine::Terrain>();
    ground->terrainData = std::make_shared<engine::HeightField>();
    ground->terrainData->size = {1000, 12, 1000};
    ground->terrainData->heights = {1, 1, 1, 1};  // flat at 12
    // This is 0.4 above the ground, yet deltaheight is expected to be exactly 0: so small a gap
    // still counts as standing on it. The later move to 40 leaves 28 of air below the target.
    auto target = Make("Bandit", {0, 12.4f, 300}, "Enemy");
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0}, {false, true});
    Step();
    EXPECT_FLOAT_EQ(fly->TargetInfo.deltaheight, 0);
    EXPECT_EQ(fly->TargetInfo.targetType, IFLY::TargetType::Static);
    target->transform().SetPosition({0, 40, 300});
    Step();
    EXPECT_EQ(fly->TargetInfo.targetType, IFLY::TargetType::Dynamic);
}

TEST_F(AircraftTest, MissilesWithoutAGunStillGetTheirInRangeFlag) {
    Make("Bandit", {0, 100, 400}, "Enemy");
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0}, {false, true});
    // The target is 400 away, inside this range. The gun slot is empty, so the flag has to be set
    // without help from a gun.
    fly->weapons.Missiles->AttackRange = 500;
    Step(2);
    EXPECT_EQ(fly->AirInfo.mode, Mode::Combat);
    EXPECT_TRUE(fly->weapons.Missiles->EnemyInRange);
    EXPECT_EQ(fly->weapons.WepType, IFLY::weapon::Missiles);
    EXPECT_TRUE(fly->Sensors.Shooting);
}

TEST_F(AircraftTest, TargetExactlyAtAttackRangeMaxIsAttacked) {
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0}, {true});
    Step();
    // The return value is true on both sides of the limit, so attacking is what tells them apart:
    // 750.5 is out, 750 is still in. Offsets are taken from the current position because the step
    // has already moved the aircraft.
    EXPECT_TRUE(fly->shootTarget(fly->transform().position() + Vector3{0, 0, 750.5f}));
    EXPECT_FALSE(fly->targetSet.attacking);
    EXPECT_TRUE(fly->shootTarget(fly->transform().position() + Vector3{0, 0, 750}));
    EXPECT_TRUE(fly->targetSet.attacking);
}

TEST_F(AircraftTest, LowFuelDropsTheTargetAndLandsAndEmptyStopsTheEngine) {
    Make("Bandit", {0, 100, 500}, "Enemy");
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0}, {false, true});
    fly->Fuel.UnlimitFuel = false;
    // A little above the low mark: the target is still held after two steps and dropped within the
    // next 0.2 seconds.
    fly->Fuel.Fuel = 25.05f;
    Step(2);
    EXPECT_TRUE(fly->TargetInfo.Target);
    StepSeconds(0.2);
    EXPECT_TRUE(fly->Sensors.FuelLow);
    EXPECT_FALSE(fly->TargetInfo.Target);
    EXPECT_EQ(fly->AirInfo.mode, Mode::Land);

    // Enough for a few frames only. The last burn takes more than is left, so the level ends below
    // zero instead of at it.
    fly->Fuel.Fuel = 0.03f;
    StepSeconds(0.2);
    EXPECT_LT(fly->Fuel.Fuel, 0);
    EXPECT_FALSE(fly->Sensors.Engine);
    const float fuel = fly->Fuel.Fuel;
    StepSeconds(0.5);
    EXPECT_FALSE(fly->Sensors.Engine);  // the frame step does not restart it
    EXPECT_EQ(fly->Fuel.Fuel, fuel);    // nothing burns with the engine off
}

TEST_F(AircraftTest, HelicopterTakesOffFromTheGroundToIdle) {
    // Without a target the frame step keeps it in Waypoint mode on the ground,
    // as the kit always did: a demo gives it something to fly to.
    Make("Bandit", {0, 60, 2000}, "Enemy");
    auto base = MakeWaypoints({{0, 60, 200}});
    auto fly = MakeAircraft(IFLY::Type::Helicopter, {0, 0.5f, 0});
    fly->Waypoint.WaypointBase = base;
    Step();
    EXPECT_TRUE(fly->Sensors.Gears);
    std::vector<Mode> modes{fly->AirInfo.mode};
    // Gives up after 1200 steps. The loop ends on the very frame the gear goes up, so the last
    // recorded mode belongs to that frame; Idle gives way to Waypoint one step later.
    for (int i = 0; i < 60 * 20 && fly->Sensors.Gears; ++i) {
        Step();
        if (modes.back() != fly->AirInfo.mode) modes.push_back(fly->AirInfo.mode);
    }
    EXPECT_FALSE(fly->Sensors.Gears);
    EXPECT_GT(fly->transform().position().y, 10);
    ASSERT_GE(modes.size(), 2u);
    EXPECT_NE(std::find(modes.begin(), modes.end(), Mode::TakeOff), modes.end());
    EXPECT_EQ(modes.back(), Mode::Idle);
    Step();
    EXPECT_EQ(fly->AirInfo.mode, Mode::Waypoint);
}

TEST_F(AircraftTest, ObstacleAheadSlowsAndLiftsTheAircraft) {
    Make("Bandit", {0, 100, 5000}, "Enemy");
    auto wall = Make("Wall", {0, 100, 30});
    // The wall spans 30 to each side of the flight line, and its near face is at z 29.
    wall->AddComponent<engine::BoxCollider>()->SetSize({60, 60, 2});
    auto fly = MakeAircraft(IFLY::Type::JetFigther, {0, 100, 0});
    fly->Settings.rayMod = IFLY::Rays::Yes;
    // Two separate fields whose names differ only in the case of the first letter. Both point far
    // beyond the wall, so the course runs straight through it.
    fly->Settings.PositionTarget = {0, 100, 5000};
    fly->Settings.positionTarget = {0, 100, 5000};
    Step(2);
    EXPECT_FLOAT_EQ(fly->Settings.Speed, 30);
    StepSeconds(0.6);
    EXPECT_LT(fly->Settings.Speed, 29);
    EXPECT_FALSE(fly->Settings.rb->useGravity());
}

TEST_F(AircraftTest, PlayerFliesWithKeysWheelAndMouse) {
    using engine::InputInjector;
    using engine::KeyCode;
    Make("Bandit", {0, 5, 100}, "Enemy");
    auto fly = MakeAircraft(IFLY::Type::Helicopter, {0, 5, 0}, {true}, IFLY::Control::PC);
    Step();
    EXPECT_FLOAT_EQ(fly->AirInfo.EngineForce, 50);
    InputInjector::KeyDown(KeyCode::LeftShift);
    // The key is held for 10 frames, each adding 0.1 to the force: 50 becomes 51. The other key
    // then takes 0.12 a frame for 5 frames, giving 50.4.
    InputInjector::KeyUp(KeyCode::LeftShift, 10);
    Step(11);
    EXPECT_NEAR(fly->AirInfo.EngineForce, 51, 1e-3f);
    InputInjector::KeyDown(KeyCode::LeftControl);
    InputInjector::KeyUp(KeyCode::LeftControl, 5);
    Step(6);
    EXPECT_NEAR(fly->AirInfo.EngineForce, 51 - 5 * 0.12f, 1e-3f);

    InputInjector::KeyDown(KeyCode::RightArrow);
    Step(30);
    // The axis ramps up while the key is held instead of jumping to its end value: 30 frames bring
    // it to 0.5.
    EXPECT_NEAR(fly->Keyboard.hMove.x, 0.5f, 1e-4f);
    InputInjector::KeyUp(KeyCode::RightArrow);

    InputInjector::Scroll({0, 1});
    Step();
    EXPECT_EQ(fly->weapons.indexWps, 1);
    InputInjector::MouseButtonDown(0);
    Step(2);
    // The flag follows the button: set while it is held, cleared a step after release.
    EXPECT_TRUE(fly->weapons.Gun->fire);
    InputInjector::MouseButtonUp(0);
    Step();
    EXPECT_FALSE(fly->weapons.Gun->fire);
}

}  // namespace
