#pragma once
// The camera brain: sits on the rendering camera's object and, once per
// frame after LateUpdate, shows the live virtual camera. The live camera is
// the candidate with the highest priority, ties going to the most recently
// activated (see VirtualCamera). When it changes, the brain blends from what
// it showed last to the new camera over the blend the table (CustomBlends)
// gives for the pair, else over DefaultBlend; a cut or a zero-length blend
// switches at once, and so does a change with no camera to come from (the
// first camera, or the first after none was live, or after the live one was
// destroyed). A blend that
// is interrupted by another change is dropped (no finish) and the new blend
// starts from the pose shown at that moment. Blends advance on game time,
// so they stall at time scale 0, unless IgnoreTimeScale.
//
// Events, raised after the frame's pose was written (so queries answer for
// the new state): CameraActivated(to, from) on every change (from empty for
// the first camera), BlendStarted(to, from) when a blend begins,
// BlendFinished(to, from) when a blend completes. Handlers run on the main
// thread in the camera phase; a throwing handler is logged by the engine.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera/CameraBlendTable.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Camera;

/// The blend in progress.
struct CameraBlendInfo {
    Ref<VirtualCamera> From;  // the camera left (empty when it is gone)
    Ref<VirtualCamera> To;
    BlendDefinition Definition;
    float TimeInBlend = 0.0f;
    float Duration = 0.0f;
    /// Elapsed share of the blend, 0..1.
    [[nodiscard]] float Progress() const;
    /// Weight of the incoming camera after easing.
    [[nodiscard]] float Weight() const { return Definition.Evaluate(Progress()); }
};

/// State only: the rig always updates in the camera phase after LateUpdate.
enum class BrainUpdateMethod { FixedUpdate = 0, LateUpdate = 1, SmartUpdate = 2 };
constexpr auto EnumNames(BrainUpdateMethod) {
    return std::array{EnumEntry<BrainUpdateMethod>{BrainUpdateMethod::FixedUpdate, "FixedUpdate"},
                      EnumEntry<BrainUpdateMethod>{BrainUpdateMethod::LateUpdate, "LateUpdate"},
                      EnumEntry<BrainUpdateMethod>{BrainUpdateMethod::SmartUpdate, "SmartUpdate"}};
}

class CameraBrain final : public Component {
public:
    using CameraPairEvent = Event<void(Ref<VirtualCamera> to, Ref<VirtualCamera> from)>;

    // ---- queries ----
    /// The live camera (the blend's target while blending); empty when none.
    [[nodiscard]] Ref<VirtualCamera> ActiveVirtualCamera() const { return active_; }
    [[nodiscard]] bool IsBlending() const { return blend_.has_value(); }
    [[nodiscard]] std::optional<CameraBlendInfo> ActiveBlend() const;
    /// Shown now, or part of the blend in progress.
    [[nodiscard]] bool IsLive(const VirtualCamera& camera) const;
    /// The pose and lens written last.
    [[nodiscard]] const CameraState& CurrentCameraState() const { return output_; }
    /// The Camera on this object, if any.
    [[nodiscard]] Ref<Camera> OutputCamera() const;

    // ---- settings ----
    [[nodiscard]] const BlendDefinition& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(BlendDefinition blend) { defaultBlend_ = blend; }
    [[nodiscard]] const std::shared_ptr<CameraBlendTable>& CustomBlends() const {
        return customBlends_;
    }
    void SetCustomBlends(std::shared_ptr<CameraBlendTable> table) {
        customBlends_ = std::move(table);
    }
    [[nodiscard]] bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    [[nodiscard]] BrainUpdateMethod UpdateMethod() const { return updateMethod_; }
    void SetUpdateMethod(BrainUpdateMethod method) { updateMethod_ = method; }
    [[nodiscard]] Vector3 WorldUp() const { return Vector3::up(); }

    /// The blend the brain would use between two cameras (either may be empty).
    [[nodiscard]] BlendDefinition LookupBlend(const Ref<VirtualCamera>& from,
                                              const Ref<VirtualCamera>& to) const;

    // ---- events ----
    CameraPairEvent CameraActivated;
    CameraPairEvent BlendStarted;
    CameraPairEvent BlendFinished;

    /// One frame of the rig; the camera phase calls it (tests may too).
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

private:
    struct Blend {
        CameraBlendInfo info;
        Ref<VirtualCamera> source;  // followed while it stays a candidate
        bool followSource = false;
        CameraState sourceState;
    };
    struct Notice {
        enum Kind { Activated, Started, Finished } kind;
        Ref<VirtualCamera> to, from;
    };

    [[nodiscard]] float FrameDelta() const;
    [[nodiscard]] static Ref<VirtualCamera> PickLiveCamera();
    void SwitchTo(const Ref<VirtualCamera>& live, std::vector<Notice>& notices);
    void ComputeOutput(float dt);
    void WriteOutput();

    BlendDefinition defaultBlend_{BlendStyle::EaseInOut, 2.0f};
    std::shared_ptr<CameraBlendTable> customBlends_;
    bool ignoreTimeScale_ = false;
    BrainUpdateMethod updateMethod_ = BrainUpdateMethod::LateUpdate;

    Ref<VirtualCamera> active_;
    std::optional<Blend> blend_;
    CameraState output_;
    bool hasOutput_ = false;
};

}  // namespace engine
