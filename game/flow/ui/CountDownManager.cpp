/*
 * Rewrites the countdown text on each update from a date read once in OnEnable.
 */
#include "game/flow/ui/CountDownManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "foundation/text/Format.h"
#include "game/flow/level/PlayerData.h"

// With a last play on 5 May, 22:59:59 that day gives 01:00:00. At 10:00:00 on 6 May the first end
// has passed, so it moves on one day and 13:59:59 shows.
std::string CountDownManager::CountdownText(const engine::DateTime& lastPlayDate,
                                            const engine::DateTime& now) {
    engine::DateTime end = lastPlayDate.Date() + engine::TimeSpan(23, 59, 59);
    engine::TimeSpan remaining = end - now;
    if (remaining.Ticks() <= 0) {
        end = end.AddDays(1);
        remaining = end - now;
    }
    // A date more than a day old would count negative: it shows as run out.
    if (remaining.Ticks() < 0) remaining = engine::TimeSpan::FromTicks(0);
    return foundation::Format("{0:D2}:{1:D2}:{2:D2}", remaining.Hours(), remaining.Minutes(),
                              remaining.Seconds());
}

void CountDownManager::OnEnable() {
    lastPlayDate_ = PlayerData::LastPlayDate();
}

void CountDownManager::Update() {
    if (!lastPlayDate_ || !countDownText) return;
    countDownText->SetText(CountdownText(*lastPlayDate_, engine::Time::Now()));
}
