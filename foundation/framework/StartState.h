#pragma once
// The readiness state machine every start-and-report base stands on (modules,
// services, SDK bridges and the asynchronous single instances).
//
// A start is idle, then starting, then completed with a result. Only the
// first report of a start counts: it stores the result, stamps the end time
// and then runs the listeners held until then, in the order added, inside the
// report. A start's work that throws counts as a failed report. A start that
// failed offline can be armed to run again once the network returns, as a
// "late" start. Never throws to its callers. Main thread only.
//
// What the bases keep of their own: which clock times a start (none, UTC or
// local), their log lines around the report, their own checks before the work
// runs, and whether a second start is refused (Begin) or simply runs again.
// The started/starting flags are kept per owning type (StartFlagsOf), so they
// reset with the statics for every launch.
//
// A base stands on it by holding one StartState built from
// StartFlagsOf<its concrete type>(), its clock and its result setter. Its
// Initialize() calls Begin (when it refuses a second start), its own checks
// (FailOffline where it needs the network), then Start (or Run, unlogged);
// its result setter calls Report and, when that returns true, writes the
// base's completion line.

#include <functional>

#include "engine/core/DateTime.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/Subject.h"
#include "foundation/runtime/ILog.h"

namespace QuorvaleGames::Rigwright {

/// Per-type flags of a start, kept with the owning type's statics.
struct StartFlags {
    bool completed = false;  ///< a start has reported (either result)
    bool starting = false;   ///< a start is under way
};

/// The start flags of type T, reset with the statics for every launch.
template <class T>
[[nodiscard]] StartFlags& StartFlagsOf() {
    struct Held {
        StartFlags flags;
    };
    return engine::ResetOnce::Static<Held>().flags;
}

/// Which clock a base times its starts on.
enum class StartClock { None, Utc, Local };

class StartState {
public:
    /// `flags` must outlive this state; `report` is the owning base's result
    /// setter (it calls Report and writes the base's own completion line).
    StartState(StartFlags& flags, StartClock clock, ResultSetter report);
    StartState(const StartState&) = delete;
    StartState& operator=(const StartState&) = delete;

    // ---- queries ----
    /// A start has reported and not been reset since.
    [[nodiscard]] bool Completed() const { return flags_.completed; }
    /// A start has reported Initialized.
    [[nodiscard]] bool Ready() const {
        return Completed() && result_.Value() == InitializationResult::Initialized;
    }
    [[nodiscard]] InitializationResult Result() const { return result_.Value(); }
    /// The stored result as an observable value (FailedToInitialize at first).
    [[nodiscard]] ::Utilities::Subject<InitializationResult>& Subject() { return result_; }
    [[nodiscard]] const ::Utilities::Subject<InitializationResult>& Subject() const {
        return result_;
    }
    /// Seconds from the start to its report; 0 while a start is under way or untimed.
    [[nodiscard]] double Duration() const { return (endTime_ - startTime_).TotalSeconds(); }
    /// True once a start ran again after the network returned.
    [[nodiscard]] bool Late() const { return late_; }
    void SetLate(bool late) { late_ = late; }
    /// "Late" on a late start, else empty: the prefix of the start lines.
    [[nodiscard]] const char* LatePrefix() const { return late_ ? "Late" : ""; }

    // ---- a start ----
    /// The guard of the bases that refuse a second start: logs "Already
    /// initialized!" or "Already initializing!" at Error and returns false;
    /// otherwise marks a start under way, stamps its start time and returns true.
    [[nodiscard]] bool Begin(const ::QuorvaleGames::Utilities::ILog& log);
    /// Logs "Initializing..." (after "Late" on a late start) at Info, then Run.
    void Start(const ::QuorvaleGames::Utilities::ILog& log,
               const std::function<void(ResultSetter)>& work);
    /// Runs the start's work with the owning base's setter; a throw is logged
    /// and reported as FailedToInitialize, so waiting callers are answered.
    void Run(const std::function<void(ResultSetter)>& work);
    /// The offline failure: logs "App is offline, will initialize again after
    /// being online." at Error, reports FailedToInitialize, and on the next
    /// change to a reachable network clears the finished mark, turns late and
    /// calls `restart` (once).
    void FailOffline(const ::QuorvaleGames::Utilities::ILog& log, std::function<void()> restart);

    // ---- reports ----
    /// The first report of a start: marks it completed, stores the result,
    /// stamps the end time, then runs the listeners; true. A later report
    /// changes nothing and returns false.
    bool Report(InitializationResult result);

    // ---- listeners ----
    /// At once with the stored result when completed, else once with the next result.
    void WhenReady(ResultCallback callback);
    /// At once when completed with `wanted`; otherwise held until a report of
    /// `wanted` (a report of the other result leaves it held).
    void When(InitializationResult wanted, std::function<void()> callback);

private:
    [[nodiscard]] engine::DateTime Now() const;
    void OnNetworkReachabilityChanged(engine::NetworkReachability reachability);

    StartFlags& flags_;
    StartClock clock_;
    ResultSetter report_;
    std::function<void()> restart_;  ///< set while waiting for the network
    InitStateEvent listeners_;
    ::Utilities::Subject<InitializationResult> result_{InitializationResult::FailedToInitialize};
    bool late_ = false;
    engine::DateTime startTime_;
    engine::DateTime endTime_;
};

}  // namespace QuorvaleGames::Rigwright
