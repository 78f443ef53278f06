#pragma once
// Base of the banners that present other banners as themselves: Relay makes
// a banner's events (all but Clicked) this banner's own, Unrelay undoes it.
// The handlers are member handlers, so relaying a banner twice raises its
// events twice and each Unrelay removes one. Main thread only.

#include "services/ads/core/AdUnits.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

class PartialScreenRelay : public IAdPartialScreen {
protected:
    void Relay(IAdPartialScreen& banner);
    void Unrelay(IAdPartialScreen& banner);

private:
    void RelayFailedToLoad() { FailedToLoad.Invoke(); }
    void RelayLoaded() { Loaded.Invoke(); }
    void RelayLoadedStatusChanged() { LoadedStatusChanged.Invoke(); }
    void RelayShown() { Shown.Invoke(); }
    void RelayHidden() { Hidden.Invoke(); }
    void RelayDestroyed() { Destroyed.Invoke(); }
    void RelayAdData(const AdDTOPtr& ad) { AdDataObtained.Invoke(ad); }
    void RelayRevenue(const AdDTOPtr& ad, const AdRevenueDTOPtr& revenue) {
        RevenueDataObtained.Invoke(ad, revenue);
    }
    void RelayError(const AdDTOPtr& ad, const AdErrorDTOPtr& error) {
        ErrorDataObtained.Invoke(ad, error);
    }
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
