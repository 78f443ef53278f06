#pragma once
// The ads module's page in the debug console (category "Adhaven"). Besides
// the standard entries it shows whether the registered service is ready
// (labelled with the service's type name, "None" with an empty value while
// none is registered) and the no-ads state; its options show each ad kind's
// retry, load and pacing state, the configuration and the last ad and
// revenue records the wrappers reported after the page was built, and offer
// buttons that load, show, hide and destroy each kind through the wrappers.
// "TestTag" is the page's only editable entry: every show button passes it.
// The page changes no configuration value. Main thread only.

#include <optional>
#include <string>

#include "foundation/framework/ModuleDebugger.h"
#include "services/ads/core/AdRecords.h"
#include "services/ads/core/AdhavenConfig.h"

namespace QuorvaleGames::AdhavenModule {

class Adhaven;

class AdhavenDebugger : public Rigwright::ModuleDebugger<AdhavenDebugger, Adhaven, AdhavenConfig> {
public:
    AdhavenDebugger() = default;

    /// The tag the show buttons pass; none until set.
    [[nodiscard]] const std::optional<std::string>& TestTag() const { return _testTag; }

    // ---- record handlers: the last record each wrapper reported ----
    void OnBannerDataInitialized(const AdDTOPtr& ad) { _bannerDto = ad; }
    void OnInterstitialDataInitialized(const AdDTOPtr& ad) { _interstitialDto = ad; }
    void OnRewardedVideoDataInitialized(const AdDTOPtr& ad) { _rewardedVideoDto = ad; }
    void OnAppOpenDataInitialized(const AdDTOPtr& ad) { _appOpenDto = ad; }
    void OnMrecDataInitialized(const AdDTOPtr& ad) { _mrecDto = ad; }
    void OnBannerRevenueDataInitialized(const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        _bannerRevenueDto = r;
    }
    void OnInterstitialRevenueDataInitialized(const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        _interstitialRevenueDto = r;
    }
    void OnRewardedVideoRevenueDataInitialized(const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        _rewardedVideoRevenueDto = r;
    }
    void OnAppOpenRevenueDataInitialized(const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        _appOpenRevenueDto = r;
    }
    void OnMrecRevenueDataInitialized(const AdDTOPtr&, const AdRevenueDTOPtr& r) {
        _mrecRevenueDto = r;
    }

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;

private:
    /// Rows 12 to 20 of a kind: its last records' values.
    void AddRecordViews(const std::string& prefix, int base, const AdDTOPtr* ad,
                        const AdRevenueDTOPtr* revenue);
    /// Rows 21 and 22: the kind's thresholds, joined.
    void AddThresholdViews(const std::string& prefix, int base,
                           AdhavenConfig::Thresholds AdhavenConfig::*ecpm,
                           AdhavenConfig::Thresholds AdhavenConfig::*cumulative);
    /// Rows 1 to 3 (a null label: no such row).
    void AddSwitchViews(int retryPriority, const std::string& retryLabel,
                        const std::function<int()>& retry, const char* autoLoad, int autoLoadAt,
                        bool AdhavenConfig::*autoLoadField, const char* third, int thirdAt,
                        bool AdhavenConfig::*thirdField);
    /// Rows 6 to 8.
    template <class TWrapper>
    void AddStateViews(const std::string& prefix, int first, TWrapper& wrapper);
    /// Rows 4, 5 and 9 to 11 of the paced kinds.
    template <class TWrapper>
    void AddCapViews(const std::string& prefix, const char* firstCap, int firstCapAt,
                     int AdhavenConfig::*firstCapField, const char* showCap, int showCapAt,
                     int AdhavenConfig::*showCapField, int base, TWrapper& wrapper);
    void AddGeneralBlock();

    std::optional<std::string> _testTag;
    AdDTOPtr _bannerDto, _interstitialDto, _rewardedVideoDto, _appOpenDto, _mrecDto;
    AdRevenueDTOPtr _bannerRevenueDto, _interstitialRevenueDto, _rewardedVideoRevenueDto,
        _appOpenRevenueDto, _mrecRevenueDto;
};

}  // namespace QuorvaleGames::AdhavenModule
