/*
 * Keeps a clip's events sorted and within its length, and delivers those that playback crosses. A
 * playback step hands its time window to FireClipEvents, which passes the events inside it to a
 * sink that can end the step. SendAnimationEvent then calls the named receiver on a game object's
 * components, with currentEvent pointing to the event so that AnimationEvent::Current() can find
 * it.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Set only while a receiver runs (main thread); restored for nested deliveries.
const AnimationEvent* currentEvent = nullptr;

// Puts back the pointer it replaced, so after a nested delivery Current() again gives the outer
// event, even when an exception ends the inner one. Only the address is kept: the event must
// outlive the scope.
class CurrentEventScope {
public:
    explicit CurrentEventScope(const AnimationEvent& e) : previous_(currentEvent) {
        currentEvent = &e;
    }
    ~CurrentEventScope() { currentEvent = previous_; }
    CurrentEventScope(const CurrentEventScope&) = delete;
    CurrentEventScope& operator=(const CurrentEventScope&) = delete;

private:
    const AnimationEvent* previous_;
};

// Frame times accumulate in doubles; an event exactly on a frame boundary must
// land in one window only, whichever way the rounding went.
constexpr double kTimeEpsilon = 1e-6;
// A huge step over a short looping clip fires at most this many cycles.
constexpr long kMaxCyclesPerStep = 16;
}  // namespace

// ---- AnimationEvent ------------------------------------------------------------

Value AnimationEvent::BoxedArgument() const {
    switch (argument) {
        case AnimationEventArgument::Float:
            return Value(floatParameter);
        case AnimationEventArgument::Int:
            return Value(intParameter);
        case AnimationEventArgument::String:
            return Value(stringParameter);
        case AnimationEventArgument::None:
        case AnimationEventArgument::Object:
            break;
    }
    return Value();
}

const AnimationEvent* AnimationEvent::Current() {
    return currentEvent;
}

void AnimationEvent::Describe(Describer& d) {
    d.Field("time", time)
        .Field("functionName", functionName)
        .Field("argument", argument)
        .Field("floatParameter", floatParameter)
        .Field("intParameter", intParameter)
        .Field("stringParameter", stringParameter)
        .Field("objectReferenceParameter", objectReferenceParameter);
}

// ---- AnimationClip --------------------------------------------------------------

AnimationClip::AnimationClip(std::string name, float length, bool loop,
                             std::vector<AnimationEvent> events)
    : loop_(loop), events_(std::move(events)) {
    // The order matters: the length warning uses the name, and SortEvents clamps to the length.
    SetName(std::move(name));
    SetLength(length);
    SortEvents();
}

void AnimationClip::SetLength(float seconds) {
    // Written as a negation so that NaN, which fails the comparison, also becomes 0.
    if (!(seconds >= 0)) {
        LogWarning("AnimationClip '" + name() + "': length must be 0 or more; using 0.");
        seconds = 0;
    }
    length_ = seconds;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    events_.push_back(std::move(event));
    SortEvents();
}

void AnimationClip::Describe(Describer& d) {
    d.Field("length", length_)
        .Field("loop", loop_)
        .Field("frameRate", frameRate_)
        .Field("events", events_);
}

void AnimationClip::OnLoaded() {
    SetLength(length_);
    SortEvents();
}

void AnimationClip::SortEvents() {
    for (auto& e : events_) {
        // In a 2 s clip an event at 2.5 moves to 2 and one at -1 to 0. NaN and infinite times
        // become 0; with no NaN left, the sort below has a valid order.
        const float clamped = std::clamp(std::isfinite(e.time) ? e.time : 0.0f, 0.0f, length_);
        if (clamped != e.time)
            LogWarning("AnimationClip '" + name() + "': event '" + e.functionName +
                       "' lies outside the clip; moved to " + std::to_string(clamped) + " s.");
        e.time = clamped;
    }
    // Stable, so events at the same time fire in the order they were listed.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// ---- event delivery -------------------------------------------------------------

namespace detail {

bool FireClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom,
                    ClipEventSink& sink) {
    const auto& events = clip.events();
    // Playback running backwards fires nothing; true lets the step go on.
    if (events.empty() || to < from) return true;
    const auto inWindow = [&](double t) {
        // The start is normally left out because the previous step's window ended there and took
        // it.
        const bool afterStart = includeFrom ? t >= from - kTimeEpsilon : t > from + kTimeEpsilon;
        return afterStart && t <= to + kTimeEpsilon;
    };
    if (!clip.isLooping()) {
        for (const auto& e : events)
            if (inWindow(e.time) && !sink.Deliver(clip, e)) return false;
        return true;
    }
    // Never 0, so the divisions below hold; an empty looping clip repeats every second.
    const double length = clip.TimingLength();
    const auto lastCycle = static_cast<long>(std::floor((to + kTimeEpsilon) / length));
    // With length 2, an event at 0.5 and a window from 1.9 to 2.6, cycles 0 and 1 are scanned and
    // only the one at 2.5, in cycle 1, fires.
    auto cycle = static_cast<long>(std::floor((from - kTimeEpsilon) / length));
    // After a huge step the oldest cycles are dropped: with length 1, a window from 0 to 100
    // starts at cycle 84. The 0 bound is needed when from is 0, where the epsilon gives cycle -1.
    cycle = std::max({cycle, lastCycle - kMaxCyclesPerStep, 0L});
    for (; cycle <= lastCycle; ++cycle) {
        const double base = static_cast<double>(cycle) * length;
        for (const auto& e : events)
            if (inWindow(base + e.time) && !sink.Deliver(clip, e)) return false;
    }
    return true;
}

void SendAnimationEvent(GameObject& go, const AnimationClip& clip, const AnimationEvent& event) {
    if (event.functionName.empty()) return;
    CurrentEventScope scope(event);
    const Value argument = event.BoxedArgument();
    bool received = false;
    // Index loop: a receiver may add components while we deliver.
    const auto& components = go.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        // Holds the component through the call, since a receiver may remove it from the list.
        const std::shared_ptr<Component> c = components[i];
        if (c->IsDestroyed()) continue;
        Guarded([&] { received |= CallReceiver(DescribeOf(*c), event.functionName, argument); }, c);
    }
    if (!received)
        Log(LogType::Error,
            "'" + go.name() + "' AnimationEvent '" + event.functionName + "' on animation '" +
                clip.name() + "' has no receiver! Are you missing a component?",
            {}, std::static_pointer_cast<const Object>(go.shared_from_this()));
}

}  // namespace detail
}  // namespace engine
