/*
 * Works out the time left from a start stamp and a span on demand, so nothing has to tick.
 */
#include "foundation/utilities/Countdown.h"

#include "engine/core/Time.h"

Countdown::Countdown(float durationSeconds)
    : start(engine::Time::UtcNow()), remaining(engine::TimeSpan::FromSeconds(durationSeconds)) {}

double Countdown::RemainingSeconds() const {
    if (blockerCount > 0) return remaining.TotalSeconds();
    return ((start + remaining) - engine::Time::UtcNow()).TotalSeconds();
}

bool Countdown::Finished() const {
    return RemainingSeconds() < 0;
}

void Countdown::SetBlockState(bool state) {
    if (state) {
        // Banks the time run so far: 10 s blocked after 4 s holds 6. Nested blocks must not
        // subtract again.
        if (blockerCount == 0) remaining -= engine::Time::UtcNow() - start;
        ++blockerCount;
        return;
    }
    if (blockerCount == 1) start = engine::Time::UtcNow();
    if (blockerCount > 0) --blockerCount;
}
