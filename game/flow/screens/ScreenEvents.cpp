/*
 * Thin helpers that pass screen requests on to analytics, ads, player data and the timer, keeping
 * no state of their own.
 */
#include "game/flow/screens/ScreenEvents.h"

#include <cstdint>

#include "engine/core/Timing.h"
#include "game/flow/level/PlayerData.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace Screens {

void SendCloudEvent(const std::string& name, const EventParameters& parameters) {
    using namespace QuorvaleGames::CountwiseModule;
    if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
        cloud->SendCustom(name, parameters);
}

bool RewardedVideoLoaded() {
    return QuorvaleGames::AdhavenModule::Adhaven::RewardedVideo().IsLoaded();
}

engine::Value LevelNameNumber() {
    // With 0 completed levels the event carries 1, with 7 it carries 8.
    return engine::Value(static_cast<std::int32_t>(PlayerData::LastPlayedLevel() + 1));
}

void DoDelayed(engine::Component& host, float seconds, std::function<void()> action) {
    // The real-time clock keeps the delay running while a popup has paused the game.
    engine::Timing::RunDelayed(host, seconds, std::move(action), engine::TimingClock::Realtime);
}

}  // namespace Screens
