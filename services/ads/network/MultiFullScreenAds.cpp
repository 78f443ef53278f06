/*
 * Runs a list of full-screen SDK units behind one ad object and holds the texts and config lookups
 * that make it an interstitial or a rewarded video ad. Initialize starts the units, subscribes to
 * their events and loads the first one alone; its answer or the time-out leads to
 * ContinueAfterFirstAd, which loads the whole list. Show scores the units again and moves
 * selectedAd_, the unit that the record getters read. Load passes through the block flag, so a
 * request made while blocked waits for UnblockLoad. Unit events come back through the On...
 * methods, which log and pass them on.
 */
#include "services/ads/network/MultiFullScreenAds.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace {
// Units come out in the order of the ids, which matters later: the first one is loaded alone at
// start and wins ties in the selection. Repeated ids are not merged here, so the same id twice
// gives two entries.
template <class TUnit>
std::vector<MultiFullScreenAd::Unit> MakeUnits(const std::vector<std::string>& ids) {
    std::vector<MultiFullScreenAd::Unit> units;
    units.reserve(ids.size());
    for (const auto& id : ids) units.push_back(TUnit::Create(id));
    return units;
}
}  // namespace

// texts is kept as a reference, so it must outlive this object; both kinds pass a constant with
// static storage.
MultiFullScreenAd::MultiFullScreenAd(std::vector<Unit> units, const MultiFullScreenTexts& texts)
    : texts_(texts), adList_(std::move(units)) {
    // Preselecting the first unit gives the record getters a source before the first show, and
    // gives Initialize its first ad. With an empty list the selection stays null, which the
    // getters, Initialize and Show check for.
    if (!adList_.empty()) selectedAd_ = adList_.front();
}

// The context name comes from texts_ and not from a virtual method, because the derived part is
// already gone when this destructor runs.
MultiFullScreenAd::~MultiFullScreenAd() {
    // The time-out manager holds a plain handler of this object.
    if (const auto timeouts = timeouts_.lock(); timeouts && !timeouts->IsDestroyed())
        timeouts->StopListeningForTimeout(texts_.timeoutContext, TimeoutCallback());
}

void MultiFullScreenAd::Debug(const std::string& text) const {
    ApplovinMediationService::Instance().Logger().Debug(texts_.tag + text);
}

// Builds an equal target and method pair on each call, so the handler passed when listening stops
// matches the one passed when it started, without storing it.
Rigwright::TimeoutManager::Callback MultiFullScreenAd::TimeoutCallback() {
    return {this, &MultiFullScreenAd::FirstAdTimeout};
}

// ---- state ---------------------------------------------------------------------------

bool MultiFullScreenAd::Enabled() const {
    // An empty list answers false here and in the three queries below. One unit is enough, so
    // IsLoaded and IsLoading can both be true at once, for different units.
    return std::any_of(adList_.begin(), adList_.end(), [](const Unit& u) { return u->Enabled(); });
}
bool MultiFullScreenAd::IsLoaded() const {
    return std::any_of(adList_.begin(), adList_.end(), [](const Unit& u) { return u->IsLoaded(); });
}
bool MultiFullScreenAd::IsLoading() const {
    return std::any_of(adList_.begin(), adList_.end(),
                       [](const Unit& u) { return u->IsLoading(); });
}
bool MultiFullScreenAd::IsShowing() const {
    return std::any_of(adList_.begin(), adList_.end(),
                       [](const Unit& u) { return u->IsShowing(); });
}
// Reads the selected unit, which need not be the one whose event is being forwarded. A listener
// that wants the records of the event itself has to use the arguments of the data events.
AdDTOPtr MultiFullScreenAd::Data() const {
    return selectedAd_ ? selectedAd_->Data() : nullptr;
}
AdRevenueDTOPtr MultiFullScreenAd::RevenueData() const {
    return selectedAd_ ? selectedAd_->RevenueData() : nullptr;
}
AdErrorDTOPtr MultiFullScreenAd::ErrorData() const {
    return selectedAd_ ? selectedAd_->ErrorData() : nullptr;
}
std::string MultiFullScreenAd::ToString() const {
    return texts_.hasTextForm && selectedAd_ ? selectedAd_->ToString() : std::string();
}

// ---- start and the first ad ----------------------------------------------------------

void MultiFullScreenAd::Initialize() {
    // A second pass would subscribe the forwarding handlers again, and listeners would then get
    // each unit event twice.
    if (init_) return Debug("Attempt to initialize already initialized ad instance");
    init_ = true;
    Debug(texts_.initializeLine);
    for (const auto& unit : adList_) {
        // Interstitial units that were started elsewhere are not started again, but their events
        // are still registered below, since that subscription belongs to this object.
        if (!texts_.initializesOnlyNewUnits || !unit->Initialized()) unit->Initialize();
        RegisterEvents(*unit);
    }
    // Remembered apart from selectedAd_, because a show before the first answer can move the
    // selection, while the continuation must unsubscribe from the unit it subscribed to.
    firstAd_ = selectedAd_;
    if (!firstAd_) return;
    // Success and failure lead to the same continuation: the other units get their load request
    // whichever way the first one ends.
    firstAd_->Loaded += AdEvent::Handler(this, &MultiFullScreenAd::ContinueAfterFirstAd);
    firstAd_->FailedToLoad += AdEvent::Handler(this, &MultiFullScreenAd::ContinueAfterFirstAd);
    if (texts_.logsFirstLoad) Debug("Load request to " + firstAd_->AdUnitId() + " as first ad!");
    firstAd_->Load();  // the unit's own load: the multi ad's block does not apply

    const auto config = ApplovinMediationService::Instance().Config();
    // Without a config, or with the time-out switched off for this kind, only the first unit's
    // answer starts the remaining loads.
    if (!config || !UseFirstTimeout(*config)) return;
    const auto timeouts = Rigwright::TimeoutManager::Instance();
    if (!timeouts) return;
    // Kept weakly so that the continuation and the destructor can reach the manager without
    // keeping it alive.
    timeouts_ = timeouts.shared();
    timeouts->CreateContext(texts_.timeoutContext, FirstTimeout(*config));
    timeouts->StartListeningForTimeout(texts_.timeoutContext, TimeoutCallback());
}

// Reached when the first unit has not answered in time. Its load is not cancelled; the
// continuation simply stops waiting for it.
void MultiFullScreenAd::FirstAdTimeout() {
    Debug(texts_.timeoutLine);
    ContinueAfterFirstAd();
}

void MultiFullScreenAd::ContinueAfterFirstAd() {
    Debug("Continue after first ad...");
    if (!firstAd_) return;
    // Unsubscribing with new handlers of the same method: the continuation runs once.
    firstAd_->Loaded -= AdEvent::Handler(this, &MultiFullScreenAd::ContinueAfterFirstAd);
    firstAd_->FailedToLoad -= AdEvent::Handler(this, &MultiFullScreenAd::ContinueAfterFirstAd);
    // The weak pointer is empty when no time-out was started, so this is skipped then. Otherwise
    // listening has to stop, or a late time-out would run the continuation and its load a second
    // time.
    if (const auto timeouts = timeouts_.lock(); timeouts && !timeouts->IsDestroyed())
        timeouts->StopListeningForTimeout(texts_.timeoutContext, TimeoutCallback());
    // Goes through the multi ad's own Load, so an active block postpones this step until
    // UnblockLoad.
    Load();
}

// ---- load, show and blocking ---------------------------------------------------------

void MultiFullScreenAd::Load() {
    if (blockLoad_) {
        if (texts_.logsLoadShowAndBlock) Debug("Loading is blocked, will load once unblocked");
        // A flag and not a counter: three requests during a block lead to one Load when it ends.
        loadRequested_ = true;
        return;
    }
    for (const auto& unit : adList_) {
        if (texts_.logsLoadShowAndBlock) Debug("Load request made to " + unit->AdUnitId());
        unit->Load();
    }
}

void MultiFullScreenAd::Show(const AdTag& adTag) {
    // Selection happens at the moment of showing, so revenues that changed since the last show
    // count. Afterwards the selection is null only if there are no units.
    SelectAdByRevenue();
    if (!selectedAd_) return;
    if (texts_.logsLoadShowAndBlock) Debug("Show request made to " + selectedAd_->AdUnitId());
    selectedAd_->Show(adTag);
}

// Only holds back later calls of Load; loads already under way go on, and Show is not affected.
void MultiFullScreenAd::BlockLoad() {
    blockLoad_ = true;
    if (texts_.logsLoadShowAndBlock) Debug("Block loading");
}

void MultiFullScreenAd::UnblockLoad() {
    // Has to be cleared before Load is called below, or Load would take its blocked branch and
    // just record the request again.
    blockLoad_ = false;
    if (texts_.logsLoadShowAndBlock) Debug("Unblock loading");
    if (!loadRequested_) return;
    if (texts_.logsLoadShowAndBlock) Debug("Load was requested while blocked, loading now...");
    // Cleared before loading, so that a block and request made during Load are kept for the next
    // unblock.
    loadRequested_ = false;
    Load();
}

// ---- selection -----------------------------------------------------------------------

void MultiFullScreenAd::LogAds() const {
    const auto& log = ApplovinMediationService::Instance().Logger();
    const std::string tag = texts_.tag;
    const std::string kind = texts_.listedKind;
    if (selectedAd_)
        log.DebugFormat(tag + "Current " + kind + " ad unit is {0}, ecpm: {1}",
                        selectedAd_->AdUnitId(), selectedAd_->Revenue());
    else
        log.Debug(tag + "No current " + kind + "!");
    for (const auto& unit : adList_)
        log.DebugFormat(tag + kind + " {0}, ecpm: {1}", unit->AdUnitId(), unit->Revenue());
}

// The score is the plain revenue, except for the current choice once its time is up. With an
// interval of 60, a unit with revenue 0.08 that was switched to 50 seconds ago scores 0.08; after
// 70 seconds it scores 0.08 - 70 = -69.92 and loses to a unit with 0.05.
double MultiFullScreenAd::Score(const UnitFullScreenAd& unit, const engine::DateTime& now) const {
    const double revenue = unit.Revenue();
    const auto date = adSwitchDates_.find(unit.AdUnitId());
    // A unit that was never switched to has no date and counts as zero seconds; now - now gives
    // that zero in the same type as the other branch.
    const auto elapsed = date == adSwitchDates_.end() ? now - now : now - date->second;
    const auto& current = texts_.lowersLastSwitched
                              ? lastSwitchedAd_
                              : (selectedAd_ ? selectedAd_->AdUnitId() : std::string());
    // Read at each scoring, so changed force-switch settings apply from the next show. Without a
    // config the revenue stands as it is.
    const auto config = ApplovinMediationService::Instance().Config();
    double score = revenue;
    if (config && ForceSwitchEnabled(*config) && unit.AdUnitId() == current &&
        elapsed.TotalSeconds() >= ForceSwitchInterval(*config))
        score = revenue - elapsed.TotalSeconds();
    ApplovinMediationService::Instance().Logger().DebugFormat(
        std::string(texts_.tag) + "{0} - rev: {1} - time passed: {2} - score: {3}", unit.AdUnitId(),
        revenue, elapsed, score);
    return score;
}

void MultiFullScreenAd::SelectAdByRevenue() {
    LogAds();
    const auto now = engine::Time::Now();
    Unit best;
    double bestScore = 0;
    for (const auto& unit : adList_) {
        const double score = Score(*unit, now);
        // The test for an empty best is needed because scores can be negative: a lone unit at
        // -69.92 would never beat the initial 0. The strict comparison keeps the earlier unit on a
        // tie.
        if (!best || score > bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    if (!best) return Debug("Empty selection, skip");
    // The date is written only when the choice moves to another id. A unit chosen again keeps its
    // old date, so its time runs from the switch and not from its last show. Once another unit
    // takes over, the former one is no longer current and gets its full revenue back as score.
    if (best->AdUnitId() != lastSwitchedAd_) {
        lastSwitchedAd_ = best->AdUnitId();
        adSwitchDates_[lastSwitchedAd_] = now;
        ApplovinMediationService::Instance().Logger().DebugFormat(
            std::string(texts_.tag) + "{0} switched to at: {1}", lastSwitchedAd_, now);
    }
    selectedAd_ = best;
    Debug(std::string("Current ") + texts_.selectedKind + " switched to \"" + best->AdUnitId() +
          "\"");
}

// ---- event forwarding ----------------------------------------------------------------

void MultiFullScreenAd::RegisterEvents(UnitFullScreenAd& unit) {
    using Self = MultiFullScreenAd;
    // The handlers carry no sender, so listeners of the multi ad cannot tell from the plain events
    // which unit raised them.
    unit.FailedToLoad += AdEvent::Handler(this, &Self::OnFailedToLoad);
    unit.Loaded += AdEvent::Handler(this, &Self::OnLoaded);
    unit.LoadedStatusChanged += AdEvent::Handler(this, &Self::OnLoadedStatusChanged);
    unit.Shown += AdEvent::Handler(this, &Self::OnShown);
    unit.Clicked += AdEvent::Handler(this, &Self::OnClicked);
    unit.FailedToShow += AdEvent::Handler(this, &Self::OnFailedToShow);
    unit.Closed += engine::Event<void(bool)>::Handler(this, &Self::OnClosed);
    unit.AdDataObtained += AdDataEvent::Handler(this, &Self::OnAdDataObtained);
    unit.RevenueDataObtained += AdRevenueEvent::Handler(this, &Self::OnRevenueDataObtained);
    unit.ErrorDataObtained += AdErrorEvent::Handler(this, &Self::OnErrorDataObtained);
}

void MultiFullScreenAd::OnFailedToLoad() {
    Debug("OnFailedToLoad");
    FailedToLoad.Invoke();
}
void MultiFullScreenAd::OnLoaded() {
    Debug("OnLoaded");
    Loaded.Invoke();
}
void MultiFullScreenAd::OnLoadedStatusChanged() {
    Debug("OnLoadedStatusChanged");
    LoadedStatusChanged.Invoke();
}
void MultiFullScreenAd::OnShown() {
    Debug("OnShown");
    Shown.Invoke();
}
void MultiFullScreenAd::OnClicked() {
    Debug("OnClicked");
    Clicked.Invoke();
}
void MultiFullScreenAd::OnFailedToShow() {
    Debug("OnFailedToShow");
    FailedToShow.Invoke();
}
void MultiFullScreenAd::OnClosed(bool closed) {
    Debug("OnClosed");
    const auto moduleConfig = Adhaven::Config();
    // The load request goes out before listeners hear of the close, and a block still applies to
    // it. Without a module config nothing is loaded here.
    if (moduleConfig && AutoLoadAfterClose(*moduleConfig)) Load();
    Closed.Invoke(closed);
}
void MultiFullScreenAd::OnAdDataObtained(const AdDTOPtr& data) {
    Debug("OnAdDataObtained");
    AdDataObtained.Invoke(data);
}
void MultiFullScreenAd::OnRevenueDataObtained(const AdDTOPtr& data,
                                              const AdRevenueDTOPtr& revenue) {
    Debug("OnRevenueDataObtained");
    RevenueDataObtained.Invoke(data, revenue);
}
void MultiFullScreenAd::OnErrorDataObtained(const AdDTOPtr& data, const AdErrorDTOPtr& error) {
    Debug("OnErrorDataObtained");
    ErrorDataObtained.Invoke(data, error);
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

namespace {
// Interstitials log loads, shows and blocks, skip units that are already started, and apply the
// force switch to lastSwitchedAd_, which is empty until the first show.
constexpr MultiFullScreenTexts kTexts{
    .tag = "[MULTIINTERAD] ",
    .initializeLine = "Initialize interstitials",
    .initializesOnlyNewUnits = true,
    .logsFirstLoad = true,
    .timeoutContext = MultiInterstitialAd::FirstInterstitialTimeoutContext,
    .timeoutLine = "First interstitial timeout. Continue...",
    .logsLoadShowAndBlock = true,
    .lowersLastSwitched = true,
    .listedKind = "Interstitial",
    .selectedKind = "interstitial",
    .hasTextForm = false};
}  // namespace

MultiInterstitialAd::MultiInterstitialAd(const std::vector<std::string>& adUnitIds)
    : MultiFullScreenAd(MakeUnits<UnitInterstitialAd>(adUnitIds), kTexts) {}

// This and the next three overrides read the mediation service config; the first two are used only
// in Initialize, the force-switch pair at each scoring.
bool MultiInterstitialAd::UseFirstTimeout(const ApplovinMediationServiceConfig& c) const {
    return c.UseFirstInterstitialTimeout();
}
float MultiInterstitialAd::FirstTimeout(const ApplovinMediationServiceConfig& c) const {
    return c.FirstInterstitialTimeout();
}
bool MultiInterstitialAd::ForceSwitchEnabled(const ApplovinMediationServiceConfig& c) const {
    return c.InterstitialForceSwitchEnabled();
}
float MultiInterstitialAd::ForceSwitchInterval(const ApplovinMediationServiceConfig& c) const {
    return c.InterstitialForceSwitchInterval();
}
// Comes from the module's config, unlike the four settings above.
bool MultiInterstitialAd::AutoLoadAfterClose(const AdhavenConfig& c) const {
    return c.AutoLoadInterstitialAfterClose;
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

namespace {
// Rewarded videos call Initialize on all units, stay silent about loads and blocks, and apply the
// force switch to selectedAd_. Before the first show that is the first unit, which has no switch
// date yet and so is not lowered.
constexpr MultiFullScreenTexts kTexts{
    .tag = "[MULTIREWARDEDAD] ",
    .initializeLine = "Initialize rewarded ads",
    .initializesOnlyNewUnits = false,
    .logsFirstLoad = false,
    .timeoutContext = MultiRewardedVideoAd::FirstRewardedVideoTimeoutContext,
    .timeoutLine = "First rewarded video timeout. Continue...",
    .logsLoadShowAndBlock = false,
    .lowersLastSwitched = false,
    .listedKind = "Rewarded Video",
    .selectedKind = "rewarded video",
    .hasTextForm = true};
}  // namespace

// kTexts is the constant of this namespace; the interstitial one of the same name lives in its own
// namespace and cannot be picked up here.
MultiRewardedVideoAd::MultiRewardedVideoAd(const std::vector<std::string>& adUnitIds)
    : MultiFullScreenAd(MakeUnits<UnitRewardedVideoAd>(adUnitIds), kTexts) {}

bool MultiRewardedVideoAd::UseFirstTimeout(const ApplovinMediationServiceConfig& c) const {
    return c.UseFirstRewardedVideoTimeout();
}
float MultiRewardedVideoAd::FirstTimeout(const ApplovinMediationServiceConfig& c) const {
    return c.FirstRewardedVideoTimeout();
}
bool MultiRewardedVideoAd::ForceSwitchEnabled(const ApplovinMediationServiceConfig& c) const {
    return c.RewardedVideoForceSwitchEnabled();
}
float MultiRewardedVideoAd::ForceSwitchInterval(const ApplovinMediationServiceConfig& c) const {
    return c.RewardedVideoForceSwitchInterval();
}
bool MultiRewardedVideoAd::AutoLoadAfterClose(const AdhavenConfig& c) const {
    return c.AutoLoadRewardedVideoAfterClose;
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
