#pragma once
// Trigger volumes and props along the route that end the run or change its
// course. Each volume reacts to any collider entering it: a mine line blows
// the player up (explosion camera, shake, "Dying") and fails the level with
// "Mine_Exploded" 3 s later, at every contact; the end of the line fails it
// with "End_Of_Line"; a car-chase line, on its first contact only, turns the
// explosion camera on whatever entered (the car), takes the gun from the
// player and 3 s later lets the player escape ("ESCAPED"). A police prop can
// be put back where it stood; a vehicle's speed field can be set by a scene
// event. Delays run on scaled game time on the WaitUtils host, so they
// outlive the trigger. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

namespace gameplay {
class splineMove;
}

namespace Controller {

class MineLine : public engine::Component {
public:
    static constexpr float kFailDelay = 3.0f;
    void OnTriggerEnter(engine::Collider& other) override;
    /// The level fails with "Mine_Exploded".
    void Fail();
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> MineExplosion;
    engine::Ref<engine::GameObject> MineTarget;
};

class EndOfLine : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void Describe(engine::Describer& /*d*/) override {}
};

class CarCameraLine : public engine::Component {
public:
    static constexpr float kEscapeDelay = 3.0f;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Scene events: the level fails with "End_Of_Line".
    void Fail();
    void Describe(engine::Describer& d) override;

    bool triggered = false;
};

class PoliceController : public engine::Component {
public:
    void OnEnable() override;
    void Start() override;
    /// Back to the pose stored when enabled, body kinematic.
    void Reset();
    void Describe(engine::Describer& d) override;

    engine::Vector3 selfPosIni{0, 0, 0};
    engine::Quaternion selfRotIni = engine::Quaternion::identity();
};

}  // namespace Controller

namespace Behaviours {

enum class VehicleType { Land = 0, Air = 1, Sea = 2 };
constexpr auto EnumNames(VehicleType) {
    using E = engine::EnumEntry<VehicleType>;
    return std::array{E{VehicleType::Land, "Land"}, E{VehicleType::Air, "Air"},
                      E{VehicleType::Sea, "Sea"}};
}

class VehicleBehaviour : public engine::Component {
public:
    void Start() override;
    /// The mover's speed field: 2 when `starter`, else 0. A running path keeps
    /// its pace until it is started again or its speed changed.
    void StartStop(bool starter);
    void Describe(engine::Describer& d) override;

    VehicleType vehicleType = VehicleType::Land;
    bool isEnemy = true;
    engine::Ref<gameplay::splineMove> vehicleMove;
};

}  // namespace Behaviours

namespace Controller {
class VehicleController : public Behaviours::VehicleBehaviour {};
}  // namespace Controller
