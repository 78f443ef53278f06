/*
 * Covers the two moments in an ad record's life: creation when a load is requested, and filling
 * when the ad has arrived. The unit keeps the shared record between the two calls, and
 * LoadingDuration measures the time from one to the other.
 */
#include "services/ads/core/AdRecordFill.h"

#include "engine/core/Time.h"

namespace QuorvaleGames::AdhavenModule {

AdDTOPtr StartAdRecord(const std::string& id, const std::string& format) {
    auto record = std::make_shared<AdDTO>();
    record->Id = id;
    record->Format = format;
    // Only the start is stamped here; the end still holds the constructor's time, so
    // LoadingDuration gives the load time only after FillAdRecord.
    record->StartLoadingTime = engine::Time::UtcNow();
    record->MediationSource = "AppLovin";
    return record;
}

void FillAdRecord(AdDTO& record, const platform::MediationAdInfo& info, AdRecordFill fill) {
    record.EndLoadingTime = engine::Time::UtcNow();
    record.Id = info.adUnitIdentifier;
    record.Tag = info.placement;
    record.Format = info.adFormat;
    record.Source = info.networkName;
    record.Country = platform::MediationSdk::CountryCode();
    record.CreativeId = info.creativeIdentifier;
    record.WaterfallLatency = info.latencyMillis;
    // When switched off, the field is left untouched, not cleared.
    if (fill.networkPlacement) record.NetworkPlacement = info.networkPlacement;
}

}  // namespace QuorvaleGames::AdhavenModule
