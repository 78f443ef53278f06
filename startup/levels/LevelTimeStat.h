#pragma once
// One level run on the wall clock (UTC): start, end and the pauses between.

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"

namespace QuorvaleGames::GameUtilities::Models {

struct LevelTimeStat {
    using Interval = std::pair<engine::DateTime, engine::DateTime>;

    /// Seconds from start to end minus the paused seconds; 0 while either end is missing.
    [[nodiscard]] double Duration() const {
        if (!StartTime || !EndTime) return 0.0;
        double seconds = (*EndTime - *StartTime).TotalSeconds();
        for (const auto& [pauseStart, pauseEnd] : PauseIntervals)
            seconds -= (pauseEnd - pauseStart).TotalSeconds();
        return seconds;
    }

    std::optional<engine::DateTime> StartTime;
    std::optional<engine::DateTime> EndTime;
    std::vector<Interval> PauseIntervals;
};

}  // namespace QuorvaleGames::GameUtilities::Models
