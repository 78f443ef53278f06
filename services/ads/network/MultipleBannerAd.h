#pragma once
// Several banner units presented as one banner. It loads them all and shows
// one at a time, the selected unit. A routine on real time that runs for the
// rest of the run selects, at each poll, the loaded unit whose last load paid
// most (equal revenues: the earlier unit); a unit that has been the selection
// for the force-switch interval or longer gives way to the loaded unit that
// has gone longest unshown. A switch hides the old unit and shows the new one
// only while the old one was showing; otherwise it only moves the selection.
//
// The units' events (but Clicked) are relayed as this banner's own, so any
// unit's load is this banner's Loaded. Times since a show are read from the
// device's local clock. Initialize runs once: a second call changes nothing,
// so the relays and the routine never double. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "services/ads/network/PartialScreenRelay.h"
#include "services/ads/network/UnitBannerAd.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

class MultipleBannerAd : public PartialScreenRelay, public Abstraction::IApplovinAd {
public:
    /// One unit per trimmed id (duplicates dropped, first kept); the selected
    /// unit is the first of `existing` that is showing, else the first unit.
    MultipleBannerAd(const std::vector<std::string>& bannerUnitIds,
                     const std::vector<std::shared_ptr<UnitBannerAd>>& existing);

    // ---- contract: the selected unit's state (false or none without one) ----
    [[nodiscard]] bool Enabled() const override;
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] bool IsLoading() const override;
    [[nodiscard]] bool IsShowing() const override;
    [[nodiscard]] bool IsDestroyed() const override;
    [[nodiscard]] AdDTOPtr Data() const override;
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override;
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override;

    /// Initialises every unit, relays their events and starts the selection; once.
    void Initialize() override;
    /// Every unit's Load (each unit's own rules apply).
    void Load() override;
    /// The selected unit's Show; the tag is kept for the rotation.
    void Show(const AdTag& adTag) override;
    /// Hides every showing unit.
    void Hide() override;
    void Destroy() override;
    void Dispose();
    void BlockLoad() override { blockLoad_ = true; }
    void UnblockLoad() override;

    // ---- rotation ----
    [[nodiscard]] const std::shared_ptr<UnitBannerAd>& SelectedBanner() const {
        return selectedBanner_;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<UnitBannerAd>>& Banners() const {
        return bannerList_;
    }
    [[nodiscard]] bool Initialized() const { return initialized_; }

private:
    engine::Routine SelectBannerRoutine();
    /// One selection, as a poll runs it.
    void SelectAd();
    void SwitchTo(const std::shared_ptr<UnitBannerAd>& best);
    [[nodiscard]] double SecondsSinceShown(const UnitBannerAd& unit) const;

    std::shared_ptr<UnitBannerAd> selectedBanner_;
    std::vector<std::shared_ptr<UnitBannerAd>> bannerList_;
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    AdTag currentAdTag_;
    /// Local time each unit was last shown (or initialised), by unit id.
    std::map<std::string, engine::DateTime> lastShownDate_;
    bool initialized_ = false;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners
