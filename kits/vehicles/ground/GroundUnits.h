#pragma once
// The ground side of the vehicle kit: a tank patrolling its waypoints that
// bullets damage (`Tank`), a tank on a navigation agent (`TankMove`), a
// plain damage receiver (`Damage`), an AI turret that aims at the nearest
// tagged object and fires (`AILook`), and two path objects whose children are
// the points (`WayRoad`, `WaypointsTool`). Damage comes from collisions with
// colliders tagged "Bullet": the tank loses a fifth of the relative speed,
// the damage object all of it; at 0 health the object explodes, logs
// "<name>Dead" and is destroyed. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/navigation/NavMeshAgent.h"

namespace IFly {

class Tank : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float current = 0;
    engine::Vector3 currentAngles{0, 0, 0};
    float rotSpeed = 5;
    float speed = 5;
    float speedTmp = 0;
    float WPradius = 1;
    bool random = false;
    bool wait = false;
    float Health = 100;
    engine::Ref<engine::GameObject> Smoke;
    engine::Ref<engine::GameObject> Explode;

private:
    bool reportedNoWaypoints_ = false;
};

class Damage : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Describe(engine::Describer& d) override;

    float Health = 100;
    engine::Ref<engine::GameObject> Smoke;
    engine::Ref<engine::GameObject> Explode;
};

class TankMove : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<engine::Transform>> points;
    int destPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    bool RandomMove = false;

private:
    void GotoNextPoint();
};

class AILook : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    std::vector<std::string> TargetTag{"Enemy"};
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Transform> gun;
    engine::Ref<engine::Transform> Barrel;
    engine::Ref<engine::Transform> Out;
    engine::Vector3 eulerAngles{0, 0, 0};
    engine::Vector3 eulerAngles2{0, 0, 0};
    engine::Vector3 startPos{0, 0, 0};
    float AngleLimitUp = 45;
    float AngleLimitDn = 10;
    engine::Ref<engine::GameObject> Bullet;
    int Ammo = 100;
    float timeAIattack = 0;
    float timeAIattackTmp = 0;
    float time = 0;
    float distance = 0;
    float range = 0;
    bool Fire = false;
    engine::Ref<engine::GameObject> target;

private:
    void Aim(const engine::Vector3& targetPosition);
    void Rest();
    void FireOnce();
    void FindTarget();
};

/// A road: its children, in order, are the points.
class WayRoad : public engine::Component {
public:
    void Start() override;
    void Next() {}
    void Describe(engine::Describer& d) override;

    engine::Color colorRoad{0, 1, 0, 0.5f};
    bool ShowLines = false;
    std::vector<engine::Ref<engine::Transform>> waypoints;
};

class WaypointsTool : public engine::Component {
public:
    void Start() override;
    void Next() {}
    void Describe(engine::Describer& d) override;

    engine::Color color{0, 1, 0, 0.5f};
    std::vector<engine::Ref<engine::Transform>> waypoints;
};

}  // namespace IFly
