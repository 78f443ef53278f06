#pragma once
// Camera impulses: short, decaying shakes raised by gameplay (recoil, blasts)
// and picked up by listeners. A source posts an impulse to the one manager;
// while it lasts it displaces a listening camera by its velocity times a
// decaying envelope times an oscillation, and reaches exactly zero when its
// duration is over. Impulses run on game time (they stall at time scale 0)
// unless the manager or their source ignores the time scale; the choice is
// fixed when the impulse is raised. Every listener hears every impulse at
// full strength (no fall-off with distance). State resets with every launch.
// Main thread only.

#include <cstddef>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ImpulseEvent {
    Vector3 position = Vector3::zero();  // where it was raised
    Vector3 velocity = Vector3::zero();  // direction and strength of the kick
    float startTime = 0.0f;              // on its own clock
    float duration = 0.2f;
    float frequency = 10.0f;  // oscillations per second
    bool realTime = false;    // unscaled clock

    /// Seconds since it was raised, on its clock.
    [[nodiscard]] float Age() const;
    [[nodiscard]] bool Expired() const { return Age() >= duration; }
    /// Displacement now; zero once expired.
    [[nodiscard]] Vector3 Displacement() const;
};

class ImpulseManager {
public:
    [[nodiscard]] static ImpulseManager& Instance();

    /// Impulses raised from now on run on unscaled time.
    [[nodiscard]] bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    void AddImpulse(const ImpulseEvent& impulse);
    /// Sum of the live impulses' displacements (expired ones are dropped).
    [[nodiscard]] Vector3 GetImpulse();
    [[nodiscard]] std::size_t ActiveImpulseCount();
    void Clear() { impulses_.clear(); }
    /// Forgets everything (a new launch).
    void Reset();

private:
    void Prune();
    std::vector<ImpulseEvent> impulses_;
    bool ignoreTimeScale_ = false;
};

/// Raises impulses: velocity = DefaultVelocity x force unless given.
class ImpulseSource final : public Component {
public:
    [[nodiscard]] Vector3 DefaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vector3 velocity) { defaultVelocity_ = velocity; }
    [[nodiscard]] float AmplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
    [[nodiscard]] float FrequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float gain) { frequencyGain_ = gain; }
    /// Seconds an impulse lasts (at least 0.01).
    [[nodiscard]] float ImpulseDuration() const { return duration_; }
    void SetImpulseDuration(float seconds);
    [[nodiscard]] bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    void GenerateImpulse() { GenerateImpulse(1.0f); }
    void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity_ * force); }
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);

    void Describe(Describer& d) override;

private:
    Vector3 defaultVelocity_{0.0f, -1.0f, 0.0f};
    float amplitudeGain_ = 1.0f;
    float frequencyGain_ = 1.0f;
    float duration_ = 0.2f;
    bool ignoreTimeScale_ = false;
};

/// Adds the current impulses to a camera's pose: as an extension of a
/// virtual camera (after the ApplyAfter stage), or on the brain's object,
/// where the brain adds it to the blended result.
class ImpulseListener final : public CameraExtension {
public:
    [[nodiscard]] float Gain() const { return gain_; }
    void SetGain(float gain) { gain_ = gain; }
    [[nodiscard]] CameraStage ApplyAfter() const { return applyAfter_; }
    void SetApplyAfter(CameraStage stage) { applyAfter_ = stage; }

    /// The displacement this listener adds now.
    [[nodiscard]] Vector3 CurrentOffset() const;

    void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                           float deltaTime) override;
    void Describe(Describer& d) override;

private:
    float gain_ = 1.0f;
    CameraStage applyAfter_ = CameraStage::Aim;
};

}  // namespace engine
