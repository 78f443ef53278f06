#pragma once
// How a unit over the ad-mediation SDK keeps its ad record: it starts one
// under its kind's own format when it asks for a load, and fills it from the
// SDK's ad information when the SDK reports the ad loaded, the SDK's format
// text then replacing the kind's. Every kind fills the same fields; what a
// kind may leave out is in its AdRecordFill. What a unit does when a report
// finds no record stays with the unit.
//
// Threads: main thread (the units post the SDK's notifications there first).

#include <string>

#include "platform/ads/MediationSdk.h"
#include "services/ads/core/AdRecords.h"

namespace QuorvaleGames::AdhavenModule {

/// What one ad kind takes from the ad information beyond the fields all take.
struct AdRecordFill {
    bool networkPlacement = true;  ///< false: the record keeps its empty default
};

/// A new record of a load of unit `id` in the kind's `format`, started now (UTC).
[[nodiscard]] AdDTOPtr StartAdRecord(const std::string& id, const std::string& format);

/// Fills `record` from a loaded ad: the end time (now, UTC), unit id, tag,
/// format, network, the SDK's country, creative id and waterfall latency,
/// and what `fill` adds. The start time and mediation source keep the
/// values of the start; the raw data stays empty.
void FillAdRecord(AdDTO& record, const platform::MediationAdInfo& info, AdRecordFill fill);

}  // namespace QuorvaleGames::AdhavenModule
