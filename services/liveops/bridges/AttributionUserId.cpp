/*
 * Hands the attribution id to a callback once the analytics service has initialized. The id is
 * read only at that moment, and an empty one is skipped.
 */
#include "services/liveops/bridges/AttributionUserId.h"

#include <utility>

#include "services/liveops/analytics/AdjustAnalyticsService.h"

namespace QuorvaleGames::Rigwright {

void WhenAttributionIdKnown(std::function<void(const std::string&)> use) {
    using CountwiseModule::AdjustAnalyticsService;
    AdjustAnalyticsService::Instance().WhenInitialized(
        [use = std::move(use)] {
            const auto id = AdjustAnalyticsService::AdjustID();
            if (!id.empty()) use(id);
        },
        "");
}

}  // namespace QuorvaleGames::Rigwright
