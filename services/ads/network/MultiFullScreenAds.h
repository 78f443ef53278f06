#pragma once
// Several SDK units of one full-screen kind presented as one ad of the
// mediation contract. All units load side by side, except at start: the
// first unit of the list loads alone until it answers or the first-ad
// time-out runs out, then every unit is asked to load once. At each show the
// unit with the best score is shown: the revenue of its last load, lowered
// by the seconds it has stayed the choice once that reaches the
// force-switch interval, so a unit cannot stay the choice for ever while
// another unit has fill. Ties go to the unit earlier in the list; whether a
// unit is loaded plays no part (a unit that is still loading can be shown,
// and whatever the SDK answers comes back through its events).
//
// Every unit's events reach the listeners one by one (one Loaded per unit
// that loads, one FailedToLoad per unit that fails); the records are those
// of the unit last selected. The multi ad does not retry; the ads module
// does. Main thread only; the units re-post the SDK's notifications.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/ads/network/UnitFullScreenAds.h"

namespace QuorvaleGames::AdhavenModule {
class AdhavenConfig;
class ApplovinMediationServiceConfig;
}  // namespace QuorvaleGames::AdhavenModule

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

/// The log texts and rules that tell the two multi-unit classes apart.
struct MultiFullScreenTexts {
    const char* tag;             ///< before every line
    const char* initializeLine;  ///< after the tag
    /// Initialize starts only the units not started yet (else every unit,
    /// which skips a repeated start itself).
    bool initializesOnlyNewUnits;
    bool logsFirstLoad;  ///< the "as first ad!" line
    const char* timeoutContext;
    const char* timeoutLine;
    bool logsLoadShowAndBlock;
    /// The unit lowered by the force switch is the one last switched to
    /// (else the selected one; the two agree once a show has selected).
    bool lowersLastSwitched;
    const char* listedKind;    ///< "Interstitial" in the listing lines
    const char* selectedKind;  ///< "interstitial" in the switch line
    bool hasTextForm;          ///< ToString is the selected unit's
};

class MultiFullScreenAd : public IAdFullScreen, public Abstraction::IApplovinAd {
public:
    using Unit = std::shared_ptr<UnitFullScreenAd>;

    ~MultiFullScreenAd() override;
    MultiFullScreenAd(const MultiFullScreenAd&) = delete;
    MultiFullScreenAd& operator=(const MultiFullScreenAd&) = delete;

    // ---- contract ----
    /// At least one unit has an id.
    [[nodiscard]] bool Enabled() const override;
    /// Each of these three: at least one unit is loaded, loading, showing.
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] bool IsLoading() const override;
    [[nodiscard]] bool IsShowing() const override;
    /// The selected unit's records; null when none is selected.
    [[nodiscard]] AdDTOPtr Data() const override;
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override;
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override;
    /// Once: starts the units and the first unit's load alone.
    void Initialize() override;
    /// Asks every unit in list order; loaded and loading units ignore it.
    void Load() override;
    /// Selects by score and shows that unit; nothing without units.
    void Show(const AdTag& adTag) override;

    // ---- load blocking ----
    void BlockLoad() override;
    void UnblockLoad() override;

    // ---- inspection ----
    [[nodiscard]] const std::vector<Unit>& Units() const { return adList_; }
    [[nodiscard]] const Unit& Selected() const { return selectedAd_; }
    /// The selected unit's text form (the rewarded class); empty otherwise.
    [[nodiscard]] std::string ToString() const;

protected:
    MultiFullScreenAd(std::vector<Unit> units, const MultiFullScreenTexts& texts);

    // ---- the kind's settings ----
    [[nodiscard]] virtual bool UseFirstTimeout(const ApplovinMediationServiceConfig& c) const = 0;
    [[nodiscard]] virtual float FirstTimeout(const ApplovinMediationServiceConfig& c) const = 0;
    [[nodiscard]] virtual bool ForceSwitchEnabled(
        const ApplovinMediationServiceConfig& c) const = 0;
    [[nodiscard]] virtual float ForceSwitchInterval(
        const ApplovinMediationServiceConfig& c) const = 0;
    [[nodiscard]] virtual bool AutoLoadAfterClose(const AdhavenConfig& c) const = 0;

private:
    void SelectAdByRevenue();
    void LogAds() const;
    [[nodiscard]] double Score(const UnitFullScreenAd& unit, const engine::DateTime& now) const;
    void FirstAdTimeout();
    void ContinueAfterFirstAd();
    void RegisterEvents(UnitFullScreenAd& unit);
    [[nodiscard]] Rigwright::TimeoutManager::Callback TimeoutCallback();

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

    void Debug(const std::string& text) const;

    const MultiFullScreenTexts& texts_;
    bool init_ = false;
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    std::string lastSwitchedAd_;
    Unit firstAd_;
    Unit selectedAd_;
    std::vector<Unit> adList_;
    /// When the selection last moved to each unit id, on the local clock.
    std::map<std::string, engine::DateTime> adSwitchDates_;
    /// Where the first-ad time-out listens, to stop listening when destroyed.
    std::weak_ptr<Rigwright::TimeoutManager> timeouts_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

class MultiInterstitialAd final : public MultiFullScreenAd {
public:
    static constexpr const char* FirstInterstitialTimeoutContext =
        "FirstInterstitialTimeoutContext";

    /// One unit per id, in order (the fast id first, then the default id).
    explicit MultiInterstitialAd(const std::vector<std::string>& adUnitIds);

protected:
    [[nodiscard]] bool UseFirstTimeout(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] float FirstTimeout(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] bool ForceSwitchEnabled(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] float ForceSwitchInterval(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] bool AutoLoadAfterClose(const AdhavenConfig& c) const override;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

class MultiRewardedVideoAd final : public MultiFullScreenAd {
public:
    static constexpr const char* FirstRewardedVideoTimeoutContext =
        "FirstRewardedVideoTimeoutContext";

    explicit MultiRewardedVideoAd(const std::vector<std::string>& adUnitIds);

protected:
    [[nodiscard]] bool UseFirstTimeout(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] float FirstTimeout(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] bool ForceSwitchEnabled(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] float ForceSwitchInterval(const ApplovinMediationServiceConfig& c) const override;
    [[nodiscard]] bool AutoLoadAfterClose(const AdhavenConfig& c) const override;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
