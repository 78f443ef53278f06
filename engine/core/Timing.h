#pragma once
// The timing service: delayed and repeated calls and routines that belong to
// no host. Scene loads and deactivation do not stop them; their handle or a
// tag does. A delayed call may instead be hosted by a component: it is one
// of the host's routines and ends with them. Default clock: scaled time.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class Component;

enum class TimingClock { Scaled, Realtime };

class Timing {
public:
    /// Runs `action` once after `seconds`.
    static RoutineHandle RunDelayed(double seconds, std::function<void()> action,
                                    TimingClock clock = TimingClock::Scaled, std::string tag = {});
    /// Runs `action` (when set) once after `seconds` as a routine of `host`,
    /// under Component::StartRoutine's rules: it ends when the host's routines
    /// do (host destroyed, its object deactivated, StopAllRoutines) and does not
    /// start on an inactive object. An exception from `action` is logged
    /// against the host.
    static RoutineHandle RunDelayed(Component& host, double seconds, std::function<void()> action,
                                    TimingClock clock = TimingClock::Scaled);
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
