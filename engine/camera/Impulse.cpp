/*
 * Turns gameplay kicks into a decaying camera offset. A source stamps an event with its velocity,
 * timing and clock and stores it in the shared manager. A listener later asks the manager for the
 * sum of what the events still contribute and adds it, scaled by its gain, to the state's position
 * correction. Displacement is worked out from the clock at each query, so nothing is stepped per
 * frame, and the queries themselves drop expired events.
 */
#include "engine/camera/Impulse.h"

#include <cmath>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

// ---- events -------------------------------------------------------------------------

float ImpulseEvent::Age() const {
    const float now = realTime ? Time::unscaledTime() : Time::time();
    // Clamped so that a start time ahead of the clock counts as age 0 instead of pushing the
    // envelope above 1.
    return Mathf::Max(0.0f, now - startTime);
}

Vector3 ImpulseEvent::Displacement() const {
    const float age = Age();
    // A duration of zero or less leaves here, before the division below.
    if (duration <= 0.0f || age >= duration) return Vector3::zero();
    const float remaining = 1.0f - age / duration;
    // With duration 0.2 and frequency 10, age 0.05 gives remaining 0.75, envelope 0.5625 and
    // cosine -1, so the offset is -0.5625 times the velocity.
    const float envelope = remaining * remaining;
    const float oscillation = std::cos(2.0f * Mathf::PI * frequency * age);
    return velocity * (envelope * oscillation);
}

// ---- manager ------------------------------------------------------------------------

ImpulseManager& ImpulseManager::Instance() {
    static ImpulseManager manager;
    static ResetOnce reset([] { manager.Reset(); });
    return manager;
}

void ImpulseManager::AddImpulse(const ImpulseEvent& impulse) {
    impulses_.push_back(impulse);
}

void ImpulseManager::Prune() {
    std::erase_if(impulses_, [](const ImpulseEvent& e) { return e.Expired(); });
}

Vector3 ImpulseManager::GetImpulse() {
    Prune();
    Vector3 sum = Vector3::zero();
    for (const auto& e : impulses_) sum += e.Displacement();
    return sum;
}

std::size_t ImpulseManager::ActiveImpulseCount() {
    Prune();
    return impulses_.size();
}

void ImpulseManager::Reset() {
    impulses_.clear();
    ignoreTimeScale_ = false;
}

// ---- source -------------------------------------------------------------------------

void ImpulseSource::SetImpulseDuration(float seconds) {
    duration_ = Mathf::Max(0.01f, seconds);
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
    GenerateImpulseAt(transform().position(), velocity);
}

void ImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    auto& manager = ImpulseManager::Instance();
    ImpulseEvent e;
    e.position = position;
    e.velocity = velocity * amplitudeGain_;
    e.duration = duration_;
    e.frequency = 10.0f * frequencyGain_;
    // The clock is settled before startTime is read, because Age() must subtract two readings of
    // the same clock.
    e.realTime = ignoreTimeScale_ || manager.IgnoreTimeScale();
    e.startTime = e.realTime ? Time::unscaledTime() : Time::time();
    manager.AddImpulse(e);
}

void ImpulseSource::Describe(Describer& d) {
    d.Field("DefaultVelocity", defaultVelocity_)
        .Field("AmplitudeGain", amplitudeGain_)
        .Field("FrequencyGain", frequencyGain_)
        .Field("ImpulseDuration", duration_)
        .Field("IgnoreTimeScale", ignoreTimeScale_);
}

// ---- listener -----------------------------------------------------------------------

Vector3 ImpulseListener::CurrentOffset() const {
    return ImpulseManager::Instance().GetImpulse() * gain_;
}

void ImpulseListener::PostPipelineStage(VirtualCamera& /*camera*/, CameraStage stage,
                                        CameraState& state, float /*deltaTime*/) {
    // The pipeline calls this for each stage, so without the test the offset would be added
    // several times a frame.
    if (stage == applyAfter_) state.PositionCorrection += CurrentOffset();
}

void ImpulseListener::Describe(Describer& d) {
    d.Field("Gain", gain_).Field("ApplyAfter", applyAfter_);
}

}  // namespace engine
