// Rendering cameras: projection between world, viewport and screen, rays,
// and the main-camera lookup.

#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Ref<Camera> MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    auto go = GameObject::Create(name);
    go->SetTag(tag);
    return go->AddComponent<Camera>();
}

// The fixture does not launch by itself, because a device profile has to be set before the engine
// starts.
class CameraProjection : public testing_support::EngineTest {};

TEST_F(CameraProjection, PointStraightAheadIsTheCentreAndTheCentreRayIsForward) {
    Launch();
    auto camera = MakeCamera("Cam");
    auto& t = camera->transform();
    t.SetPosition({1.0f, 2.0f, 3.0f});
    // All three angles are non-zero, so a mistake in rotation order or a lost roll would move the
    // point away from the centre.
    t.SetRotation(Quaternion::Euler(10.0f, 30.0f, 5.0f));
    const Vector3 ahead = t.position() + t.forward() * 5.0f;

    ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 5.0f});
    // Default device screen is 1080 x 2340.
    ExpectNear(camera->WorldToScreenPoint(ahead), {540.0f, 1170.0f, 5.0f}, 1e-2f);

    const engine::Ray ray = camera->ScreenPointToRay({540.0f, 1170.0f, 0.0f});
    ExpectNear(ray.direction, t.forward());
    // The ray begins on the near plane, not at the camera's position. On the centre line that is
    // the position plus forward times the near distance.
    ExpectNear(ray.origin, t.position() + t.forward() * camera->nearClipPlane());
    ExpectNear(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}).direction, t.forward());
}

TEST_F(CameraProjection, ViewportAndWorldPointsRoundTrip) {
    Launch();
    auto camera = MakeCamera("Cam");
    camera->transform().SetPosition({-4.0f, 1.5f, 7.0f});
    camera->transform().SetRotation(Quaternion::Euler(-20.0f, 135.0f, 0.0f));
    // The points cover two opposite corners, the centre and uneven spots, at depths from 0.5 to
    // 100, so an error that depends on depth or cancels at the centre cannot hide.
    const Vector3 cases[] = {{0.0f, 0.0f, 1.0f},
                             {1.0f, 1.0f, 10.0f},
                             {0.25f, 0.8f, 3.0f},
                             {0.5f, 0.5f, 100.0f},
                             {0.9f, 0.1f, 0.5f}};
    for (const Vector3& viewport : cases) {
        SCOPED_TRACE(viewport.ToString());
        const Vector3 world = camera->ViewportToWorldPoint(viewport);
        ExpectNear(camera->WorldToViewportPoint(world), viewport);
        // A viewport point's z is its distance along the view axis.
        EXPECT_NEAR(
            Vector3::Dot(world - camera->transform().position(), camera->transform().forward()),
            viewport.z, 1e-3f);
        // This second round trip goes through pixels only and must hand the depth back unchanged
        // while x and y are scaled by the screen size and divided again.
        ExpectNear(camera->ScreenToViewportPoint(camera->ViewportToScreenPoint(viewport)),
                   viewport);
    }
}

TEST_F(CameraProjection, EdgesFollowFieldOfViewAspectAndViewportRect) {
    // The profile is read for the launch that follows, so it has to come first. 1000 by 500 pixels
    // gives an aspect of 2.
    SetDeviceProfile(R"({"screenWidth": 1000, "screenHeight": 500})");
    Launch();
    auto camera = MakeCamera("Cam");
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    const float halfHeight = std::tan(30.0f * engine::Mathf::Deg2Rad);  // fov 60 at distance 1
    // At depth 4 half the view is 4 * tan(30°), about 2.31 high, and twice that, about 4.62, wide.
    // The point lies on the top right corner, hence viewport (1, 1).
    ExpectNear(camera->WorldToViewportPoint({2.0f * halfHeight * 4.0f, halfHeight * 4.0f, 4.0f}),
               {1.0f, 1.0f, 4.0f});
    ExpectNear(camera->WorldToViewportPoint({-2.0f * halfHeight, -halfHeight, 1.0f}),
               {0.0f, 0.0f, 1.0f});

    // The right half of the screen: square, so the aspect becomes 1.
    camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    // The rect covers pixels 500 to 1000 across and 0 to 500 up. Its centre is 500 + 250 = 750 and
    // 250, so screen points include the rect's offset, while viewport points stay relative to the
    // rect.
    ExpectNear(camera->WorldToScreenPoint({0.0f, 0.0f, 3.0f}), {750.0f, 250.0f, 3.0f}, 1e-2f);
    ExpectNear(camera->WorldToViewportPoint({halfHeight * 2.0f, 0.0f, 2.0f}), {1.0f, 0.5f, 2.0f});
    // An aspect set by hand replaces the one worked out from the rect, which was 1 up to here.
    camera->SetAspect(3.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 3.0f);
}

/// Where `world` falls in `camera`'s viewport, worked out from its pose and
/// lens alone (no matrices).
Vector3 ExpectedViewportPoint(const Camera& camera, Vector3 world) {
    const auto& t = camera.transform();
    // Undoing the camera's position and then its rotation gives the point along the camera's own
    // right, up and forward axes, so local.z is the depth.
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float halfHeight = std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    // A point at the right edge has local.x equal to depth * halfHeight * aspect, which gives 0.5
    // + 0.5 = 1. The depth is a divisor, so this holds only for points in front of the camera, not
    // in its plane.
    return {0.5f + 0.5f * local.x / (local.z * halfHeight * camera.aspect()),
            0.5f + 0.5f * local.y / (local.z * halfHeight), local.z};
}

// The camera keeps its matrices while its pose and lens stay: each conversion
// below is asked before the change, so a kept stale answer would show.
TEST_F(CameraProjection, ConversionsFollowEveryChangeOfPoseAndLens) {
    // The changes add up: each entry starts from the pose and lens the earlier ones left, and the
    // expected value is read from the camera's current state. The rect comes before the set aspect
    // so that it is tried while the aspect still follows it.
    Launch();
    auto rig = GameObject::Create("Rig");
    auto camera = MakeCamera("Cam");
    // Passing false keeps the local values, so the rig's later moves and turns reach the camera
    // only through its parent. This covers a world pose that changes without the camera's own
    // transform being touched.
    camera->transform().SetParent(&rig->transform(), false);
    camera->transform().SetLocalPosition({0.0f, 1.0f, -2.0f});
    const Vector3 point{1.5f, 0.5f, 9.0f};
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the rig moves",
         [&] {
             rig->transform().SetPosition({-1.0f, 0.0f, 2.0f});
         }},
        {"the rig turns", [&] { rig->transform().SetRotation(Quaternion::Euler(0, 10, 0)); }},
        {"the camera turns",
         [&] { camera->transform().SetLocalRotation(Quaternion::Euler(-5, 0, 2)); }},
        {"the field of view", [&] { camera->SetFieldOfView(40.0f); }},
        {"the viewport rect",
         [&] {
             camera->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
         }},
        {"a set aspect", [&] { camera->SetAspect(3.0f); }},
        {"the clip planes",
         [&] {
             camera->SetNearClipPlane(1.0f);
             camera->SetFarClipPlane(50.0f);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        (void)camera->WorldToScreenPoint(point);
        // The change runs after the conversion above has filled the kept matrices. Without that
        // earlier call there would be nothing stale to detect.
        change();
        ExpectNear(camera->WorldToViewportPoint(point), ExpectedViewportPoint(*camera, point));
        const auto projection =
            engine::Matrix4x4::Perspective(camera->fieldOfView(), camera->aspect(),
                                           camera->nearClipPlane(), camera->farClipPlane());
        // The expected viewport point does not use the clip planes, so a projection kept from
        // before they changed would pass that check. Comparing all 16 elements catches it.
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera->projectionMatrix()[i], projection[i]);
    }
}

class CameraMain : public testing_support::EngineTest {};

TEST_F(CameraMain, FirstEnabledTaggedCameraOnAnActiveObject) {
    Launch();
    EXPECT_FALSE(Camera::main());
    auto untagged = MakeCamera("Untagged camera");
    EXPECT_FALSE(Camera::main()) << "a camera without the tag is never main";

    auto first = MakeCamera("First", "MainCamera");
    auto second = MakeCamera("Second", "MainCamera");
    EXPECT_TRUE(Camera::main() == first);
    // The count covers every enabled camera on an active object, tagged or not, so the untagged
    // one is included.
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->SetEnabled(false);
    EXPECT_TRUE(Camera::main() == second) << "a disabled camera does not count";
    first->SetEnabled(true);
    // First was created before second and wins again as soon as it is enabled, even though second
    // was the answer in between.
    EXPECT_TRUE(Camera::main() == first) << "scene order, not enable order";

    first->gameObject()->SetActive(false);
    EXPECT_TRUE(Camera::main() == second) << "an inactive object does not count";
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // First is made eligible again before it is destroyed. Left inactive, it would be passed over
    // for that reason and the destruction would prove nothing.
    first->gameObject()->SetActive(true);

    engine::DestroyImmediate(first->gameObject());
    EXPECT_TRUE(Camera::main() == second) << "a destroyed camera is forgotten";

    second->gameObject()->SetTag("Untagged");
    // The previous call answered second, and only its tag has changed since, so a lookup that
    // trusted its last answer would still return it.
    EXPECT_FALSE(Camera::main()) << "the cached camera is re-checked on every call";
    untagged->gameObject()->SetTag("MainCamera");
    EXPECT_TRUE(Camera::main() == untagged) << "no main camera is not cached";
}

TEST_F(CameraMain, StateIsFreshOnEveryLaunch) {
    Launch();
    auto camera = MakeCamera("Cam", "MainCamera");
    // There must be a main camera before the relaunch, or the empty answers after it would hold
    // without any reset.
    ASSERT_TRUE(Camera::main());
    Relaunch();
    EXPECT_FALSE(Camera::main());
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

}  // namespace
