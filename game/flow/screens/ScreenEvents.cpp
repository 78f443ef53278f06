#include "game/flow/screens/ScreenEvents.h"

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/flow/level/PlayerData.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace Screens {

namespace {
engine::Routine Delayed(float seconds, std::function<void()> action) {
    co_await engine::WaitRealtime(seconds);
    if (action) action();
}
}  // namespace

void SendCloudEvent(const std::string& name, const EventParameters& parameters) {
    using namespace QuorvaleGames::CountwiseModule;
    if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
        cloud->SendCustom(name, parameters);
}

bool RewardedVideoLoaded() {
    return QuorvaleGames::AdhavenModule::Adhaven::RewardedVideo().IsLoaded();
}

engine::Value LevelNameNumber() {
    return engine::Value(static_cast<std::int32_t>(PlayerData::LastPlayedLevel() + 1));
}

void DoDelayed(engine::Component& host, float seconds, std::function<void()> action) {
    host.StartRoutine(Delayed(seconds, std::move(action)));
}

}  // namespace Screens
