#pragma once
// Stand-in for the projectile action-camera package. One `ActionCameraHolder`
// in the scene is the package's global holder: it offers an environment with
// a wind vector and an action camera, each of which may be absent. The action
// camera hands out one preset, or none. A preset receives the projectile's
// notices (shot, first detection, target detection, destroyed) and records
// them with the base distance in force at that moment; the real package would
// cut to a slow-motion shot here. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "platform/core/RecentCalls.h"

namespace platform {

enum class PresetNoticeKind { Shot = 0, FirstDetect = 1, TargetDetect = 2, Destroy = 3 };

constexpr auto EnumNames(PresetNoticeKind) {
    return std::array{
        engine::EnumEntry<PresetNoticeKind>{PresetNoticeKind::Shot, "Shot"},
        engine::EnumEntry<PresetNoticeKind>{PresetNoticeKind::FirstDetect, "FirstDetect"},
        engine::EnumEntry<PresetNoticeKind>{PresetNoticeKind::TargetDetect, "TargetDetect"},
        engine::EnumEntry<PresetNoticeKind>{PresetNoticeKind::Destroy, "Destroy"}};
}

struct PresetNotice {
    PresetNoticeKind kind = PresetNoticeKind::Shot;
    engine::Ref<engine::GameObject> projectile;  // empty for Destroy
    engine::Ref<engine::Component> reaction;     // detections only
    engine::Vector3 point{};                     // detections only
    float baseDistance = 0.0f;
};

/// Shared: a projectile keeps the preset it was handed for its whole flight.
class ActionCameraPreset {
public:
    float baseDistance = 0.0f;

    void OnShot(const engine::Ref<engine::GameObject>& projectile);
    void OnFirstDetect(const engine::Ref<engine::GameObject>& projectile,
                       const engine::Ref<engine::Component>& reaction, engine::Vector3 point);
    void OnTargetDetect(const engine::Ref<engine::GameObject>& projectile,
                        const engine::Ref<engine::Component>& reaction, engine::Vector3 point);
    void OnDestroy();

    /// The recent notices (see RecentCalls), oldest first.
    [[nodiscard]] const std::vector<PresetNotice>& notices() const { return notices_.Calls(); }

private:
    void Record(PresetNotice notice);

    RecentCalls<PresetNotice> notices_;
};

struct ActionEnvironment {
    engine::Vector3 wind{};
};

class ActionCamera {
public:
    ActionCamera();

    /// The preset handed to a new projectile; null when the camera has none.
    [[nodiscard]] std::shared_ptr<ActionCameraPreset> GetPreset() const { return preset_; }
    void SetPreset(std::shared_ptr<ActionCameraPreset> preset) { preset_ = std::move(preset); }

    void LookAt(engine::Ref<engine::Transform> target) { lookAt_ = std::move(target); }
    [[nodiscard]] const engine::Ref<engine::Transform>& lookAt() const { return lookAt_; }

private:
    std::shared_ptr<ActionCameraPreset> preset_;
    engine::Ref<engine::Transform> lookAt_;
};

class ActionCameraHolder : public engine::Component {
public:
    /// The holder of the loaded scenes; empty when the package is not in the scene.
    [[nodiscard]] static engine::Ref<ActionCameraHolder> Find();

    /// Null when the scene's holder has no environment / no action camera.
    [[nodiscard]] ActionEnvironment* environment();
    [[nodiscard]] ActionCamera* actionCamera();

    void Describe(engine::Describer& d) override;

private:
    bool hasEnvironment_ = true;
    bool hasActionCamera_ = true;
    ActionEnvironment environment_;
    ActionCamera camera_;
};

}  // namespace platform
