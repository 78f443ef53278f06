/*
 * Tracks playback as three flags and a simulation clock, without making any particles. The public
 * controls fan out through ForEach to one system or a whole hierarchy, and Advance moves the
 * clock, ends emission and later ends playback. Enabling registers the system for the particle
 * phase and disabling removes it, so the clock depends on that registration.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"

namespace engine {

namespace detail {
void LogParticlePlay(ParticlePlayEntry entry);
}

// Playback state and registryIndex keep their defaults, so a copy of a registered system does not
// claim the original's slot.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), main_(other.main_), emission_(other.emission_), shape_(other.shape_) {}

ParticleSystem::~ParticleSystem() {
    if (registryIndex >= 0) detail::UnregisterFromParticles(*this);
}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    // A system without a game object has no hierarchy to search and acts on itself alone.
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (const auto& system : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (system) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) { s.StopOne(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (s.playing_) s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // A system that still emits is left as it is; only one in its fading tail ends here.
        if (s.playing_ && !s.emitting_) s.End();
    });
}

void ParticleSystem::PlayOne() {
    // Logged before the early return below, so a call that changes nothing is recorded too.
    detail::LogParticlePlay(
        {gameObject() ? gameObject()->name() : name(), Time::frameCount(), Time::time()});
    // Only an emitting system resumes. One whose emission has ended restarts from time 0, even if
    // it was paused.
    if (playing_ && emitting_) {
        paused_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    emitting_ = true;
    time_ = 0;
    emissionEnd_ = 0;
    startFrame_ = Time::frameCount();
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    if (!playing_) return;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        End();
        return;
    }
    // A second Stop must not move emissionEnd_, or it would prolong the tail.
    if (emitting_) {
        emitting_ = false;
        emissionEnd_ = time_;
    }
}

void ParticleSystem::End() {
    // time_ is left alone, so time() keeps its last value until the next start.
    playing_ = paused_ = emitting_ = false;
}

void ParticleSystem::Advance() {
    if (!playing_ || paused_ || startFrame_ == Time::frameCount()) return;
    const auto& clock = Clock();
    const double dt = main_.useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    // A NaN or infinite speed counts as 0, and the max below stops a negative speed from running
    // the clock backwards.
    const double speed = std::isfinite(main_.simulationSpeed) ? main_.simulationSpeed : 0.0;
    time_ += dt * std::max(speed, 0.0);
    if (emitting_ && !main_.loop && time_ >= main_.duration) {
        emitting_ = false;
        // Uses the duration, not time_, so a late frame does not lengthen the tail. With duration
        // 5, lifetime 5 and a frame landing at 5.1, the system ends at 10, not 10.1.
        emissionEnd_ = main_.duration;
    }
    if (!emitting_ && time_ >= emissionEnd_ + std::max(main_.startLifetime, 0.0f)) End();
}

void ParticleSystem::OnEnable() {
    detail::RegisterForParticles(*this);
    if (main_.playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    detail::UnregisterFromParticles(*this);
    End();
}

void ParticleSystem::Describe(Describer& d) {
    d.Field("startColor", main_.startColor)
        .Field("startLifetime", main_.startLifetime)
        .Field("startSize", main_.startSize)
        .Field("startSpeed", main_.startSpeed)
        .Field("duration", main_.duration)
        .Field("loop", main_.loop)
        .Field("simulationSpeed", main_.simulationSpeed)
        .Field("useUnscaledTime", main_.useUnscaledTime)
        .Field("playOnAwake", main_.playOnAwake)
        .Field("emissionEnabled", emission_.enabled)
        .Field("rateOverTime", emission_.rateOverTime)
        .Field("shapeRadius", shape_.radius);
}

}  // namespace engine
