/*
 * Computes a camera's pose for the frame by passing one CameraState through body, aim and noise,
 * with the extensions called in between. The object's transform supplies the starting pose and,
 * when the camera has a target or rides a dolly, receives the raw result, so it also serves as the
 * memory that most damping starts from. A flag records whether that earlier pose may be used;
 * while it is clear, the next update jumps straight to its goal. Enabling a camera enters it in
 * the shared registry with a fresh activation number, and disabling takes it out.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Fraction of a gap closed in `dt`: 99% of it within `dampTime` seconds.
// No damping time closes it at once; no time passing closes none of it.
float Damp(float gap, float dampTime, float dt) {
    // A negative dt is the pipeline's mark for having no earlier pose. This test comes before the
    // zero check, so an undamped axis still follows its target while time stands still.
    if (dt < 0.0f || dampTime <= 1e-4f) return gap;
    if (dt == 0.0f) return 0.0f;
    constexpr float kLn100 = 4.60517019f;
    // The exponential makes the result independent of frame rate: two steps of 0.25 s close as
    // much as one of 0.5 s. A gap of 10 with dampTime 1 and dt 0.5 closes by 10 * (1 - 0.1) = 9.
    return gap * (1.0f - std::exp(-kLn100 * dt / dampTime));
}

// Turns the gap into the frame's axes so that each axis can have its own damping time, then turns
// the damped step back to world space.
Vector3 DampInFrame(Vector3 gap, Quaternion frame, Vector3 dampTimes, float dt) {
    const Vector3 local = Quaternion::Inverse(frame) * gap;
    const Vector3 damped{Damp(local.x, dampTimes.x, dt), Damp(local.y, dampTimes.y, dt),
                         Damp(local.z, dampTimes.z, dt)};
    return frame * damped;
}

Quaternion LookFrom(Vector3 from, Vector3 to, Vector3 up, Quaternion fallback) {
    const Vector3 dir = to - from;
    // Points closer than 1e-4 units give no usable direction, so the caller's orientation is kept.
    if (dir.sqrMagnitude() < 1e-8f) return fallback;
    return Quaternion::LookRotation(dir, up);
}

// A smooth, repeatable signal in -1..1 per axis (two incommensurate sines).
Vector3 NoiseSignal(float t) {
    constexpr float kTwoPi = 2.0f * Mathf::PI;
    // The weights 0.6 and 0.4 sum to 1, which bounds the signal. Each axis has its own phase and
    // ratio so that the three do not move in step.
    const auto axis = [t](float phase, float ratio) {
        return 0.6f * std::sin(kTwoPi * t + phase) +
               0.4f * std::sin(kTwoPi * ratio * t + 2.0f * phase);
    };
    return {axis(0.0f, 2.31f), axis(1.7f, 1.93f), axis(3.1f, 2.71f)};
}

}  // namespace

// ---- stage records ---------------------------------------------------------------

void ThirdPersonFollow::Describe(Describer& d) {
    d.Field("Damping", Damping)
        .Field("ShoulderOffset", ShoulderOffset)
        .Field("VerticalArmLength", VerticalArmLength)
        .Field("CameraSide", CameraSide)
        .Field("CameraDistance", CameraDistance);
}

void TrackedDolly::Describe(Describer& d) {
    d.Field("Path", Path)
        .Field("PathPosition", PathPosition)
        .Field("PositionUnits", PositionUnits)
        .Field("PathOffset", PathOffset)
        .Field("XDamping", XDamping)
        .Field("YDamping", YDamping)
        .Field("ZDamping", ZDamping)
        .Field("AutoDolly", AutoDolly);
}

void Transposer::Describe(Describer& d) {
    d.Field("Binding", Binding)
        .Field("FollowOffset", FollowOffset)
        .Field("XDamping", XDamping)
        .Field("YDamping", YDamping)
        .Field("ZDamping", ZDamping);
}

void FramingTransposer::Describe(Describer& d) {
    d.Field("TrackedObjectOffset", TrackedObjectOffset)
        .Field("CameraDistance", CameraDistance)
        .Field("XDamping", XDamping)
        .Field("YDamping", YDamping)
        .Field("ZDamping", ZDamping);
}

void Orbit::Describe(Describer& d) {
    d.Field("Height", Height).Field("Radius", Radius);
}

void FreeLook::Describe(Describer& d) {
    d.Field("XAxisValue", XAxisValue)
        .Field("YAxisValue", YAxisValue)
        .Field("TopRig", TopRig)
        .Field("MiddleRig", MiddleRig)
        .Field("BottomRig", BottomRig);
}

void Composer::Describe(Describer& d) {
    d.Field("TrackedObjectOffset", TrackedObjectOffset)
        .Field("HorizontalDamping", HorizontalDamping)
        .Field("VerticalDamping", VerticalDamping);
}

void NoiseSettings::Describe(Describer& d) {
    d.Field("AmplitudeGain", AmplitudeGain)
        .Field("FrequencyGain", FrequencyGain)
        .Field("PositionAmplitude", PositionAmplitude)
        .Field("RotationAmplitude", RotationAmplitude)
        .Field("Frequency", Frequency);
}

// Does nothing, so an extension that has no work in the pipeline need not override it.
void CameraExtension::PostPipelineStage(VirtualCamera& /*camera*/, CameraStage /*stage*/,
                                        CameraState& /*state*/, float /*deltaTime*/) {}

// ---- selection and access -----------------------------------------------------------

CameraKind VirtualCamera::Kind() const {
    return body_ == BodyType::FreeLook ? CameraKind::FreeLook : CameraKind::Single;
}

void VirtualCamera::SetBody(BodyType body) {
    // The old body's pose is no starting point for the new one, so a real change makes the next
    // update jump. Setting the same body again keeps the damping going.
    if (body != body_) previousValid_ = false;
    body_ = body;
}

// This getter and those below return a record only while its stage is selected. The records stay
// stored either way, so settings survive a switch to another stage and back.
ThirdPersonFollow* VirtualCamera::GetThirdPersonFollow() {
    return body_ == BodyType::ThirdPersonFollow ? &thirdPerson_ : nullptr;
}
TrackedDolly* VirtualCamera::GetTrackedDolly() {
    return body_ == BodyType::TrackedDolly ? &dolly_ : nullptr;
}
Transposer* VirtualCamera::GetTransposer() {
    return body_ == BodyType::Transposer ? &transposer_ : nullptr;
}
FramingTransposer* VirtualCamera::GetFramingTransposer() {
    return body_ == BodyType::FramingTransposer ? &framing_ : nullptr;
}
FreeLook* VirtualCamera::GetFreeLook() {
    return body_ == BodyType::FreeLook ? &freeLook_ : nullptr;
}
Composer* VirtualCamera::GetComposer() {
    return aim_ == AimType::Composer ? &composer_ : nullptr;
}
NoiseSettings* VirtualCamera::GetNoise() {
    return noiseEnabled_ ? &noise_ : nullptr;
}

void VirtualCamera::OnEnable() {
    auto& reg = detail::Cameras();
    // Removing an existing entry first keeps the camera from being listed twice.
    detail::EraseFrom(reg.virtualCameras, this);
    reg.virtualCameras.push_back(RefTo(this));
    activation_ = ++reg.activationCounter;
    // The targets may have moved far while the camera was off, so it must not glide in from its
    // old pose.
    previousValid_ = false;
}

void VirtualCamera::OnDisable() {
    detail::EraseFrom(detail::Cameras().virtualCameras, this);
}

// ---- pipeline ---------------------------------------------------------------------

void VirtualCamera::UpdateCameraState(Vector3 worldUp, float deltaTime) {
    // Both conditions are needed: a camera whose damping was reset after it ran may run again in
    // the same frame.
    if (lastUpdateFrame_ == Time::frameCount() && previousValid_) return;
    lastUpdateFrame_ = Time::frameCount();
    // Without a valid earlier pose the caller's time is replaced by -1, which the stages read as
    // "do not damp".
    const float dt = previousValid_ ? deltaTime : -1.0f;

    CameraState state;
    state.Lens = lens_;
    state.ReferenceUp = worldUp;
    // For a camera with a target this is normally the pose written back by its last update. Code
    // that moves the object in between therefore shifts the point from which damping starts.
    state.RawPosition = transform().position();
    state.RawOrientation = transform().rotation();
    if (lookAt_) {
        state.HasLookAt = true;
        // The composer's offset is added in world axes and does not turn with the target.
        state.ReferenceLookAt =
            lookAt_->position() +
            (aim_ == AimType::Composer ? composer_.TrackedObjectOffset : Vector3::zero());
    }

    const auto extensions = GetComponents<CameraExtension>();  // once for the four stages
    // The order matters: aim looks from the position that body has just set, and noise shakes
    // along the axes that aim has just turned.
    RunBody(state, dt);
    RunExtensions(extensions, CameraStage::Body, state, dt);
    RunAim(state, dt);
    RunExtensions(extensions, CameraStage::Aim, state, dt);
    RunNoise(state, dt);
    RunExtensions(extensions, CameraStage::Noise, state, dt);
    RunExtensions(extensions, CameraStage::Finalize, state, dt);

    // The object moves with its camera, so scene code reads where it is.
    if (follow_ || lookAt_ || body_ == BodyType::TrackedDolly)
        transform().SetPositionAndRotation(state.RawPosition, state.RawOrientation);
    // Corrections are kept in the stored state but not in the transform, so noise does not leak
    // into the next frame's starting pose.
    state_ = state;
    previousValid_ = true;
}

void VirtualCamera::RunBody(CameraState& state, float dt) {
    const bool damp = dt >= 0.0f;
    switch (body_) {
        case BodyType::None:
            return;
        case BodyType::ThirdPersonFollow: {
            if (!follow_) return;
            const ThirdPersonFollow& s = thirdPerson_;
            const Quaternion heading = follow_->rotation();
            const Vector3 target = follow_->position();
            // Here the followed point is damped rather than the camera, so the camera lags behind
            // the target's movement but swings round with its rotation at once.
            dampedFollow_ =
                damp ? dampedFollow_ + DampInFrame(target - dampedFollow_, heading, s.Damping, dt)
                     : target;
            // With ShoulderOffset.x at 0.5, CameraSide 0 gives -0.5, 0.5 gives 0 and 1 gives 0.5.
            const Vector3 shoulder{
                Mathf::Lerp(-s.ShoulderOffset.x, s.ShoulderOffset.x, s.CameraSide),
                s.ShoulderOffset.y, s.ShoulderOffset.z};
            const Vector3 hand = dampedFollow_ + heading * shoulder +
                                 heading * Vector3{0.0f, s.VerticalArmLength, 0.0f};
            state.RawPosition = hand - heading * Vector3::forward() * s.CameraDistance;
            state.RawOrientation = heading;
            return;
        }
        case BodyType::TrackedDolly: {
            TrackedDolly& s = dolly_;
            if (!s.Path) return;
            // The nearest point overwrites the stored PathPosition, so a value set by hand lasts
            // only while AutoDolly is off or there is no Follow target.
            if (s.AutoDolly && follow_)
                s.PathPosition = s.Path->FindClosestPoint(follow_->position(), s.PositionUnits);
            s.PathPosition = s.Path->StandardizeUnit(s.PathPosition, s.PositionUnits);
            // The path's orientation only turns the offset and the damping axes; the camera's own
            // orientation is left for the aim stage.
            const Quaternion frame = s.Path->EvaluateOrientation(s.PathPosition, s.PositionUnits);
            const Vector3 target =
                s.Path->EvaluatePosition(s.PathPosition, s.PositionUnits) + frame * s.PathOffset;
            state.RawPosition =
                damp ? state.RawPosition + DampInFrame(target - state.RawPosition, frame,
                                                       {s.XDamping, s.YDamping, s.ZDamping}, dt)
                     : target;
            return;
        }
        case BodyType::Transposer: {
            if (!follow_) return;
            const Transposer& s = transposer_;
            // The frame serves both the offset and the damping, so with WorldSpace the damping
            // times apply to the world axes as well.
            const Quaternion frame =
                s.Binding == BindingMode::WorldSpace ? Quaternion::identity() : follow_->rotation();
            const Vector3 target = follow_->position() + frame * s.FollowOffset;
            state.RawPosition =
                damp ? state.RawPosition + DampInFrame(target - state.RawPosition, frame,
                                                       {s.XDamping, s.YDamping, s.ZDamping}, dt)
                     : target;
            return;
        }
        case BodyType::FramingTransposer: {
            if (!follow_) return;
            const FramingTransposer& s = framing_;
            // Aim has not run yet, so this is the view direction the camera came into the frame
            // with. The body moves the camera along it and never turns it.
            const Quaternion frame = state.RawOrientation;
            const Vector3 target = follow_->position() + s.TrackedObjectOffset -
                                   frame * Vector3::forward() * s.CameraDistance;
            state.RawPosition =
                damp ? state.RawPosition + DampInFrame(target - state.RawPosition, frame,
                                                       {s.XDamping, s.YDamping, s.ZDamping}, dt)
                     : target;
            return;
        }
        case BodyType::FreeLook: {
            if (!follow_) return;
            const FreeLook& s = freeLook_;
            const float y = Mathf::Clamp01(s.YAxisValue);
            // Each half of the 0..1 range blends two neighbouring rigs. With the default rigs, y
            // 0.25 gives t 0.5 between bottom and middle: height 1.45 and radius 2.15. At exactly
            // 0.5 the upper pair is used with t 0, which is the middle rig, so there is no jump.
            const Orbit& low = y < 0.5f ? s.BottomRig : s.MiddleRig;
            const Orbit& high = y < 0.5f ? s.MiddleRig : s.TopRig;
            const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
            const float height = Mathf::Lerp(low.Height, high.Height, t);
            const float radius = Mathf::Lerp(low.Radius, high.Radius, t);
            const Vector3 target = follow_->position();
            // The orbit is set without damping and ignores the target's rotation. At XAxisValue 0
            // the camera sits on the negative z side of the target.
            state.RawPosition = target + Quaternion::AngleAxis(s.XAxisValue, state.ReferenceUp) *
                                             Vector3{0.0f, height, -radius};
            // RunAim returns at once when there is no aim stage, so the orbit has to turn the
            // camera itself.
            if (aim_ == AimType::None)
                state.RawOrientation =
                    LookFrom(state.RawPosition, target, state.ReferenceUp, state.RawOrientation);
            return;
        }
    }
}

void VirtualCamera::RunAim(CameraState& state, float dt) {
    if (aim_ == AimType::None || !state.HasLookAt) return;
    // If the camera sits on its look-at point, the current orientation is the goal and nothing
    // turns.
    const Quaternion desired =
        LookFrom(state.RawPosition, state.ReferenceLookAt, state.ReferenceUp, state.RawOrientation);
    if (aim_ == AimType::HardLookAt || dt < 0.0f) {
        state.RawOrientation = desired;
        return;
    }
    // Pitch and yaw are damped apart so that each can have its own time. DeltaAngle takes the
    // short way round: from 350 to 10 degrees is a turn of 20, not -340.
    const Vector3 current = state.RawOrientation.eulerAngles();
    const Vector3 goal = desired.eulerAngles();
    const float pitch =
        current.x + Damp(Mathf::DeltaAngle(current.x, goal.x), composer_.VerticalDamping, dt);
    const float yaw =
        current.y + Damp(Mathf::DeltaAngle(current.y, goal.y), composer_.HorizontalDamping, dt);
    // Roll is set to 0, so a damped turn drops any roll the object had.
    state.RawOrientation = Quaternion::Euler(pitch, yaw, 0.0f);
}

void VirtualCamera::RunNoise(CameraState& state, float dt) {
    if (!noiseEnabled_) return;
    const NoiseSettings& s = noise_;
    // The phase is accumulated rather than computed from total time, so changing a frequency
    // changes the speed without a jump in the shake. It also advances while the amplitude gain is
    // 0.
    if (dt > 0.0f) noiseTime_ += dt * s.FrequencyGain * s.Frequency;
    if (s.AmplitudeGain == 0.0f) return;
    const Vector3 signal = NoiseSignal(noiseTime_);
    // The shake follows the camera's own axes and is added to the corrections that earlier
    // extensions may have left.
    state.PositionCorrection +=
        state.RawOrientation * Vector3::Scale(s.PositionAmplitude, signal) * s.AmplitudeGain;
    const Vector3 angles = Vector3::Scale(s.RotationAmplitude, signal) * s.AmplitudeGain;
    state.OrientationCorrection = state.OrientationCorrection * Quaternion::Euler(angles);
}

void VirtualCamera::RunExtensions(const std::vector<Ref<CameraExtension>>& extensions,
                                  CameraStage stage, CameraState& state, float dt) {
    // Extensions get 0 in place of the negative mark, so they cannot tell a fresh start from a
    // pause by the time alone.
    const float reported = Mathf::Max(0.0f, dt);
    // The list was gathered before the first stage, so each entry is checked again in case an
    // earlier call destroyed or disabled it.
    for (const auto& extension : extensions)
        if (extension && extension->enabled())
            extension->PostPipelineStage(*this, stage, state, reported);
}

// Covers the settings of every stage, selected or not, and leaves out the damping and noise
// progress.
void VirtualCamera::Describe(Describer& d) {
    d.Field("Priority", priority_)
        .Field("Follow", follow_)
        .Field("LookAt", lookAt_)
        .Field("Lens", lens_)
        .Field("Body", body_)
        .Field("ThirdPersonFollow", thirdPerson_)
        .Field("TrackedDolly", dolly_)
        .Field("Transposer", transposer_)
        .Field("FramingTransposer", framing_)
        .Field("FreeLook", freeLook_)
        .Field("Aim", aim_)
        .Field("Composer", composer_)
        .Field("NoiseEnabled", noiseEnabled_)
        .Field("Noise", noise_);
}

}  // namespace engine
