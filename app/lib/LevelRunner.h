#pragma once
// The headless level run of `scopeline --levels N`: the game scene starts the
// flow itself (player, first level, screens); the run only watches and tells
// the story in the log: each level started, each waypoint reached with its
// cover's stop or pass, each camera-director state with its game time, and
// each level ended, won or lost, with the coins its victory pays. After N
// ended levels have reached their end screen (victory or defeat) the run
// quits, once no full-screen ad is still to close, so the last screen's ad
// has written what its close writes; `--seconds` caps it in game time.

#include "engine/core/LoadHooks.h"

namespace app {

/// Adds the run's hooks; `levels` > 0.
void InstallLevelRunner(engine::LoadHooks& hooks, int levels);

/// Levels ended so far in this launch's run (0 without a run).
[[nodiscard]] int LevelsEnded();

}  // namespace app
