#pragma once
// The host of timed routines that belong to no scene object: it lives for the
// whole run, so scene loads never stop them; only the handle Start returned
// does. Main thread only.

#include "engine/core/Routine.h"
#include "foundation/framework/SingletonBehaviour.h"

namespace QuorvaleGames::Rigwright {

class RoutineManager : public SingletonBehaviour<RoutineManager> {};

namespace Routines {

class Extensions {
public:
    /// Starts `routine` on the routine host (its first step runs inside the call).
    static engine::RoutineHandle Start(engine::Routine routine);
    /// Stops a routine started by Start; it runs no further step.
    static void Stop(const engine::RoutineHandle& handle);
};

}  // namespace Routines

}  // namespace QuorvaleGames::Rigwright
