/*
 * Passes state queries and Load() down to the mediation unit and raises the unit's events again
 * for the game, adding analytics and retry on the way. Initialize() must run while the wrapper is
 * enabled, because only then are the handlers attached that the unit's answers come back through.
 * A load ends in one of them: success clears retryAttempt_, an online failure raises it and
 * schedules another Load() through the same gates.
 */
#include "services/ads/core/AdWrapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Timing.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/AdhavenUtility.h"

namespace QuorvaleGames::AdhavenModule {

namespace {
/// The back-off ceiling: 2 to the 6th, 64 s.
constexpr int kMaxRetryExponent = 6;
}  // namespace

template <class TUnit>
bool AdWrapper<TUnit>::Enabled() const {
    if (!Adhaven::Instance().Ready()) return false;
    const auto unit = Unit();
    return unit && unit->Enabled() && !(HeedsNoAds() && Adhaven::NoAds());
}

template <class TUnit>
bool AdWrapper<TUnit>::IsLoaded() const {
    const auto unit = Unit();
    return unit && unit->IsLoaded();
}

template <class TUnit>
bool AdWrapper<TUnit>::IsLoading() const {
    const auto unit = Unit();
    return unit && unit->IsLoading();
}

template <class TUnit>
bool AdWrapper<TUnit>::IsShowing() const {
    const auto unit = Unit();
    return unit && unit->IsShowing();
}

template <class TUnit>
AdDTOPtr AdWrapper<TUnit>::Data() const {
    const auto unit = Unit();
    return unit ? unit->Data() : nullptr;
}

template <class TUnit>
AdRevenueDTOPtr AdWrapper<TUnit>::RevenueData() const {
    const auto unit = Unit();
    return unit ? unit->RevenueData() : nullptr;
}

template <class TUnit>
AdErrorDTOPtr AdWrapper<TUnit>::ErrorData() const {
    const auto unit = Unit();
    return unit ? unit->ErrorData() : nullptr;
}

template <class TUnit>
void AdWrapper<TUnit>::Initialize() {
    if (!Enabled()) return Refuse(" is disabled");
    // Enabled() has just found a unit, so its result is dereferenced here and in Load() without a
    // null test.
    Subscribe(*Unit());
    AfterInitialize();
}

template <class TUnit>
void AdWrapper<TUnit>::Subscribe(TUnit& unit) {
    using Plain = engine::Delegate<void()>;
    unit.Loaded += Plain(this, &AdWrapper::HandleLoaded);
    unit.FailedToLoad += Plain(this, &AdWrapper::HandleFailedToLoad);
    unit.LoadedStatusChanged += Plain(this, &AdWrapper::HandleLoadedStatusChanged);
    unit.Shown += Plain(this, &AdWrapper::HandleShown);
    unit.Clicked += Plain(this, &AdWrapper::HandleClicked);
    unit.AdDataObtained += AdDataEvent::Handler(this, &AdWrapper::HandleAdData);
    unit.RevenueDataObtained += AdRevenueEvent::Handler(this, &AdWrapper::HandleRevenueData);
    unit.ErrorDataObtained += AdErrorEvent::Handler(this, &AdWrapper::HandleErrorData);
}

template <class TUnit>
void AdWrapper<TUnit>::Load() {
    if (!Enabled()) return Refuse(" is disabled");
    if (IsLoaded()) return Refuse(" is already loaded");
    Unit()->Load();
}

// Listeners of Loaded run before the reset, so RetryAttempt() still tells them how many failures
// were counted. After the reset the next failure waits 2 s again.
template <class TUnit>
void AdWrapper<TUnit>::HandleLoaded() {
    this->Loaded.Invoke();
    retryAttempt_ = 0;
}

// The count rises before the delay is worked out, so the first failure waits 2 s and the third 8
// s. An offline failure returns before the count and does not lengthen later waits.
template <class TUnit>
void AdWrapper<TUnit>::HandleFailedToLoad() {
    this->FailedToLoad.Invoke();
    // Offline, the module's reconnect handler loads again when the network returns.
    if (Rigwright::InternetConnectionManager::NetworkReachability() ==
        engine::NetworkReachability::NotReachable)
        return;
    ++retryAttempt_;
    // Only the exponent is capped, while retryAttempt_ keeps counting: attempt 5 gives 32 s, and
    // attempt 9 gives min(6, 9) = 6, so 64 s.
    const float delay =
        std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, retryAttempt_)));
    Log().DebugFormat("Retrying to load {0} in {1} seconds", names_.retry, delay);
    // The wrapper lives as long as the module's instance, which a relaunch drops.
    engine::Timing::RunDelayed(delay, [this, alive = std::weak_ptr<const bool>(alive_)] {
        // Load() tests the gates again after the wait, so the retry is refused if the no-ads item
        // was bought or another load succeeded meanwhile.
        if (alive.lock()) Load();
    });
}

template <class TUnit>
void AdWrapper<TUnit>::HandleShown() {
    this->Shown.Invoke();
}

template <class TUnit>
void AdWrapper<TUnit>::HandleClicked() {
    this->Clicked.Invoke();
}

template <class TUnit>
void AdWrapper<TUnit>::HandleLoadedStatusChanged() {
    this->LoadedStatusChanged.Invoke();
}

template <class TUnit>
void AdWrapper<TUnit>::HandleAdData(const AdDTOPtr& ad) {
    AdhavenUtility::SendAdData(ad);
    this->AdDataObtained.Invoke(ad);
}

template <class TUnit>
void AdWrapper<TUnit>::HandleErrorData(const AdDTOPtr& ad, const AdErrorDTOPtr& error) {
    this->ErrorDataObtained.Invoke(ad, error);
    AdhavenUtility::SendAdErrorData(ad, error);
}

template <class TUnit>
void AdWrapper<TUnit>::HandleRevenueData(const AdDTOPtr& ad, const AdRevenueDTOPtr& revenue) {
    // Listeners get the revenue even with no configuration; only the analytics need the lists,
    // which point into it.
    this->RevenueDataObtained.Invoke(ad, revenue);
    const auto config = Adhaven::Config();
    if (!config) return;
    const auto lists = RevenueLists(*config);
    AdhavenUtility::ProcessAndSendRevenueData(
        ad, revenue, lists.ecpmThresholds, lists.cumulativeRevenueThresholds, lists.customEvents);
}

template <class TUnit>
const Utilities::ILog& AdWrapper<TUnit>::Log() {
    return Adhaven::Instance().Logger();
}

template <class TUnit>
void AdWrapper<TUnit>::Refuse(const char* what) const {
    Log().Info(std::string(names_.log) + what);
}

// The template's bodies are in this source file, so these lines supply the code for both unit
// interfaces; a wrapper over a third would not link without its own line.
template class AdWrapper<IAdFullScreen>;
template class AdWrapper<IAdPartialScreen>;

}  // namespace QuorvaleGames::AdhavenModule
