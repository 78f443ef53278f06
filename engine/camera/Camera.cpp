/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts points between
 * world, viewport and screen. The enable, disable and destroy hooks maintain the shared registry
 * and drop the cached main camera at each change. Conversions pass through viewport space: the
 * screen functions only scale by the pixel rect and hand over to the viewport ones, which use the
 * matrices from Made. Those are rebuilt on demand, so the setters need not mark anything as
 * changed.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
CameraRegistry& Cameras() {
    // Built on first use, and before the reset hook that refers to it.
    static CameraRegistry registry;
    static ResetOnce reset([] { registry.Reset(); });
    return registry;
}
}  // namespace detail

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

// The reference is tested first, so an empty or missing entry just fails to qualify.
bool QualifiesAsMain(const Ref<Camera>& c) {
    return c && c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag);
}

Ref<Camera> FindMain() {
    auto& reg = detail::Cameras();
    std::vector<Ref<Camera>> tagged;
    for (const auto& c : reg.cameras)
        if (QualifiesAsMain(c)) tagged.push_back(c);
    // With at most one candidate the order cannot matter, which spares the scene search below.
    if (tagged.size() <= 1) return tagged.empty() ? Ref<Camera>() : tagged.front();
    // Several candidates: the first in scene order wins, as a scene search would find it.
    for (const auto& c : FindObjectsOfType<Camera>())
        if (QualifiesAsMain(c)) return c;
    // Reached when the scene search returns none of the candidates; the one enabled earliest is
    // used.
    return tagged.front();
}

void ForgetMain() {
    auto& reg = detail::Cameras();
    reg.mainCacheValid = false;
    reg.mainCache.Reset();
}

Vector2 ScreenPixels() {
    const auto& device = Engine::Get().Device();
    return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}
}  // namespace

// ---- lookup ------------------------------------------------------------------------

Ref<Camera> Camera::main() {
    auto& reg = detail::Cameras();
    // A cached camera that has been disabled or has lost its tag fails this check, which leads to
    // a new search.
    if (reg.mainCacheValid && QualifiesAsMain(reg.mainCache)) return reg.mainCache;
    reg.mainCache = FindMain();
    // An empty answer is not cached: a tag set later must still be found.
    reg.mainCacheValid = static_cast<bool>(reg.mainCache);
    return reg.mainCache;
}

// Returns a new list, so callers can enable or disable cameras while looping over it. The count
// below uses the same filter and may be lower than the registry's size.
std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (const auto& c : detail::Cameras().cameras)
        if (c) out.push_back(c);
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(allCameras().size());
}

void Camera::OnEnable() {
    auto& reg = detail::Cameras();
    // Removing first keeps a camera from being listed twice; one that is enabled again moves to
    // the end.
    detail::EraseFrom(reg.cameras, this);
    reg.cameras.push_back(RefTo(this));
    ForgetMain();
}

void Camera::OnDisable() {
    detail::EraseFrom(detail::Cameras().cameras, this);
    ForgetMain();
}

void Camera::OnDestroy() {
    detail::EraseFrom(detail::Cameras().cameras, this);
    ForgetMain();
}

// ---- lens and viewport -------------------------------------------------------------

void Camera::SetFieldOfView(float degrees) {
    // Both limits matter to the projection: the tangent of half the angle is 0 at 0 degrees and
    // unbounded at 180.
    fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

float Camera::aspect() const {
    // Zero or a negative override means the rect decides: the left half of a 1920 by 1080 screen
    // gives 960 / 1080, about 0.89. A rect without height gives 1 instead of a division by zero.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect px = pixelRect();
    return px.height > 0.0f ? px.width / px.height : 1.0f;
}

void Camera::SetRect(Rect normalized) {
    const float xMin = Mathf::Clamp01(normalized.xMin());
    const float yMin = Mathf::Clamp01(normalized.yMin());
    // The edges are clamped, not the size, so a rect reaching past the screen is cut: x 0.75 with
    // width 0.5 becomes width 0.25. Using xMin as the lower limit keeps the width from going
    // negative.
    const float xMax = Mathf::Clamp(normalized.xMax(), xMin, 1.0f);
    const float yMax = Mathf::Clamp(normalized.yMax(), yMin, 1.0f);
    rect_ = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect Camera::pixelRect() const {
    const Vector2 screen = ScreenPixels();
    return {rect_.x * screen.x, rect_.y * screen.y, rect_.width * screen.x,
            rect_.height * screen.y};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

// ---- matrices ----------------------------------------------------------------------

const Camera::Matrices& Camera::Made() const {
    // The current pose and lens are gathered on every call and compared with those of the last
    // build. Since aspect() reads the screen size, a new device size also causes a rebuild. The
    // returned reference is to the camera's own cache, which a later call may overwrite.
    const Transform& t = transform();
    const Lens lens{t.position(), t.rotation(),   fieldOfView_,
                    aspect(),     nearClipPlane_, farClipPlane_};
    // Three floats of position, four of rotation and four of lens make 11. Padding would hold
    // undefined bytes and make memcmp report differences at random.
    static_assert(sizeof(Lens) == 11 * sizeof(float), "Lens compares as plain floats");
    if (matrices_.made && std::memcmp(&lens, &matrices_.from, sizeof lens) == 0) return matrices_;
    // Scale is ignored, as for any camera; the z flip turns our forward (+z) into -z.
    // A rigid pose inverts as the opposite turn after the opposite move.
    const Quaternion back = Quaternion::Inverse(lens.rotation);
    // For an unrotated camera at (0, 0, -10), the world origin moves to (0, 0, 10), and the flip
    // in the next step makes it (0, 0, -10): ten units ahead.
    const Matrix4x4 toCamera = Matrix4x4::TRS(back * -lens.position, back, Vector3::one());
    matrices_.worldToCamera = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * toCamera;
    matrices_.projection = Matrix4x4::Perspective(lens.fieldOfView, lens.aspect, lens.nearClipPlane,
                                                  lens.farClipPlane);
    matrices_.from = lens;
    matrices_.made = true;
    return matrices_;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Made().worldToCamera;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // The inverse is not cached; it is worked out on each call.
    return worldToCameraMatrix().inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Made().projection;
}

// ---- conversions -------------------------------------------------------------------

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Matrices& m = Made();
    const Vector3 view = m.worldToCamera.MultiplyPoint3x4(position);
    // With a 90 degree field of view, a point 5 up and 10 ahead has clip y 5 and w 10, which gives
    // viewport y 0.5 * 0.5 + 0.5 = 0.75. Behind the camera w is negative, so x and y come out
    // mirrored; callers must check that the returned z is positive.
    const Vector4 clip = m.projection * Vector4::From(view, 1.0f);
    const float depthAhead = -view.z;
    // On the camera's own plane the projection is undefined: report the centre.
    if (Mathf::Abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAhead};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, depthAhead};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect px = pixelRect();
    return {px.x + position.x * px.width, px.y + position.y * px.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect px = pixelRect();
    // A rect without width or height maps to 0 on that axis rather than dividing by zero.
    const float x = px.width != 0.0f ? (position.x - px.x) / px.width : 0.0f;
    const float y = px.height != 0.0f ? (position.y - px.y) / px.height : 0.0f;
    return {x, y, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const Matrix4x4 projection = projectionMatrix();
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float z = position.z;
    // Undoes the projection with its two scale terms alone, which works because the view is
    // centred on the camera's axis. Viewport y 0.75 at z 10 with a 90 degree view gives 0.5 * 10 /
    // 1 = 5 up again. At z 0 every point lands on the camera's position.
    const Vector3 view{ndcX * z / projection.m00, ndcY * z / projection.m11, -z};
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    // The ray starts on the near plane, not at the camera, so whatever lies closer than
    // nearClipPlane_ is behind its origin.
    const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane_});
    const Vector3 onFar = ViewportToWorldPoint({position.x, position.y, farClipPlane_});
    return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Describe(Describer& d) {
    // The viewport rect and the aspect override are not described; they are set from code.
    d.Field("fieldOfView", fieldOfView_)
        .Field("nearClipPlane", nearClipPlane_)
        .Field("farClipPlane", farClipPlane_)
        .Field("depth", depth_)
        .Field("cullingMask", cullingMask_)
        .Field("clearFlags", clearFlags_)
        .Field("backgroundColor", backgroundColor_);
}

}  // namespace engine
