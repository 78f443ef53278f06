#pragma once
// Engine-object helpers: random children, layer-mask tests, projecting points
// behind a camera onto the screen, component-tagged log lines and child
// component look-ups. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/utilities/RandomIndex.h"

class EngineExtensions {
public:
    // ---- hierarchy ----
    /// A uniformly random direct child; none without children.
    [[nodiscard]] static engine::Ref<engine::Transform> RandomChild(
        const engine::Transform& transform);
    /// The T on child `index` of `parent`; false (and none) outside 0..childCount-1.
    template <class T>
    static bool TryGetComponentInChildrenAt(const engine::Transform& parent, int index,
                                            engine::Ref<T>& child);
    template <class T>
    static bool TryGetComponentInChildrenAt(const engine::Component& parent, int index,
                                            engine::Ref<T>& child);
    /// The T on a random direct child; false (and none) without children.
    template <class T>
    static bool TryGetComponentInRandomChild(const engine::Component& parent,
                                             engine::Ref<T>& child);

    // ---- layers ----
    /// Whether `layer` (taken modulo 32) is set in `mask`; every layer 0-31 counts.
    [[nodiscard]] static bool Includes(std::int32_t mask, int layer);

    // ---- cameras ----
    /// `point`, moved in front of the camera plane when it lies on or behind
    /// it: by 1.01 times its distance behind, so it ends 1 percent of that
    /// distance in front.
    [[nodiscard]] static engine::Vector3 ProjectInFrontOfCamera(
        const engine::Vector3& cameraPosition, const engine::Vector3& cameraForward,
        engine::Vector3 point);
    /// The screen point of `point` for `camera`, placed in front of the camera
    /// first (target indicators mark targets behind the camera this way).
    /// Camera: any type with transform() and WorldToScreenPoint(Vector3).
    template <class Camera>
    [[nodiscard]] static engine::Vector2 WorldToScreenPointProjected(const Camera& camera,
                                                                     const engine::Vector3& point);

    // ---- log ----
    /// "[<component>]: <message>" at the plain, warning or error level.
    static void Log(const engine::Ref<engine::Component>& component, std::string_view message);
    static void LogWarning(const engine::Ref<engine::Component>& component,
                           std::string_view message);
    static void LogError(const engine::Ref<engine::Component>& component, std::string_view message);
    /// A component's text form: "<object name> (<type>)"; "null" once destroyed.
    [[nodiscard]] static std::string Text(const engine::Ref<engine::Component>& component);
};

// ---------------------------------------------------------------------------

template <class T>
bool EngineExtensions::TryGetComponentInChildrenAt(const engine::Transform& parent, int index,
                                                   engine::Ref<T>& child) {
    if (index < 0 || index >= parent.childCount()) {
        child = {};
        return false;
    }
    child = parent.GetChild(index).template GetComponent<T>();
    return static_cast<bool>(child);
}

template <class T>
bool EngineExtensions::TryGetComponentInChildrenAt(const engine::Component& parent, int index,
                                                   engine::Ref<T>& child) {
    return TryGetComponentInChildrenAt(parent.transform(), index, child);
}

template <class T>
bool EngineExtensions::TryGetComponentInRandomChild(const engine::Component& parent,
                                                    engine::Ref<T>& child) {
    child = {};
    auto picked = RandomChild(parent.transform());
    if (!picked) return false;
    child = picked->template GetComponent<T>();
    return static_cast<bool>(child);
}

template <class Camera>
engine::Vector2 EngineExtensions::WorldToScreenPointProjected(const Camera& camera,
                                                              const engine::Vector3& point) {
    const auto& t = camera.transform();
    const auto screen =
        camera.WorldToScreenPoint(ProjectInFrontOfCamera(t.position(), t.forward(), point));
    return engine::Vector2{screen.x, screen.y};
}
