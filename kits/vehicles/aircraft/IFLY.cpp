/*
 * Flies an aircraft as a state machine run by the engine's callbacks. Start gathers the
 * components, ammunition, waypoints and first target. FixedUpdate measures height, burns fuel,
 * steers and looks for enemies; Update reads the player's input or picks the point to fly to,
 * passes the target to the weapons and then runs one ModeStep. Modes and steering meet in shared
 * fields: a mode writes Settings.PositionTarget and Settings.Speed, and the physics step follows
 * them. The angle in TargetInfo.angleOfAttack.y, in degrees, decides when weapons see an enemy in
 * range.
 */
#include "kits/vehicles/aircraft/IFLY.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/Terrain.h"
#include "engine/physics/Physics.h"

namespace IFly {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using engine::Mathf::Clamp01;

namespace {

Vector3 Axis(IFLY::RotorAngle axis) {
    switch (axis) {
        case IFLY::RotorAngle::X:
            return Vector3::right();
        case IFLY::RotorAngle::Y:
            return Vector3::up();
        case IFLY::RotorAngle::Z:
            return Vector3::forward();
    }
    // Reached only by a value outside the three named axes; it then turns like Y.
    return Vector3::up();
}

// True for an assigned weapon even while its object is inactive; Active below asks for both.
bool Present(const engine::Ref<IWeapon>& w) {
    return static_cast<bool>(w);
}

bool Active(const engine::Ref<IWeapon>& w) {
    return w && w->gameObject()->activeInHierarchy();
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

/// Roll of a rotation in -180..180 degrees.
float SignedRoll(const Quaternion& q) {
    // The angle comes as 0..360, so a bank of 350 becomes -10 and its size can be compared with
    // fabs.
    float z = q.eulerAngles().z;
    if (z > 180) z -= 360;
    return z;
}

}  // namespace

// ---- records -----------------------------------------------------------------------

void IFLY::Key::Describe(engine::Describer& d) {
    d.Field("hMove", hMove)
        .Field("hTilt", hTilt)
        .Field("horizontalAxis", horizontalAxis)
        .Field("verticalAxis", verticalAxis)
        .Field("TurnForce", TurnForce)
        .Field("ForwardForce", ForwardForce)
        .Field("ForwardTiltForce", ForwardTiltForce)
        .Field("TurnTiltForce", TurnTiltForce)
        .Field("heightmp", heightmp)
        .Field("turnTiltForcePercent", turnTiltForcePercent)
        .Field("hTurn", hTurn);
}

void IFLY::settings::Describe(engine::Describer& d) {
    d.Field("SpeedTmp", SpeedTmp)
        .Field("RealBehavior", RealBehavior)
        .Field("rb", rb)
        .Field("Speed", Speed)
        .Field("SpeedRate", SpeedRate)
        .Field("SpeedMax", SpeedMax)
        .Field("RotationSpeed", RotationSpeed)
        .Field("heightMin", heightMin)
        .Field("heightMax", heightMax)
        .Field("DampingTarget", DampingTarget)
        .Field("MoveSpeed", MoveSpeed)
        .Field("EngineSound", EngineSound)
        .Field("roll", roll)
        .Field("pitch", pitch)
        .Field("yaw", yaw)
        .Field("DampingVelocity", DampingVelocity)
        .Field("rotationZ", rotationZ)
        .Field("Mass", Mass)
        .Field("findWay", findWay)
        .Field("rayMod", rayMod)
        .Field("HitLayer", HitLayer)
        .Field("RaySize", RaySize)
        .Field("RayAngle", RayAngle)
        .Field("PositionTarget", PositionTarget)
        .Field("positionTarget", positionTarget)
        .Field("mainRot", mainRot);
}

void IFLY::Weapons::Describe(engine::Describer& d) {
    d.Field("WepType", WepType)
        .Field("Reload", Reload)
        .Field("Gun", Gun)
        .Field("Missiles", Missiles)
        .Field("Bombs", Bombs)
        .Field("deltagun", deltagun)
        .Field("GunAmmo", GunAmmo)
        .Field("MissileAmmo", MissileAmmo)
        .Field("BombsAmmo", BombsAmmo)
        .Field("indexWps", indexWps);
}

void IFLY::TargetSet::Describe(engine::Describer& d) {
    d.Field("TargetTag", TargetTag)
        .Field("AttackRangeMax", AttackRangeMax)
        .Field("AttackRangeMin", AttackRangeMin)
        .Field("AttackGndRangeMin", AttackGndRangeMin)
        .Field("WeaponSelected", WeaponSelected)
        .Field("timestatetemp", timestatetemp)
        .Field("timetolockcount", timetolockcount)
        .Field("attacking", attacking)
        .Field("directionTurn", directionTurn)
        .Field("targetpositionTemp", targetpositionTemp);
}

void IFLY::fuel::Describe(engine::Describer& d) {
    d.Field("UnlimitFuel", UnlimitFuel).Field("Fuel", Fuel).Field("FuelMin", FuelMin);
}

void IFLY::Helic::Describe(engine::Describer& d) {
    d.Field("RotorAngleM", RotorAngleM)
        .Field("MainRotor", MainRotor)
        .Field("RotorAngleBM", RotorAngleBM)
        .Field("BlurMainRotor", BlurMainRotor)
        .Field("RotorAngleR", RotorAngleR)
        .Field("RearRotor", RearRotor)
        .Field("RotorAngleBR", RotorAngleBR)
        .Field("BlurRearRotor", BlurRearRotor);
}

void IFLY::Effects::Describe(engine::Describer& d) {
    d.Field("AfterBurner", AfterBurner)
        .Field("WindTrail", WindTrail)
        .Field("Smoke", Smoke)
        .Field("Explode", Explode);
}

void IFLY::Wypoint::Describe(engine::Describer& d) {
    d.Field("WaypointBase", WaypointBase)
        .Field("waypointmp", waypointmp)
        .Field("waypoints", waypoints)
        .Field("WaypointPosition", WaypointPosition)
        .Field("WayDistance", WayDistance)
        .Field("currentWaypoint", currentWaypoint)
        .Field("NextWayDistance", NextWayDistance);
}

void IFLY::Sens::Describe(engine::Describer& d) {
    d.Field("Gears", Gears)
        .Field("Shooting", Shooting)
        .Field("FuelLow", FuelLow)
        .Field("Engine", Engine);
}

void IFLY::AInfo::Describe(engine::Describer& d) {
    d.Field("EngineForce", EngineForce)
        .Field("mode", mode)
        .Field("RealSettingsSpeed", RealSettingsSpeed)
        .Field("height", height)
        .Field("Health", Health);
}

void IFLY::TrgInfo::Describe(engine::Describer& d) {
    d.Field("Target", Target)
        .Field("targetType", targetType)
        .Field("TargetPosition", TargetPosition)
        .Field("deltaheight", deltaheight)
        .Field("TargetDistance", TargetDistance)
        .Field("angleOfAttack", angleOfAttack)
        .Field("Targets", Targets);
}

// Each record describes its own fields, so only the records are listed here.
// KitBehaviour::OnDestroy walks this same description to let go of scene references, so a
// reference left out here or in a record would not be released with the component.
void IFLY::Describe(engine::Describer& d) {
    d.Field("control", control)
        .Field("type", type)
        .Field("weapons", weapons)
        .Field("targetSet", targetSet)
        .Field("Settings", Settings)
        .Field("Keyboard", Keyboard)
        .Field("Fuel", Fuel)
        .Field("Helicoper", Helicoper)
        .Field("effects", effects)
        .Field("Waypoint", Waypoint)
        .Field("Sensors", Sensors)
        .Field("AirInfo", AirInfo)
        .Field("TargetInfo", TargetInfo);
}

// ---- helpers -----------------------------------------------------------------------

void IFLY::SetMode(Mode mode) {
    AirInfo.mode = mode;
}

void IFLY::SetGravity(bool on) {
    if (Settings.rb) Settings.rb->SetUseGravity(on);
}

float IFLY::TerrainHeight() const {
    auto terrain = engine::Terrain::activeTerrain();
    // Without an active terrain the ground counts as height 0, and heights above ground become
    // world heights.
    return terrain ? terrain->SampleHeight(transform().position()) : 0.0f;
}

bool IFLY::OutsideBand() const {
    // Works on the world height stored by the last physics step. The two limits themselves still
    // count as inside.
    return AirInfo.height < Settings.heightMin || AirInfo.height > Settings.heightMax;
}

// Angle between the nose and the line to the target: 0 is dead ahead, 180 directly behind. Without
// a target the last value stays.
void IFLY::UpdateAngle() {
    if (!TargetInfo.Target) return;
    const Vector3 to = TargetInfo.Target->transform().position() - transform().position();
    TargetInfo.angleOfAttack.y = Vector3::Angle(transform().forward(), to);
}

// The modes decide by these copies. The count of a weapon that is absent or inactive keeps its
// last value.
void IFLY::CopyAmmo() {
    if (Active(weapons.Gun)) weapons.GunAmmo = weapons.Gun->numberOfBullets;
    if (Active(weapons.Missiles)) weapons.MissileAmmo = weapons.Missiles->numberOfBullets;
    if (Active(weapons.Bombs)) weapons.BombsAmmo = weapons.Bombs->numberOfBullets;
}

// ---- creation ----------------------------------------------------------------------

void IFLY::Start() {
    auto& t = transform();
    targetSet.timetolockcount = Time::time();
    targetSet.timestatetemp = 0;
    TargetInfo.targetType = TargetType::None;
    // TakeOffMode turns towards this rotation, so a craft that Steer has not yet moved lifts off
    // along its starting heading.
    Settings.mainRot = t.rotation();
    Settings.rb = GetComponent<engine::Rigidbody>();
    if (Settings.rb) Settings.rb->SetMass(Settings.Mass);
    Show(Helicoper.BlurMainRotor, false);
    Show(Helicoper.BlurRearRotor, false);
    AirInfo.height = t.position().y;
    // Remembers the speed set in the scene, before the cap further down. ObstacleRays accelerates
    // back up to it after an obstacle has slowed the craft.
    Settings.SpeedTmp = Settings.Speed;
    if (Settings.EngineSound)
        Settings.EngineSound->SetPitch(0);
    else
        Settings.EngineSound = GetComponent<engine::AudioSource>();
    // Silent at first; Update raises the volume with the speed while the engine runs.
    if (Settings.EngineSound) Settings.EngineSound->SetVolume(0);
    Settings.Speed = std::min(Settings.Speed, Settings.SpeedMax);

    // A start height above 1 counts as already flying: gear up, engine on, and a force of 50,
    // which is past the 30 where SpinRotors switches to the blurred rotors. At 1 or lower the
    // craft starts parked with its gear down.
    if (AirInfo.height > 1) {
        Sensors.Gears = false;
        Sensors.Engine = true;
        SetGravity(true);
        AirInfo.EngineForce = 50;
    } else {
        Sensors.Gears = true;
        SetMode(Mode::EngineOff);
        SetGravity(false);
    }

    if (weapons.Reload)
        for (auto* w : {&weapons.Gun, &weapons.Missiles, &weapons.Bombs})
            if (*w) (*w)->Reload = true;
    if (Active(weapons.Gun)) {
        weapons.GunAmmo = weapons.Gun->numberOfBullets;
        // The gun's offset from the hull along world X sets its pitch. An offset of 2 gives 2 *
        // -2.5 = -5 degrees. CombatMode adds the same offset to the attack angle.
        weapons.deltagun = weapons.Gun->transform().position().x - t.position().x;
        weapons.Gun->transform().SetLocalRotation(
            Quaternion::Euler(weapons.deltagun * -2.5f, 0, 0));
    }
    if (Active(weapons.Missiles)) {
        weapons.MissileAmmo = weapons.Missiles->numberOfBullets;
        // Uses the offset measured for the gun, so the gun block has to run first. With no active
        // gun, deltagun still has the value it came with.
        weapons.Missiles->transform().SetLocalRotation(
            Quaternion::Euler(weapons.deltagun * -2.5f, 0, 0));
    }
    if (Active(weapons.Bombs)) weapons.BombsAmmo = weapons.Bombs->numberOfBullets;

    if (!Waypoint.WaypointBase) Waypoint.WaypointBase = engine::FindWithTag("Waypoint");
    if (Waypoint.WaypointBase) {
        // Refilling the list in child order makes a waypoint's sibling index equal to its index in
        // the list, which FindNearWay and NextWaypoint depend on.
        Waypoint.waypoints.clear();
        for (engine::Transform* child : Waypoint.WaypointBase->transform().children())
            Waypoint.waypoints.push_back(child->gameObject());
        FindNearWay();
    }

    if (Fights()) {
        // Only a target assigned in the scene counts here, because the search runs two lines
        // later. A craft that gets its first target from that search starts in Waypoint mode and
        // reaches Combat from there.
        if (!Sensors.FuelLow) SetMode(TargetInfo.Target ? Mode::Combat : Mode::Waypoint);
        if (TargetInfo.Target || Waypoint.WaypointBase) Sensors.Engine = true;
        FindClosestEnemy();
    } else {
        SetMode(Mode::Waypoint);
    }
}

void IFLY::FindNearWay() {
    const Vector3 here = transform().position();
    float nearest = std::numeric_limits<float>::max();
    for (const auto& wp : Waypoint.waypoints) {
        if (!wp) continue;
        // Squared distances keep the same order as real ones, so no root is needed. Of two equally
        // near waypoints the earlier one in the list wins.
        const float d = (wp->transform().position() - here).sqrMagnitude();
        if (d >= nearest) continue;
        nearest = d;
        Waypoint.waypointmp = wp;
        Waypoint.currentWaypoint = wp->transform().GetSiblingIndex();
        Waypoint.WaypointPosition = wp->transform().position();
    }
}

engine::Ref<engine::GameObject> IFLY::FindClosestEnemy() {
    if (targetSet.TargetTag.empty()) targetSet.TargetTag = "Enemy";
    TargetInfo.Targets = engine::FindGameObjectsWithTag(targetSet.TargetTag);
    const Vector3 here = transform().position();
    float nearest = std::numeric_limits<float>::max();
    engine::Ref<engine::GameObject> found;
    for (const auto& candidate : TargetInfo.Targets) {
        const float d = (candidate->transform().position() - here).sqrMagnitude();
        if (d >= nearest) continue;
        nearest = d;
        found = candidate;
    }
    // When no object carries the tag, the previous target stays in place and only the return value
    // is empty.
    if (found) TargetInfo.Target = found;
    return found;
}

void IFLY::TargetBehaviorCal() {
    if (!Fights() || !TargetInfo.Target) return;
    TargetInfo.deltaheight =
        engine::Mathf::Round(TargetInfo.Target->transform().position().y) - TerrainHeight();
    // The target's rounded height is measured against the terrain sampled below this craft. A
    // target at 12.4 over terrain at 11 gives 12 - 11 = 1 and is Static; over terrain at 10 it
    // gives 2 and is Dynamic. CombatMode drops bombs on Static targets only.
    TargetInfo.targetType = TargetInfo.deltaheight <= 1 ? TargetType::Static : TargetType::Dynamic;
}

// ---- physics step ------------------------------------------------------------------

void IFLY::FixedUpdate() {
    const float step = Time::fixedDeltaTime();
    // Refreshed before anything else, since the steps below and OutsideBand read the stored
    // height.
    AirInfo.height = transform().position().y;
    // With a target the attack code governs the speed. Without one it grows by SpeedRate per
    // second until it reaches SpeedMax.
    if (TargetInfo.Target)
        UpdateAngle();
    else if (Settings.Speed < Settings.SpeedMax)
        Settings.Speed += step * Settings.SpeedRate;
    if (Settings.rayMod == Rays::Yes) ObstacleRays(step);
    BurnFuel();
    // Taken from the body before Steer changes its velocity, so the effects show the motion of the
    // step just done.
    if (Settings.rb) AirInfo.RealSettingsSpeed = Settings.rb->velocity().magnitude();
    if (Airborne()) ShowEffects();
    if (IsAI() && Airborne()) Steer(step);
    if (Airborne()) {
        const float dt = Clamp01(Time::deltaTime());
        Settings.yaw = engine::Mathf::Lerp(Settings.yaw, 0, dt);
        // MoveSpeed trails behind Speed, so a sudden change of Speed reaches the velocity in Steer
        // partly at once and partly over time.
        Settings.MoveSpeed = engine::Mathf::Lerp(Settings.MoveSpeed, Settings.Speed, dt);
        // A low tank has dropped its target; it does not pick one up again.
        if (Fights() && !Sensors.FuelLow) FindClosestEnemy();
    }
    // An AI craft standing on the ground with its engine on and its gear down is sent into
    // take-off. TakeOffMode raises the gear once it is high enough, which ends this condition.
    if (Sensors.Engine && AirInfo.height < 1 && Sensors.Gears && IsAI()) SetMode(Mode::TakeOff);
}

void IFLY::ObstacleRays(float step) {
    auto& t = transform();
    if (weapons.Missiles) weapons.Missiles->EnemyInRange = TargetInfo.angleOfAttack.y < 4;
    const Vector3 base = t.forward() * Settings.RaySize;
    engine::QueryParams query;
    query.layerMask = Settings.HitLayer;
    // The side rays look further ahead the faster the craft flies: RaySize 20 and Speed 50 reach
    // 70 units.
    query.maxDistance = Settings.RaySize + Settings.Speed;
    const Vector3 from = t.position();
    const float half = Settings.RayAngle / 2;
    auto hits = [&](const Vector3& direction) {
        return engine::Physics::Raycast(from, direction, query);
    };
    // Something hit on one side yaws the craft away from it at 10 degrees per second. When both
    // sides are blocked the first test wins, so the craft does not turn both ways in one step.
    if (hits(Quaternion::AngleAxis(-half, t.up()) * base) && Settings.findWay)
        t.Rotate(Vector3{0, 10 * step, 0});
    else if (hits(Quaternion::AngleAxis(half, t.up()) * base) && Settings.findWay)
        t.Rotate(Vector3{0, -10 * step, 0});
    if (hits(Quaternion::AngleAxis(-half, -t.up()) * base) && Settings.findWay)
        t.SetPosition(t.position() + Vector3{0, step, 0});
    engine::QueryParams ahead = query;
    // The ray straight ahead has its own reach. RaySize 20 and Speed 50 give (0.5 + 0.5) * 20 = 20
    // units, and at standstill half of RaySize remains.
    ahead.maxDistance = (0.5f + 0.01f * Settings.Speed) * Settings.RaySize;
    if (engine::Physics::Raycast(from, t.forward(), ahead)) {
        t.SetPosition(t.position() + Vector3{0, step, 0});
        if (Settings.Speed > 0 && Settings.Speed < Settings.SpeedMax)
            Settings.Speed -= step * Settings.SpeedRate;
        else
            Settings.Speed = 0;
        // With gravity off, the slowed craft is not pulled down while it climbs over the obstacle.
        SetGravity(false);
    } else if (Settings.Speed < Settings.SpeedTmp && Settings.Speed < Settings.SpeedMax &&
               !Sensors.FuelLow) {
        Settings.Speed += step * Settings.SpeedRate;
    }
}

void IFLY::BurnFuel() {
    // A fixed amount per physics step, not per second, so the burn rate follows the step length:
    // at 50 steps a second it is 0.5 a second.
    if (!Fuel.UnlimitFuel && Sensors.Engine) Fuel.Fuel -= 0.01f;
    // Worked out anew at each step, so the flag clears by itself once the tank is above FuelMin
    // again.
    Sensors.FuelLow = Fuel.Fuel < Fuel.FuelMin;
    if (Fuel.Fuel < 0) {
        // An empty tank stops the engine for good: without the force the
        // frame step would start it again at once.
        Sensors.Engine = false;
        AirInfo.EngineForce = 0;
    }
    // Dropping the target ends the fight, since WaypointMode and CombatMode need one to attack.
    // FixedUpdate does not search again while the fuel is low.
    if (Sensors.FuelLow) TargetInfo.Target = nullptr;
}

void IFLY::ShowEffects() {
    // One length serves both the burner particles and the wind trails: a real speed of 100 gives
    // 0.5.
    const float trail = AirInfo.RealSettingsSpeed / 200;
    for (auto& burner : effects.AfterBurner)
        if (burner) burner->main().startLifetime = trail;
    // Wind trails show only while the craft banks more than 5 degrees to either side; otherwise
    // their time is set to 0.
    const bool rolling = std::fabs(SignedRoll(transform().rotation())) > 5;
    for (auto& wind : effects.WindTrail)
        if (wind) wind->SetTime(rolling ? trail : 0);
}

void IFLY::Steer(float step) {
    auto& t = transform();
    auto& s = Settings;
    // PositionTarget is the goal as the modes write it, positionTarget the smoothed point that is
    // flown to. With a step of 0.02 and DampingTarget 2 it covers 4 percent of the gap per step,
    // so a jump of the goal becomes a curve.
    s.positionTarget =
        Vector3::Lerp(s.positionTarget, s.PositionTarget, Clamp01(step * s.DampingTarget));
    const Vector3 d = t.InverseTransformPoint(s.positionTarget).normalized();
    const Vector3 look = s.positionTarget - t.position();
    // A zero vector has no direction to look in. When the craft sits on its goal, the last
    // rotation is kept.
    if (look.sqrMagnitude() > 1e-12f) s.mainRot = Quaternion::LookRotation(look);
    const float mass = s.rb ? s.rb->mass() : s.Mass;
    // These values hold for types without a branch below. With a step of 0.02 and RotationSpeed 50
    // the blend towards the goal is 0.01 here, 0.1 for a helicopter and 1 for a transport, while
    // the roll for a goal straight to the side is 10 degrees per step here and 1 for the other
    // two.
    float factor = step * s.RotationSpeed * 0.01f;
    Vector3 turn{-2 * d.y, 0, -10 * d.x};
    if (type == Type::Helicopter) {
        s.rotationZ = engine::Mathf::Clamp(s.rotationZ, -25.0f, 25.0f);
        factor = step * s.RotationSpeed * 0.1f;
        turn = Vector3{-d.y, 0, -d.x};
    } else if (type == Type::Transport) {
        s.rotationZ = engine::Mathf::Clamp(s.rotationZ, -45.0f, 45.0f);
        factor = step * s.RotationSpeed;
        turn = Vector3{-d.y, 0, -d.x};
    }
    t.SetRotation(Quaternion::Lerp(t.rotation(), s.mainRot, factor));
    // Added after the blend because mainRot carries no bank. The roll from this line leans the
    // craft into the turn, and the next blend pulls it back towards level.
    t.Rotate(turn);
    // Multiplying by the mass gives light and heavy craft the same acceleration. The lower limit
    // of 0 keeps a negative speed from pushing backwards.
    if (type != Type::JetFigther && s.rb)
        s.rb->AddRelativeForce(Vector3{0, 0, std::max(0.0f, s.Speed * mass)});
    // Once MoveSpeed has caught up with Speed, the wanted velocity is twice Speed: 40 + 40 gives
    // 80.
    const Vector3 velocity = t.forward() * (s.Speed + s.MoveSpeed);
    if (!s.rb) return;
    // Without RealBehavior the body eases towards the wanted velocity; with it the velocity is set
    // outright.
    if (!s.RealBehavior)
        s.rb->SetVelocity(
            Vector3::Lerp(s.rb->velocity(), velocity, Clamp01(step * s.DampingVelocity)));
    else
        s.rb->SetVelocity(velocity);
}

// ---- frame -------------------------------------------------------------------------

void IFLY::Update() {
    const float dt = Time::deltaTime();
    if (AirInfo.EngineForce > 0.1f) Sensors.Engine = true;
    // Runs before the rest of the frame, so the rotors and ModeStep already see the force and
    // trigger state of this frame.
    if (!IsAI()) PlayerControl(dt);
    // Repeated each frame while the fuel is low, so a mode chosen in the physics step cannot keep
    // an AI craft from landing.
    if (Sensors.FuelLow && IsAI()) SetMode(Mode::Land);
    if (Sensors.Engine) {
        SpinRotors();
        if (Fights() && TargetInfo.Target) {
            // Position and distance are refreshed only while the engine runs and a target exists;
            // otherwise the modes go on with the last values.
            TargetInfo.TargetPosition = TargetInfo.Target->transform().position();
            TargetInfo.TargetDistance =
                Vector3::Distance(transform().position(), TargetInfo.TargetPosition);
            for (auto* w : {&weapons.Gun, &weapons.Missiles, &weapons.Bombs})
                if (*w) (*w)->Target = TargetInfo.Target;
        }
        if (Present(weapons.Gun) || Present(weapons.Missiles) || Present(weapons.Bombs)) {
            Sensors.Shooting = TargetInfo.angleOfAttack.y < 4;
            if (weapons.Gun) weapons.Gun->EnemyInRange = TargetInfo.angleOfAttack.y < 4;
        }
        // The volume grows with the speed and is already full at 0.5.
        if (Settings.EngineSound)
            Settings.EngineSound->SetVolume(std::min(1.0f, Settings.Speed * 2));
        if (!TargetInfo.Target && !Sensors.FuelLow && IsAI()) SetMode(Mode::Waypoint);
    }
    if (IsAI()) {
        // The waypoint sets the goal only in Waypoint mode. In Combat and Turn those modes write
        // PositionTarget, and this block would overwrite them.
        if (Waypoint.waypointmp && AirInfo.mode == Mode::Waypoint) {
            const Vector3 point = Waypoint.waypointmp->transform().position();
            Waypoint.WayDistance = Vector3::Distance(transform().position(), point);
            Settings.PositionTarget = point;
        }
        TargetBehaviorCal();
    }
    // Has to come before ModeStep, which chooses attacks by the copied counts.
    CopyAmmo();
    ModeStep(dt);
}

void IFLY::PlayerControl(float dt) {
    auto& t = transform();
    auto& k = Keyboard;
    // The force changes per frame, not per second, and drops a little faster than it builds up.
    // Nothing here limits it upwards.
    if (engine::Input::GetKey(engine::KeyCode::LeftShift))
        AirInfo.EngineForce += 0.1f;
    else if (engine::Input::GetKey(engine::KeyCode::LeftControl) && AirInfo.EngineForce > 0)
        AirInfo.EngineForce -= 0.12f;
    const float lift = dt * AirInfo.EngineForce / 10;
    // Above 30 the craft climbs, otherwise it sinks, by a tenth of the force per second: 50 climbs
    // 5 units, 20 sinks 2. Gravity joins in below 30.
    t.SetPosition(t.position() + Vector3{0, AirInfo.EngineForce > 30 ? lift : -lift, 0});
    SetGravity(AirInfo.EngineForce < 30);
    k.hMove.x = engine::Input::GetAxis(k.horizontalAxis) * 0.5f;
    k.hMove.y = engine::Input::GetAxis(k.verticalAxis);

    if (engine::Input::GetMouseButton(0)) {
        // The selected index picks the weapon, and 0 fires nothing. The gun also needs the target
        // within its AttackRange. Letting the button go stops all three weapons.
        if (weapons.indexWps == 1 && weapons.Gun &&
            weapons.Gun->AttackRange > TargetInfo.TargetDistance)
            weapons.Gun->fire = true;
        if (weapons.indexWps == 2 && weapons.Missiles) weapons.Missiles->fire = true;
        if (weapons.indexWps == 3 && weapons.Bombs) weapons.Bombs->fire = true;
    } else {
        for (auto* w : {&weapons.Gun, &weapons.Missiles, &weapons.Bombs})
            if (*w) (*w)->fire = false;
    }
    static constexpr weapon kByIndex[] = {weapon::None, weapon::Gun, weapon::Missiles,
                                          weapon::Bombs};
    // The clamp protects the table from an index outside 0..3 set in the scene. The wheel is read
    // afterwards, so WepType shows a new choice one frame later.
    weapons.WepType = kByIndex[std::clamp(weapons.indexWps, 0, 3)];
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (wheel > 0) weapons.indexWps = std::min(3, weapons.indexWps + 1);
    if (wheel < 0) weapons.indexWps = std::max(0, weapons.indexWps - 1);

    if (type == Type::Helicopter) {
        MoveProcess();
        TiltProcess();
    } else if (type == Type::JetFigther) {
        // Moves the transform directly at 2 * Speed units per second: a speed of 40 covers 80.
        t.SetPosition(t.position() + t.forward() * 2 * Settings.Speed * dt);
        TiltProcessAir();
    }
}

void IFLY::SpinRotors() {
    auto spin = [&](const engine::Ref<engine::GameObject>& plain, RotorAngle plainAxis,
                    const engine::Ref<engine::GameObject>& blur, RotorAngle blurAxis) {
        // Past a force of 30 the plain rotor is hidden and the blurred one shown instead. The
        // visible one turns by the force in degrees at each call, so a force of 50 means 50
        // degrees a frame.
        const bool fast = AirInfo.EngineForce > 30;
        Show(plain, !fast);
        Show(blur, fast);
        const auto& turning = fast ? blur : plain;
        if (turning)
            turning->transform().Rotate(Axis(fast ? blurAxis : plainAxis) * AirInfo.EngineForce);
    };
    spin(Helicoper.MainRotor, Helicoper.RotorAngleM, Helicoper.BlurMainRotor,
         Helicoper.RotorAngleBM);
    spin(Helicoper.RearRotor, Helicoper.RotorAngleR, Helicoper.BlurRearRotor,
         Helicoper.RotorAngleBR);
}

// ---- modes -------------------------------------------------------------------------

void IFLY::ModeStep(float dt) {
    // One mode runs per call. A mode set inside a case gets its own turn at the next call at the
    // earliest.
    switch (AirInfo.mode) {
        // Idle is only a passage: it lasts one call and leads on to Waypoint.
        case Mode::Idle:
            SetMode(Mode::Waypoint);
            targetSet.timestatetemp = Time::time();
            break;
        case Mode::Waypoint:
            WaypointMode();
            break;
        case Mode::Combat:
            CombatMode();
            break;
        case Mode::Turn:
            TurnMode();
            break;
        case Mode::TakeOff:
            TakeOffMode(dt);
            break;
        case Mode::Land:
            // The braking fades on the way down: 0.5 per frame at height 500, 0.05 at height 50.
            // Only an AI craft whose fuel is no longer low leaves this mode here.
            if (Settings.Speed > 0) Settings.Speed -= AirInfo.height / 1000;
            if (!Sensors.FuelLow && IsAI()) SetMode(Mode::Idle);
            break;
        case Mode::EngineOff:
            break;
    }
}

void IFLY::WaypointMode() {
    const float distance = TargetInfo.TargetDistance;
    const auto& ts = targetSet;
    const auto& w = weapons;
    if (TargetInfo.Target && !Sensors.FuelLow) {
        bool attack = false;
        if (type == Type::JetFigther) {
            // The gun must be within both ranges, but missiles left are enough at any distance,
            // and for an AI craft so are bombs. The angle is brought up to date for the mode that
            // follows.
            attack =
                (distance < ts.AttackRangeMax && distance < ts.AttackRangeMin && w.GunAmmo != 0) ||
                w.MissileAmmo != 0 || (w.BombsAmmo != 0 && IsAI());
            UpdateAngle();
        } else if (type == Type::Helicopter) {
            UpdateAngle();
            // A helicopter's gun needs only AttackRangeMax, and its bombs count only with the
            // target within 10 degrees of the nose. Types other than these two do not enter Combat
            // from here.
            attack = (distance < ts.AttackRangeMax && w.GunAmmo != 0) || w.MissileAmmo != 0 ||
                     (TargetInfo.angleOfAttack.y < 10 && w.BombsAmmo != 0);
        }
        if (attack) {
            SetMode(Mode::Combat);
            targetSet.timestatetemp = Time::time();
        }
    }
    if (Waypoint.waypointmp && Waypoint.WayDistance < Waypoint.NextWayDistance) NextWaypoint();
}

void IFLY::NextWaypoint() {
    const auto count = static_cast<int>(Waypoint.waypoints.size());
    // Also keeps the remainder below from dividing by zero.
    if (count == 0) return;
    // Wraps round at the end, so with four waypoints index 3 is followed by 0.
    Waypoint.currentWaypoint = (Waypoint.currentWaypoint + 1) % count;
    const auto& next = Waypoint.waypoints[static_cast<std::size_t>(Waypoint.currentWaypoint)];
    // The index has already moved on, so after a waypoint that no longer exists the next call
    // tries the one behind it.
    if (!next) return;
    Waypoint.waypointmp = next;
    Waypoint.WaypointPosition = next->transform().position();
    // Update measures this distance for AI craft only. For others the old short distance would
    // count as another arrival in the next frame.
    Waypoint.WayDistance = Vector3::Distance(transform().position(), Waypoint.WaypointPosition);
}

void IFLY::CombatMode() {
    auto& w = weapons;
    auto& angle = TargetInfo.angleOfAttack;
    if (IsAI()) {
        if (TargetInfo.Target) {
            UpdateAngle();
            // Keeps the plain nose angle before the gun's offset is added to y. The offset does
            // not build up, since UpdateAngle writes y afresh just before.
            angle.x = angle.y;
            Sensors.Engine = true;
            if (w.Gun && w.Gun->type == IWeapon::Type::Gun) angle.y += w.deltagun;
            if (w.Gun) w.Gun->EnemyInRange = angle.y < 1;
            if (w.Missiles) w.Missiles->EnemyInRange = angle.y < 4;
            Settings.PositionTarget = TargetInfo.Target->transform().position();
            shootTarget(Settings.PositionTarget);
        } else {
            SetMode(Mode::Waypoint);
        }
    }
    // Weapons that are assigned but inactive still count as mounted here.
    if (!w.Gun && !w.Missiles && !w.Bombs) SetMode(Mode::Waypoint);
    const float distance = TargetInfo.TargetDistance;
    // The mode is tested again because shootTarget above may just have switched to Turn, and the
    // gun must not open fire during a turn.
    if (Active(w.Gun) && w.GunAmmo > 0 && AirInfo.mode == Mode::Combat) {
        w.GunAmmo = w.Gun->numberOfBullets;
        if (distance < w.Gun->AttackRange && angle.y < 10) {
            w.WepType = weapon::Gun;
            w.Gun->EnemyInRange = true;
            Sensors.Shooting = true;
            // Aims below the target by a third of the speed: 20 units at Speed 60. For an AI craft
            // the goal was set to the target's position above, so the lowering does not add up
            // over frames.
            Settings.PositionTarget.y -= Settings.Speed / 3;
        } else {
            w.WepType = weapon::None;
            w.Gun->EnemyInRange = false;
            Sensors.Shooting = false;
        }
    }
    if (Active(w.Missiles) && w.MissileAmmo > 0 && angle.y < 10 && IsAI()) {
        // This block runs within 10 degrees but needs 5 to fire. Between the two it reports no
        // enemy in range and takes back the Shooting flag the gun may have set.
        const bool inRange = distance < w.Missiles->AttackRange && angle.y < 5;
        if (inRange) w.WepType = weapon::Missiles;
        w.Missiles->EnemyInRange = inRange;
        Sensors.Shooting = inRange;
    }
    // Comes last, so when several weapons qualify WepType ends on the bombs.
    if (Active(w.Bombs) && w.BombsAmmo > 0 && TargetInfo.targetType == TargetType::Static &&
        angle.y < 4 && IsAI() && distance < w.Bombs->AttackRange) {
        w.WepType = weapon::Bombs;
        w.Bombs->EnemyInRange = true;
        Sensors.Shooting = true;
    }
}

void IFLY::TurnMode() {
    auto& s = Settings;
    // Height of the present goal above the terrain under the craft; both branches below build the
    // new goal height from it.
    const float r = engine::Mathf::Round(s.PositionTarget.y) - TerrainHeight();
    const float distance = TargetInfo.TargetDistance;
    const auto kind = TargetInfo.targetType;
    if (kind != TargetType::Static && kind != TargetType::Dynamic) return;
    UpdateAngle();
    // With y cleared, the random direction shifts the goal only sideways, and the height comes
    // from the branches below.
    targetSet.directionTurn.y = 0;
    if (s.RealBehavior)
        s.PositionTarget += (transform().forward() + targetSet.directionTurn) * s.SpeedRate;
    // A Static target is left with half the speed as extra height, a Dynamic one with all of it:
    // for r = 30 and Speed 40 the goal lies at 50 or at 70.
    if (kind == TargetType::Static) {
        s.PositionTarget.y = r + s.Speed * 0.5f;
        // The turn ends once the craft is far enough away for a new attack run. The margin is
        // drawn again each frame, so the distance varies: with AttackGndRangeMin 100 it lies
        // somewhere from 110 to 130.
        if (distance >
                targetSet.AttackGndRangeMin + static_cast<float>(engine::Random::Range(10, 30)) &&
            !Sensors.FuelLow)
            SetMode(Mode::Combat);
        return;
    }
    s.PositionTarget.y = r + s.Speed;
    if (!TargetInfo.Target && !Sensors.FuelLow) SetMode(Mode::Waypoint);
    if (distance > targetSet.AttackRangeMin + static_cast<float>(engine::Random::Range(1, 11)) &&
        !Sensors.FuelLow)
        SetMode(Mode::Combat);
}

void IFLY::TakeOffMode(float dt) {
    auto& t = transform();
    auto& s = Settings;
    Sensors.Engine = true;
    if (type == Type::Helicopter) {
        // The rotor winds up by 0.1 per frame. Starting from 0 it takes about 300 frames to pass
        // 30, and only then does the craft rise, by 1 unit per second.
        AirInfo.EngineForce += 0.1f;
        if (AirInfo.EngineForce > 30) t.SetPosition(t.position() + Vector3{0, dt, 0});
    } else {
        t.SetPosition(t.position() + t.forward() * 2 * s.Speed * dt);
        // Up to a speed of 20 the craft only rolls forward and gains 0.1 per frame, about 200
        // frames from standstill. Past that it starts to pitch.
        if (s.Speed > 20) {
            t.SetRotation(Quaternion::Lerp(t.rotation(), s.mainRot,
                                           Time::fixedDeltaTime() * s.RotationSpeed));
            const Vector3 up =
                t.InverseTransformPoint(Vector3{0, AirInfo.height + 45, 0}).normalized();
            t.Rotate(Vector3{up.y * s.Speed * -1.5f, 0, 0});
        } else if (s.Speed < s.SpeedMax) {
            s.Speed += 0.1f;
        }
    }
    // Above height 10 the take-off is over; Idle then hands over to Waypoint mode.
    if (t.position().y > 10) {
        Sensors.Gears = false;
        SetMode(Mode::Idle);
    }
}

// ---- attack ------------------------------------------------------------------------

bool IFLY::shootTarget(const Vector3& targetPos) {
    const float distance = Vector3::Distance(transform().position(), targetPos);
    const auto& ts = targetSet;
    // Beyond AttackRangeMax nothing changes, and the craft keeps flying at the target.
    if (distance > ts.AttackRangeMax) return true;
    targetSet.attacking = true;
    const auto kind = TargetInfo.targetType;
    const float step = Time::fixedDeltaTime();
    if (type == Type::JetFigther) {
        // This only draws a new turn direction and leaves the mode alone. The two tests after it
        // do leave Combat: against a Static target when too near or outside the height band,
        // against a Dynamic one only when outside the band beyond AttackRangeMin.
        if (distance < ts.AttackRangeMin && AirInfo.height > Settings.heightMin)
            turnPositionChase();
        if (kind == TargetType::Static && (distance < ts.AttackGndRangeMin || OutsideBand()))
            turnPosition();
        if (kind == TargetType::Dynamic && distance > ts.AttackRangeMin && OutsideBand())
            turnPosition();
    } else if (type == Type::Helicopter) {
        if (distance < ts.AttackRangeMin && !Sensors.FuelLow) {
            SetGravity(true);
            if (OutsideBand()) {
                // Close in but outside the height band, a helicopter slows down for a Static
                // target and speeds up for a Dynamic one before it turns away.
                Settings.Speed +=
                    (kind == TargetType::Static ? -1.0f : 1.0f) * step * Settings.SpeedRate;
                turnPosition();
            }
        } else if (Settings.Speed > 0 && !Sensors.FuelLow) {
            // Further out it brakes towards a hover, with gravity off so that it does not sink
            // without speed.
            Settings.Speed -= step * Settings.SpeedRate;
            SetGravity(false);
            if (OutsideBand()) turnPositionDn();
        } else {
            // Also catches a speed that the last braking step took below 0.
            Settings.Speed = 0;
        }
    }
    return true;
}

// Draws a small random direction and enters Turn, where TurnMode uses it. The two variants below
// draw from wider ranges and stay in the current mode.
void IFLY::turnPosition() {
    targetSet.directionTurn = Vector3{static_cast<float>(engine::Random::Range(0, 3)),
                                      static_cast<float>(engine::Random::Range(0, 3)),
                                      static_cast<float>(engine::Random::Range(0, 3))};
    targetSet.timestatetemp = Time::time();
    targetSet.attacking = false;
    SetMode(Mode::Turn);
}

void IFLY::turnPositionChase() {
    targetSet.directionTurn = Vector3{static_cast<float>(engine::Random::Range(11, 31)),
                                      static_cast<float>(engine::Random::Range(11, 31)),
                                      static_cast<float>(engine::Random::Range(11, 31))};
    targetSet.timestatetemp = Time::time();
    targetSet.attacking = false;
}

void IFLY::turnPositionDn() {
    targetSet.directionTurn = Vector3{static_cast<float>(engine::Random::Range(0, 31)),
                                      static_cast<float>(engine::Random::Range(0, 31)),
                                      static_cast<float>(engine::Random::Range(0, 31))};
    targetSet.timestatetemp = Time::time();
    targetSet.attacking = false;
}

// ---- player control ----------------------------------------------------------------

void IFLY::MoveProcess() {
    auto& k = Keyboard;
    // Flying forward changes the turn. With TurnForce 3, a percent of 1.5 and hMove.x 0.5, the
    // result is 1.5 at rest; at full forward it is 3 * 0.5 * (1.5 - 1) = 0.75. Backward input has
    // no effect, as the clamp makes it 0.
    const float turnInput =
        k.TurnForce *
        (k.hMove.x + (k.hMove.x * (k.turnTiltForcePercent - std::fabs(k.hMove.y)) - k.hMove.x) *
                         Clamp01(k.hMove.y));
    k.hTurn =
        engine::Mathf::Lerp(k.hTurn, turnInput, Clamp01(Time::fixedDeltaTime() * k.TurnForce));
    if (!Settings.rb) return;
    const float mass = Settings.rb->mass();
    Settings.rb->AddRelativeTorque(Vector3{0, k.hTurn * mass, 0});
    // Pulling back gives no reverse thrust, because the force is held at 0 or more.
    Settings.rb->AddRelativeForce(Vector3{0, 0, std::max(0.0f, k.hMove.y * k.ForwardForce * mass)});
}

void IFLY::TiltProcess() {
    auto& k = Keyboard;
    auto& t = transform();
    const float f = Clamp01(Time::deltaTime());
    k.hTilt.x = engine::Mathf::Lerp(k.hTilt.x, k.hMove.x * k.TurnTiltForce, f);
    k.hTilt.y = engine::Mathf::Lerp(k.hTilt.y, k.hMove.y * k.ForwardTiltForce, f);
    // Pitch and roll come from the eased tilt alone, while the yaw is read back from the
    // transform, so the turning done by MoveProcess is kept.
    t.SetLocalRotation(Quaternion::Euler(k.hTilt.y, t.localEulerAngles().y, -k.hTilt.x));
}

void IFLY::TiltProcessAir() {
    auto& k = Keyboard;
    auto& t = transform();
    const float f = Clamp01(Time::deltaTime());
    // Same easing as TiltProcess, but with twice the lean for the same input.
    k.hTilt.x = engine::Mathf::Lerp(k.hTilt.x, k.hMove.x * k.TurnTiltForce * 2, f);
    k.hTilt.y = engine::Mathf::Lerp(k.hTilt.y, k.hMove.y * k.ForwardTiltForce * 2, f);
    t.SetLocalRotation(Quaternion::Euler(k.hTilt.y, t.localEulerAngles().y, -k.hTilt.x));
    t.Rotate(Vector3{k.hMove.y, 0, k.hMove.x});
}

void IFLY::TiltProcess2() {
    auto& k = Keyboard;
    auto& t = transform();
    const float f = Clamp01(Time::deltaTime());
    k.hTilt.x = engine::Mathf::Lerp(k.hTilt.x, k.hMove.x * k.TurnTiltForce, f);
    // The pitch is negated when stored and again when applied, so the tilt matches TiltProcess.
    // The blend afterwards pulls the craft part of the way towards mainRot, and the last rotation
    // leans it towards the smoothed goal.
    k.hTilt.y = engine::Mathf::Lerp(k.hTilt.y, -k.hMove.y * k.ForwardTiltForce, f);
    t.SetLocalRotation(Quaternion::Euler(-k.hTilt.y, t.localEulerAngles().y, -k.hTilt.x));
    t.SetRotation(Quaternion::Lerp(t.rotation(), Settings.mainRot,
                                   Time::fixedDeltaTime() * Settings.RotationSpeed * 0.05f));
    const Vector3 d = t.InverseTransformPoint(Settings.positionTarget).normalized();
    t.Rotate(Vector3{5 * d.y, 0, 10 * d.x});
}

void IFLY::SpeedUp() {
    // Closes ten times the frame time of the gap: at 0.02 seconds that is 20 percent, so 50 of 100
    // becomes 60. The clamp keeps a long frame from overshooting SpeedMax.
    Settings.Speed =
        engine::Mathf::Lerp(Settings.Speed, Settings.SpeedMax, Clamp01(Time::deltaTime() * 10));
}

void IFLY::FindClosestWaypoint() {
    // Looks up only a missing base object; the waypoint list and the current waypoint stay as they
    // are.
    if (!Waypoint.WaypointBase) Waypoint.WaypointBase = engine::FindWithTag("Waypoint");
}

void IFLY::Death() {
    auto& t = transform();
    if (effects.Explode) engine::Instantiate(effects.Explode, t.position(), t.rotation());
    engine::LogInfo(gameObject()->name() + "Dead");
    // The delay leaves the craft in place for 0.8 seconds after the explosion is created.
    // OnDestroy of the base class releases its references when it goes.
    engine::Destroy(gameObject(), 0.8f);
}

}  // namespace IFly
