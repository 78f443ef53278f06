#pragma once
// The headless level run of `scopeline --levels N`: once the start-up chain
// has opened the game scene, the HUD registry is built, the player is
// instantiated by address and the saved level is loaded; every level that
// ends is counted (a won one advances the saved level) and the next one is
// loaded until N have been played, then the run quits. The log tells the
// ride: each waypoint reached with its cover's stop or pass, and each
// camera-director state change with its game time.

#include "engine/core/LoadHooks.h"

namespace app {

/// Adds the run's hooks; `levels` > 0.
void InstallLevelRunner(engine::LoadHooks& hooks, int levels);

}  // namespace app
