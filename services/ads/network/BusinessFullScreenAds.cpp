/*
 * Wraps one chosen full-screen ad per kind, passing calls inward and events outward, with a gate
 * on Load. The derived constructors pick the ad from the configuration and hand it to SetCurrent,
 * which connects its events; only then can the forwarding methods be used, as they go straight
 * through current_. BlockLoad and UnblockLoad work with Load through two flags, one for the gate
 * and one for a request that met it. Wording differs by kind through a table of log lines, some of
 * them null.
 */
#include "services/ads/network/BusinessFullScreenAds.h"

#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

// The table is kept by reference and must outlive the ad; both tables below are namespace
// constants, so they do.
BusinessFullScreenAd::BusinessFullScreenAd(const BusinessFullScreenTexts& texts,
                                           std::function<std::string()> textForm)
    : texts_(texts), textForm_(std::move(textForm)) {}

// Meant to be called once per object, as both derived constructors do. It does not disconnect an
// earlier ad, whose events would go on arriving beside the new one's.
void BusinessFullScreenAd::SetCurrent(std::shared_ptr<IAdFullScreen> current) {
    current_ = std::move(current);
    if (current_) RegisterEvents(*current_);
}

void BusinessFullScreenAd::Debug(const char* line) const {
    if (!line) return;
    const auto& log = ApplovinMediationService::Instance().Logger();
    // Lines without the placeholder are logged as they are, so the text form is worked out only
    // when it will be used. With no textForm_ the placeholder becomes an empty text.
    if (std::string_view(line).find("{0}") == std::string_view::npos) return log.Debug(line);
    log.DebugFormat(line, textForm_ ? textForm_() : std::string());
}

// ---- forwarding ----------------------------------------------------------------------

void BusinessFullScreenAd::Initialize() {
    Debug(texts_.initialize);
    current_->Initialize();
}

void BusinessFullScreenAd::Load() {
    if (blockLoad_) {
        Debug(texts_.loadHeld);
        // Repeated requests set the same flag, so two loads asked for while blocked become one on
        // unblocking.
        loadRequested_ = true;
        return;
    }
    Debug(texts_.load);
    current_->Load();
}

void BusinessFullScreenAd::Show(const AdTag& adTag) {
    Debug(texts_.show);
    current_->Show(adTag);
}

void BusinessFullScreenAd::BlockLoad() {
    Debug(texts_.blockBefore);
    // The two lines around this let each kind choose its moment: the interstitial table fills only
    // the one before, the rewarded table only the one after.
    blockLoad_ = true;
    Debug(texts_.blockAfter);
}

void BusinessFullScreenAd::UnblockLoad() {
    // Opened before the replay, because Load tests this flag and would otherwise just record the
    // request again.
    blockLoad_ = false;
    Debug(texts_.unblock);
    if (!loadRequested_) return;
    Debug(texts_.replay);
    // Cleared before Load, so that one held request is replayed once and not again at the next
    // unblocking.
    loadRequested_ = false;
    Load();
}

// ---- events --------------------------------------------------------------------------

void BusinessFullScreenAd::RegisterEvents(IAdFullScreen& ad) {
    using Self = BusinessFullScreenAd;
    // Each handler raises the event of the same name on this object, so listeners subscribe here
    // and need not know which ad was chosen. An event added to the contract needs a line here and
    // a forwarder below.
    ad.FailedToLoad += AdEvent::Handler(this, &Self::OnFailedToLoad);
    ad.Loaded += AdEvent::Handler(this, &Self::OnLoaded);
    ad.LoadedStatusChanged += AdEvent::Handler(this, &Self::OnLoadedStatusChanged);
    ad.Shown += AdEvent::Handler(this, &Self::OnShown);
    ad.Clicked += AdEvent::Handler(this, &Self::OnClicked);
    ad.FailedToShow += AdEvent::Handler(this, &Self::OnFailedToShow);
    ad.Closed += engine::Event<void(bool)>::Handler(this, &Self::OnClosed);
    ad.AdDataObtained += AdDataEvent::Handler(this, &Self::OnAdDataObtained);
    ad.RevenueDataObtained += AdRevenueEvent::Handler(this, &Self::OnRevenueDataObtained);
    ad.ErrorDataObtained += AdErrorEvent::Handler(this, &Self::OnErrorDataObtained);
}

void BusinessFullScreenAd::OnFailedToLoad() {
    // The prefix is fixed to the interstitial's, which fits because only that table sets
    // logsLoadEvents.
    if (texts_.logsLoadEvents) Debug("[INTERBUSINESS] OnFailedToLoad");
    FailedToLoad.Invoke();
}
void BusinessFullScreenAd::OnLoaded() {
    if (texts_.logsLoadEvents) Debug("[INTERBUSINESS] OnLoaded");
    Loaded.Invoke();
}
void BusinessFullScreenAd::OnLoadedStatusChanged() {
    LoadedStatusChanged.Invoke();
}
void BusinessFullScreenAd::OnShown() {
    Shown.Invoke();
}
void BusinessFullScreenAd::OnClicked() {
    Clicked.Invoke();
}
void BusinessFullScreenAd::OnFailedToShow() {
    FailedToShow.Invoke();
}
void BusinessFullScreenAd::OnClosed(bool closed) {
    Closed.Invoke(closed);
}
void BusinessFullScreenAd::OnAdDataObtained(const AdDTOPtr& data) {
    AdDataObtained.Invoke(data);
}
void BusinessFullScreenAd::OnRevenueDataObtained(const AdDTOPtr& data,
                                                 const AdRevenueDTOPtr& revenue) {
    RevenueDataObtained.Invoke(data, revenue);
}
void BusinessFullScreenAd::OnErrorDataObtained(const AdDTOPtr& data, const AdErrorDTOPtr& error) {
    ErrorDataObtained.Invoke(data, error);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

namespace {
// No line here contains "{0}", which is why the constructor can pass a null text form. The entries
// must stay in the order of the struct's fields, as designated initialisers require.
constexpr BusinessFullScreenTexts kTexts{
    .initialize = "[INTERBUSINESS] Initialize current",
    .load = "[INTERBUSINESS] Load current",
    .loadHeld = "[INTERBUSINESS] Load is blocked, will load once unblocked...",
    .show = "[INTERBUSINESS] Show current",
    .blockBefore = "[INTERBUSINESS] Block loading",
    .blockAfter = nullptr,
    .unblock = "[INTERBUSINESS] Unblock loading",
    .replay = "[INTERBUSINESS] Load was requested while blocked, will load now...",
    .logsLoadEvents = true};
}  // namespace

BusinessInterstitialAd::BusinessInterstitialAd() : BusinessFullScreenAd(kTexts, nullptr) {
    const auto& service = ApplovinMediationService::Instance();
    const auto config = service.Config();
    // The service builds its ads only with its asset; an empty id set keeps
    // the unit disabled otherwise.
    if (config && config->UseInterstitialRevenueOptimization()) {
        service.Logger().Debug("[INTERBUSINESS] Select multi ad");
        SetCurrent(std::make_shared<MultiInterstitialAd>(config->InterstitialAdUnitIds()));
    } else {
        service.Logger().Debug("[INTERBUSINESS] Select default ad");
        // A missing configuration ends up here too, with an empty id.
        SetCurrent(UnitInterstitialAd::Create(config ? config->InterstitialID() : std::string()));
    }
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

namespace {
// Here the lines for initialise, load and show name the ad through "{0}", so this kind has to
// supply a text form. A null loadHeld means that a held load is recorded without a log line.
constexpr BusinessFullScreenTexts kTexts{
    .initialize = "[REWARDEDBUSINESS] Init request for ad {0}",
    .load = "[REWARDEDBUSINESS] Load request for ad {0}",
    .loadHeld = nullptr,
    .show = "[REWARDEDBUSINESS] Show request for ad {0}",
    .blockBefore = nullptr,
    .blockAfter =
        "[REWARDEDBUSINESS] Loading is blocked! Any load request will be carried out when "
        "unblocked",
    .unblock = "[REWARDEDBUSINESS] Loading is no longer blocked!",
    .replay = "[REWARDEDBUSINESS] Load was requested while blocked, load now...",
    .logsLoadEvents = false};
}  // namespace

// The base is built before multiAd_ and defaultAd_ exist, so it may only store this function and
// not call it. It runs later, from Debug, once the body below has set both members. Capturing this
// is sound because the class cannot be copied.
BusinessRewardedVideoAd::BusinessRewardedVideoAd()
    : BusinessFullScreenAd(kTexts, [this] {
          // The unit's text form is its class name; the multi ad's, its selected unit's.
          if (Current() == multiAd_) return multiAd_->ToString();
          // The multi ad was ruled out above, so any other current ad is the default one.
          return Current() ? defaultAd_->ToString() : std::string();
      }) {
    const auto config = ApplovinMediationService::Instance().Config();
    // Both ads are built whichever is chosen, since the text form and the accessors refer to them.
    // Without a configuration they get an empty list and an empty id, and the default ad becomes
    // current.
    multiAd_ = std::make_shared<MultiRewardedVideoAd>(config ? config->RewardedVideoAdUnitIds()
                                                             : std::vector<std::string>{});
    defaultAd_ = UnitRewardedVideoAd::Create(config ? config->RewardedVideoID() : std::string());
    if (config && config->UseRewardedVideoRevenueOptimization())
        SetCurrent(multiAd_);
    else
        SetCurrent(defaultAd_);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
