#pragma once
// Ad records turned into analytics. Each paid impression runs one pipeline:
// a duplicate-revenue guard, eCPM threshold events, the ad-revenue event for
// the attribution back-end, the ad-impression event for the cloud back-end,
// cumulative-revenue threshold events (each fires once over the life of the
// stored total, which is saved as soon as it changes), and the kind's custom
// revenue events. Loads and failures become one cloud event each. Every
// switch and threshold comes from the ads module's configuration; every line
// goes to its logger; the currency is always "USD". A missing back-end makes
// its sends do nothing.
//
// The duplicate guard keeps, per ad unit id, copies of the id, format,
// source and revenue of the last impression, taken when it arrived: units
// may reuse and change one revenue record per load, so the live records
// would always compare equal to themselves. Main thread only.

#include <vector>

#include "services/ads/core/AdRecords.h"
#include "services/ads/core/AdhavenConfig.h"

namespace QuorvaleGames::AdhavenModule {

class AdhavenUtility {
public:
    /// The revenue pipeline for one paid impression with its kind's lists;
    /// a null list sends no such events.
    static void ProcessAndSendRevenueData(const AdDTOPtr& ad, const AdRevenueDTOPtr& revenue,
                                          const AdhavenConfig::Thresholds* ecpmThresholds,
                                          const AdhavenConfig::Thresholds* cumulativeThresholds,
                                          const AdhavenConfig::EventNames* customEvents);
    /// The ad-loaded event: `Format` in lower case + "_loaded".
    static void SendAdData(const AdDTOPtr& ad);
    /// The "ad_error_data" event.
    static void SendAdErrorData(const AdDTOPtr& ad, const AdErrorDTOPtr& error);
    /// "ad_" + the action's name in lower case (nothing calls it).
    static void SendAdAction(AdAction action, const AdDTOPtr& ad);

    /// The eCPM event of `threshold` to the attribution back-end, when the
    /// eCPM in dollars reaches it.
    static void SendEcpmEventToAdjust(const AdRevenueDTO& revenue, int threshold);
    /// The same to the cloud back-end.
    static void SendEcpmEventToFirebase(const AdRevenueDTO& revenue, int threshold);

    /// Forgets the duplicate guard's entries (a new launch starts empty anyway).
    static void ClearDuplicateGuard();
};

}  // namespace QuorvaleGames::AdhavenModule
