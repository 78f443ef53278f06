#pragma once
// The adapter's banner, as the ads module sees it. It forwards every call to
// its current banner. With a fast banner id configured the first Load goes
// to the fast unit alone while the interstitial, rewarded and MREC loads are
// held back (app-open loads never are); the fast unit's Shown, or the
// "FastBannerTimeout" running out, ends that phase: the held loads go out
// and the banner switches for good to the multi banner, which then loads
// every configured unit and rotates them by revenue. Without a fast id the
// default unit is the banner for the run.
//
// The fast phase starts and ends once: a Load repeated during it (after the
// fast unit failed) reloads the fast unit and keeps the holds, but adds no
// second Shown listener and no second timer. Only the current banner's
// events are relayed (Clicked is not). Main thread only; the phase's end may
// run inside the fast unit's Show, that is inside the ads module's show call.

#include <functional>
#include <memory>
#include <vector>

#include "services/ads/network/MultipleBannerAd.h"
#include "services/ads/network/PartialScreenRelay.h"
#include "services/ads/network/UnitBannerAd.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

class BusinessBannerAd : public PartialScreenRelay, public Abstraction::IApplovinAd {
public:
    static constexpr const char* FastBannerTimeoutContext = "FastBannerTimeout";
    /// The other ad kinds the fast phase holds back, asked for when it starts and ends.
    using OtherKinds = std::function<std::vector<std::shared_ptr<IAd>>()>;

    /// Reads the adapter's configuration; by default the held kinds are the
    /// service's interstitial, rewarded, app-open and MREC objects.
    explicit BusinessBannerAd(OtherKinds otherKinds = ServiceKinds);

    // ---- contract: the current banner's state ----
    [[nodiscard]] bool Enabled() const override { return current_->Enabled(); }
    [[nodiscard]] bool IsLoaded() const override { return current_->IsLoaded(); }
    [[nodiscard]] bool IsLoading() const override { return current_->IsLoading(); }
    [[nodiscard]] bool IsShowing() const override { return current_->IsShowing(); }
    [[nodiscard]] bool IsDestroyed() const override { return current_->IsDestroyed(); }
    [[nodiscard]] AdDTOPtr Data() const override { return current_->Data(); }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return current_->RevenueData(); }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return current_->ErrorData(); }

    /// Initialises the current banner and relays its events.
    void Initialize() override;
    void Load() override;
    /// The tag is kept for the multi banner's first show.
    void Show(const AdTag& adTag) override;
    void Hide() override;
    /// Destroys all three banners, then drops every relay.
    void Destroy() override;
    void Dispose();
    void BlockLoad() override;
    void UnblockLoad() override;

    // ---- parts ----
    [[nodiscard]] IAdPartialScreen& Current() const { return *current_; }
    [[nodiscard]] const std::shared_ptr<UnitBannerAd>& FastBanner() const { return fastBanner_; }
    [[nodiscard]] const std::shared_ptr<UnitBannerAd>& DefaultBanner() const {
        return defaultBanner_;
    }
    [[nodiscard]] MultipleBannerAd& MultiBanner() const { return *multiBanner_; }

    /// The service's interstitial, rewarded, app-open and MREC objects.
    [[nodiscard]] static std::vector<std::shared_ptr<IAd>> ServiceKinds();

private:
    void StartFastPhase();
    /// The end of the fast phase: on the fast unit's Shown or the time-out.
    void EndFastPhase();
    void OnFastBannerTimeout();
    void ShowAfterFastBanner();
    void HoldOtherKinds(bool hold);
    void LogSlots(const char* lead);

    OtherKinds otherKinds_;
    AdTag adTag_;
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    bool showMultiBannerAfterFastBanner_ = false;
    bool fastPhaseStarted_ = false;
    bool fastPhaseEnded_ = false;
    IAdPartialScreen* current_ = nullptr;
    std::shared_ptr<UnitBannerAd> fastBanner_;
    std::unique_ptr<MultipleBannerAd> multiBanner_;
    std::shared_ptr<UnitBannerAd> defaultBanner_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners
