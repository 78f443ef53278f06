#include "services/ads/network/UnitFullScreenAds.h"

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

UnitFullScreenAd::UnitFullScreenAd(const std::string& adUnitId, const UnitFullScreenTexts& texts)
    : texts_(texts) {
    const auto& device = engine::Engine::Get().Device();
    extraParameters_ = {{"app_version", device.version},
                        {"device_model", device.deviceModel},
                        {"os_version", device.operatingSystem}};
    adUnitId_ = TrimmedId(adUnitId);
}

bool UnitFullScreenAd::IsLoaded() const {
    return !adUnitId_.empty() && platform::MediationSdk::IsInitialized() &&
           platform::MediationSdk::IsFullScreenReady(texts_.kind, adUnitId_);
}

std::string UnitFullScreenAd::CustomData() const {
    // A JSON writer, so device texts with quotes or controls stay one string each.
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : extraParameters_) object[key] = value;
    return object.dump();
}

void UnitFullScreenAd::Debug(const std::string& text) const {
    ApplovinMediationService::Instance().Logger().Debug(text);
}
void UnitFullScreenAd::Error(const std::string& text) const {
    ApplovinMediationService::Instance().Logger().Error(text);
}

// ---- cycle ---------------------------------------------------------------------------

void UnitFullScreenAd::Initialize() {
    const auto& log = ApplovinMediationService::Instance().Logger();
    log.Info(std::string(texts_.initializeTag) + "Attempt to initialize ad: " + adUnitId_);
    if (initialized_) return;
    initialized_ = true;
    log.Info(std::string(texts_.initializeTag) + "Initializing ad: " + adUnitId_);
    dispatcher_ = Rigwright::MainThreadDispatcher::Instance();
    platform::MediationSdk::SubscribeFullScreen(texts_.kind, MakeListeners());
}

void UnitFullScreenAd::Load() {
    const std::string tag = texts_.lineTag;
    const bool lines = texts_.logsLoadShowAndBlock;
    if (lines) Debug(tag + "Load requested for " + adUnitId_);
    if (blockLoad_) {
        if (lines) Debug(tag + "Load blocked for " + adUnitId_);
        loadRequested_ = true;
        return;
    }
    if (IsLoaded() || isLoading_) {
        if (lines)
            ApplovinMediationService::Instance().Logger().DebugFormat(
                tag + "IsLoading: {0}, IsLoaded: {1} {2}", TrueFalse(isLoading_),
                TrueFalse(IsLoaded()), adUnitId_);
        return;
    }
    if (adUnitId_.empty()) return Error(texts_.invalidIdError);
    if (lines) Debug(tag + "Starting load for " + adUnitId_);
    data_ = std::make_shared<AdDTO>();
    data_->Id = adUnitId_;
    data_->Format = texts_.format;
    data_->StartLoadingTime = engine::Time::UtcNow();
    data_->MediationSource = "AppLovin";
    errorData_ = std::make_shared<AdErrorDTO>();
    revenueData_ = std::make_shared<AdRevenueDTO>();
    platform::MediationSdk::LoadFullScreen(texts_.kind, adUnitId_);
    // Raised before the flag, so listeners still see IsLoading false.
    LoadedStatusChanged.Invoke();
    isLoading_ = true;
}

void UnitFullScreenAd::Show(const AdTag& adTag) {
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Request interstitial show: " + adUnitId_);
    BeforeShow();
    // No guard: the unit reacts only to what the SDK then reports.
    platform::MediationSdk::ShowFullScreen(texts_.kind, adUnitId_, adTag.value_or(""),
                                           CustomData());
}

void UnitFullScreenAd::BlockLoad() {
    blockLoad_ = true;
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Block loading " + adUnitId_);
}

void UnitFullScreenAd::UnblockLoad() {
    blockLoad_ = false;
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Unblock loading " + adUnitId_);
    if (!loadRequested_) return;
    loadRequested_ = false;
    Load();
}

// ---- notifications -------------------------------------------------------------------

template <class Handler>
void UnitFullScreenAd::Intake(const std::string& unitId, Handler handler) {
    if (unitId != adUnitId_ || !dispatcher_) return;
    dispatcher_->Enqueue([weak = weak_from_this(), handler = std::move(handler)] {
        if (const auto self = weak.lock()) handler(*self);
    });
}

platform::FullScreenListeners UnitFullScreenAd::MakeListeners() {
    // The listeners outlive no unit: they hold it weakly. The id compared on
    // the SDK's thread never changes after construction.
    const std::weak_ptr<UnitFullScreenAd> weak = weak_from_this();
    const auto with = [weak](auto&& intake) {
        if (const auto self = weak.lock()) intake(*self);
    };
    platform::FullScreenListeners l;
    l.loaded = [with](const std::string& id, const AdInfo& info) {
        with([&](UnitFullScreenAd& u) {
            u.Intake(id, [id, info](auto& s) { s.OnLoaded(id, info); });
        });
    };
    l.loadFailed = [with](const std::string& id, const ErrorInfo& e) {
        with([&](UnitFullScreenAd& u) {
            u.Intake(id, [id, e](auto& s) { s.OnLoadFailed(id, e); });
        });
    };
    l.displayed = [with](const std::string& id, const AdInfo&) {
        with([&](UnitFullScreenAd& u) { u.Intake(id, [id](auto& s) { s.OnDisplayed(id); }); });
    };
    l.displayFailed = [with](const std::string& id, const ErrorInfo& e, const AdInfo&) {
        with([&](UnitFullScreenAd& u) {
            u.Intake(id, [id, e](auto& s) { s.OnDisplayFailed(id, e); });
        });
    };
    l.clicked = [with](const std::string& id, const AdInfo&) {
        with([&](UnitFullScreenAd& u) { u.Intake(id, [id](auto& s) { s.OnClicked(id); }); });
    };
    l.hidden = [with](const std::string& id, const AdInfo&) {
        with([&](UnitFullScreenAd& u) { u.Intake(id, [id](auto& s) { s.OnHidden(id); }); });
    };
    l.revenuePaid = [with](const std::string& id, const AdInfo& info) {
        with([&](UnitFullScreenAd& u) {
            u.Intake(id, [id, info](auto& s) { s.OnRevenuePaid(id, info); });
        });
    };
    if (texts_.rewardReceived)
        l.rewardReceived = [with](const std::string& id, const platform::MediationReward& r,
                                  const AdInfo&) {
            with([&](UnitFullScreenAd& u) {
                u.Intake(id, [id, r](auto& s) { s.OnRewardReceived(id, r); });
            });
        };
    return l;
}

void UnitFullScreenAd::OnLoaded(const std::string& unitId, const AdInfo& info) {
    Debug(texts_.lineTag + std::string(texts_.loaded) + unitId);
    Debug(texts_.lineTag + info.ToString());
    isLoading_ = false;
    revenue_ = info.revenue;
    Loaded.Invoke();
    LoadedStatusChanged.Invoke();
    if (!data_) return;
    data_->EndLoadingTime = engine::Time::UtcNow();
    data_->Id = info.adUnitIdentifier;
    data_->Tag = info.placement;
    data_->Format = info.adFormat;
    data_->Source = info.networkName;
    data_->Country = platform::MediationSdk::CountryCode();
    data_->CreativeId = info.creativeIdentifier;
    data_->WaterfallLatency = info.latencyMillis;
    data_->NetworkPlacement = info.networkPlacement;
    AdDataObtained.Invoke(data_);
}

void UnitFullScreenAd::OnLoadFailed(const std::string& unitId, const ErrorInfo& error) {
    Error(texts_.lineTag + std::string(texts_.loadFailed) + unitId);
    Error(texts_.lineTag + error.ToString());
    isLoading_ = false;
    FailedToLoad.Invoke();
    ReportError(AdOpError::Load, error);
}

void UnitFullScreenAd::OnDisplayed(const std::string& unitId) {
    Debug(texts_.lineTag + std::string(texts_.displayed) + unitId);
    isShowing_ = true;
    Shown.Invoke();
}

void UnitFullScreenAd::OnDisplayFailed(const std::string& unitId, const ErrorInfo& error) {
    Error(texts_.lineTag + std::string(texts_.displayFailed) + unitId);
    Error(texts_.lineTag + error.ToString());
    isShowing_ = false;
    FailedToShow.Invoke();
    ReportError(AdOpError::Display, error);
}

void UnitFullScreenAd::ReportError(AdOpError op, const ErrorInfo& error) {
    if (!data_) return;  // no load of this unit: no record to fill
    errorData_ = std::make_shared<AdErrorDTO>();
    errorData_->OpType = op;
    errorData_->Reason = std::to_string(error.code);
    data_->EndLoadingTime = engine::Time::UtcNow();
    ErrorDataObtained.Invoke(data_, errorData_);
}

void UnitFullScreenAd::OnClicked(const std::string& unitId) {
    Debug(texts_.lineTag + std::string(texts_.clicked) + unitId);
    Clicked.Invoke();
}

void UnitFullScreenAd::OnHidden(const std::string& unitId) {
    Debug(texts_.lineTag + std::string(texts_.hidden) + unitId);
    isShowing_ = false;
    Closed.Invoke(ClosedWith());
}

void UnitFullScreenAd::OnRevenuePaid(const std::string& unitId, const AdInfo& info) {
    Debug(texts_.lineTag + std::string(texts_.revenuePaid) + unitId);
    if (!revenueData_ || !data_) return;
    revenueData_->SetRevenue(info.revenue);
    RevenueDataObtained.Invoke(data_, revenueData_);
}

void UnitFullScreenAd::OnRewardReceived(const std::string& unitId,
                                        const platform::MediationReward& reward) {
    Debug(texts_.lineTag + std::string(texts_.rewardReceived) + unitId);
    Debug(texts_.lineTag + reward.ToString());
    OnReward(reward);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

namespace {
const UnitFullScreenTexts kTexts{platform::FullScreenKind::Interstitial,
                                 "INTER",
                                 "[UNITINTERSTITIALAD] ",
                                 "[UNITINTERAD] ",
                                 "[UNITINTERAD] Interstitial ID is invalid",
                                 true,
                                 "OnInterstitialLoaded: ",
                                 "OnInterstitialLoadFailed: ",
                                 "OnInterstitialDisplayed: ",
                                 "OnInterstitialAdFailedToDisplay: ",
                                 "OnInterstitialClicked: ",
                                 "OnInterstitialHidden: ",
                                 "OnInterstitialRevenuePaid: ",
                                 nullptr};
}  // namespace

UnitInterstitialAd::UnitInterstitialAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, kTexts) {}

std::shared_ptr<UnitInterstitialAd> UnitInterstitialAd::Create(const std::string& adUnitId) {
    struct Made : UnitInterstitialAd {
        explicit Made(const std::string& id) : UnitInterstitialAd(id) {}
    };
    return std::make_shared<Made>(adUnitId);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

namespace {
const UnitFullScreenTexts kTexts{platform::FullScreenKind::Rewarded,
                                 "REWARDED",
                                 "[UNITREWARDEDAD] ",
                                 "",
                                 "Rewarded Video ID is invalid",
                                 false,
                                 "OnRewardedAdLoaded: ",
                                 "OnRewardedAdLoadFailed: ",
                                 "OnRewardedAdDisplayed: ",
                                 "OnRewardedAdFailedToDisplay: ",
                                 "OnRewardedAdClicked: ",
                                 "OnRewardedAdHidden: ",
                                 "OnRewardedAdRevenuePaid: ",
                                 "OnRewardedAdReceivedReward: "};
}  // namespace

UnitRewardedVideoAd::UnitRewardedVideoAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, kTexts) {}

std::shared_ptr<UnitRewardedVideoAd> UnitRewardedVideoAd::Create(const std::string& adUnitId) {
    struct Made : UnitRewardedVideoAd {
        explicit Made(const std::string& id) : UnitRewardedVideoAd(id) {}
    };
    return std::make_shared<Made>(adUnitId);
}

bool UnitRewardedVideoAd::ClosedWith() {
    const bool watched = watched_;
    watched_ = false;
    return watched;
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
