/*
 * Keeps several banner units loaded and rotates which one is selected. Load goes to the whole
 * list, while Show and the state getters use only selectedBanner_. Initialize starts a routine
 * that calls SelectAd after a first delay and then at each poll interval; SelectAd picks a loaded
 * unit by revenue, or by longest time unshown when the same one has been up too long, and SwitchTo
 * makes the exchange. lastShownDate_ drives that time rule, and currentAdTag_ carries the tag of
 * the last Show over to the replacement.
 */
#include "services/ads/network/MultipleBannerAd.h"

#include <algorithm>

#include "engine/core/Delegate.h"
#include "engine/core/Time.h"
#include "foundation/runtime/RoutineManager.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

namespace {

const Utilities::ILog& Log() {
    return ApplovinMediationService::Instance().Logger();
}

// Can be null, so callers bring their own fallback values.
std::shared_ptr<const ApplovinMediationServiceConfig> Config() {
    return ApplovinMediationService::Instance().Config();
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

MultipleBannerAd::MultipleBannerAd(const std::vector<std::string>& bannerUnitIds,
                                   const std::vector<std::shared_ptr<UnitBannerAd>>& existing) {
    std::vector<std::string> seen;
    for (const auto& raw : bannerUnitIds) {
        // Duplicates are judged after trimming and the first occurrence keeps its place: the ids
        // a, b, a give two units, a and b.
        const auto id = TrimmedId(raw);
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        bannerList_.push_back(UnitBannerAd::New(id));
    }
    const auto now = engine::Time::Now();
    // All units start with the same date, so none counts as long unshown merely because it was not
    // shown before this object existed.
    for (const auto& unit : bannerList_) lastShownDate_[unit->BannerUnitId()] = now;
    for (const auto& unit : existing)
        if (unit && unit->IsShowing()) {
            // A banner already on screen becomes the selected one, so that the first switch hides
            // it and shows the new choice in its place. Otherwise the first unit of the list is
            // selected.
            selectedBanner_ = unit;
            break;
        }
    if (!selectedBanner_ && !bannerList_.empty()) selectedBanner_ = bannerList_.front();
}

// ---- state ---------------------------------------------------------------------------

bool MultipleBannerAd::Enabled() const {
    // Like the getters below, this answers for the selected unit only: another unit may be loaded
    // while IsLoaded is false.
    return selectedBanner_ && selectedBanner_->Enabled();
}
bool MultipleBannerAd::IsLoaded() const {
    return selectedBanner_ && selectedBanner_->IsLoaded();
}
bool MultipleBannerAd::IsLoading() const {
    return selectedBanner_ && selectedBanner_->IsLoading();
}
bool MultipleBannerAd::IsShowing() const {
    return selectedBanner_ && selectedBanner_->IsShowing();
}
bool MultipleBannerAd::IsDestroyed() const {
    return selectedBanner_ && selectedBanner_->IsDestroyed();
}
AdDTOPtr MultipleBannerAd::Data() const {
    return selectedBanner_ ? selectedBanner_->Data() : nullptr;
}
AdRevenueDTOPtr MultipleBannerAd::RevenueData() const {
    return selectedBanner_ ? selectedBanner_->RevenueData() : nullptr;
}
AdErrorDTOPtr MultipleBannerAd::ErrorData() const {
    return selectedBanner_ ? selectedBanner_->ErrorData() : nullptr;
}

// ---- operations ----------------------------------------------------------------------

void MultipleBannerAd::Initialize() {
    // Once: a second start would double every relayed event (and so every
    // payment's revenue events) and run a second rotation against the first.
    if (initialized_) return;
    initialized_ = true;
    Log().Debug("[MULTIBANNERAD] Initialize");
    const auto now = engine::Time::Now();
    for (const auto& unit : bannerList_) {
        unit->Initialize();
        // Restarts the clock at initialization, so time between construction and start does not
        // count towards a forced switch.
        lastShownDate_[unit->BannerUnitId()] = now;
        Relay(*unit);
    }
    Rigwright::Routines::Extensions::Start(SelectBannerRoutine());
}

void MultipleBannerAd::Load() {
    if (blockLoad_) {
        // Repeated requests during a block collapse into the single Load that UnblockLoad makes.
        loadRequested_ = true;
        return;
    }
    for (const auto& unit : bannerList_) unit->Load();
}

void MultipleBannerAd::Show(const AdTag& adTag) {
    if (selectedBanner_)
        Log().Debug("[MULTIBANNERAD] Show selected banner: " + selectedBanner_->BannerUnitId());
    else
        Log().Debug("[MULTIBANNERAD] No banner selected");
    // Stored even when nothing is selected, because SwitchTo shows the replacement with this tag.
    currentAdTag_ = adTag;
    if (!selectedBanner_) return;
    selectedBanner_->Show(adTag);
    // Restarts the force-switch time of the selected unit, also when it was already showing.
    lastShownDate_[selectedBanner_->BannerUnitId()] = engine::Time::Now();
}

// The selection stays, and so does the rotation: while hidden, polls can still move
// selectedBanner_, and the next Show brings up whichever unit is selected then.
void MultipleBannerAd::Hide() {
    for (const auto& unit : bannerList_)
        if (unit->IsShowing()) unit->Hide();
}

void MultipleBannerAd::Destroy() {
    for (const auto& unit : bannerList_) unit->Destroy();
}

void MultipleBannerAd::Dispose() {
    for (const auto& unit : bannerList_) unit->Dispose();
}

void MultipleBannerAd::UnblockLoad() {
    // Must come before Load, which would otherwise only record the request again.
    blockLoad_ = false;
    if (!loadRequested_) return;
    loadRequested_ = false;
    Load();
}

// ---- rotation ------------------------------------------------------------------------

engine::Routine MultipleBannerAd::SelectBannerRoutine() {
    // Real time: the game's time scale must not slow the rotation down.
    const auto interval = [] {
        // Evaluated before each wait, so a changed poll interval applies from the next round; 10
        // seconds without a config.
        const auto config = Config();
        return config ? config->BannerRevenuePollInterval() : 10.0f;
    };
    const auto config = Config();
    const float initialDelay = config ? config->BannerInitialPollDelay() : 5.0f;
    Log().DebugFormat(
        "[MULTIBANNERAD] Start select banner routine with initial delay of {0} and poll "
        "interval of {1}",
        initialDelay, interval());
    co_await engine::WaitRealtime(initialDelay);
    Log().Debug("[MULTIBANNERAD] Initial select ad call");
    SelectAd();
    for (;;) {
        const float wait = interval();
        Log().DebugFormat("[MULTIBANNERAD] Waiting {0} seconds...", wait);
        co_await engine::WaitRealtime(wait);
        Log().Debug("[MULTIBANNERAD] POLL!");
        SelectAd();
    }
}

double MultipleBannerAd::SecondsSinceShown(const UnitBannerAd& unit) const {
    const auto it = lastShownDate_.find(unit.BannerUnitId());
    // A unit without a date counts as just shown, which keeps it from forcing a switch.
    if (it == lastShownDate_.end()) return 0;
    return (engine::Time::Now() - it->second).TotalSeconds();
}

void MultipleBannerAd::SelectAd() {
    std::vector<std::shared_ptr<UnitBannerAd>> candidates;
    // Only loaded units compete, so a switch never goes to a banner that is still loading.
    for (const auto& unit : bannerList_)
        if (unit->IsLoaded()) candidates.push_back(unit);
    // Highest revenue first; the stable sort leaves units of equal revenue in list order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a->Revenue() > b->Revenue(); });

    if (selectedBanner_)
        Log().DebugFormat("[MULTIBANNERAD] Current banner ad unit is {0}, ecpm: {1}",
                          selectedBanner_->BannerUnitId(), selectedBanner_->Revenue());
    else
        Log().Debug("[MULTIBANNERAD] No current banner!");
    for (const auto& unit : candidates)
        Log().DebugFormat("[MULTIBANNERAD] Banner {0}, ecpm: {1}, seconds since switch: {2}",
                          unit->BannerUnitId(), unit->Revenue(), SecondsSinceShown(*unit));
    if (candidates.empty()) return Log().Debug("[MULTIBANNERAD] Empty selection, skip");

    auto best = candidates.front();
    // Compared by id and not by pointer, since the selected banner may be an object taken over
    // from the constructor's existing units.
    const bool same = selectedBanner_ && best->BannerUnitId() == selectedBanner_->BannerUnitId();
    if (same) {
        const auto config = Config();
        const float forceSwitch = config ? config->BannerForceSwitchInterval() : 20.0f;
        // The time limit matters only while the selected unit is also the best paid. If another
        // loaded unit pays more, the switch happens at this poll, however short the current one
        // has been up.
        if (SecondsSinceShown(*selectedBanner_) < forceSwitch)
            return Log().Debug("[MULTIBANNERAD] Current banner selected, skipping...");
        Log().DebugFormat(
            "[MULTIBANNERAD] Banner {0} has been shown for over {1}, forcing switch and "
            "selecting the ad that hasn't been shown for the longest time...",
            selectedBanner_->BannerUnitId(), forceSwitch);
        // The longest unshown loaded unit, in list order; the selected one may win.
        double longest = -1;
        // With a limit of 20, say A pays most and has been up for 25 seconds, B was shown 40
        // seconds ago and C 60: C is taken. At the next poll A is again the best paid and differs
        // from C, so it returns at once. Starting from -1 lets a unit at 0 seconds qualify.
        for (const auto& unit : bannerList_) {
            if (!unit->IsLoaded()) continue;
            if (const double s = SecondsSinceShown(*unit); s > longest) {
                longest = s;
                best = unit;
            }
        }
        Log().DebugFormat("[MULTIBANNERAD] Banner {0} was last shown {1} seconds ago. Selecting...",
                          best->BannerUnitId(), longest);
    }
    SwitchTo(best);
}

// best can be the selected unit itself, for example when it is the only one loaded. If showing, it
// is then hidden and shown again, and its time starts anew.
void MultipleBannerAd::SwitchTo(const std::shared_ptr<UnitBannerAd>& best) {
    // Read before Hide below, which may change the answer.
    const bool wasShowing = selectedBanner_ && selectedBanner_->IsShowing();
    const std::string selectedId = selectedBanner_ ? selectedBanner_->BannerUnitId() : "";
    Log().Debug("[MULTIBANNERAD] Banner " + Quoted(selectedId) +
                " (was showing: " + (wasShowing ? "True" : "False") + ") will be switched with " +
                Quoted(best->BannerUnitId()));
    if (wasShowing) {
        Log().Debug("[MULTIBANNERAD] Hide " + Quoted(selectedId) + " and show " +
                    Quoted(best->BannerUnitId()));
        selectedBanner_->Hide();
        best->Show(currentAdTag_);
        // Dated only when really shown; a switch made while nothing is showing leaves the dates
        // alone.
        lastShownDate_[best->BannerUnitId()] = engine::Time::Now();
    }
    // Assigned last, because the lines above still need the old banner in order to hide it.
    selectedBanner_ = best;
    Log().Debug("[MULTIBANNERAD] Current banner switched to " + Quoted(best->BannerUnitId()));
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners
