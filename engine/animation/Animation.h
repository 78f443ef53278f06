#pragma once
// Animation: the legacy clip-list component. It holds clips by name and
// plays them directly, with no state machine: Play stops every other clip,
// CrossFade fades the named clip in and the others out over the fade length
// (stopping each when it reaches weight 0). A clip that does not loop stops
// and rewinds at its end. Clip events fire as with the Animator, on scaled
// time in the animation phase; a clip started during a frame fires its time-0
// events in that frame's step. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Playback of one clip of an Animation component.
class AnimationState {
public:
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    [[nodiscard]] bool enabled() const { return enabled_; }
    /// Seconds into the clip.
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds) { time_ = seconds; }
    [[nodiscard]] float normalizedTime() const;
    void SetNormalizedTime(float t);
    [[nodiscard]] float length() const { return clip_ ? clip_->length() : 0.0f; }
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] float weight() const { return weight_; }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    float targetWeight_ = 0;
    float fadeRate_ = 0;  // weight per second; 0: jump
    bool enabled_ = false;
    bool includeStart_ = false;
};

class Animation final : public Component {
public:
    Animation() = default;
    /// Copies the clip list and settings (Instantiate); nothing plays in the copy.
    Animation(const Animation& other);
    ~Animation() override;

    // ---- playback ----
    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays a clip by name, stopping the others; false (and a warning) when absent.
    /// A clip already playing goes on from where it is.
    bool Play(std::string_view clipName);
    void CrossFade(std::string_view clipName, float fadeLength = 0.3f);
    /// Stops and rewinds every clip.
    void Stop();
    void Stop(std::string_view clipName);
    [[nodiscard]] bool IsPlaying(std::string_view clipName) const;
    [[nodiscard]] bool isPlaying() const;

    // ---- clips ----
    [[nodiscard]] const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip);
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    [[nodiscard]] int GetClipCount() const;
    /// The state of a clip; null when there is no clip of that name. Valid until
    /// the clip list changes.
    [[nodiscard]] AnimationState* GetState(std::string_view clipName);
    [[nodiscard]] const AnimationState* GetState(std::string_view clipName) const;
    [[nodiscard]] bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

    // ---- engine use ----
    void Step(double deltaTime);
    [[nodiscard]] double FrameDelta() const;
    int registryIndex = -1;  // slot in the animation system's list

private:
    void BuildStates();
    AnimationState* Begin(std::string_view clipName, const char* op);
    static void Halt(AnimationState& s);

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    bool playAutomatically_ = true;

    std::vector<AnimationState> states_;
    std::uint32_t generation_ = 0;  // bumped when the list changes: a step in progress stops
    bool built_ = false;
};

}  // namespace engine
