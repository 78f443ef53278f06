#pragma once
// Generic level functions of the start-up library: one current level at a
// time (load refused while one is current, unload refused with none), the
// player record's level counter with its analytics, and a level timer on the
// wall clock that leaves out the time spent paused.
//
// Level events go to the attribution back-end (custom event named by the
// analytics module), the cloud back-end and the engine back-end, all with the
// same level number; a back-end that is not registered is skipped with a
// warning. Each extra-parameter set is used by the next event of its kind and
// then cleared. State lives for the run. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/runtime/ILog.h"
#include "services/liveops/analytics/IAnalyticsService.h"
#include "startup/levels/LevelBase.h"
#include "startup/levels/LevelTimeStat.h"

namespace QuorvaleGames::GameUtilities::Utilities {

class LevelUtility {
public:
    using Parameters = CountwiseModule::OptionalParameters;
    using Callback = Models::LevelBase::Callback;

    // ---- current level ----
    /// Makes `level` current and loads it; refused with an Error while a level is current.
    static void LoadLevel(std::shared_ptr<Models::LevelBase> level, Callback onLoaded,
                          const Callback& onLoading);
    /// Unloads the current level; once it is done CurrentLevel is cleared,
    /// then `onUnloaded` runs. Refused with an Error when none is current.
    static void UnloadCurrentLevel(Callback onUnloaded, const Callback& onUnloading);
    [[nodiscard]] static const std::shared_ptr<Models::LevelBase>& CurrentLevel();

    // ---- level counter and events ----
    /// Adds one to the stored level; saves when `autoSave`; sends the level-up
    /// events when `sendEvent`. Clears LevelUpExtraParameters either way.
    static void LevelUp(bool sendEvent, bool autoSave);
    static void SendLevelStartEvents(std::uint64_t level);
    static void SendLevelCompleteEvents(std::uint64_t level);
    static void SendLevelFailEvents(std::uint64_t level);

    static Parameters& LevelUpExtraParameters();
    static Parameters& LevelStartExtraParameters();
    static Parameters& LevelCompleteExtraParameters();
    static Parameters& LevelFailExtraParameters();

    // ---- timer ----
    /// Once per run: a fresh time record and a subscription to the pause state.
    static void InitializeTimer();
    /// Starts timing now (initialising when needed); pauses before now, ended
    /// or still open, are not this run's.
    static void StartLevelTimer();
    /// Ends timing now and returns the run's seconds without pauses (a pause
    /// still open counts up to now); starts a fresh record. 0 with an Error
    /// when the timer was never initialised.
    static double StopLevelTimer();
    [[nodiscard]] static const Models::LevelTimeStat& TimeStat();

    [[nodiscard]] static const ::QuorvaleGames::Utilities::ILog& Logger();

private:
    static void SendLevelEndEvents(std::uint64_t level, const char* eventType, bool success,
                                   Parameters& parameters);
    static void OnPauseChanged(bool init, bool paused);
};

}  // namespace QuorvaleGames::GameUtilities::Utilities
