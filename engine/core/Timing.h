#pragma once
// The timing service: delayed and repeated calls and routines that belong to
// no host. Scene loads and deactivation do not stop them; their handle or a
// tag does. Default clock: scaled time. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

enum class TimingClock { Scaled, Realtime };

class Timing {
public:
    /// Runs `action` once after `seconds`.
    static RoutineHandle RunDelayed(double seconds, std::function<void()> action,
                                    TimingClock clock = TimingClock::Scaled, std::string tag = {});
    /// Runs `action` every `interval` seconds, first after `firstDelay`.
    static RoutineHandle RunRepeating(double firstDelay, double interval,
                                      std::function<void()> action,
                                      TimingClock clock = TimingClock::Scaled,
                                      std::string tag = {});
    /// Starts a host-less routine.
    static RoutineHandle RunRoutine(Routine routine, std::string tag = {});
    static void Kill(const RoutineHandle& handle);
    /// Stops every routine started with `tag`; returns how many.
    static int KillTag(const std::string& tag);
};

}  // namespace engine
