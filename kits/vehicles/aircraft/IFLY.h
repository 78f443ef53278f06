/*
 * Keeps the whole state of one flying unit in public nested records, so scene data and other
 * components can reach it, while the per-mode steps and checks stay private. The engine enters
 * through Start, Update, FixedUpdate and Describe; those calls and the public operations share the
 * records and have no other channel between them. Small inline predicates answer the questions of
 * who flies it, whether it may fight and whether it is airborne from that state alone. The
 * constexpr tables at the end pair enumerators with text for each enum declared in the class.
 */
#pragma once
// One aircraft on a physics body (jet fighter, transport or helicopter),
// flown by itself (AI) or from the keyboard and mouse (PC).
//
// An AI aircraft patrols the children of a waypoint object, picks the nearest
// object with its target tag, turns onto it and fires its gun, missiles and
// bombs (IWeapon components) when the nose points at it; it turns away when
// too close or out of its altitude band, burns fuel, takes off and lands. The
// mode machine (`AirInfo.mode`) runs on each frame; steering, obstacle rays
// and fuel on each physics step. Settings are grouped in nested records as
// the scene edits them; identifiers keep the kit's own spellings. Main
// thread only.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "kits/vehicles/weapons/IWeapon.h"

namespace IFly {

class IFLY : public engine::Component {
public:
    enum class Control { AI = 0, PC = 1 };
    // The type decides more than looks: Fights() is true for JetFigther and Helicopter and false
    // for Transport. A type added here counts as a fighter until Fights() is changed.
    enum class Type { JetFigther = 0, Transport = 1, Helicopter = 2 };
    // A new mode also needs an entry in the EnumNames overload below, because that table is
    // written by hand and does not grow with the enum.
    enum class Mode {
        Idle = 0,
        Waypoint = 1,
        Combat = 2,
        Turn = 3,
        TakeOff = 4,
        Land = 5,
        EngineOff = 6
    };
    enum class TargetType { None = 0, Static = 1, Dynamic = 2 };
    enum class weapon { None = 0, Gun = 1, Rockets = 2, Missiles = 3, Bombs = 4 };
    enum class Rays { No = 0, Yes = 1 };
    enum class RotorAngle { X = 0, Y = 1, Z = 2 };

    /// Player input.
    struct Key {
        engine::Vector2 hMove{0, 0};
        engine::Vector2 hTilt{0, 0};
        std::string horizontalAxis = "Horizontal";
        std::string verticalAxis = "Vertical";
        float TurnForce = 3, ForwardForce = 10, ForwardTiltForce = 20, TurnTiltForce = 30;
        float heightmp = 0, turnTiltForcePercent = 1.5f, hTurn = 0;
        void Describe(engine::Describer& d);
    };
    // The type settings and the member Settings differ only in case, as do fuel and Fuel; C++
    // treats them as separate names, so take care when searching or renaming.
    struct settings {
        float SpeedTmp = 0;
        bool RealBehavior = true;
        engine::Ref<engine::Rigidbody> rb;
        float Speed = 30, SpeedRate = 10, SpeedMax = 60, RotationSpeed = 25;
        // heightMin has to stay below heightMax, or no altitude can lie between them; the defaults
        // leave a band 450 units deep.
        float heightMin = 50, heightMax = 500, DampingTarget = 10, MoveSpeed = 10;
        engine::Ref<engine::AudioSource> EngineSound;
        float roll = 0, pitch = 0, yaw = 0, DampingVelocity = 5, rotationZ = 0, Mass = 30;
        bool findWay = false;
        Rays rayMod = Rays::No;
        int HitLayer = engine::kAllLayers;  // layer mask
        float RaySize = 10, RayAngle = 10;
        engine::Vector3 PositionTarget{0, 0, 0};
        // A separate vector from PositionTarget above. The two names differ only in their first
        // letter, so a slip compiles silently and reads or writes the other one.
        engine::Vector3 positionTarget{0, 0, 0};
        // Starts as identity, the rotation that turns nothing; a quaternion of four zeros would
        // not be a rotation at all.
        engine::Quaternion mainRot = engine::Quaternion::identity();
        void Describe(engine::Describer& d);
    };
    struct Weapons {
        weapon WepType = weapon::None;
        bool Reload = false;
        engine::Ref<IWeapon> Gun, Missiles, Bombs;
        float deltagun = 0;
        int GunAmmo = 0, MissileAmmo = 0, BombsAmmo = 0;
        int indexWps = 0;
        void Describe(engine::Describer& d);
    };
    struct TargetSet {
        std::string TargetTag;
        // Both minimums must stay below AttackRangeMax, or no distance can satisfy a minimum and
        // the maximum together.
        float AttackRangeMax = 750, AttackRangeMin = 75, AttackGndRangeMin = 175;
        int WeaponSelected = 0;
        float timestatetemp = 0, timetolockcount = 0;
        bool attacking = false;
        engine::Vector3 directionTurn{0, 0, 0};
        engine::Vector3 targetpositionTemp{0, 0, 0};
        void Describe(engine::Describer& d);
    };
    struct fuel {
        bool UnlimitFuel = true;
        float Fuel = 100, FuelMin = 25;
        void Describe(engine::Describer& d);
    };
    struct Helic {
        // Each axis stands directly before the rotor object it is paired with. By default the two
        // main rotor entries use Y and the two rear ones use X.
        RotorAngle RotorAngleM = RotorAngle::Y;
        engine::Ref<engine::GameObject> MainRotor;
        RotorAngle RotorAngleBM = RotorAngle::Y;
        engine::Ref<engine::GameObject> BlurMainRotor;
        RotorAngle RotorAngleR = RotorAngle::X;
        engine::Ref<engine::GameObject> RearRotor;
        RotorAngle RotorAngleBR = RotorAngle::X;
        engine::Ref<engine::GameObject> BlurRearRotor;
        void Describe(engine::Describer& d);
    };
    struct Effects {
        std::vector<engine::Ref<engine::ParticleSystem>> AfterBurner;
        std::vector<engine::Ref<engine::TrailRenderer>> WindTrail;
        engine::Ref<engine::GameObject> Smoke, Explode;
        void Describe(engine::Describer& d);
    };
    struct Wypoint {
        engine::Ref<engine::GameObject> WaypointBase;
        engine::Ref<engine::GameObject> waypointmp;
        std::vector<engine::Ref<engine::GameObject>> waypoints;
        engine::Vector3 WaypointPosition{0, 0, 0};
        float WayDistance = 0;
        // The start value 0 is no valid index while waypoints is empty, so the size has to be
        // tested before this is used as one.
        int currentWaypoint = 0;
        float NextWayDistance = 10;
        void Describe(engine::Describer& d);
    };
    struct Sens {
        // With these defaults Airborne() is false although AirInfo.mode starts as Waypoint: Engine
        // is false, and the engine flag is tested first.
        bool Gears = false, Shooting = false, FuelLow = false, Engine = false;
        void Describe(engine::Describer& d);
    };
    struct AInfo {
        float EngineForce = 0.1f;
        Mode mode = Mode::Waypoint;
        float RealSettingsSpeed = 0, height = 0, Health = 100;
        void Describe(engine::Describer& d);
    };
    struct TrgInfo {
        engine::Ref<engine::GameObject> Target;
        TargetType targetType = TargetType::None;
        engine::Vector3 TargetPosition{0, 0, 0};
        float deltaheight = 0, TargetDistance = 0;
        engine::Vector3 angleOfAttack{0, 0, 0};
        std::vector<engine::Ref<engine::GameObject>> Targets;
        void Describe(engine::Describer& d);
    };

    // ---- engine-driven ----
    void Start() override;
    // A frame can contain no physics step or several, so state handed between this and Update must
    // not rely on the two calls alternating.
    void FixedUpdate() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // ---- operations ----
    void FindNearWay();
    // The returned Ref can be empty, so test it before following it.
    engine::Ref<engine::GameObject> FindClosestEnemy();
    void TargetBehaviorCal();
    void MoveProcess();
    void TiltProcess();
    void TiltProcessAir();
    void TiltProcess2();
    bool shootTarget(const engine::Vector3& targetPos);
    void turnPosition();
    void turnPositionChase();
    void turnPositionDn();
    void SpeedUp();
    void FindClosestWaypoint();
    void Death();

    // ---- fields ----
    Control control = Control::AI;
    Type type = Type::JetFigther;
    Weapons weapons;
    TargetSet targetSet;
    settings Settings;
    Key Keyboard;
    fuel Fuel;
    Helic Helicoper;
    Effects effects;
    Wypoint Waypoint;
    Sens Sensors;
    AInfo AirInfo;
    TrgInfo TargetInfo;

private:
    [[nodiscard]] bool IsAI() const { return control == Control::AI; }
    [[nodiscard]] bool Fights() const { return type != Type::Transport; }
    // Needs both conditions: a running engine with Gears still set counts as not airborne, and so
    // does a stopped engine with Gears cleared.
    [[nodiscard]] bool Airborne() const { return Sensors.Engine && !Sensors.Gears; }
    [[nodiscard]] bool OutsideBand() const;
    [[nodiscard]] float TerrainHeight() const;
    /// Angle between the nose and the line to the target, into angleOfAttack.y.
    void UpdateAngle();
    void SetMode(Mode mode);
    void SetGravity(bool on);
    void ObstacleRays(float step);
    void BurnFuel();
    void ShowEffects();
    // Takes the length of the physics step, as ObstacleRays does; passing the frame time would tie
    // the turn to the frame rate.
    void Steer(float step);
    void PlayerControl(float dt);
    void SpinRotors();
    void ModeStep(float dt);
    void WaypointMode();
    void CombatMode();
    void TurnMode();
    void TakeOffMode(float dt);
    void NextWaypoint();
    void CopyAmmo();
};

// Name tables for scene data.
#define IFLY_ENUM_ENTRY(T, m) \
    engine::EnumEntry<T> {    \
        T::m, #m              \
    }
// The argument has no name because only its type matters: it selects the overload, and its value
// is ignored. Argument-dependent lookup finds these functions from outside the namespace. The
// return type is auto because the array length is part of its type: two entries here, seven for
// Mode.
constexpr auto EnumNames(IFLY::Control) {
    using T = IFLY::Control;
    return std::array{IFLY_ENUM_ENTRY(T, AI), IFLY_ENUM_ENTRY(T, PC)};
}
constexpr auto EnumNames(IFLY::Type) {
    using T = IFLY::Type;
    // The macro turns the enumerator itself into text, so the name in scene data is "JetFigther"
    // exactly as spelled. Renaming the enumerator changes that text too, and data holding the
    // former name would no longer match.
    return std::array{IFLY_ENUM_ENTRY(T, JetFigther), IFLY_ENUM_ENTRY(T, Transport),
                      IFLY_ENUM_ENTRY(T, Helicopter)};
}
constexpr auto EnumNames(IFLY::Mode) {
    using T = IFLY::Mode;
    // Entries follow the enum's order, so position and value agree: TakeOff is 4 and stands at
    // index 4. Keep this when inserting a mode.
    return std::array{IFLY_ENUM_ENTRY(T, Idle),     IFLY_ENUM_ENTRY(T, Waypoint),
                      IFLY_ENUM_ENTRY(T, Combat),   IFLY_ENUM_ENTRY(T, Turn),
                      IFLY_ENUM_ENTRY(T, TakeOff),  IFLY_ENUM_ENTRY(T, Land),
                      IFLY_ENUM_ENTRY(T, EngineOff)};
}
constexpr auto EnumNames(IFLY::TargetType) {
    using T = IFLY::TargetType;
    return std::array{IFLY_ENUM_ENTRY(T, None), IFLY_ENUM_ENTRY(T, Static),
                      IFLY_ENUM_ENTRY(T, Dynamic)};
}
constexpr auto EnumNames(IFLY::weapon) {
    using T = IFLY::weapon;
    return std::array{IFLY_ENUM_ENTRY(T, None), IFLY_ENUM_ENTRY(T, Gun),
                      IFLY_ENUM_ENTRY(T, Rockets), IFLY_ENUM_ENTRY(T, Missiles),
                      IFLY_ENUM_ENTRY(T, Bombs)};
}
constexpr auto EnumNames(IFLY::Rays) {
    using T = IFLY::Rays;
    return std::array{IFLY_ENUM_ENTRY(T, No), IFLY_ENUM_ENTRY(T, Yes)};
}
constexpr auto EnumNames(IFLY::RotorAngle) {
    using T = IFLY::RotorAngle;
    return std::array{IFLY_ENUM_ENTRY(T, X), IFLY_ENUM_ENTRY(T, Y), IFLY_ENUM_ENTRY(T, Z)};
}
#undef IFLY_ENUM_ENTRY

}  // namespace IFly
