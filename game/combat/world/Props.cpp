/*
 * Moves props in three ways: swinging, pulsing and steady spinning. LoopRotator and LoopScale save
 * the pose in OnEnable, hand the motion to a tween and put the pose back in OnDisable, so
 * switching a prop off and on does not shift it. Their tweens call back through a raw pointer to
 * the component, so Cancel must run before the component goes away. Rotator turns itself in Update
 * until a contact zeroes its speeds.
 */
#include "game/combat/world/Props.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

namespace Miscellaneous {

namespace {

// Brings an angle into the range from 0 up to 360: -90 becomes 270 and 450 becomes 90.
[[nodiscard]] float Positive(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

// ---- swinging ---------------------------------------------------------------------

void LoopRotator::OnEnable() {
    const auto euler = transform().localEulerAngles();
    _localRotation = {Positive(euler.x), Positive(euler.y), Positive(euler.z)};
    Rotate();
}

void LoopRotator::OnDisable() {
    // The tween goes first, or it could overwrite the restored angles.
    Cancel();
    transform().SetLocalEulerAngles(_localRotation);
}

void LoopRotator::Rotate() {
    Cancel();
    const auto from = transform().localEulerAngles();
    // The shortest way to the target on each axis.
    const engine::Vector3 change{engine::Mathf::DeltaAngle(from.x, Angle.x),
                                 engine::Mathf::DeltaAngle(from.y, Angle.y),
                                 engine::Mathf::DeltaAngle(from.z, Angle.z)};
    // The tween runs progress_ from 0 to 1, and the angles are computed from the fixed start. From
    // 350 to an Angle of 10 the change is 20, so halfway is 360 and not a swing back through 180.
    progress_ = 0.0f;
    auto* self = this;
    tween_ = engine::Tweens::To([self] { return self->progress_; },
                                [self, from, change](const float& t) {
                                    self->progress_ = t;
                                    self->transform().SetLocalEulerAngles(from + change * t);
                                },
                                1.0f, Duration);
    tween_->SetEase(EaseType, Overshoot).SetLoops(LoopCount, Loop).SetTarget(*this);
}

void LoopRotator::Cancel() {
    // The handle is emptied after the kill, so repeated calls do nothing.
    if (tween_) tween_->Kill();
    tween_.reset();
}

void LoopRotator::Describe(engine::Describer& d) {
    d.Field("Angle", Angle)
        .Field("Duration", Duration)
        .Field("Loop", Loop)
        .Field("EaseType", EaseType)
        .Field("LoopCount", LoopCount)
        .Field("Overshoot", Overshoot);
}

// ---- pulsing -----------------------------------------------------------------------

void LoopScale::OnEnable() {
    // Taken before the tween starts, since the tween writes to this same scale.
    _startScale = transform().localScale();
    Cancel();
    StartScaleLoop();
}

void LoopScale::OnDisable() {
    Cancel();
    transform().SetLocalScale(_startScale);
}

void LoopScale::StartScaleLoop() {
    Cancel();
    auto* self = this;
    tween_ = engine::Tweens::To(
        [self] { return self->transform().localScale(); },
        [self](const engine::Vector3& s) { self->transform().SetLocalScale(s); }, Scale, Duration);
    tween_->SetEase(EaseType).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(*this);
}

void LoopScale::Cancel() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

void LoopScale::Describe(engine::Describer& d) {
    d.Field("Scale", Scale).Field("EaseType", EaseType).Field("Duration", Duration);
}

// ---- spinning ----------------------------------------------------------------------

void Rotator::Update() {
    const float dt = engine::Time::deltaTime();
    transform().Rotate(engine::Vector3{currRotSpeedX * dt, currRotSpeedY * dt, currRotSpeedZ * dt});
}

void Rotator::OnCollisionEnter(const engine::Collision& /*collision*/) {
    StopForGood();
}

void Rotator::OnTriggerEnter(engine::Collider& /*other*/) {
    StopForGood();
}

void Rotator::StopForGood() {
    // Update keeps running but turns by zero; nothing in this class restores the speeds.
    currRotSpeedX = 0.0f;
    currRotSpeedY = 0.0f;
    currRotSpeedZ = 0.0f;
}

void Rotator::Describe(engine::Describer& d) {
    d.Field("currRotSpeedX", currRotSpeedX)
        .Field("currRotSpeedY", currRotSpeedY)
        .Field("currRotSpeedZ", currRotSpeedZ);
}

}  // namespace Miscellaneous
