#pragma once
// A pausable countdown on the UTC wall clock: it goes on while the app is in
// the background unless a caller blocks it. Blocks nest: the first block
// freezes the remaining time, the last unblock resumes it. Main thread only.

#include <cstdint>

#include "engine/core/DateTime.h"

class Countdown {
public:
    explicit Countdown(float durationSeconds);

    /// Seconds left; frozen while blocked; negative once the time is over.
    [[nodiscard]] double RemainingSeconds() const;
    /// Strictly past the end (exactly 0 left is not finished).
    [[nodiscard]] bool Finished() const;
    void SetBlockState(bool state);
    [[nodiscard]] bool Blocked() const { return blockerCount > 0; }

private:
    engine::DateTime start;
    engine::TimeSpan remaining;
    std::int32_t blockerCount = 0;
};
