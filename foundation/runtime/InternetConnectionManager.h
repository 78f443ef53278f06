#pragma once
// Network reachability as the system sees it: the engine's value, sampled by a
// polling routine every 2 s of real time (unaffected by the time scale) for
// the life of the manager's object. Each sample that differs from the stored
// value (or is the first one stored by the poll) is stored, raises
// NetworkReachabilityChanged, then writes a Debug line through the logger
// named after the manager's object. Reading the value before anything is
// stored samples the engine without an event. The module framework's
// reachability seam reads and listens through this manager once it exists.
// Main thread only, except adding and removing change handlers.

#include <optional>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Routine.h"
#include "foundation/framework/Reachability.h"
#include "foundation/framework/SingletonBehaviour.h"

namespace QuorvaleGames::Rigwright {

class InternetConnectionManager : public SingletonBehaviour<InternetConnectionManager> {
public:
    using ChangedEvent = ReachabilitySeam::ChangedEvent;

    /// Seconds of real time between two samples.
    static constexpr double PollIntervalSeconds = 2.0;

    /// The stored value; when none is stored yet, the engine's current value,
    /// stored without an event.
    [[nodiscard]] static engine::NetworkReachability NetworkReachability();
    /// Raised with the new value on each change (the seam's event, so modules
    /// listening there hear it too).
    [[nodiscard]] static ChangedEvent& NetworkReachabilityChanged();

    void Awake() override;

private:
    engine::Routine PollReachability();
    /// Stores `value`; on a change raises the event, then logs the Debug line.
    void Store(engine::NetworkReachability value);
    static std::optional<engine::NetworkReachability>& Stored();

    engine::RoutineHandle pollRoutine_;
};

}  // namespace QuorvaleGames::Rigwright
