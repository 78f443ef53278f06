#pragma once
// Virtual cameras: candidate views for the brain (CameraBrain). Each carries
// a priority, optional Follow and LookAt targets, a lens and a pipeline of
// stages that compute a CameraState each frame it is needed:
//   Body (where the camera is: third-person follow, tracked dolly,
//   transposer, framing transposer, free-look orbit, or nothing) ->
//   Aim (where it looks: composer, hard look-at, or nothing) ->
//   Noise (procedural shake with amplitude and frequency gains) -> Finalize.
// CameraExtension components on the same object run after every stage and
// may edit the state. Without a target a stage leaves the pose where the
// object's transform has it; with one, the computed raw pose is written back
// to the object's transform. A camera is a candidate while it is enabled on
// an active object; among candidates the highest priority wins, ties going
// to the one activated most recently. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/camera/CameraPath.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Transform.h"

namespace engine {

class VirtualCamera;

// ---- stage settings ---------------------------------------------------------------

/// Over-the-shoulder follow: the camera hangs behind the Follow target on a
/// shoulder offset (x mirrored by CameraSide: 0 left, 1 right), a vertical
/// arm and a distance, and looks the way the target does.
struct ThirdPersonFollow {
    Vector3 Damping{0.1f, 0.5f, 0.3f};  // seconds, in the target's local axes
    Vector3 ShoulderOffset{0.5f, -0.4f, 0.0f};
    float VerticalArmLength = 0.4f;
    float CameraSide = 1.0f;
    float CameraDistance = 2.0f;
    void Describe(Describer& d);
};

/// Rides a CameraPath at PathPosition (or, with AutoDolly, at the point
/// nearest the Follow target), offset in the path's local frame.
struct TrackedDolly {
    Ref<CameraPath> Path;
    float PathPosition = 0.0f;
    PathUnits PositionUnits = PathUnits::PathUnits;
    Vector3 PathOffset = Vector3::zero();
    float XDamping = 0.0f;  // seconds, in the path's local axes
    float YDamping = 0.0f;
    float ZDamping = 1.0f;
    bool AutoDolly = false;
    void Describe(Describer& d);
};

enum class BindingMode { LockToTarget = 0, WorldSpace = 1 };
constexpr auto EnumNames(BindingMode) {
    return std::array{EnumEntry<BindingMode>{BindingMode::LockToTarget, "LockToTarget"},
                      EnumEntry<BindingMode>{BindingMode::WorldSpace, "WorldSpace"}};
}

/// Keeps a fixed offset from the Follow target (in its axes or the world's).
struct Transposer {
    BindingMode Binding = BindingMode::LockToTarget;
    Vector3 FollowOffset{0.0f, 0.0f, -10.0f};
    float XDamping = 1.0f;
    float YDamping = 1.0f;
    float ZDamping = 1.0f;
    void Describe(Describer& d);
};

/// Keeps the Follow target CameraDistance in front of the camera along the
/// camera's current view direction, damped in the camera's axes.
struct FramingTransposer {
    Vector3 TrackedObjectOffset = Vector3::zero();
    float CameraDistance = 10.0f;
    float XDamping = 1.0f;
    float YDamping = 1.0f;
    float ZDamping = 1.0f;
    void Describe(Describer& d);
};

struct Orbit {
    float Height = 0.0f;
    float Radius = 0.0f;
    void Describe(Describer& d);
};

/// Orbits the Follow target: XAxisValue turns about world up (degrees),
/// YAxisValue (0..1) moves from the bottom rig through the middle to the top.
/// Looks at the target when there is no aim stage.
struct FreeLook {
    float XAxisValue = 0.0f;
    float YAxisValue = 0.5f;
    Orbit TopRig{4.5f, 1.75f};
    Orbit MiddleRig{2.5f, 3.0f};
    Orbit BottomRig{0.4f, 1.3f};
    void Describe(Describer& d);
};

/// Turns to keep the LookAt target (plus offset) at the centre of the view,
/// with damping of the turn in seconds.
struct Composer {
    Vector3 TrackedObjectOffset = Vector3::zero();
    float HorizontalDamping = 0.5f;
    float VerticalDamping = 0.5f;
    void Describe(Describer& d);
};

/// Procedural shake: a fixed profile of amplitudes scaled by AmplitudeGain,
/// its speed scaled by FrequencyGain. Gains of 0 give no shake.
struct NoiseSettings {
    float AmplitudeGain = 1.0f;
    float FrequencyGain = 1.0f;
    Vector3 PositionAmplitude = Vector3::zero();  // world units
    Vector3 RotationAmplitude{1.0f, 1.0f, 0.5f};  // degrees
    float Frequency = 1.0f;                       // Hz at gain 1
    void Describe(Describer& d);
};

enum class BodyType {
    None = 0,
    ThirdPersonFollow = 1,
    TrackedDolly = 2,
    Transposer = 3,
    FramingTransposer = 4,
    FreeLook = 5
};
constexpr auto EnumNames(BodyType) {
    return std::array{EnumEntry<BodyType>{BodyType::None, "None"},
                      EnumEntry<BodyType>{BodyType::ThirdPersonFollow, "ThirdPersonFollow"},
                      EnumEntry<BodyType>{BodyType::TrackedDolly, "TrackedDolly"},
                      EnumEntry<BodyType>{BodyType::Transposer, "Transposer"},
                      EnumEntry<BodyType>{BodyType::FramingTransposer, "FramingTransposer"},
                      EnumEntry<BodyType>{BodyType::FreeLook, "FreeLook"}};
}

enum class AimType { None = 0, Composer = 1, HardLookAt = 2 };
constexpr auto EnumNames(AimType) {
    return std::array{EnumEntry<AimType>{AimType::None, "None"},
                      EnumEntry<AimType>{AimType::Composer, "Composer"},
                      EnumEntry<AimType>{AimType::HardLookAt, "HardLookAt"}};
}

/// What kind of rig camera this is (the director tells single cameras apart).
enum class CameraKind { Single = 0, FreeLook = 1 };
constexpr auto EnumNames(CameraKind) {
    return std::array{EnumEntry<CameraKind>{CameraKind::Single, "Single"},
                      EnumEntry<CameraKind>{CameraKind::FreeLook, "FreeLook"}};
}

// ---- extensions ---------------------------------------------------------------------

/// Base of components that adjust a virtual camera's state after its stages.
/// Only enabled extensions on the camera's own object are called.
class CameraExtension : public Component {
public:
    /// Called after each stage, then once with CameraStage::Finalize.
    /// `deltaTime` is the brain's frame time (0 when paused).
    virtual void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime);
};

// ---- the camera ---------------------------------------------------------------------

class VirtualCamera final : public Component {
public:
    // ---- selection ----
    [[nodiscard]] int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    /// Increases each time the camera becomes a candidate (recency for ties).
    [[nodiscard]] std::uint64_t ActivationSequence() const { return activation_; }
    /// Enabled on an active object.
    [[nodiscard]] bool IsCandidate() const { return isActiveAndEnabled(); }
    [[nodiscard]] CameraKind Kind() const;

    // ---- targets and lens ----
    [[nodiscard]] const Ref<Transform>& Follow() const { return follow_; }
    void SetFollow(Ref<Transform> target) { follow_ = std::move(target); }
    [[nodiscard]] const Ref<Transform>& LookAt() const { return lookAt_; }
    void SetLookAt(Ref<Transform> target) { lookAt_ = std::move(target); }
    [[nodiscard]] LensSettings& Lens() { return lens_; }
    [[nodiscard]] const LensSettings& Lens() const { return lens_; }

    // ---- stages (null when the camera does not use that stage) ----
    [[nodiscard]] BodyType Body() const { return body_; }
    void SetBody(BodyType body);
    [[nodiscard]] AimType Aim() const { return aim_; }
    void SetAim(AimType aim) { aim_ = aim; }
    [[nodiscard]] bool HasNoise() const { return noiseEnabled_; }
    void SetNoiseEnabled(bool enabled) { noiseEnabled_ = enabled; }
    [[nodiscard]] ThirdPersonFollow* GetThirdPersonFollow();
    [[nodiscard]] TrackedDolly* GetTrackedDolly();
    [[nodiscard]] Transposer* GetTransposer();
    [[nodiscard]] FramingTransposer* GetFramingTransposer();
    [[nodiscard]] FreeLook* GetFreeLook();
    [[nodiscard]] Composer* GetComposer();
    [[nodiscard]] NoiseSettings* GetNoise();

    // ---- state ----
    /// Runs the pipeline once per frame (later calls in the same frame return
    /// at once). `deltaTime` 0 holds damped motion; below 0 it disables damping.
    void UpdateCameraState(Vector3 worldUp, float deltaTime);
    [[nodiscard]] const CameraState& State() const { return state_; }
    /// The next update starts afresh, without damping (the camera just went live).
    void ResetDamping() { previousValid_ = false; }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

private:
    void RunBody(CameraState& state, float dt);
    void RunAim(CameraState& state, float dt);
    void RunNoise(CameraState& state, float dt);
    void RunExtensions(const std::vector<Ref<CameraExtension>>& extensions, CameraStage stage,
                       CameraState& state, float dt);

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    LensSettings lens_;

    BodyType body_ = BodyType::None;
    AimType aim_ = AimType::None;
    bool noiseEnabled_ = false;
    ThirdPersonFollow thirdPerson_;
    TrackedDolly dolly_;
    Transposer transposer_;
    FramingTransposer framing_;
    FreeLook freeLook_;
    Composer composer_;
    NoiseSettings noise_;

    // Per-run state (not serialised).
    CameraState state_;
    std::uint64_t activation_ = 0;
    int lastUpdateFrame_ = -1;
    bool previousValid_ = false;
    Vector3 dampedFollow_ = Vector3::zero();
    float noiseTime_ = 0.0f;
};

}  // namespace engine
