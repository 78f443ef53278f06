#pragma once
// The family base of the five ad-kind wrappers the ads module owns (one of
// each for the run). A wrapper stands in front of one unit of the registered
// mediation service and adds what units do not do: the module-wide gates
// (module ready, no-ads state) with Info lines for refused calls, retry of
// failed loads with back-off while online (2, 4, 8, 16, 32, then 64 s), and
// the hand-off of every record to the revenue analytics. It never keeps its
// unit: every call asks the service again, so it always mirrors the unit's
// live state, and with no service or unit every query reads false or null.
//
// Initialize() runs once, when the service has started: an enabled wrapper
// subscribes to its unit's events; a disabled one logs "<Kind> is disabled"
// and stays unsubscribed for the run. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/ILog.h"
#include "services/ads/core/AdUnits.h"
#include "services/ads/core/AdhavenConfig.h"

namespace QuorvaleGames::AdhavenModule {

/// The three revenue lists of one ad kind.
struct RevenueEventLists {
    const AdhavenConfig::Thresholds* ecpmThresholds = nullptr;
    const AdhavenConfig::Thresholds* cumulativeRevenueThresholds = nullptr;
    const AdhavenConfig::EventNames* customEvents = nullptr;
};

/// How a kind names itself: "Interstitial" in refusals, "InterstitialAd" in
/// the retry line.
struct AdKindNames {
    const char* log;
    const char* retry;
};

template <class TUnit>
class AdWrapper : public TUnit, public IAdLoadRetryHandler {
public:
    // ---- state, mirrored from the unit ----
    /// Module ready, a unit served and enabled, and (for the kinds the
    /// no-ads item switches off) no no-ads item owned.
    [[nodiscard]] bool Enabled() const override;
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] bool IsLoading() const override;
    [[nodiscard]] bool IsShowing() const override;
    [[nodiscard]] AdDTOPtr Data() const override;
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override;
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override;

    // ---- operations ----
    /// Called once by the module when the service has started.
    void Initialize() override;
    /// Refused while disabled or loaded; a load in flight is the unit's to ignore.
    void Load() override;

    [[nodiscard]] int RetryAttempt() const override { return retryAttempt_; }
    void SetRetryAttempt(int attempt) override { retryAttempt_ = attempt; }

    AdWrapper(const AdWrapper&) = delete;
    AdWrapper& operator=(const AdWrapper&) = delete;

protected:
    explicit AdWrapper(AdKindNames names) : names_(names) {}

    /// The service's unit of this kind, asked anew; null when none.
    [[nodiscard]] virtual std::shared_ptr<TUnit> Unit() const = 0;
    /// The kind's revenue lists in `config`.
    [[nodiscard]] virtual RevenueEventLists RevenueLists(const AdhavenConfig& config) const = 0;
    /// False for rewarded video, which the no-ads item leaves on.
    [[nodiscard]] virtual bool HeedsNoAds() const { return true; }
    /// Runs after an enabled Initialize() has subscribed.
    virtual void AfterInitialize() {}
    /// Adds the wrapper's handlers to the unit's events (kinds add theirs).
    virtual void Subscribe(TUnit& unit);

    // ---- unit event handlers ----
    virtual void HandleLoaded();
    virtual void HandleShown();
    void HandleFailedToLoad();
    void HandleClicked();
    void HandleLoadedStatusChanged();
    void HandleAdData(const AdDTOPtr& ad);
    void HandleErrorData(const AdDTOPtr& ad, const AdErrorDTOPtr& error);
    void HandleRevenueData(const AdDTOPtr& ad, const AdRevenueDTOPtr& revenue);

    [[nodiscard]] static const Utilities::ILog& Log();
    /// "<Kind>" followed by `what`, at Info.
    void Refuse(const char* what) const;
    [[nodiscard]] const AdKindNames& Names() const { return names_; }

private:
    AdKindNames names_;
    int retryAttempt_ = 0;
    /// Expires with the wrapper, so a delayed retry outliving it does nothing.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace QuorvaleGames::AdhavenModule
