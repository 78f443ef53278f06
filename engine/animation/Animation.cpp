/*
 * Plays the clips of one component by name, with one AnimationState per clip name. BuildStates
 * derives those states from the default clip and the clip list, and runs again when either is set
 * or extended. Play, CrossFade and Stop set flags, weights and rates; Step, run by the animation
 * phase while the component is registered, moves time and weights on and fires the events crossed.
 * A receiver may change the component meanwhile, so LegacySink watches generation_ and tells Step
 * to stop.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- AnimationState --------------------------------------------------------------

float AnimationState::normalizedTime() const {
    // Playback time is not wrapped, so a looping clip passes 1: 5 s into a 2 s clip gives 2.5.
    const double length = clip_ ? clip_->TimingLength() : 1.0;
    return static_cast<float>(time_ / length);
}

void AnimationState::SetNormalizedTime(float t) {
    time_ = static_cast<double>(t) * (clip_ ? clip_->TimingLength() : 1.0);
}

// ---- Animation ----------------------------------------------------------------------

Animation::Animation(const Animation& other)
    : Component(other),
      clip_(other.clip_),
      clips_(other.clips_),
      playAutomatically_(other.playAutomatically_) {}

Animation::~Animation() {
    if (registryIndex >= 0) detail::UnregisterFromAnimation(*this);
}

void Animation::Describe(Describer& d) {
    d.Field("clip", clip_).Field("clips", clips_).Field("playAutomatically", playAutomatically_);
}

// A rebuild replaces the states, so pointers from GetState go stale; the new generation tells a
// running Step not to touch its old references.
void Animation::BuildStates() {
    built_ = true;
    ++generation_;
    std::vector<AnimationState> old = std::move(states_);
    states_.clear();
    auto add = [&](const std::shared_ptr<AnimationClip>& c, const std::string& name) {
        if (!c) return;
        // The first clip of a name wins. The default clip is added first, so a list clip of the
        // same name gets no state.
        for (const auto& s : states_)
            if (s.name_ == name) return;
        AnimationState s;
        for (auto& o : old)
            if (o.name_ == name && o.clip_ == c) s = o;  // keep playback across a rebuild
        s.name_ = name;
        s.clip_ = c;
        states_.push_back(std::move(s));
    };
    add(clip_, clip_ ? clip_->name() : std::string());
    for (const auto& c : clips_) add(c, c ? c->name() : std::string());
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    BuildStates();
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) throw ArgumentNullException("clip", "A clip is required.");
    if (!name.empty() && name != clip->name()) {
        // A clip under another name is a separate copy, as the common engine makes it.
        auto renamed = std::make_shared<AnimationClip>(*clip);
        renamed->SetName(std::move(name));
        clip = std::move(renamed);
    }
    clips_.push_back(std::move(clip));
    BuildStates();
}

int Animation::GetClipCount() const {
    if (!built_) const_cast<Animation*>(this)->BuildStates();
    return static_cast<int>(states_.size());
}

AnimationState* Animation::GetState(std::string_view clipName) {
    if (!built_) BuildStates();
    for (auto& s : states_)
        if (s.name_ == clipName) return &s;
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view clipName) const {
    return const_cast<Animation*>(this)->GetState(clipName);
}

void Animation::Halt(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.weight_ = s.targetWeight_ = 0;
    s.fadeRate_ = 0;
    s.includeStart_ = false;
}

// Shared start of Play and CrossFade; the weights are left to the caller. A fresh start arms
// includeStart_, so the first Step fires the events at time 0, while a state already enabled keeps
// its time.
AnimationState* Animation::Begin(std::string_view clipName, const char* op) {
    AnimationState* s = GetState(clipName);
    if (!s) {
        Log(LogType::Warning,
            "Animation '" + name() + "': " + op + ": the animation state '" +
                std::string(clipName) + "' could not be played because it couldn't be found!",
            {}, weak_from_this().lock());
        return nullptr;
    }
    if (!s->enabled_) {
        s->enabled_ = true;
        s->time_ = 0;
        s->includeStart_ = true;
    }
    return s;
}

bool Animation::Play() {
    if (!clip_) return false;
    return Play(clip_->name());
}

bool Animation::Play(std::string_view clipName) {
    AnimationState* target = Begin(clipName, "Play");
    if (!target) return false;
    for (auto& s : states_)
        if (&s != target) Halt(s);
    target->weight_ = target->targetWeight_ = 1;
    target->fadeRate_ = 0;
    return true;
}

void Animation::CrossFade(std::string_view clipName, float fadeLength) {
    AnimationState* target = Begin(clipName, "CrossFade");
    if (!target) return;
    // A zero, negative, NaN or infinite length gives rate 0, which switches at once. A 0.5 s fade
    // gives 2 per second, so a 0.1 s step moves a weight by 0.2.
    const float rate = fadeLength > 0 && std::isfinite(fadeLength) ? 1.0f / fadeLength : 0.0f;
    for (auto& s : states_) {
        if (!s.enabled_) continue;
        s.targetWeight_ = &s == target ? 1.0f : 0.0f;
        s.fadeRate_ = rate;
        if (rate == 0) {
            if (&s == target)
                s.weight_ = 1;
            else
                Halt(s);
        }
    }
}

void Animation::Stop() {
    for (auto& s : states_) Halt(s);
}

void Animation::Stop(std::string_view clipName) {
    if (auto* s = GetState(clipName)) Halt(*s);
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const auto* s = GetState(clipName);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.enabled_; });
}

void Animation::Awake() {
    if (!built_) BuildStates();
}

void Animation::OnEnable() {
    if (!built_) BuildStates();
    detail::RegisterForAnimation(*this);
    if (playAutomatically_ && clip_ && !isPlaying()) Play();
}

// The states keep their time and enabled flag, so playback goes on from there once the component
// is enabled again.
void Animation::OnDisable() {
    detail::UnregisterFromAnimation(*this);
}

void Animation::OnDestroy() {
    detail::UnregisterFromAnimation(*this);
}

double Animation::FrameDelta() const {
    return Clock().deltaTime;
}

namespace {
// Passes events to the owner's game object and ends the step once the owner is destroyed, disabled
// or has rebuilt its states. generation_ refers to the live counter; start_ is its value when the
// step began.
class LegacySink final : public detail::ClipEventSink {
public:
    LegacySink(Animation& owner, const std::uint32_t& generation)
        : owner_(owner), generation_(generation), start_(generation) {}
    bool Deliver(const AnimationClip& clip, const AnimationEvent& event) override {
        // A receiver may drop the last outside reference to the owner; this one lasts until Step
        // returns.
        if (!keep_) keep_ = owner_.shared_from_this();
        detail::SendAnimationEvent(*owner_.gameObject(), clip, event);
        return !owner_.IsDestroyed() && owner_.registryIndex >= 0 && generation_ == start_;
    }

private:
    Animation& owner_;
    const std::uint32_t& generation_;
    std::uint32_t start_;
    std::shared_ptr<Object> keep_;
};
}  // namespace

void Animation::Step(double dt) {
    LegacySink sink(*this, generation_);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled_ || !s.clip_) continue;
        if (s.fadeRate_ > 0) {
            const float step = static_cast<float>(s.fadeRate_ * std::abs(dt));
            s.weight_ = s.weight_ < s.targetWeight_ ? std::min(s.targetWeight_, s.weight_ + step)
                                                    : std::max(s.targetWeight_, s.weight_ - step);
            if (s.weight_ <= 0 && s.targetWeight_ <= 0) {
                Halt(s);
                continue;
            }
        }
        const double from = s.time_;
        const bool includeStart = s.includeStart_;
        // The first step after a start does not move time: its window is just the start time. With
        // dt 0.02 and speed 1 the next one runs from 0 to 0.02, without 0 itself. A negative speed
        // stops at 0 and fires nothing on the way back.
        if (!includeStart) s.time_ = std::max(0.0, s.time_ + dt * s.speed_);
        s.includeStart_ = false;
        const AnimationClip& clip = *s.clip_;
        // Keeps the clip alive if a receiver rebuilds the states and drops it. After such a
        // rebuild s dangles, so a false result must leave Step at once.
        const std::shared_ptr<AnimationClip> hold = s.clip_;
        if (!detail::FireClipEvents(clip, from, s.time_, includeStart, sink)) return;
        // The start step is exempt, so a clip of length 0 lasts until the following step.
        if (!clip.isLooping() && s.time_ >= clip.length() - 1e-6 && !includeStart) Halt(states_[i]);
    }
}

}  // namespace engine
