/*
 * Adds and removes nine handlers bound to this object on another banner's events, so that banner's
 * Loaded runs RelayLoaded here, which raises this object's own Loaded. The two methods must list
 * the same pairs of event and handler: a pair missing from Unrelay would go on raising events here
 * after the banner was let go.
 */
#include "services/ads/network/PartialScreenRelay.h"

#include "engine/core/Delegate.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

void PartialScreenRelay::Relay(IAdPartialScreen& banner) {
    using Plain = engine::Delegate<void()>;
    banner.FailedToLoad += Plain(this, &PartialScreenRelay::RelayFailedToLoad);
    banner.Loaded += Plain(this, &PartialScreenRelay::RelayLoaded);
    banner.LoadedStatusChanged += Plain(this, &PartialScreenRelay::RelayLoadedStatusChanged);
    banner.Shown += Plain(this, &PartialScreenRelay::RelayShown);
    banner.Hidden += Plain(this, &PartialScreenRelay::RelayHidden);
    banner.Destroyed += Plain(this, &PartialScreenRelay::RelayDestroyed);
    // These three carry records. The pointers pass through unchanged, so a listener here gets the
    // banner's own record.
    banner.AdDataObtained += AdDataEvent::Handler(this, &PartialScreenRelay::RelayAdData);
    banner.RevenueDataObtained += AdRevenueEvent::Handler(this, &PartialScreenRelay::RelayRevenue);
    banner.ErrorDataObtained += AdErrorEvent::Handler(this, &PartialScreenRelay::RelayError);
}

// Each handler is built anew from the same object and method, which is what lets the removal match
// the one Relay added.
void PartialScreenRelay::Unrelay(IAdPartialScreen& banner) {
    using Plain = engine::Delegate<void()>;
    banner.FailedToLoad -= Plain(this, &PartialScreenRelay::RelayFailedToLoad);
    banner.Loaded -= Plain(this, &PartialScreenRelay::RelayLoaded);
    banner.LoadedStatusChanged -= Plain(this, &PartialScreenRelay::RelayLoadedStatusChanged);
    banner.Shown -= Plain(this, &PartialScreenRelay::RelayShown);
    banner.Hidden -= Plain(this, &PartialScreenRelay::RelayHidden);
    banner.Destroyed -= Plain(this, &PartialScreenRelay::RelayDestroyed);
    banner.AdDataObtained -= AdDataEvent::Handler(this, &PartialScreenRelay::RelayAdData);
    banner.RevenueDataObtained -= AdRevenueEvent::Handler(this, &PartialScreenRelay::RelayRevenue);
    banner.ErrorDataObtained -= AdErrorEvent::Handler(this, &PartialScreenRelay::RelayError);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
