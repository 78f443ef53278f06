#pragma once
// The ads module's configuration asset ("Config/AdhavenConfig"): the
// auto-load switches, the show caps (whole seconds), the revenue-event
// thresholds (eCPM thresholds in dollars per thousand, cumulative-revenue
// thresholds in cents), the analytics switches, the no-ads item and the
// tester devices. Ads always need the network.
//
// Every field but the no-ads item carries its remote-setting key, so remote
// settings overwrite it before the module starts; the list fields take their
// remote values as JSON text. Three keys do not follow the field name:
// "adsEnabled", "rewardedVideoEcpmThresholds" and "adsTestDevices".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/framework/ModuleConfig.h"
#include "foundation/storage/Item.h"

namespace QuorvaleGames::AdhavenModule {

class AdhavenConfig : public Rigwright::StoredModuleConfig<true> {
public:
    using Thresholds = std::vector<int>;
    using EventNames = std::vector<std::string>;

    void Describe(engine::Describer& d) override;

    /// The inventory item that switches ads off; may be none.
    [[nodiscard]] const std::shared_ptr<PackrillModule::Models::Item>& NoAdsItem() const {
        return _noAdsItem;
    }
    void SetNoAdsItem(std::shared_ptr<PackrillModule::Models::Item> item) {
        _noAdsItem = std::move(item);
    }

    // ---- banner ----
    bool AutoLoadBannerAfterInit = true;
    /// The game switches it off at run time.
    bool AutoShowBannerAfterLoad = true;
    Thresholds BannerEcpmEventThresholds{100, 500, 1000};
    Thresholds BannerCumulativeRevenueEventThresholds{50, 100, 200};
    EventNames CustomBannerRevenueEventsToFirebase;

    // ---- interstitial ----
    bool AutoLoadInterstitialAfterInit = true;
    bool AutoLoadInterstitialAfterClose = true;
    int FirstInterstitialShowCap = 0;
    int RewardedVideoInterstitialCap = 0;
    int InterstitialShowCap = 0;
    Thresholds InterstitialEcpmEventThresholds{100, 500, 1000};
    Thresholds InterstitialCumulativeRevenueEventThresholds{50, 100, 200};
    EventNames CustomInterstitialRevenueEventsToFirebase{"ad_revenue_total"};

    // ---- rewarded video ----
    bool AutoLoadRewardedVideoAfterInit = true;
    bool AutoLoadRewardedVideoAfterClose = true;
    Thresholds RewardedVideoEcpmEventThresholds{100, 500, 1000};
    Thresholds RewardedVideoCumulativeRevenueEventThresholds{50, 100, 200};
    EventNames CustomRewardedVideoRevenueEventsToFirebase{"ad_revenue_total"};

    // ---- app open ----
    bool AutoLoadAppOpenAfterInit = false;
    bool AutoLoadAppOpenAfterClose = true;
    int FirstAppOpenShowCap = 0;
    int AppOpenShowCap = 0;
    Thresholds AppOpenEcpmEventThresholds{100, 500, 1000};
    Thresholds AppOpenCumulativeRevenueEventThresholds{50, 100, 200};
    EventNames CustomAppOpenRevenueEventsToFirebase{"ad_revenue_total"};

    // ---- medium rectangle ----
    /// Read by nothing: the module never auto-loads the medium rectangle.
    bool AutoLoadMrecAfterInit = true;
    Thresholds MrecEcpmEventThresholds{100, 500, 1000};
    Thresholds MrecCumulativeRevenueEventThresholds{50, 100, 200};
    EventNames CustomMrecRevenueEventsToFirebase;

    // ---- revenue events ----
    bool CumulativeEcpmEvents = true;
    int MaxEcpmThreshold = 2500;
    bool SendEcpmEventsToAdjust = true;
    bool SendAdRevenueEventsToAdjust = false;
    bool SendCumulativeRevenueEventsToAdjust = true;
    bool SendEcpmEventsToFirebase = true;
    bool SendAdRevenueEventsToFirebase = true;
    bool SendCumulativeRevenueEventsToFirebase = true;

    // ---- testing ----
    /// The adapter opens the SDK's mediation debugger on tester devices.
    bool OpenMediationDebuggerOnTestDevices = false;
    /// Advertising ids of the tester devices (exact, case-sensitive match).
    std::vector<std::string> TestDeviceIds;

private:
    std::shared_ptr<PackrillModule::Models::Item> _noAdsItem;
};

}  // namespace QuorvaleGames::AdhavenModule
