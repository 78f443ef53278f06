#pragma once
// The full-screen wrappers: interstitial, app-open and rewarded video.
//
// The interstitial and the app-open ad are paced: a next-show time kept in
// the module's store across restarts, set to the first-session cap at start
// in the first session and to the show cap at each close, but only while
// the kind reloads after close (with that switch off a close leaves the time
// where it was). The interstitial refuses a show during its cooldown as a
// failed show (FailedToShow, Capped, a Warn line) without asking the unit;
// the app-open ad does not test its cooldown at show time.
//
// The interstitial and the rewarded video hide a visible banner while they
// show and show it again on close. The rewarded video keeps one pair of
// completion callbacks, replaced by each Show: a second Show before the
// first completes drops the first pair uncalled. The no-ads item switches
// the interstitial and app-open ad off, never the rewarded video.
//
// A show a kind passes to its unit stays pending until the unit reports its
// close or its failure, so a caller can tell an ad that is still to close
// (one refused by a gate or the cooldown is never pending).

#include <functional>
#include <memory>

#include "engine/core/DateTime.h"
#include "services/ads/core/AdWrapper.h"

namespace QuorvaleGames::AdhavenModule {

class FullScreenAd : public AdWrapper<IAdFullScreen> {
public:
    /// A show passed to the unit has not ended yet in a close or a failed
    /// show: the ad is on the screen or about to be, and what its close
    /// writes is not written yet.
    [[nodiscard]] bool ShowPending() const { return showPending_; }

protected:
    using AdWrapper::AdWrapper;
    void Subscribe(IAdFullScreen& unit) override;
    /// Asks `unit` to show; pending until the unit reports the show's end.
    void ShowOn(IAdFullScreen& unit, const AdTag& adTag);
    virtual void HandleFailedToShow() = 0;
    virtual void HandleClosed(bool watched) = 0;

private:
    // Cleared before the kind's handler runs, so a handler that shows again stays pending.
    void OnUnitFailedToShow();
    void OnUnitClosed(bool watched);

    bool showPending_ = false;
};

/// What one paced kind reads and writes.
struct CapSettings {
    const char* nextShowTimeKey;  ///< store key, also the lead of its Debug line
    int AdhavenConfig::*firstSessionCap;
    int AdhavenConfig::*showCap;
    bool AdhavenConfig::*autoLoadAfterClose;
    const char* autoLoadAfterCloseLine;
};

class CappedAd : public FullScreenAd, public IAdCapHandler {
public:
    [[nodiscard]] bool IsCapped() const override { return Cooldown() > 0; }
    [[nodiscard]] double Cooldown() const override;
    /// The stored time, or now when none is stored.
    [[nodiscard]] engine::DateTime NextShowTime() const override;
    /// Kept in the module's store (written at its next save).
    void SetNextShowTime(engine::DateTime utc) override;

protected:
    CappedAd(AdKindNames names, CapSettings settings) : FullScreenAd(names), cap_(settings) {}

    void AfterInitialize() override;
    void HandleFailedToShow() override;
    void HandleClosed(bool watched) override;
    /// The kind's line for a failed show during the cooldown.
    virtual void LogCapped(double cooldown) const = 0;
    /// Runs in a close after the cap has moved, before Closed is raised.
    virtual void AfterCloseCap() {}

private:
    [[nodiscard]] bool ConfigSwitch(bool AdhavenConfig::*field) const;
    [[nodiscard]] int ConfigSeconds(int AdhavenConfig::*field) const;
    void LogNextShowTime() const;

    CapSettings cap_;
};

class InterstitialAd final : public CappedAd {
public:
    InterstitialAd();

    /// Refused while disabled or showing; during the cooldown a failed show.
    /// A show without a loaded ad is passed on for the unit to report.
    void Show(const AdTag& adTag) override;

protected:
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Unit() const override;
    [[nodiscard]] RevenueEventLists RevenueLists(const AdhavenConfig& config) const override;
    void HandleShown() override;
    void LogCapped(double cooldown) const override;
    void AfterCloseCap() override;

private:
    /// The banner was showing when the interstitial appeared and was hidden for it.
    bool willHideBannerOnShown_ = false;
};

class AppOpenAd final : public CappedAd {
public:
    AppOpenAd();

    /// Refused while disabled or showing; the cooldown is not tested here.
    void Show(const AdTag& adTag) override;

protected:
    /// Only from a service that also serves app-open ads.
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Unit() const override;
    [[nodiscard]] RevenueEventLists RevenueLists(const AdhavenConfig& config) const override;
    void LogCapped(double cooldown) const override;
};

class RewardedVideoAd final : public FullScreenAd {
public:
    using Completion = std::function<void()>;

    RewardedVideoAd() : FullScreenAd({"Rewarded Video", "RewardedVideoAd"}) {}

    /// Replaces the completion pair and asks the unit to show. No gate:
    /// callers test IsLoaded first. Every show ends in one of the two.
    void Show(Completion onWatched, Completion onAborted, const AdTag& adTag);
    /// As above with no callbacks.
    void Show(const AdTag& adTag) override { Show({}, {}, adTag); }

protected:
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Unit() const override;
    [[nodiscard]] RevenueEventLists RevenueLists(const AdhavenConfig& config) const override;
    [[nodiscard]] bool HeedsNoAds() const override { return false; }
    void HandleShown() override;
    void HandleFailedToShow() override;
    void HandleClosed(bool watched) override;

private:
    void ReloadAfterClose();

    Completion onWatched_;
    Completion onAborted_;
    bool willHideBannerOnShown_ = false;
};

}  // namespace QuorvaleGames::AdhavenModule
