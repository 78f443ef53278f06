/*
 * Carries one start from claim to result for an owner such as a bridge or service. The owner calls
 * Begin first, then either Start or FailOffline; both deliver their outcome through report_, and
 * the owner's setter passes it to Report, which stores it and wakes the listeners. The completed
 * and starting flags decide whether a start or a report is accepted.
 */
#include "foundation/framework/StartState.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/framework/Reachability.h"

namespace QuorvaleGames::Rigwright {

using ReachabilityHandler = engine::Delegate<void(engine::NetworkReachability)>;

StartState::StartState(StartFlags& flags, StartClock clock, ResultSetter report)
    : flags_(flags), clock_(clock), report_(std::move(report)) {}

engine::DateTime StartState::Now() const {
    switch (clock_) {
        case StartClock::Utc:
            return engine::Time::UtcNow();
        case StartClock::Local:
            return engine::Time::Now();
        case StartClock::None:
            break;
    }
    return {};
}

bool StartState::Begin(const ::QuorvaleGames::Utilities::ILog& log) {
    // A failed start counts as completed too, so it is refused here until a network return clears
    // the flag.
    if (flags_.completed) {
        log.Error("Already initialized!");
        return false;
    }
    if (flags_.starting) {
        log.Error("Already initializing!");
        return false;
    }
    flags_.starting = true;
    startTime_ = endTime_ = Now();
    return true;
}

void StartState::Start(const ::QuorvaleGames::Utilities::ILog& log,
                       const std::function<void(ResultSetter)>& work) {
    log.Info(std::string(LatePrefix()) + "Initializing...");
    Run(work);
}

void StartState::Run(const std::function<void(ResultSetter)>& work) {
    try {
        work(report_);
    } catch (const std::exception& e) {
        // A start that throws before reporting would leave every waiting caller
        // hanging; it counts as a failed start.
        engine::LogException(e);
        // If the work had already reported before throwing, Report finds completed set and drops
        // this second result.
        report_(InitializationResult::FailedToInitialize);
    }
}

void StartState::FailOffline(const ::QuorvaleGames::Utilities::ILog& log,
                             std::function<void()> restart) {
    log.Error("App is offline, will initialize again after being online.");
    report_(InitializationResult::FailedToInitialize);
    restart_ = std::move(restart);
    ReachabilitySeam::NetworkReachabilityChanged() +=
        ReachabilityHandler(this, &StartState::OnNetworkReachabilityChanged);
}

void StartState::OnNetworkReachabilityChanged(engine::NetworkReachability reachability) {
    // Still offline: the subscription stays and waits for the next change.
    if (reachability == engine::NetworkReachability::NotReachable) return;
    ReachabilitySeam::NetworkReachabilityChanged() -=
        ReachabilityHandler(this, &StartState::OnNetworkReachabilityChanged);
    // Without this, Begin would refuse the restart; starting was already cleared by Report.
    flags_.completed = false;
    late_ = true;
    // Emptied before the call, since a restart that finds itself offline again stores a new
    // restart_ through FailOffline.
    const auto restart = std::exchange(restart_, {});
    if (restart) restart();
}

bool StartState::Report(InitializationResult result) {
    if (flags_.completed) return false;  // a second report of the same start
    // Set before the listeners run, so a WhenReady call made inside one is answered at once.
    flags_.completed = true;
    flags_.starting = false;
    result_.SetValue(result);
    // Stamped before the listeners run, so they (and the start-up analytics)
    // read the start's real duration.
    endTime_ = Now();
    listeners_.Invoke(result_.Value());
    return true;
}

void StartState::WhenReady(ResultCallback callback) {
    if (!callback) return;
    if (Completed()) return callback(result_.Value());
    listeners_.AddOneShot(std::move(callback));
}

void StartState::When(InitializationResult wanted, std::function<void()> callback) {
    if (!callback) return;
    // After FailedToInitialize, a callback wanting Initialized is held and can still run when a
    // late start succeeds.
    if (Completed() && result_.Value() == wanted) return callback();
    listeners_.AddWhen(wanted, std::move(callback));
}

}  // namespace QuorvaleGames::Rigwright
