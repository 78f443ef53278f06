/*
 * Holds the arithmetic behind camera blends: BlendDefinition turns progress into a weight, and
 * CameraState::Lerp uses such a weight to mix two states into one that can itself be blended
 * again.
 */
#include "engine/camera/CameraState.h"

#include "engine/math/Mathf.h"

namespace engine {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    return {Mathf::Lerp(a.FieldOfView, b.FieldOfView, t),
            Mathf::Lerp(a.NearClipPlane, b.NearClipPlane, t),
            Mathf::Lerp(a.FarClipPlane, b.FarClipPlane, t), Mathf::Lerp(a.Dutch, b.Dutch, t)};
}

void LensSettings::Describe(Describer& d) {
    d.Field("FieldOfView", FieldOfView)
        .Field("NearClipPlane", NearClipPlane)
        .Field("FarClipPlane", FarClipPlane)
        .Field("Dutch", Dutch);
}

Quaternion CameraState::FinalOrientation() const {
    const Quaternion corrected = CorrectedOrientation();
    if (Lens.Dutch == 0.0f) return corrected;
    // Multiplying on the right rolls about the camera's own forward axis, not the world's.
    return corrected * Quaternion::AngleAxis(Lens.Dutch, Vector3::forward());
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.Lens = LensSettings::Lerp(a.Lens, b.Lens, t);
    // Position corrections are folded into the raw position; s keeps its default zero correction,
    // so they are not applied twice.
    s.RawPosition = Vector3::Lerp(a.FinalPosition(), b.FinalPosition(), t);
    // Dutch is left out because the blended lens carries it and FinalOrientation applies it later;
    // including it here would roll twice.
    s.RawOrientation = Quaternion::Slerp(a.CorrectedOrientation(), b.CorrectedOrientation(), t);
    s.ReferenceUp = Vector3::Slerp(a.ReferenceUp, b.ReferenceUp, t);
    s.HasLookAt = a.HasLookAt || b.HasLookAt;
    // The look-at point is not mixed: the incoming one is taken from the start if there is one.
    s.ReferenceLookAt = b.HasLookAt ? b.ReferenceLookAt : a.ReferenceLookAt;
    return s;
}

float BlendDefinition::BlendTime() const {
    return Style == BlendStyle::Cut ? 0.0f : Mathf::Max(0.0f, Time);
}

float BlendDefinition::Evaluate(float progress) const {
    const float t = Mathf::Clamp01(progress);
    // Halfway through, EaseIn gives 0.25, EaseOut 0.75, HardIn 0.125 and HardOut 0.875, while
    // EaseInOut and Linear give 0.5.
    switch (Style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case BlendStyle::Linear:
            return t;
    }
    return t;
}

void BlendDefinition::Describe(Describer& d) {
    d.Field("Style", Style).Field("Time", Time);
}

}  // namespace engine
