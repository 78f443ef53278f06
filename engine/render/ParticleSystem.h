#pragma once
// Particle systems, headless. No particles exist; the system keeps its
// modules and tracks playback in time so isPlaying/isEmitting read as on a
// device. Model:
// - Play starts (or resumes when paused) and writes an entry to the play log;
//   Play on a playing system changes nothing but is still logged.
// - Emission runs for main.duration, then ends unless main.loop; Stop ends it
//   early. The system stays playing for main.startLifetime after emission
//   ends (the last particles dying), then stops by itself.
//   StopEmittingAndClear and Clear on a non-emitting system end it at once.
// - Time advances once per frame in the render phase, scaled by timeScale
//   (unscaled when main.useUnscaledTime) and by main.simulationSpeed. A
//   system started during a frame advances from the next frame.
// - Enabling plays when playOnAwake; disabling stops and clears.
// withChildren also acts on particle systems under this object. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {

class SkinnedMeshRenderer;

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleMainModule {
    Color startColor = Color::white();
    float startLifetime = 5;
    float startSize = 1;
    float startSpeed = 5;
    float duration = 5;
    bool loop = true;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
};

struct ParticleShapeModule {
    bool enabled = true;
    float radius = 1;
    /// Emit over this skinned mesh when set (fire over an enemy's body).
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
};

/// One Play call, for tests and diagnostics.
struct ParticlePlayEntry {
    std::string objectName;
    int frame = 0;
    float time = 0;
};

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;
    /// Copies the modules; the copy is stopped.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // ---- playback ----
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes the live particles: a system that no longer emits ends.
    void Clear(bool withChildren = true);
    [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
    [[nodiscard]] bool isEmitting() const { return isPlaying() && emitting_; }
    [[nodiscard]] bool isPaused() const { return playing_ && paused_; }
    [[nodiscard]] bool isStopped() const { return !playing_; }
    /// Seconds of simulation since the last start.
    [[nodiscard]] float time() const { return static_cast<float>(time_); }

    // ---- modules ----
    [[nodiscard]] ParticleMainModule& main() { return main_; }
    [[nodiscard]] const ParticleMainModule& main() const { return main_; }
    [[nodiscard]] ParticleEmissionModule& emission() { return emission_; }
    [[nodiscard]] ParticleShapeModule& shape() { return shape_; }
    [[nodiscard]] bool playOnAwake() const { return main_.playOnAwake; }
    void SetPlayOnAwake(bool play) { main_.playOnAwake = play; }

    /// Every Play call this launch, in order.
    [[nodiscard]] static const std::vector<ParticlePlayEntry>& PlayLog();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    /// Advances by this frame's time (the particle phase).
    void Advance();

    int registryIndex = -1;  // slot in the particle phase's list

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void End();

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleShapeModule shape_;

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double emissionEnd_ = 0;  // simulation time emission ended
    int startFrame_ = -1;     // frame of the start: no advance in it
};

}  // namespace engine
