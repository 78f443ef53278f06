/*
 * Helpers for picking a child transform, testing layer masks, moving points ahead of a camera and
 * logging on behalf of a component. The three log methods differ only in severity and share Write,
 * which prefixes the message with the component's Text.
 */
#include "foundation/utilities/EngineExtensions.h"

#include "engine/core/Log.h"
#include "foundation/text/Format.h"

namespace {

void Write(engine::LogType type, const engine::Ref<engine::Component>& component,
           std::string_view message) {
    // The message goes in as an argument, not as part of the format, so braces inside it print as
    // they are.
    engine::Log(
        type,
        foundation::Format("[{0}]: {1}", EngineExtensions::Text(component), std::string(message)),
        {}, component.shared());
}

}  // namespace

engine::Ref<engine::Transform> EngineExtensions::RandomChild(const engine::Transform& transform) {
    const int count = transform.childCount();
    // With no children there is no index to draw, so the result is an empty Ref that callers must
    // check.
    if (count == 0) return {};
    return engine::RefTo(&transform.GetChild(Utilities::RandomIndex(count)));
}

// Only the low five bits of the layer count, which keeps the shift defined; layer 32 therefore
// tests bit 0.
bool EngineExtensions::Includes(std::int32_t mask, int layer) {
    // Tested on the unsigned mask, so layer 31 (the sign bit) counts too.
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(layer) & 31u);
    return (static_cast<std::uint32_t>(mask) & bit) != 0;
}

engine::Vector3 EngineExtensions::ProjectInFrontOfCamera(const engine::Vector3& cameraPosition,
                                                         const engine::Vector3& cameraForward,
                                                         engine::Vector3 point) {
    const float behind = engine::Vector3::Dot(cameraForward, point - cameraPosition);
    // With a unit forward, a point 2 behind (-2) moves 2.02 forward and ends 0.02 in front of the
    // camera plane; its sideways offset stays.
    if (behind <= 0) point = point - cameraForward * behind * 1.01f;
    return point;
}

void EngineExtensions::Log(const engine::Ref<engine::Component>& component,
                           std::string_view message) {
    Write(engine::LogType::Log, component, message);
}
void EngineExtensions::LogWarning(const engine::Ref<engine::Component>& component,
                                  std::string_view message) {
    Write(engine::LogType::Warning, component, message);
}
void EngineExtensions::LogError(const engine::Ref<engine::Component>& component,
                                std::string_view message) {
    Write(engine::LogType::Error, component, message);
}

std::string EngineExtensions::Text(const engine::Ref<engine::Component>& component) {
    if (!component) return "null";
    return component->name() + " (" + component->GetTypeName() + ")";
}
