#pragma once
// Animation clips: a length in seconds, a loop flag and events. An event
// calls a receiver by name on every component of the animated object (the
// engine's message mechanism) when playback crosses its time, with at most
// one argument: a float, an int, a string or an object. Receivers take a
// boxed Value; an object argument arrives as a null Value and is read from
// AnimationEvent::Current() during the call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;

enum class AnimationEventArgument { None, Float, Int, String, Object };

constexpr auto EnumNames(AnimationEventArgument) {
    using E = EnumEntry<AnimationEventArgument>;
    return std::array{
        E{AnimationEventArgument::None, "None"}, E{AnimationEventArgument::Float, "Float"},
        E{AnimationEventArgument::Int, "Int"}, E{AnimationEventArgument::String, "String"},
        E{AnimationEventArgument::Object, "Object"}};
}

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    AnimationEventArgument argument = AnimationEventArgument::None;
    float floatParameter = 0;
    std::int32_t intParameter = 0;
    std::string stringParameter;
    std::shared_ptr<Asset> objectReferenceParameter;

    /// The boxed argument the receiver gets (null for None and Object).
    [[nodiscard]] Value BoxedArgument() const;

    /// The event being delivered right now; null outside a receiver call.
    [[nodiscard]] static const AnimationEvent* Current();

    void Describe(Describer& d);
};

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop,
                  std::vector<AnimationEvent> events = {});

    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] bool isLooping() const { return loop_; }
    [[nodiscard]] float frameRate() const { return frameRate_; }
    /// Sorted by time.
    [[nodiscard]] const std::vector<AnimationEvent>& events() const { return events_; }

    void SetLength(float seconds);
    void SetLoop(bool loop) { loop_ = loop; }
    void AddEvent(AnimationEvent event);

    /// Seconds used to turn clip time into normalised time: the length, or one
    /// second for an empty clip (as an empty state plays).
    [[nodiscard]] double TimingLength() const { return length_ > 0 ? length_ : 1.0; }

    void Describe(Describer& d) override;
    void OnLoaded() override;

private:
    void SortEvents();

    float length_ = 1;
    bool loop_ = false;
    float frameRate_ = 60;
    std::vector<AnimationEvent> events_;
};

namespace detail {
/// Receives the events a playback step crosses.
class ClipEventSink {
public:
    virtual ~ClipEventSink() = default;
    /// Sends one event; false when the owner can no longer step (the rest are dropped).
    virtual bool Deliver(const AnimationClip& clip, const AnimationEvent& event) = 0;
};
/// Hands `sink` the events of `clip` whose time lies in the clip-time window
/// from `from` to `to` (seconds, unwrapped: a looping clip repeats every
/// length). `includeFrom` also takes an event exactly at `from` (the frame a
/// state starts). False when the sink stopped the step.
bool FireClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom,
                    ClipEventSink& sink);
/// Calls the receiver of `event` on every component of `go`; logs an error when none has it.
void SendAnimationEvent(GameObject& go, const AnimationClip& clip, const AnimationEvent& event);
}  // namespace detail

}  // namespace engine
