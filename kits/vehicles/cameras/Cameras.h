#pragma once
// The demo scenes' cameras and level key: a damped chase camera
// (`CameraFollow`), a mouse-driven orbit camera (`OrbitCamera`, critically
// damped) and a key that loads the next scene (`NextLevel`: space loads the
// build index `NextLvl` in place of the current scene). The cameras move
// after each frame's movement (LateUpdate). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace IFly {

class CameraFollow : public engine::Component {
public:
    void LateUpdate() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    bool Rotation = false;
    float wantedRotationAngle = 0;
};

class OrbitCamera : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;
    void Reset();
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Transform> Target;
    bool FindTarget = true;
    float Distance = 10;
    float DistanceMin = 5;
    float DistanceMax = 15;
    float startingDistance = 0;
    float desiredDistance = 0;
    float mouseX = 0;
    float mouseY = 0;
    float X_MouseSensitivity = 5;
    float Y_MouseSensitivity = 5;
    float MouseWheelSensitivity = 5;
    float Y_MinLimit = 15;
    float Y_MaxLimit = 70;
    float DistanceSmooth = 0.025f;
    float velocityDistance = 0;
    engine::Vector3 desiredPosition{0, 0, 0};
    float X_Smooth = 0.05f;
    float Y_Smooth = 0.1f;
    float velX = 0;
    float velY = 0;
    float velZ = 0;
    engine::Vector3 position{0, 0, 0};

private:
    void ReadInput();
};

class NextLevel : public engine::Component {
public:
    void Update() override;
    void Describe(engine::Describer& d) override;

    int NextLvl = 0;
};

}  // namespace IFly
