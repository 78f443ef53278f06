/*
 * Keeps all time values in one static ClockState, which BeginFrame moves on once a frame. The
 * setters for time scale and fixed step write pending values, and BeginFrame copies them in, so a
 * frame runs on one setting throughout. The wall clock is not counted separately: it is a start
 * value in ticks plus the real time passed.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

ClockState& Clock() {
    static ClockState state;
    return state;
}

// The pending values must be copied first, as deltaTime uses the scale. With a delta of 0.5, a
// maximum of 1/3 and a scale of 2, unscaledTime grows by 0.5 but time by about 0.667.
void ClockState::BeginFrame(double unscaledDelta) {
    timeScale = pendingTimeScale;
    fixedDeltaTime = pendingFixedDeltaTime;
    ++frameCount;
    AdvanceRealtime(unscaledDelta);
    unscaledDeltaTime = unscaledDelta;
    unscaledTime += unscaledDelta;
    deltaTime = std::min<double>(unscaledDelta, maximumDeltaTime) * timeScale;
    time += deltaTime;
}

void ClockState::AdvanceRealtime(double seconds) {
    realtime += seconds;
    // Other threads read this atomic copy, as realtime itself is a plain double.
    realtimeShared.store(realtime, std::memory_order_relaxed);
}

float Time::time() {
    auto& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() {
    auto& c = Clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
    auto& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : static_cast<float>(c.deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Clock().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Clock().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return Clock().realtime;
}
float Time::timeScale() {
    // Returns the pending value, so a caller reads back what it has just set even though the
    // current frame keeps the old scale.
    return Clock().pendingTimeScale;
}
void Time::SetTimeScale(float scale) {
    Clock().pendingTimeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return Clock().pendingFixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the fixed step above zero.
    Clock().pendingFixedDeltaTime = std::max(0.0001f, step);
}
float Time::fixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
float Time::maximumDeltaTime() {
    return Clock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    Clock().maximumDeltaTime = seconds;
}
int Time::frameCount() {
    return Clock().frameCount;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}

DateTime Time::UtcNow() {
    auto& c = Clock();
    const double real = c.realtimeShared.load(std::memory_order_relaxed);
    // A tick is 100 ns, so 1.5 s of real time adds 15,000,000 ticks.
    const auto ticks =
        c.utcTicksAtStart.load(std::memory_order_relaxed) + static_cast<std::int64_t>(real * 1e7);
    return DateTime(ticks, DateTimeKind::Utc);
}

DateTime Time::Now() {
    const auto utc = UtcNow();
    return DateTime(utc.Ticks() + Clock().utcOffsetTicks.load(std::memory_order_relaxed),
                    DateTimeKind::Local);
}

TimeSpan Time::UtcOffset() {
    return TimeSpan(Clock().utcOffsetTicks.load());
}

void Time::SetUtcNow(const DateTime& utc) {
    auto& c = Clock();
    // Stores the time back-dated to realtime 0. Set at 20 s, the start lies 200,000,000 ticks
    // before `utc`, and UtcNow adds them again.
    c.utcTicksAtStart.store(utc.Ticks() - static_cast<std::int64_t>(c.realtime * 1e7));
}

void Time::SetUtcOffset(const TimeSpan& offset) {
    Clock().utcOffsetTicks.store(offset.Ticks());
}

}  // namespace engine
