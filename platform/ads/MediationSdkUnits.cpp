/*
 * Builds one ad unit's behaviour from the device profile, starting from the struct's defaults and
 * letting the unit's entry override them field by field; nothing is cached, so each call reads the
 * profile again.
 */
#include "platform/ads/MediationSdkUnits.h"

#include "platform/core/SdkSettings.h"

namespace platform::mediation {

UnitBehaviour ReadUnit(const std::string& adUnitId) {
    UnitBehaviour unit;
    const auto profile = SdkSettings("mediation").Inner("units", adUnitId);
    profile.Take("fills", unit.fills);
    profile.Take("errorCode", unit.errorCode);
    profile.Take("revenue", unit.revenue);
    // The current value goes in as the fallback, 0.5 seconds here.
    unit.load =
        profile.ReadAnswer({.delay = "latencySeconds", .neverAnswers = "neverAnswers"}, unit.load);
    profile.Take("network", unit.network);
    profile.Take("rewards", unit.rewards);
    // A refresh period has a delay's shape: seconds, never negative.
    unit.refreshSeconds =
        profile.ReadAnswer({.delay = "refreshSeconds"}, {.delaySeconds = unit.refreshSeconds})
            .delaySeconds;
    profile.Take("adFormat", unit.adFormat);
    return unit;
}

}  // namespace platform::mediation
