#include "services/ads/core/FullScreenAds.h"

#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Time.h"
#include "foundation/text/Format.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/PartialScreenAds.h"

namespace QuorvaleGames::AdhavenModule {

// ---- FullScreenAd ----------------------------------------------------------------------

void FullScreenAd::Subscribe(IAdFullScreen& unit) {
    AdWrapper::Subscribe(unit);
    unit.FailedToShow += engine::Delegate<void()>(this, &FullScreenAd::OnUnitFailedToShow);
    unit.Closed += engine::Delegate<void(bool)>(this, &FullScreenAd::OnUnitClosed);
}

void FullScreenAd::ShowOn(IAdFullScreen& unit, const AdTag& adTag) {
    showPending_ = true;
    unit.Show(adTag);
}

void FullScreenAd::OnUnitFailedToShow() {
    showPending_ = false;
    HandleFailedToShow();
}

void FullScreenAd::OnUnitClosed(bool watched) {
    showPending_ = false;
    HandleClosed(watched);
}

// ---- CappedAd --------------------------------------------------------------------------

double CappedAd::Cooldown() const {
    return (NextShowTime() - engine::Time::UtcNow()).TotalSeconds();
}

engine::DateTime CappedAd::NextShowTime() const {
    return Adhaven::Store().Get<engine::DateTime>(cap_.nextShowTimeKey, engine::Time::UtcNow());
}

void CappedAd::SetNextShowTime(engine::DateTime utc) {
    Adhaven::Store().Set<engine::DateTime>(cap_.nextShowTimeKey, utc);
}

bool CappedAd::ConfigSwitch(bool AdhavenConfig::*field) const {
    const auto config = Adhaven::Config();
    return config && (*config).*field;
}

int CappedAd::ConfigSeconds(int AdhavenConfig::*field) const {
    const auto config = Adhaven::Config();
    return config ? (*config).*field : 0;
}

void CappedAd::LogNextShowTime() const {
    Log().Debug(std::string(cap_.nextShowTimeKey) + " is " +
                foundation::Format("{0}", NextShowTime()));
}

void CappedAd::AfterInitialize() {
    if (Adhaven::FirstSession())
        SetNextShowTime(engine::Time::UtcNow().AddSeconds(ConfigSeconds(cap_.firstSessionCap)));
    LogNextShowTime();
}

void CappedAd::HandleFailedToShow() {
    FailedToShow.Invoke();
    const double cooldown = Cooldown();
    if (cooldown > 0) {
        LogCapped(cooldown);
        Capped.Invoke();
    } else if (ConfigSwitch(cap_.autoLoadAfterClose)) {
        Load();
    }
}

void CappedAd::HandleClosed(bool) {
    const bool reload = ConfigSwitch(cap_.autoLoadAfterClose);
    if (reload) {
        SetNextShowTime(engine::Time::UtcNow().AddSeconds(ConfigSeconds(cap_.showCap)));
        LogNextShowTime();
    }
    AfterCloseCap();
    Closed.Invoke(true);
    if (reload) {
        Log().Debug(cap_.autoLoadAfterCloseLine);
        Load();
    }
}

// ---- InterstitialAd --------------------------------------------------------------------

InterstitialAd::InterstitialAd()
    : CappedAd({"Interstitial", "InterstitialAd"},
               {"InterstitialAdNextShowTime", &AdhavenConfig::FirstInterstitialShowCap,
                &AdhavenConfig::InterstitialShowCap, &AdhavenConfig::AutoLoadInterstitialAfterClose,
                "AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically."}) {
}

void InterstitialAd::Show(const AdTag& adTag) {
    if (!Enabled()) return Refuse(" is disabled");
    if (IsShowing()) return Refuse(" is already showing");
    if (Cooldown() > 0) return HandleFailedToShow();
    ShowOn(*Unit(), adTag);
}

std::shared_ptr<IAdFullScreen> InterstitialAd::Unit() const {
    auto* service = Adhaven::Service();
    return service ? service->Interstitial() : nullptr;
}

RevenueEventLists InterstitialAd::RevenueLists(const AdhavenConfig& c) const {
    return {&c.InterstitialEcpmEventThresholds, &c.InterstitialCumulativeRevenueEventThresholds,
            &c.CustomInterstitialRevenueEventsToFirebase};
}

void InterstitialAd::HandleShown() {
    CappedAd::HandleShown();
    willHideBannerOnShown_ = Adhaven::Banner().IsShowing();
    if (willHideBannerOnShown_) Adhaven::Banner().Hide();
}

void InterstitialAd::LogCapped(double cooldown) const {
    Log().Warn("Won't show interstitial. Wait " + foundation::Format("{0}", cooldown) +
               " seconds...");
}

void InterstitialAd::AfterCloseCap() {
    // Not cleared here: the next Shown works it out again.
    if (willHideBannerOnShown_) Adhaven::Banner().Show(std::nullopt);
}

// ---- AppOpenAd -------------------------------------------------------------------------

AppOpenAd::AppOpenAd()
    : CappedAd({"App open", "AppOpenAd"},
               {"AppOpenAdNextShowTime", &AdhavenConfig::FirstAppOpenShowCap,
                &AdhavenConfig::AppOpenShowCap, &AdhavenConfig::AutoLoadAppOpenAfterClose,
                "AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically."}) {}

void AppOpenAd::Show(const AdTag& adTag) {
    if (!Enabled()) return Refuse(" is disabled");
    if (IsShowing()) return Refuse(" is already showing");
    ShowOn(*Unit(), adTag);
}

std::shared_ptr<IAdFullScreen> AppOpenAd::Unit() const {
    const auto* handler = dynamic_cast<const IAppOpenAdHandler*>(Adhaven::Service());
    return handler ? handler->AppOpen() : nullptr;
}

RevenueEventLists AppOpenAd::RevenueLists(const AdhavenConfig& c) const {
    return {&c.AppOpenEcpmEventThresholds, &c.AppOpenCumulativeRevenueEventThresholds,
            &c.CustomAppOpenRevenueEventsToFirebase};
}

void AppOpenAd::LogCapped(double cooldown) const {
    Log().Error("Can't show open ads. Wait " + foundation::Format("{0}", cooldown) + " seconds...");
}

// ---- RewardedVideoAd -------------------------------------------------------------------

void RewardedVideoAd::Show(Completion onWatched, Completion onAborted, const AdTag& adTag) {
    onWatched_ = std::move(onWatched);
    onAborted_ = std::move(onAborted);
    if (const auto unit = Unit()) ShowOn(*unit, adTag);
}

std::shared_ptr<IAdFullScreen> RewardedVideoAd::Unit() const {
    auto* service = Adhaven::Service();
    return service ? service->RewardedVideo() : nullptr;
}

RevenueEventLists RewardedVideoAd::RevenueLists(const AdhavenConfig& c) const {
    return {&c.RewardedVideoEcpmEventThresholds, &c.RewardedVideoCumulativeRevenueEventThresholds,
            &c.CustomRewardedVideoRevenueEventsToFirebase};
}

void RewardedVideoAd::HandleShown() {
    FullScreenAd::HandleShown();
    willHideBannerOnShown_ = Adhaven::Banner().IsShowing();
    if (willHideBannerOnShown_) Adhaven::Banner().Hide();
}

void RewardedVideoAd::HandleClosed(bool watched) {
    // Taken out before running, so a callback that shows again keeps its new pair.
    auto onWatched = std::exchange(onWatched_, {});
    auto onAborted = std::exchange(onAborted_, {});
    if (watched && onWatched) onWatched();
    if (!watched && onAborted) onAborted();
    if (willHideBannerOnShown_) Adhaven::Banner().Show(std::nullopt);
    Closed.Invoke(watched);
    ReloadAfterClose();
}

void RewardedVideoAd::HandleFailedToShow() {
    auto onAborted = std::exchange(onAborted_, {});
    onWatched_ = {};
    if (onAborted) onAborted();
    FailedToShow.Invoke();
    ReloadAfterClose();
}

void RewardedVideoAd::ReloadAfterClose() {
    const auto config = Adhaven::Config();
    if (!config || !config->AutoLoadRewardedVideoAfterClose) return;
    Log().Debug(
        "AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video automatically.");
    Load();
}

}  // namespace QuorvaleGames::AdhavenModule
