/*
 * Drives one app-open ad unit over the mediation SDK and keeps the flags and records that describe
 * it. Requests go straight to the SDK; its answers come back through listeners that hand a small
 * closure to Intake, and the On handlers then run from the dispatcher's queue, change the state
 * and raise the events. Initialize has to come before the first Load or Show, because it fetches
 * the dispatcher and subscribes the listeners. The three records are first made together, so code
 * that finds an ad record can rely on the other two.
 */
#include "services/ads/network/AppOpenAd.h"

#include "engine/core/Time.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {

using platform::FullScreenKind;
using platform::MediationSdk;

// A missing configuration reads as an empty id, so Enabled answers false and Load stops with a
// logged error.
std::string AppOpenId() {
    const auto config = ApplovinMediationService::Instance().Config();
    return config ? config->AppOpenID() : std::string();
}

const Utilities::ILog& Log() {
    return ApplovinMediationService::Instance().Logger();
}

}  // namespace

AppOpenAd::AppOpenAd() : extraParameters_(DeviceExtraParameters()) {}

std::shared_ptr<AppOpenAd> AppOpenAd::Create() {
    // The constructor is protected, which make_shared cannot call; the local derived type opens
    // it. Shared ownership is required, as weak_from_this gives an empty pointer without it and
    // every notification would be dropped.
    struct Made : AppOpenAd {};
    return std::make_shared<Made>();
}

bool AppOpenAd::Enabled() const {
    return !AppOpenId().empty();
}

bool AppOpenAd::IsLoaded() const {
    // The order matters: the SDK is asked about the unit only once an id exists and the SDK has
    // started.
    return Enabled() && MediationSdk::IsInitialized() &&
           MediationSdk::IsFullScreenReady(FullScreenKind::AppOpen, AppOpenId());
}

// ---- operations ----------------------------------------------------------------------

void AppOpenAd::Initialize() {
    dispatcher_ = Rigwright::MainThreadDispatcher::Instance();
    // The SDK keeps the listeners, so they hold the ad weakly: they neither prolong its life nor
    // touch it once it is gone.
    const std::weak_ptr<AppOpenAd> weak = weak_from_this();
    const auto with = [weak](auto&& intake) {
        if (const auto self = weak.lock()) intake(*self);
    };
    platform::FullScreenListeners l;
    l.loaded = [with](const std::string& id, const AdInfo& info) {
        // The outer lambda runs at once and may capture by reference; the inner one runs later
        // from the queue, so it copies the id and the info.
        with([&](AppOpenAd& u) { u.Intake([id, info](auto& s) { s.OnLoaded(id, info); }); });
    };
    l.loadFailed = [with](const std::string& id, const ErrorInfo& e) {
        with([&](AppOpenAd& u) { u.Intake([id, e](auto& s) { s.OnLoadFailed(id, e); }); });
    };
    l.displayed = [with](const std::string& id, const AdInfo&) {
        with([&](AppOpenAd& u) { u.Intake([id](auto& s) { s.OnDisplayed(id); }); });
    };
    l.clicked = [with](const std::string& id, const AdInfo&) {
        with([&](AppOpenAd& u) { u.Intake([id](auto& s) { s.OnClicked(id); }); });
    };
    l.revenuePaid = [with](const std::string& id, const AdInfo& info) {
        with([&](AppOpenAd& u) { u.Intake([id, info](auto& s) { s.OnRevenuePaid(id, info); }); });
    };
    l.hidden = [with](const std::string& id, const AdInfo&) {
        with([&](AppOpenAd& u) { u.Intake([id](auto& s) { s.OnHidden(id); }); });
    };
    l.displayFailed = [with](const std::string& id, const ErrorInfo& e, const AdInfo&) {
        with([&](AppOpenAd& u) { u.Intake([id, e](auto& s) { s.OnDisplayFailed(id, e); }); });
    };
    MediationSdk::SubscribeFullScreen(FullScreenKind::AppOpen, std::move(l));
}

void AppOpenAd::NewRecords(const std::string& id) {
    data_ = StartAdRecord(id, "APPOPEN");
    errorData_ = std::make_shared<AdErrorDTO>();
    revenueData_ = std::make_shared<AdRevenueDTO>();
}

void AppOpenAd::Load() {
    // A second call while an ad is ready or a load is under way does nothing and raises no event.
    if (IsLoaded() || isLoading_) return;
    const auto id = AppOpenId();
    if (id.empty()) return Log().Error("App Open ID is invalid");
    // Renewed before the event below, so its listeners already read the new record through Data.
    NewRecords(id);
    MediationSdk::LoadFullScreen(FullScreenKind::AppOpen, id);
    // Raised before the flag, so listeners still read IsLoading false.
    LoadedStatusChanged.Invoke();
    isLoading_ = true;
}

// An absent tag is sent as an empty string. IsShowing does not change here but when the SDK
// reports the display.
void AppOpenAd::Show(const AdTag& adTag) {
    MediationSdk::ShowFullScreen(FullScreenKind::AppOpen, AppOpenId(), adTag.value_or(""),
                                 ToJsonObject(extraParameters_));
}

// ---- notifications (main thread) -----------------------------------------------------

template <class Handler>
void AppOpenAd::Intake(Handler handler) {
    if (!dispatcher_) return;
    // Weak a second time, because the ad may be destroyed between the posting and the drain.
    dispatcher_->Enqueue([weak = weak_from_this(), handler = std::move(handler)] {
        if (const auto self = weak.lock()) handler(*self);
    });
}

void AppOpenAd::OnLoaded(const std::string& unitId, const AdInfo& info) {
    Log().Debug("OnAppOpenAdLoaded: " + unitId);
    Log().Debug(info.ToString());
    // Cleared ahead of the events, so their listeners read IsLoading false.
    isLoading_ = false;
    Loaded.Invoke();
    LoadedStatusChanged.Invoke();
    if (!data_) NewRecords(unitId);  // loaded with no load of ours: the record is made here
    FillAdRecord(*data_, info, kRecordFill);
    AdDataObtained.Invoke(data_);
}

void AppOpenAd::OnLoadFailed(const std::string& unitId, const ErrorInfo& error) {
    Log().Error("OnAppOpenAdLoadFailed: " + unitId);
    Log().Error(error.ToString());
    isLoading_ = false;
    // Listeners of this event still read the previous ErrorData; the new one is made in
    // ReportError and comes with ErrorDataObtained.
    FailedToLoad.Invoke();
    ReportError(AdOpError::Load, error);
}

void AppOpenAd::OnDisplayed(const std::string& unitId) {
    Log().Debug("OnAppOpenAdDisplayed: " + unitId);
    isShowing_ = true;
    Shown.Invoke();
}

void AppOpenAd::OnDisplayFailed(const std::string& unitId, const ErrorInfo& error) {
    Log().Error("OnAppOpenAdFailedToDisplay: " + unitId);
    Log().Error(error.ToString());
    isShowing_ = false;
    FailedToShow.Invoke();
    ReportError(AdOpError::Display, error);
}

void AppOpenAd::ReportError(AdOpError op, const ErrorInfo& error) {
    // A show asked for before any load has no record yet: make one, as a
    // load would, so the error event never carries none.
    if (!data_) NewRecords(AppOpenId());
    // A new object for each error, so a listener that kept the last one does not see it change.
    errorData_ = std::make_shared<AdErrorDTO>();
    errorData_->OpType = op;
    // Only the numeric code is recorded, as text: code 204 becomes "204".
    errorData_->Reason = std::to_string(error.code);
    data_->EndLoadingTime = engine::Time::UtcNow();
    ErrorDataObtained.Invoke(data_, errorData_);
}

void AppOpenAd::OnClicked(const std::string& unitId) {
    Log().Debug("OnAppOpenAdClicked: " + unitId);
    Clicked.Invoke();
}

void AppOpenAd::OnHidden(const std::string& unitId) {
    Log().Debug("OnAppOpenAdHidden: " + unitId);
    isShowing_ = false;
    Closed.Invoke(true);
}

void AppOpenAd::OnRevenuePaid(const std::string& unitId, const AdInfo& info) {
    Log().Debug("OnAppOpenAdRevenuePaid: " + unitId);
    // Testing the ad record is enough to use revenueData_ below, since NewRecords makes both.
    if (!data_) NewRecords(unitId);
    revenueData_->SetRevenue(info.revenue);
    RevenueDataObtained.Invoke(data_, revenueData_);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
