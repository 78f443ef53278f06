/*
 * Runs the load, show and close cycle of interstitial and rewarded ads in one class, with a table
 * of texts and switches giving each kind its wording and behaviour. SDK reports enter through the
 * listeners, Intake filters them by unit id and queues them on the main-thread dispatcher, and the
 * On... handlers then change the flags and raise the events. Initialize must run before Load, or
 * no report is heard. Objects must be owned by a shared_ptr, which the Create functions provide,
 * because the listeners and queued work hold them weakly. Unit kinds keep the id they were made
 * with, while the configured kinds look theirs up at each use.
 */
#include "services/ads/network/UnitFullScreenAds.h"

#include "engine/core/Time.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/ExtraParameters.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

UnitFullScreenAd::UnitFullScreenAd(const std::string& adUnitId, const UnitFullScreenTexts& texts)
    : texts_(texts), extraParameters_(DeviceExtraParameters()) {
    // Trimmed once here, because Intake compares it character by character with the id the SDK
    // reports.
    adUnitId_ = TrimmedId(adUnitId);
}

// Asks the SDK each time instead of keeping a flag, so the answer can change without an event from
// this object. The checks run left to right: readiness is queried only for a non-empty id on an
// initialised SDK.
bool UnitFullScreenAd::IsLoaded() const {
    const auto id = UnitId();
    return !id.empty() && platform::MediationSdk::IsInitialized() &&
           platform::MediationSdk::IsFullScreenReady(texts_.kind, id);
}

std::string UnitFullScreenAd::CustomData() const {
    return ToJsonObject(extraParameters_);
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
    // For a unit "abc" the interstitial table gives "[UNITINTERSTITIALAD] Attempt to initialize
    // ad: abc"; the configured one gives "[INTERSTITIALAD] Attempt to initialize ad".
    const auto line = [&](const char* text) {
        return std::string(texts_.initializeTag) + text +
               (texts_.initializeLinesWithId ? ": " + adUnitId_ : "");
    };
    log.Info(line("Attempt to initialize ad"));
    if (initialized_) return;
    initialized_ = true;
    log.Info(line("Initializing ad"));
    // The dispatcher has to be in place before the subscription, since Intake drops reports while
    // it is null.
    dispatcher_ = Rigwright::MainThreadDispatcher::Instance();
    platform::MediationSdk::SubscribeFullScreen(texts_.kind, MakeListeners());
}

// The tests run in a fixed order: a block comes first, then a ready or running load, then the id.
// An empty id therefore isn't reported as an error while loading is blocked.
void UnitFullScreenAd::Load() {
    const std::string tag = texts_.lineTag;
    const bool lines = texts_.logsLoadShowAndBlock;
    const auto id = UnitId();
    if (lines) Debug(tag + "Load requested for " + id);
    if (blockLoad_) {
        if (lines) Debug(tag + "Load blocked for " + id);
        // Remembers that a load was asked for, not how often: several blocked requests become one
        // Load in UnblockLoad.
        loadRequested_ = true;
        return;
    }
    if (IsLoaded() || isLoading_) {
        if (lines)
            ApplovinMediationService::Instance().Logger().DebugFormat(
                tag + "IsLoading: {0}, IsLoaded: {1} {2}", TrueFalse(isLoading_),
                TrueFalse(IsLoaded()), id);
        return;
    }
    if (id.empty()) return Error(texts_.invalidIdError);
    if (lines) Debug(tag + "Starting load for " + id);
    // New records for each load, so whoever still holds those of the previous load keeps them
    // unchanged.
    data_ = StartAdRecord(id, texts_.format);
    errorData_ = std::make_shared<AdErrorDTO>();
    revenueData_ = std::make_shared<AdRevenueDTO>();
    platform::MediationSdk::LoadFullScreen(texts_.kind, id);
    // Raised before the flag, so listeners still see IsLoading false.
    LoadedStatusChanged.Invoke();
    // Setting the flag after the SDK call relies on reports being queued by Intake. One handled
    // inside LoadFullScreen would clear the flag first, and this line would then leave it set.
    isLoading_ = true;
}

void UnitFullScreenAd::Show(const AdTag& adTag) {
    const auto id = UnitId();
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Request interstitial show: " + id);
    // Forgets a reward from an earlier show, so it can't count for this one. isShowing_ is left
    // alone until OnDisplayed. An absent tag goes to the SDK as an empty placement.
    watched_ = false;
    // No guard: the unit reacts only to what the SDK then reports.
    platform::MediationSdk::ShowFullScreen(texts_.kind, id, adTag.value_or(""), CustomData());
}

// Stops later Load calls only; a load already under way goes on and reports as usual.
void UnitFullScreenAd::BlockLoad() {
    blockLoad_ = true;
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Block loading " + UnitId());
}

void UnitFullScreenAd::UnblockLoad() {
    blockLoad_ = false;
    if (texts_.logsLoadShowAndBlock)
        Debug(std::string(texts_.lineTag) + "Unblock loading " + UnitId());
    if (!loadRequested_) return;
    // Cleared before Load, so a second UnblockLoad does nothing more. BlockLoad, Load, Load,
    // UnblockLoad, UnblockLoad makes one real attempt.
    loadRequested_ = false;
    Load();
}

// ---- notifications -------------------------------------------------------------------

template <class Handler>
void UnitFullScreenAd::Intake(const std::string& unitId, Handler handler) {
    // adUnitId_ never changes after construction, so reading it here is safe.
    if ((!texts_.takesEveryUnitId && unitId != adUnitId_) || !dispatcher_) return;
    // The unit may be gone by the time the dispatcher gets here. The weak pointer then fails to
    // lock and the report is dropped; a successful lock keeps the unit alive until the handler
    // returns.
    dispatcher_->Enqueue([weak = weak_from_this(), handler = std::move(handler)] {
        if (const auto self = weak.lock()) handler(*self);
    });
}

// weak_from_this is empty until a shared_ptr owns the object, so this can't be called from a
// constructor; Initialize calls it.
platform::FullScreenListeners UnitFullScreenAd::MakeListeners() {
    // The listeners outlive no unit: they hold it weakly. The id compared on
    // the SDK's thread never changes after construction.
    const std::weak_ptr<UnitFullScreenAd> weak = weak_from_this();
    const auto with = [weak](auto&& intake) {
        if (const auto self = weak.lock()) intake(*self);
    };
    platform::FullScreenListeners l;
    // The middle lambda may capture by reference because it runs within this call. The innermost
    // one is queued for later, so it must hold its own copies of id and info.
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
    // The ad info is not passed on, since OnDisplayed needs only the id; the clicked and hidden
    // listeners do the same.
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
    // Only a table with a reward text gets this listener. OnRewardReceived builds a string from
    // that text, so it must not run with a null one.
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
    // Cleared before the events, so listeners see IsLoading false. As with the banner, Loaded
    // comes before the record is filled, and AdDataObtained announces the filled one.
    isLoading_ = false;
    if (texts_.keepsRevenue) revenue_ = info.revenue;
    Loaded.Invoke();
    LoadedStatusChanged.Invoke();
    if (!data_) return;
    FillAdRecord(*data_, info, kRecordFill);
    AdDataObtained.Invoke(data_);
}

void UnitFullScreenAd::OnLoadFailed(const std::string& unitId, const ErrorInfo& error) {
    Error(texts_.lineTag + std::string(texts_.loadFailed) + unitId);
    Error(texts_.lineTag + error.ToString());
    // FailedToLoad tells listeners that the load ended; the reason follows separately in
    // ErrorDataObtained.
    isLoading_ = false;
    FailedToLoad.Invoke();
    ReportError(AdOpError::Load, error);
}

void UnitFullScreenAd::OnDisplayed(const std::string& unitId) {
    Debug(texts_.lineTag + std::string(texts_.displayed) + unitId);
    isShowing_ = true;
    Shown.Invoke();
}

// A failed display raises FailedToShow and not Closed, so code waiting for the end of a show must
// listen to both.
void UnitFullScreenAd::OnDisplayFailed(const std::string& unitId, const ErrorInfo& error) {
    Error(texts_.lineTag + std::string(texts_.displayFailed) + unitId);
    Error(texts_.lineTag + error.ToString());
    isShowing_ = false;
    FailedToShow.Invoke();
    ReportError(AdOpError::Display, error);
}

void UnitFullScreenAd::ReportError(AdOpError op, const ErrorInfo& error) {
    if (!data_) return;  // no load of this unit: no record to fill
    // A new error record per failure, so an earlier one already handed out isn't overwritten. The
    // reason is the SDK's code in decimal: code 7 becomes "7".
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
    // Worked out before watched_ is reset. A kind that isn't Rewarded closes with true; a rewarded
    // ad closes with true only if OnRewardReceived ran since Show, and with false if the player
    // left early.
    const bool closedWith = !Rewarded() || watched_;
    watched_ = false;
    Closed.Invoke(closedWith);
}

void UnitFullScreenAd::OnRevenuePaid(const std::string& unitId, const AdInfo& info) {
    Debug(texts_.lineTag + std::string(texts_.revenuePaid) + unitId);
    // Load makes both records, so a payment that comes before any load is logged and goes no
    // further.
    if (!revenueData_ || !data_) return;
    revenueData_->SetRevenue(info.revenue);
    RevenueDataObtained.Invoke(data_, revenueData_);
}

// The reward itself is only logged. Listeners learn of it through the value of Closed, so this
// report has to be handled before OnHidden to count.
void UnitFullScreenAd::OnRewardReceived(const std::string& unitId,
                                        const platform::MediationReward& reward) {
    Debug(texts_.lineTag + std::string(texts_.rewardReceived) + unitId);
    Debug(texts_.lineTag + reward.ToString());
    watched_ = true;
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin {
namespace {
/// The configuration's id of a kind, as stored; empty without the asset.
std::string ConfiguredId(std::string (ApplovinMediationServiceConfig::*id)() const) {
    // The getter arrives as a member pointer, so one function serves both ad kinds.
    const auto config = ApplovinMediationService::Instance().Config();
    return config ? ((*config).*id)() : std::string();
}
}  // namespace
}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

namespace {
// takesEveryUnitId is false because the SDK reports for the whole kind, and each unit must pick
// out its own id. The null rewardReceived leaves the reward listener unset.
constexpr UnitFullScreenTexts kUnitTexts{
    .kind = platform::FullScreenKind::Interstitial,
    .format = "INTER",
    .initializeTag = "[UNITINTERSTITIALAD] ",
    .initializeLinesWithId = true,
    .lineTag = "[UNITINTERAD] ",
    .invalidIdError = "[UNITINTERAD] Interstitial ID is invalid",
    .logsLoadShowAndBlock = true,
    .takesEveryUnitId = false,
    .keepsRevenue = true,
    .textForm = nullptr,
    .loaded = "OnInterstitialLoaded: ",
    .loadFailed = "OnInterstitialLoadFailed: ",
    .displayed = "OnInterstitialDisplayed: ",
    .displayFailed = "OnInterstitialAdFailedToDisplay: ",
    .clicked = "OnInterstitialClicked: ",
    .hidden = "OnInterstitialHidden: ",
    .revenuePaid = "OnInterstitialRevenuePaid: ",
    .rewardReceived = nullptr};

// Copies the unit table at compile time and changes only what differs, so event wording is kept in
// one place. lineTag is emptied, not set to null, because the handlers build strings from it.
constexpr UnitFullScreenTexts kConfiguredTexts = [] {
    auto texts = kUnitTexts;
    texts.initializeTag = "[INTERSTITIALAD] ";
    texts.initializeLinesWithId = false;
    texts.lineTag = "";
    texts.invalidIdError = "Interstitial ID is invalid";
    texts.logsLoadShowAndBlock = false;
    texts.takesEveryUnitId = true;
    texts.keepsRevenue = false;
    return texts;
}();
}  // namespace

UnitInterstitialAd::UnitInterstitialAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, kUnitTexts) {}

// There is no registry here, unlike the banner units: two calls with one id give two objects, and
// once initialised both take that id's reports. The local type gives make_shared a constructor it
// can call.
std::shared_ptr<UnitInterstitialAd> UnitInterstitialAd::Create(const std::string& adUnitId) {
    struct Made : UnitInterstitialAd {
        explicit Made(const std::string& id) : UnitInterstitialAd(id) {}
    };
    return std::make_shared<Made>(adUnitId);
}

// adUnitId_ plays no part for this kind: UnitId is overridden, and takesEveryUnitId makes Intake
// skip the comparison.
InterstitialAd::InterstitialAd() : UnitFullScreenAd("", kConfiguredTexts) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create() {
    struct Made : InterstitialAd {};
    return std::make_shared<Made>();
}

// Read at each call, so a configuration that becomes available after construction is picked up by
// the next Load or Show.
std::string InterstitialAd::UnitId() const {
    return ConfiguredId(&ApplovinMediationServiceConfig::InterstitialID);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

namespace {
// With logsLoadShowAndBlock false, load, show and block requests leave no lines, but an invalid id
// is still logged as an error. The rewardReceived text also switches on the reward listener.
constexpr UnitFullScreenTexts kUnitTexts{.kind = platform::FullScreenKind::Rewarded,
                                         .format = "REWARDED",
                                         .initializeTag = "[UNITREWARDEDAD] ",
                                         .initializeLinesWithId = true,
                                         .lineTag = "",
                                         .invalidIdError = "Rewarded Video ID is invalid",
                                         .logsLoadShowAndBlock = false,
                                         .takesEveryUnitId = false,
                                         .keepsRevenue = true,
                                         .textForm = "UnitRewardedVideoAd",
                                         .loaded = "OnRewardedAdLoaded: ",
                                         .loadFailed = "OnRewardedAdLoadFailed: ",
                                         .displayed = "OnRewardedAdDisplayed: ",
                                         .displayFailed = "OnRewardedAdFailedToDisplay: ",
                                         .clicked = "OnRewardedAdClicked: ",
                                         .hidden = "OnRewardedAdHidden: ",
                                         .revenuePaid = "OnRewardedAdRevenuePaid: ",
                                         .rewardReceived = "OnRewardedAdReceivedReward: "};

// rewardReceived is inherited from the unit table, so the configured rewarded ad listens for
// rewards too.
constexpr UnitFullScreenTexts kConfiguredTexts = [] {
    auto texts = kUnitTexts;
    texts.initializeTag = "[REWARDEDAD] ";
    texts.initializeLinesWithId = false;
    texts.takesEveryUnitId = true;
    texts.keepsRevenue = false;
    texts.textForm = nullptr;
    return texts;
}();
}  // namespace

UnitRewardedVideoAd::UnitRewardedVideoAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, kUnitTexts) {}

// The result must stay in a shared_ptr: once the last one goes, the listeners find nothing to lock
// and later reports are ignored.
std::shared_ptr<UnitRewardedVideoAd> UnitRewardedVideoAd::Create(const std::string& adUnitId) {
    struct Made : UnitRewardedVideoAd {
        explicit Made(const std::string& id) : UnitRewardedVideoAd(id) {}
    };
    return std::make_shared<Made>(adUnitId);
}

RewardedVideoAd::RewardedVideoAd() : UnitFullScreenAd("", kConfiguredTexts) {}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create() {
    struct Made : RewardedVideoAd {};
    return std::make_shared<Made>();
}

// Gives no id while there is no configuration; IsLoaded is then false and Load ends with the
// invalid-id error unless it is blocked or already loading.
std::string RewardedVideoAd::UnitId() const {
    return ConfiguredId(&ApplovinMediationServiceConfig::RewardedVideoID);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
