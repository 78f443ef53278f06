#pragma once
// The one clock. Frame time (scaled and unscaled), real time since start-up,
// fixed steps and the wall clock (UTC and local). Logic never reads the system
// clock: headless runs and tests step a virtual clock (1/60 s a frame) and may
// set the wall clock; the interactive run follows real time.
// Main thread, except UtcNow()/Now(), which any thread may read.

#include <atomic>
#include <cstdint>

#include "engine/core/DateTime.h"

namespace engine {

class Time {
public:
    [[nodiscard]] static float time();
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static double realtimeSinceStartupAsDouble();
    [[nodiscard]] static double timeAsDouble();
    [[nodiscard]] static float timeScale();
    /// Applies from the next step. Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    [[nodiscard]] static float fixedTime();
    [[nodiscard]] static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] static int frameCount();
    [[nodiscard]] static bool inFixedTimeStep();

    // ---- wall clock ----
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static TimeSpan UtcOffset();
    /// Sets the wall clock (tests, device profile); it then advances with real time.
    static void SetUtcNow(const DateTime& utc);
    static void SetUtcOffset(const TimeSpan& offset);
};

/// The clock's state; owned by the engine, reset on every launch.
struct ClockState {
    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float timeScale = 1.0f, pendingTimeScale = 1.0f;
    float fixedDeltaTime = 0.02f, pendingFixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    /// Wall clock: UTC ticks at realtime 0, and the local offset.
    std::atomic<std::int64_t> utcTicksAtStart{0};
    std::atomic<std::int64_t> utcOffsetTicks{0};
    std::atomic<double> realtimeShared{0};

    /// Starts a frame of `unscaledDelta` real seconds.
    void BeginFrame(double unscaledDelta);
    /// Adds real time without frames (the app in the background).
    void AdvanceRealtime(double seconds);
};

ClockState& Clock();

}  // namespace engine
