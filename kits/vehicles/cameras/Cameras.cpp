/*
 * Places two kinds of camera around a target and switches scenes on a key press. The chase camera
 * keeps no smoothing state of its own: it reads its last height and heading back from its
 * transform and moves them part of the way each frame. The orbit camera does keep state, in a
 * chain from mouse input to angles and wanted distance, then smoothed distance, wanted position
 * and smoothed position. Its Start has to run first, because it seeds that chain from where the
 * camera stands.
 */
#include "kits/vehicles/cameras/Cameras.h"

#include <limits>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace IFly {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using engine::Mathf::Clamp01;

// ---- CameraFollow ------------------------------------------------------------------

void CameraFollow::LateUpdate() {
    if (!target) return;
    auto& t = transform();
    const float dt = Time::deltaTime();
    // With Rotation off, wantedRotationAngle keeps its set value, so the camera holds one compass
    // heading however the target turns.
    if (Rotation) wantedRotationAngle = target->eulerAngles().y;
    const float wantedHeight = target->position().y + height;
    // LerpAngle takes the short way round, so 350 to 10 degrees is a turn of 20. At a damping of 3
    // and a 0.02 s frame it closes 6% of the gap; the clamp stops a long frame from overshooting.
    const float yaw = engine::Mathf::LerpAngle(t.eulerAngles().y, wantedRotationAngle,
                                               Clamp01(rotationDamping * dt));
    const float currentHeight =
        engine::Mathf::Lerp(t.position().y, wantedHeight, Clamp01(heightDamping * dt));
    Vector3 p = target->position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    // The yaw-only offset has no vertical part, so the damped height is put in separately.
    p.y = currentHeight;
    t.SetPosition(p);
    // Has to follow SetPosition, since the aim depends on the new place. It also leaves the yaw
    // that the next frame reads back as its starting point.
    t.LookAt(*target);
}

void CameraFollow::Describe(engine::Describer& d) {
    d.Field("target", target)
        .Field("distance", distance)
        .Field("height", height)
        .Field("heightDamping", heightDamping)
        .Field("rotationDamping", rotationDamping)
        .Field("Rotation", Rotation)
        .Field("wantedRotationAngle", wantedRotationAngle);
}

// ---- OrbitCamera -------------------------------------------------------------------

void OrbitCamera::Start() {
    if (!Target) return;
    // The distance found in the scene replaces the configured one, capped at DistanceMax only: a
    // camera 22 units away starts at 15, one 3 units away stays at 3.
    Distance = std::min(Vector3::Distance(transform().position(), Target->position()), DistanceMax);
    startingDistance = desiredDistance = Distance;
    mouseX = mouseY = 0;
    // Smoothing starts from the real position; otherwise the camera would sweep in from the
    // origin.
    position = transform().position();
}

void OrbitCamera::ReadInput() {
    if (engine::Input::GetMouseButton(0)) {
        mouseX += engine::Input::GetAxis("Mouse X") * X_MouseSensitivity;
        mouseY -= engine::Input::GetAxis("Mouse Y") * Y_MouseSensitivity;
    }
    while (mouseY < -360) mouseY += 360;
    while (mouseY > 360) mouseY -= 360;
    // Clamping comes after the wrap: 380 becomes 20 and is kept, where clamping first would give
    // 70.
    mouseY = engine::Mathf::Clamp(mouseY, Y_MinLimit, Y_MaxLimit);
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    // The small dead zone ignores wheel noise. A notch of 0.1 at sensitivity 5 asks for 0.5 less
    // than the current smoothed distance.
    if (wheel < -0.01f || wheel > 0.01f)
        desiredDistance = engine::Mathf::Clamp(Distance - wheel * MouseWheelSensitivity,
                                               DistanceMin, DistanceMax);
}

void OrbitCamera::LateUpdate() {
    if (!Target) return;
    ReadInput();
    const float dt = Time::deltaTime();
    const float inf = std::numeric_limits<float>::infinity();
    Distance = engine::Mathf::SmoothDamp(Distance, desiredDistance, velocityDistance,
                                         DistanceSmooth, inf, dt);
    desiredPosition =
        Target->position() + Quaternion::Euler(mouseY, mouseX, 0) * Vector3{0, 0, -Distance};
    position.x = engine::Mathf::SmoothDamp(position.x, desiredPosition.x, velX, X_Smooth, inf, dt);
    position.y = engine::Mathf::SmoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, inf, dt);
    // Uses X_Smooth like the x axis, so both horizontal axes lag equally and only height has its
    // own time.
    position.z = engine::Mathf::SmoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, inf, dt);
    transform().SetPosition(position);
    transform().LookAt(*Target);
}

// Leaves the position alone, so the camera glides back over the next frames. The pitch of 0 is
// raised to Y_MinLimit by the next ReadInput.
void OrbitCamera::Reset() {
    mouseX = mouseY = 0;
    Distance = desiredDistance = startingDistance;
}

void OrbitCamera::Describe(engine::Describer& d) {
    d.Field("Target", Target)
        .Field("FindTarget", FindTarget)
        .Field("Distance", Distance)
        .Field("DistanceMin", DistanceMin)
        .Field("DistanceMax", DistanceMax)
        .Field("X_MouseSensitivity", X_MouseSensitivity)
        .Field("Y_MouseSensitivity", Y_MouseSensitivity)
        .Field("MouseWheelSensitivity", MouseWheelSensitivity)
        .Field("Y_MinLimit", Y_MinLimit)
        .Field("Y_MaxLimit", Y_MaxLimit)
        .Field("DistanceSmooth", DistanceSmooth)
        .Field("X_Smooth", X_Smooth)
        .Field("Y_Smooth", Y_Smooth);
}

// ---- NextLevel ---------------------------------------------------------------------

void NextLevel::Update() {
    if (engine::Input::GetKeyDown("space")) engine::SceneManager::LoadScene(NextLvl);
}

void NextLevel::Describe(engine::Describer& d) {
    d.Field("NextLvl", NextLvl);
}

}  // namespace IFly
