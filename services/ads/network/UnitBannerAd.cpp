/*
 * Drives one SDK banner through load, show, hide and destroy, and turns the SDK's reports into
 * flags, records and events. Initialize subscribes to those reports, so it has to come before Load
 * for a result to be heard. Load starts the records and creates the view, and OnLoaded or
 * OnLoadFailed later settles the flags that Load tests. Units come from a registry keyed by id,
 * and the placement code stands apart from the class so that other banners can use it.
 */
#include "services/ads/network/UnitBannerAd.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {

using platform::AdViewKind;
using platform::AdViewPosition;
using platform::MediationSdk;

bool TopRow(AdViewPosition p) {
    return p == AdViewPosition::TopLeft || p == AdViewPosition::TopCenter ||
           p == AdViewPosition::TopRight;
}
bool BottomRow(AdViewPosition p) {
    return p == AdViewPosition::BottomLeft || p == AdViewPosition::BottomCenter ||
           p == AdViewPosition::BottomRight;
}

}  // namespace

// The local pointer ends with the call, so the reference is good only while the configuration is
// kept alive elsewhere. Use it at once and don't store it.
const ApplovinMediationServiceConfig& AdapterConfig() {
    static const ApplovinMediationServiceConfig defaults;
    const auto config = ApplovinMediationService::Instance().Config();
    return config ? *config : defaults;
}

void CreateAndPlaceBanner(const std::string& id, const ApplovinMediationServiceConfig& config,
                          const std::string& customData) {
    const auto position = static_cast<AdViewPosition>(config.BannerPlacement());
    const int offset = config.BannerVerticalOffset();
    if (engine::Mathf::Approximately(static_cast<float>(offset), 0.0f)) {
        MediationSdk::CreateAdView(AdViewKind::Banner, id, position);
    } else {
        // x is always 0 and y counts from the top: the safe area's origin is not used.
        const float density = MediationSdk::ScreenDensity();
        const auto safeArea = engine::Screen::safeArea();
        const float width = safeArea.width / density;
        float y = 0;
        // With density 2, a safe area of 1080 by 2000, offset 50 and an adaptive height of 60, the
        // width is 540. A top anchor gives y = 25, and a bottom anchor gives (2000 - 50) / 2 - 60
        // = 915, the banner's upper edge. An anchor in neither row keeps y at 0.
        if (TopRow(position))
            y = static_cast<float>(offset) / density;
        else if (BottomRow(position))
            y = (safeArea.height - static_cast<float>(offset)) / density -
                MediationSdk::AdaptiveBannerHeight(width);
        MediationSdk::CreateAdView(AdViewKind::Banner, id, 0, y);
        MediationSdk::SetBannerWidth(id, width);
    }
    // The switch is sent only to turn the adaptive size off; otherwise the SDK's own setting is
    // left alone.
    if (!config.AdaptiveBanner)
        MediationSdk::SetAdViewExtraParameter(AdViewKind::Banner, id, "adaptive_banner", "false");
    const auto& c = config.BannerBackgroundColor;
    MediationSdk::SetBannerBackgroundColor(id, {c.r, c.g, c.b, c.a});
    MediationSdk::SetAdViewCustomData(AdViewKind::Banner, id, customData);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

namespace {

using platform::AdViewKind;
using platform::MediationSdk;

constexpr const char* kTag = "[UNITBANNERAD] ";

// Built on first use. The map owns its units, so one lives on when no caller holds it, until the
// reset callback empties the map.
std::map<std::string, std::shared_ptr<UnitBannerAd>>& Registry() {
    static std::map<std::string, std::shared_ptr<UnitBannerAd>> ads;
    static engine::ResetOnce reset([] { ads.clear(); });
    return ads;
}

}  // namespace

UnitBannerAd::UnitBannerAd(std::string bannerUnitId)
    : AdViewUnit(AdViewKind::Banner), bannerUnitId_(std::move(bannerUnitId)) {}

std::shared_ptr<UnitBannerAd> UnitBannerAd::New(const std::string& bannerUnitId) {
    // The trimmed id is the key, so "ab" and " ab " give the same unit. An empty id gets a unit
    // too, one that is not Enabled and whose Load stops with a log line.
    const auto id = TrimmedId(bannerUnitId);
    auto& ads = Registry();
    if (const auto it = ads.find(id); it != ads.end()) return it->second;
    // The constructor is private and make_shared can't reach it. This local type may, being inside
    // a member function, and offers a public one.
    struct Made : UnitBannerAd {
        explicit Made(std::string i) : UnitBannerAd(std::move(i)) {}
    };
    auto unit = std::make_shared<Made>(id);
    ads.emplace(id, unit);
    return unit;
}

void UnitBannerAd::Log(const std::string& text) const {
    ApplovinMediationService::Instance().Logger().Info(kTag + text);
}

// ---- operations ----------------------------------------------------------------------

void UnitBannerAd::Initialize() {
    Log("Attempt to initialize banner: " + bannerUnitId_);
    if (initialized_) return;
    // Set before subscribing, so a repeated call can't add the notifications twice.
    initialized_ = true;
    Log("Initializing banner: " + bannerUnitId_);
    SubscribeNotifications();
}

// A loaded unit is not created again until a failed load or Destroy clears isLoaded_; refreshes
// come in as further OnLoaded reports.
void UnitBannerAd::Load() {
    if (HoldLoad() || isLoaded_ || isLoading_) return;
    if (bannerUnitId_.empty()) return Log("Banner ID is invalid (" + bannerUnitId_ + ")");
    StartRecords(bannerUnitId_, "BANNER");
    MarkLoading();
    // Raised once the unit is marked as loading, so a listener that calls Load from here is turned
    // away instead of creating a second view.
    LoadedStatusChanged.Invoke();
    Log("Will create and load banner: " + bannerUnitId_);
    CreateAndPlaceBanner(bannerUnitId_, AdapterConfig(), CustomData());
    Log("Created banner, loading: " + bannerUnitId_);
}

// Without a tag no placement is sent, so one set by an earlier Show is not cleared here.
// isShowing_ records the request, not a confirmation from the SDK.
void UnitBannerAd::Show(const AdTag& adTag) {
    Log("Attempt to show banner: " + bannerUnitId_);
    if (adTag && !adTag->empty())
        MediationSdk::SetAdViewPlacement(AdViewKind::Banner, bannerUnitId_, *adTag);
    MediationSdk::ShowAdView(AdViewKind::Banner, bannerUnitId_);
    isShowing_ = true;
    Shown.Invoke();
}

void UnitBannerAd::Hide() {
    Log("Hide banner: " + bannerUnitId_);
    MediationSdk::HideAdView(AdViewKind::Banner, bannerUnitId_);
    isShowing_ = false;
    Hidden.Invoke();
}

void UnitBannerAd::Destroy() {
    Log("Destroy banner: " + bannerUnitId_);
    MediationSdk::DestroyAdView(AdViewKind::Banner, bannerUnitId_);
    // Cleared before the event, so a Destroyed listener sees a unit that is neither loaded,
    // loading nor showing.
    isShowing_ = isLoaded_ = isLoading_ = false;
    isDestroyed_ = true;
    Destroyed.Invoke();
}

// Hidden is raised even if the unit was not showing, and Destroyed follows it.
void UnitBannerAd::Dispose() {
    Hide();
    Destroy();
    UnsubscribeNotifications();
}

// ---- notifications (main thread) -----------------------------------------------------

void UnitBannerAd::OnLoaded(const std::string& unitId, const AdInfo& info) {
    Log("OnBannerAdLoaded: " + unitId);
    Log(info.ToString());
    // Flags and revenue change before Loaded, so a listener that compares units by Revenue sees
    // the new figure. The record is filled only afterwards, so ad details should be taken from
    // AdDataObtained.
    isLoaded_ = true;
    isLoading_ = false;
    revenue_ = info.revenue;
    Loaded.Invoke();
    LoadedStatusChanged.Invoke();
    if (!data_) return;
    FillData(info);
    AdDataObtained.Invoke(data_);
    // A later loaded report (a refresh) measures its loading time from here.
    data_->StartLoadingTime = engine::Time::UtcNow();
}

void UnitBannerAd::OnLoadFailed(const std::string& unitId, const ErrorInfo& error) {
    Log("OnBannerAdLoadFailed: " + unitId);
    Log(error.ToString());
    // A failed refresh also drops isLoaded_, which lets Load create the banner again.
    isLoaded_ = isLoading_ = false;
    FailedToLoad.Invoke();
    ReportLoadError(error);
}

void UnitBannerAd::OnClicked(const std::string& unitId) {
    Log("OnBannerAdClicked: " + unitId);
    Clicked.Invoke();
}

void UnitBannerAd::OnRevenuePaid(const std::string& unitId, const AdInfo& info) {
    Log("OnBannerAdRevenuePaid: " + unitId);
    // A record per payment: the revenue analytics keep the earlier ones.
    revenueData_ = std::make_shared<AdRevenueDTO>();
    // Only the payment record changes here. revenue_ keeps the figure from the last load, so a
    // payment doesn't alter how the unit ranks.
    revenueData_->SetRevenue(info.revenue);
    if (data_) RevenueDataObtained.Invoke(data_, revenueData_);
}

void UnitBannerAd::OnExpanded(const std::string& unitId) {
    engine::LogInfo(std::string(kTag) + "OnBannerAdExpanded: " + unitId);
}

void UnitBannerAd::OnCollapsed(const std::string& unitId) {
    Log("OnBannerAdCollapsed: " + unitId);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners
