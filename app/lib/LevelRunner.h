#pragma once
// The headless level run of `scopeline --levels N`: the game scene starts the
// flow itself (player, first level, screens); the run only watches and tells
// the story in the log: each level started, each waypoint reached with its
// cover's stop or pass, each camera-director state with its game time, and
// each level ended, won or lost, with the coins its victory pays. After N
// ended levels have reached their end screen (victory or defeat) the run
// quits, once no full-screen ad is still to close, so the last screen's ad
// has written what its close writes; `--seconds` caps it in game time.
// Each level played is counted as a row of the run's table (shots the gun
// fired, enemies killed, coins its victory paid, game time from its start to
// its end), told at the end of the run.

#include <string>
#include <vector>

#include "engine/core/LoadHooks.h"

namespace app {

/// Adds the run's hooks; `levels` > 0.
void InstallLevelRunner(engine::LoadHooks& hooks, int levels);

/// Levels ended so far in this launch's run (0 without a run).
[[nodiscard]] int LevelsEnded();

/// One level of the run, from its start; `result` is "won", "lost" or, for a
/// level still being played when the run stopped, "not ended".
struct LevelRow {
    std::string level;
    std::string result;
    double seconds = 0;  // game time from the level's start to its end (or to now)
    int shots = 0;
    int kills = 0;
    int coins = 0;
};

/// The levels played so far in this launch's run, in play order.
[[nodiscard]] std::vector<LevelRow> LevelRows();
/// The rows as a table with a header line, one line each.
[[nodiscard]] std::vector<std::string> LevelTable(const std::vector<LevelRow>& rows);

/// Ends the run's story after `seconds` of game time at most: logs the table
/// and, when fewer than the levels asked for ended, one error line saying so.
/// The run's exit status: 0 when every level asked for ended, else 1.
[[nodiscard]] int FinishLevelRun(double seconds);

}  // namespace app
