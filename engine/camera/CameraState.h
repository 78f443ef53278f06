#pragma once
// Value types shared by the camera rig: the lens, the pose a virtual camera
// computes each frame (its "state"), the pipeline stages extensions hook
// into, and blend definitions. All plain values; no engine objects.

#include <array>

#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Lens of a virtual camera; the brain copies it into the rendering camera.
struct LensSettings {
    float FieldOfView = 40.0f;  // vertical, degrees
    float NearClipPlane = 0.1f;
    float FarClipPlane = 5000.0f;
    float Dutch = 0.0f;  // roll about the view axis, degrees

    [[nodiscard]] static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
    void Describe(Describer& d);
};

/// Pipeline stages of a virtual camera, in the order they run. Extensions
/// are called after each one; Finalize is always the last call of a frame.
enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };
constexpr auto EnumNames(CameraStage) {
    return std::array{EnumEntry<CameraStage>{CameraStage::Body, "Body"},
                      EnumEntry<CameraStage>{CameraStage::Aim, "Aim"},
                      EnumEntry<CameraStage>{CameraStage::Noise, "Noise"},
                      EnumEntry<CameraStage>{CameraStage::Finalize, "Finalize"}};
}

/// What a virtual camera computed this frame. Stages write the raw pose;
/// noise and impulses write the corrections, which never feed back into
/// next frame's damping.
struct CameraState {
    LensSettings Lens;
    Vector3 RawPosition = Vector3::zero();
    Quaternion RawOrientation = Quaternion::identity();
    Vector3 PositionCorrection = Vector3::zero();
    Quaternion OrientationCorrection = Quaternion::identity();
    Vector3 ReferenceUp = Vector3::up();
    bool HasLookAt = false;
    Vector3 ReferenceLookAt = Vector3::zero();

    [[nodiscard]] Vector3 FinalPosition() const { return RawPosition + PositionCorrection; }
    /// Raw orientation with its correction, without the lens roll.
    [[nodiscard]] Quaternion CorrectedOrientation() const {
        return RawOrientation * OrientationCorrection;
    }
    /// Corrected orientation rolled by the lens Dutch angle.
    [[nodiscard]] Quaternion FinalOrientation() const;

    /// Blends final poses and lenses; the result carries no corrections.
    [[nodiscard]] static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// ---- blends ------------------------------------------------------------------

enum class BlendStyle {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,
    EaseOut = 3,
    HardIn = 4,
    HardOut = 5,
    Linear = 6
};
constexpr auto EnumNames(BlendStyle) {
    return std::array{EnumEntry<BlendStyle>{BlendStyle::Cut, "Cut"},
                      EnumEntry<BlendStyle>{BlendStyle::EaseInOut, "EaseInOut"},
                      EnumEntry<BlendStyle>{BlendStyle::EaseIn, "EaseIn"},
                      EnumEntry<BlendStyle>{BlendStyle::EaseOut, "EaseOut"},
                      EnumEntry<BlendStyle>{BlendStyle::HardIn, "HardIn"},
                      EnumEntry<BlendStyle>{BlendStyle::HardOut, "HardOut"},
                      EnumEntry<BlendStyle>{BlendStyle::Linear, "Linear"}};
}

/// How to blend into a camera: a style and a length in seconds. A cut, or a
/// length of 0 or less, switches at once.
struct BlendDefinition {
    BlendStyle Style = BlendStyle::EaseInOut;
    float Time = 2.0f;

    /// Seconds the blend lasts (0 for a cut).
    [[nodiscard]] float BlendTime() const;
    /// Weight of the incoming camera at `progress` (0..1, clamped).
    [[nodiscard]] float Evaluate(float progress) const;
    void Describe(Describer& d);
};

}  // namespace engine
