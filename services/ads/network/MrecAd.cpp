/*
 * Runs an ad view whose unit id comes from the service configuration, in two forms: an MREC and a
 * single-unit banner. The shared base turns Load, Show, Hide and Destroy into SDK calls and SDK
 * notifications into flags and events. The derived classes supply the id, the way the view is
 * created and the revenue record for a payment. Notifications pass through Takes first, so those
 * for other units are ignored, and data_ ties them to a load made here.
 */
#include "services/ads/network/MrecAd.h"

#include "engine/core/Time.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/UnitBannerAd.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {

using platform::AdViewKind;
using platform::MediationSdk;

const Utilities::ILog& Log() {
    return ApplovinMediationService::Instance().Logger();
}

std::shared_ptr<ApplovinMediationServiceConfig> Config() {
    return ApplovinMediationService::Instance().Config();
}

const ConfiguredAdViewTexts kMrecTexts{AdViewKind::Mrec, "MREC", "Mrec ID is invalid", "OnMrecAd"};
const ConfiguredAdViewTexts kBannerTexts{AdViewKind::Banner, "BANNER", "Banner ID is invalid",
                                         "OnBannerAd"};

}  // namespace

ConfiguredAdView::ConfiguredAdView(const ConfiguredAdViewTexts& texts)
    : AdViewUnit(texts.kind), texts_(texts) {}

void ConfiguredAdView::Debug(const std::string& what, const std::string& unitId) const {
    // The lead and the event word join into one name: for the MREC, "OnMrecAd" and "Loaded" give
    // "OnMrecAdLoaded: " followed by the unit id.
    Log().Debug(texts_.notificationLead + what + ": " + unitId);
}

// ---- operations ----------------------------------------------------------------------

void ConfiguredAdView::Load() {
    // A view that is loaded or on its way is left alone, so repeated calls do not create a second
    // one.
    if (HoldLoad() || isLoaded_ || isLoading_) return;
    const auto id = UnitId();
    // Stops before any record or view is made, so a missing id changes no state and raises no
    // event.
    if (id.empty()) return Log().Error(texts_.invalidIdError);
    StartRecords(id, texts_.format);
    CreateView(id);
    // After the creation, where the banner units raise it before.
    MarkLoading();
    LoadedStatusChanged.Invoke();
}

void ConfiguredAdView::Show(const AdTag& adTag) {
    const auto id = UnitId();
    // The placement is set before the view is shown so that it applies to this showing. An absent
    // or empty tag sets none, which leaves any earlier placement as it was.
    if (adTag && !adTag->empty()) MediationSdk::SetAdViewPlacement(Kind(), id, *adTag);
    MediationSdk::ShowAdView(Kind(), id);
    // Set as soon as the call returns, without waiting for a notification from the SDK.
    isShowing_ = true;
    Shown.Invoke();
}

void ConfiguredAdView::Hide() {
    MediationSdk::HideAdView(Kind(), UnitId());
    isShowing_ = false;
    Hidden.Invoke();
}

void ConfiguredAdView::Destroy() {
    MediationSdk::DestroyAdView(Kind(), UnitId());
    // All flags take their final values before Destroyed goes out, so a listener that asks for the
    // state sees the finished one.
    isLoaded_ = isLoading_ = isShowing_ = false;
    isDestroyed_ = true;
    Destroyed.Invoke();
}

// ---- notifications (main thread) -----------------------------------------------------

void ConfiguredAdView::OnLoaded(const std::string& unitId, const AdInfo& info) {
    if (!Takes(unitId)) return;
    Debug("Loaded", unitId);
    Log().Debug(info.ToString());
    isLoaded_ = true;
    isLoading_ = false;
    Loaded.Invoke();
    LoadedStatusChanged.Invoke();
    // Without a record from Load there is nothing to fill, so the data event is left out although
    // Loaded was raised.
    if (!data_) return;
    FillData(info);
    AdDataObtained.Invoke(data_);
    // Moved on only after the event, so listeners that read the record during AdDataObtained still
    // find the earlier start time.
    data_->StartLoadingTime = engine::Time::UtcNow();
}

void ConfiguredAdView::OnLoadFailed(const std::string& unitId, const ErrorInfo& error) {
    if (!Takes(unitId)) return;
    Log().Error(std::string(texts_.notificationLead) + "LoadFailed: " + unitId);
    Log().Error(error.ToString());
    // Cleared before FailedToLoad, so a listener that calls Load from inside the event is not
    // turned away by the loading test there.
    isLoaded_ = isLoading_ = false;
    FailedToLoad.Invoke();
    ReportLoadError(error);
}

void ConfiguredAdView::OnClicked(const std::string& unitId) {
    if (!Takes(unitId)) return;
    Debug("Clicked", unitId);
    Clicked.Invoke();
}

void ConfiguredAdView::OnRevenuePaid(const std::string& unitId, const AdInfo& info) {
    if (!Takes(unitId)) return;
    Debug("RevenuePaid", unitId);
    // The derived class decides whether payments share a record. For two payments in one load, the
    // MREC reports the same object twice and the banner reports two separate ones.
    const auto record = RecordForPayment();
    if (!record || !data_) return;  // no load of ours: nothing to report against
    record->SetRevenue(info.revenue);
    RevenueDataObtained.Invoke(data_, record);
}

void ConfiguredAdView::OnExpanded(const std::string& unitId) {
    if (Takes(unitId)) Debug("Expanded", unitId);
}

void ConfiguredAdView::OnCollapsed(const std::string& unitId) {
    if (Takes(unitId)) Debug("Collapsed", unitId);
}

// ---- MREC ----------------------------------------------------------------------------

MrecAd::MrecAd() : ConfiguredAdView(kMrecTexts) {}

std::shared_ptr<MrecAd> MrecAd::Create() {
    // The local type has a public constructor of its own, which lets make_shared build the object
    // even where the base constructor is not open to it.
    struct Made : MrecAd {};
    return std::make_shared<Made>();
}

std::string MrecAd::UnitId() const {
    const auto config = Config();
    // An empty id stands for a missing configuration; Load then logs the invalid-id error and
    // stops.
    return config ? config->MrecID() : std::string();
}

void MrecAd::CreateView(const std::string& id) {
    MediationSdk::CreateAdView(AdViewKind::Mrec, id, platform::AdViewPosition::Centered);
    // Custom data is addressed by unit id, so it follows the creation of the view it belongs to.
    MediationSdk::SetAdViewCustomData(AdViewKind::Mrec, id, CustomData());
}

AdRevenueDTOPtr MrecAd::RecordForPayment() {
    // Every payment of one load reuses the record the load made.
    return revenueData_;
}

// ---- single-unit banner --------------------------------------------------------------

BannerAd::BannerAd() : ConfiguredAdView(kBannerTexts) {}

std::shared_ptr<BannerAd> BannerAd::Create() {
    struct Made : BannerAd {};
    return std::make_shared<Made>();
}

void BannerAd::Initialize() {
    Log().Info("[BANNERAD] Attempt to initialize banner");
    // A second call must not subscribe again, or each notification would be handled twice.
    if (initialized_) return;
    initialized_ = true;
    Log().Info("[BANNERAD] Initializing banner");
    SubscribeNotifications();
}

void BannerAd::Dispose() {
    // Hiding comes before destroying, while the view still exists, and the notifications are
    // dropped last.
    Hide();
    Destroy();
    UnsubscribeNotifications();
}

std::string BannerAd::UnitId() const {
    const auto config = Config();
    return config ? config->BannerID() : std::string();
}

void BannerAd::CreateView(const std::string& id) {
    CreateAndPlaceBanner(id, AdapterConfig(), CustomData());
}

bool BannerAd::Takes(const std::string& unitId) const {
    // Only the current load's unit: none before the first load.
    return data_ && data_->Id == unitId;
}

AdRevenueDTOPtr BannerAd::RecordForPayment() {
    // A new record per payment leaves those already given to listeners unchanged; revenueData_
    // keeps the latest.
    revenueData_ = std::make_shared<AdRevenueDTO>();
    return revenueData_;
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
