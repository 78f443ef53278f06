/*
 * Derives the load duration and converts revenue between dollars per impression and cents per
 * thousand impressions.
 */
#include "services/ads/core/AdRecords.h"

#include "engine/core/Time.h"

namespace QuorvaleGames::AdhavenModule {

// The end is copied from the start, so a fresh record has a duration of exactly 0. This relies on
// StartLoadingTime being declared before EndLoadingTime, as members are initialized in declaration
// order.
AdDTO::AdDTO() : StartLoadingTime(engine::Time::UtcNow()), EndLoadingTime(StartLoadingTime) {}

double AdDTO::LoadingDuration() const {
    return (EndLoadingTime - StartLoadingTime).TotalSeconds();
}

void AdRevenueDTO::SetRevenue(double dollars) {
    revenue_ = dollars;
    // Times 1000 impressions, times 100 cents: 0.002 dollars gives 200 cents, which EcpmInDollar
    // reports as 2.
    ecpm_ = dollars * 1000 * 100;
}

void AdRevenueDTO::SetEcpm(double centsPerThousand) {
    ecpm_ = centsPerThousand;
    // The inverse of SetRevenue's factor: 200 cents per thousand gives 0.002 dollars for one
    // impression.
    revenue_ = centsPerThousand / 100000;
}

}  // namespace QuorvaleGames::AdhavenModule
