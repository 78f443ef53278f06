#pragma once
// Cameras: the rendering view of the scene. Headless nothing is drawn, but
// the projection is real: world, viewport and screen points convert through
// the perspective matrix, and screen points give rays. Viewport coordinates
// run 0..1 from the bottom left of the camera's rect; screen coordinates are
// pixels of the device profile's screen; a viewport or screen point's z is
// the distance in world units in front of the camera. The aspect follows the
// camera's pixel rect unless set.
//
// Camera::main() is the first enabled camera on an active object tagged
// "MainCamera" (loaded scenes, scene order). It is cached and re-checked on
// every call, and forgotten whenever any camera is enabled, disabled or
// destroyed, so calling it every frame is cheap. A tag change made while
// another camera is cached is seen at the next camera enable or disable.
// A camera keeps its view and projection matrices with the pose and lens they
// were made from and makes them again when any of these differs, so the many
// conversions of a frame through an unmoved camera share one.
// Main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
constexpr auto EnumNames(CameraClearFlags) {
    return std::array{EnumEntry<CameraClearFlags>{CameraClearFlags::Skybox, "Skybox"},
                      EnumEntry<CameraClearFlags>{CameraClearFlags::SolidColor, "SolidColor"},
                      EnumEntry<CameraClearFlags>{CameraClearFlags::Depth, "Depth"},
                      EnumEntry<CameraClearFlags>{CameraClearFlags::Nothing, "Nothing"}};
}

class Camera final : public Component {
public:
    // ---- lookup ----
    /// The main camera, or an empty Ref when none qualifies.
    [[nodiscard]] static Ref<Camera> main();
    /// Enabled cameras on active objects, in the order they were enabled.
    [[nodiscard]] static std::vector<Ref<Camera>> allCameras();
    [[nodiscard]] static int allCamerasCount();

    // ---- lens ----
    [[nodiscard]] float fieldOfView() const { return fieldOfView_; }
    /// Vertical field of view in degrees, kept within 1e-5..179.
    void SetFieldOfView(float degrees);
    [[nodiscard]] float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    [[nodiscard]] float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    /// Width over height: the pixel rect's unless set with SetAspect.
    [[nodiscard]] float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // ---- viewport ----
    /// Normalised viewport rect on the screen; clamped to 0..1.
    [[nodiscard]] Rect rect() const { return rect_; }
    void SetRect(Rect normalized);
    /// The rect in screen pixels.
    [[nodiscard]] Rect pixelRect() const;
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // ---- render state (kept for the display back end) ----
    [[nodiscard]] int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    [[nodiscard]] CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    [[nodiscard]] Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    // ---- matrices ----
    /// World to camera space; camera space looks down -z (the projection's convention).
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 projectionMatrix() const;

    // ---- conversions ----
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 position) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 position) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 position) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 position) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 position) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 position) const;
    /// Ray from the near plane through a viewport point (z ignored).
    [[nodiscard]] Ray ViewportPointToRay(Vector3 position) const;
    /// Ray from the near plane through a screen point (z ignored).
    [[nodiscard]] Ray ScreenPointToRay(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    // What the matrices are made from, compared bit for bit.
    struct Lens {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView, aspect, nearClipPlane, farClipPlane;
    };
    struct Matrices {
        Lens from;
        bool made = false;
        Matrix4x4 worldToCamera;
        Matrix4x4 projection;
    };
    [[nodiscard]] const Matrices& Made() const;

    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float aspectOverride_ = 0.0f;  // 0: follow the pixel rect
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    mutable Matrices matrices_;
};

/// A full-screen effect on a camera's object (night vision and the like).
/// Headless it is state only: whether it is there and enabled.
class ImageEffect : public Component {
public:
    void Describe(Describer& /*d*/) override {}
};

}  // namespace engine
