/*
 * Forwards to the RoutineManager singleton, so Start and Stop act on the same host and a handle
 * stays valid between them.
 */
#include "foundation/runtime/RoutineManager.h"

#include <utility>

namespace QuorvaleGames::Rigwright::Routines {

engine::RoutineHandle Extensions::Start(engine::Routine routine) {
    return RoutineManager::Instance()->StartRoutine(std::move(routine));
}

void Extensions::Stop(const engine::RoutineHandle& handle) {
    RoutineManager::Instance()->StopRoutine(handle);
}

}  // namespace QuorvaleGames::Rigwright::Routines
