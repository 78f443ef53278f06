#pragma once
// The full-screen ads the adapter service hands the ads module. Each decides
// once, when built, which ad does the work: the multi-unit ad when a fast
// unit id is configured for its kind, else the single default unit. It
// forwards every member of the contract to that ad and its events back, and
// can hold the module's loads back while the fast banner loads: loads asked
// for while held are replayed as one on unblocking. The hold applies to Load
// alone and does not reach inside the current ad (the multi ad's own
// first-unit and continuation loads run while held). No tests of its own:
// the current ad's rules apply. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "services/ads/network/MultiFullScreenAds.h"
#include "services/ads/network/UnitFullScreenAds.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

/// The log lines that tell the two business classes apart; null for none.
/// A "{0}" stands for the current ad's text form.
struct BusinessFullScreenTexts {
    const char* initialize;
    const char* load;
    const char* loadHeld;
    const char* show;
    const char* blockBefore;  ///< logged before the hold is set
    const char* blockAfter;   ///< logged after it
    const char* unblock;
    const char* replay;
    bool logsLoadEvents;  ///< the OnFailedToLoad and OnLoaded lines
};

class BusinessFullScreenAd : public IAdFullScreen, public Abstraction::IApplovinAd {
public:
    ~BusinessFullScreenAd() override = default;
    BusinessFullScreenAd(const BusinessFullScreenAd&) = delete;
    BusinessFullScreenAd& operator=(const BusinessFullScreenAd&) = delete;

    // ---- contract: the current ad's ----
    [[nodiscard]] bool Enabled() const override { return current_->Enabled(); }
    [[nodiscard]] bool IsLoaded() const override { return current_->IsLoaded(); }
    [[nodiscard]] bool IsLoading() const override { return current_->IsLoading(); }
    [[nodiscard]] bool IsShowing() const override { return current_->IsShowing(); }
    [[nodiscard]] AdDTOPtr Data() const override { return current_->Data(); }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return current_->RevenueData(); }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return current_->ErrorData(); }
    void Initialize() override;
    /// Held back while blocked; otherwise the current ad's.
    void Load() override;
    void Show(const AdTag& adTag) override;

    // ---- load blocking ----
    void BlockLoad() override;
    void UnblockLoad() override;

    // ---- inspection ----
    /// The ad that does the work, chosen at construction.
    [[nodiscard]] const std::shared_ptr<IAdFullScreen>& Current() const { return current_; }

protected:
    /// `textForm` gives the current ad's text form for the "{0}" lines.
    BusinessFullScreenAd(const BusinessFullScreenTexts& texts,
                         std::function<std::string()> textForm);
    /// Sets the current ad and subscribes the forwarders to its events.
    void SetCurrent(std::shared_ptr<IAdFullScreen> current);

private:
    void RegisterEvents(IAdFullScreen& ad);
    void Debug(const char* line) const;

    void OnFailedToLoad();
    void OnLoaded();
    void OnLoadedStatusChanged();
    void OnShown();
    void OnClicked();
    void OnFailedToShow();
    void OnClosed(bool closed);
    void OnAdDataObtained(const AdDTOPtr& data);
    void OnRevenueDataObtained(const AdDTOPtr& data, const AdRevenueDTOPtr& revenue);
    void OnErrorDataObtained(const AdDTOPtr& data, const AdErrorDTOPtr& error);

    const BusinessFullScreenTexts& texts_;
    std::function<std::string()> textForm_;
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    std::shared_ptr<IAdFullScreen> current_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

/// The multi-unit interstitial over the fast and default ids when a fast id
/// is set, else the default unit alone (no multi ad is built then).
class BusinessInterstitialAd final : public BusinessFullScreenAd {
public:
    BusinessInterstitialAd();
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

/// Builds both the multi-unit and the default rewarded ad and works through
/// the multi ad when a fast id is set; the other is never started.
class BusinessRewardedVideoAd final : public BusinessFullScreenAd {
public:
    BusinessRewardedVideoAd();

    [[nodiscard]] const std::shared_ptr<MultiRewardedVideoAd>& MultiAd() const { return multiAd_; }
    [[nodiscard]] const std::shared_ptr<UnitRewardedVideoAd>& DefaultAd() const {
        return defaultAd_;
    }

private:
    std::shared_ptr<MultiRewardedVideoAd> multiAd_;
    std::shared_ptr<UnitRewardedVideoAd> defaultAd_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
