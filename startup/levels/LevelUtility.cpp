/*
 * Keeps one static record behind a set of static functions: which level is current, the extra
 * parameters waiting for the next event of each kind, and the running timer. Level objects do
 * their own loading; this code decides whether a request is accepted and when the slot is freed.
 * Events pass one parameter set to the back-ends in turn, then empty it. The timer collects pauses
 * from notifications between StartLevelTimer and StopLevelTimer, which subtracts them and hands
 * back the seconds.
 */
#include "startup/levels/LevelUtility.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/PauseStateManager.h"
#include "services/liveops/analytics/Countwise.h"
#include "startup/PlayerData.h"

namespace QuorvaleGames::GameUtilities::Utilities {
namespace {

using CountwiseModule::Countwise;
using CountwiseModule::CountwiseUtility;
using CountwiseModule::IAdjustAnalyticsService;
using CountwiseModule::IEngineAnalyticsService;
using CountwiseModule::IFirebaseAnalyticsService;

struct State {
    std::shared_ptr<Models::LevelBase> currentLevel;
    LevelUtility::Parameters levelUpExtra;
    LevelUtility::Parameters levelStartExtra;
    LevelUtility::Parameters levelCompleteExtra;
    LevelUtility::Parameters levelFailExtra;
    // Guards the pause subscription; StopLevelTimer leaves it set.
    bool timingInitialized = false;
    Models::LevelTimeStat timeStat;
    // Set while a pause within a timed run is open, empty otherwise.
    std::optional<engine::DateTime> pauseStart;
    std::optional<engine::DateTime> pauseEnd;
};

State& Statics() {
    static State state;
    // Registered on first use. A reset also clears timingInitialized, so the next InitializeTimer
    // subscribes again.
    static engine::ResetOnce reset([] { state = State{}; });
    return state;
}

/// The registered back-end implementing T, or none with a warning (events
/// to a missing back-end are dropped, the others still go out).
template <class T>
T* Backend() {
    auto* service = Countwise::Service<T>();
    if (!service)
        LevelUtility::Logger().Warn(engine::TypeName<T>() +
                                    " is not registered; its level event is skipped.");
    return service;
}

/// The engine back-end takes a 32-bit index; larger levels are capped.
std::int32_t EngineIndex(std::uint64_t level) {
    // The cap is applied in 64 bits, before the narrowing: level 3000000000 becomes 2147483647
    // instead of wrapping to a negative index.
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(level, std::numeric_limits<std::int32_t>::max()));
}

// Level 7 becomes "level7". The cloud start and end events take this name, while the cloud
// level-up takes the number.
std::string CloudLevelName(std::uint64_t level) {
    return "level" + std::to_string(level);
}

/// Ends the open pause at `end` and leaves it out of the run's time.
void ClosePause(State& state, const engine::DateTime& end) {
    state.pauseEnd = end;
    // Empty when the pause began before StartLevelTimer, which forgets it. The resume then adds no
    // interval, and the leftover pauseEnd is overwritten before its next use.
    if (!state.pauseStart) return;
    const auto interval = Models::LevelTimeStat::Interval{*state.pauseStart, *state.pauseEnd};
    state.timeStat.PauseIntervals.push_back(interval);
    LevelUtility::Logger().InfoFormat("Level had been paused for {0} seconds.",
                                      (interval.second - interval.first).TotalSeconds());
    state.pauseStart.reset();
    state.pauseEnd.reset();
}

}  // namespace

const ::QuorvaleGames::Utilities::ILog& LevelUtility::Logger() {
    return ::QuorvaleGames::Utilities::LogManager::GetLogger("LevelUtility");
}

// ---- current level ----

const std::shared_ptr<Models::LevelBase>& LevelUtility::CurrentLevel() {
    return Statics().currentLevel;
}

void LevelUtility::LoadLevel(std::shared_ptr<Models::LevelBase> level, Callback onLoaded,
                             const Callback& onLoading) {
    auto& state = Statics();
    if (state.currentLevel) return Logger().Error("Current Level is not unloaded!");
    if (!level) return Logger().Error("Level to load is null!");
    // The slot is filled before the load begins, so code called during the load finds this level
    // in CurrentLevel and a second LoadLevel is refused.
    state.currentLevel = std::move(level);
    state.currentLevel->Load(std::move(onLoaded), onLoading);
}

void LevelUtility::UnloadCurrentLevel(Callback onUnloaded, const Callback& onUnloading) {
    auto& state = Statics();
    if (!state.currentLevel) return Logger().Error("CurrentLevel is already null");
    // Keep the level alive through its own completion, which clears it.
    auto level = state.currentLevel;
    level->Unload(
        [onUnloaded = std::move(onUnloaded)] {
            // Freeing the slot before the callback lets `onUnloaded` call LoadLevel straight away.
            // Until this runs the level stays current and new loads are refused.
            Statics().currentLevel.reset();
            if (onUnloaded) onUnloaded();
        },
        onUnloading);
}

// ---- level counter and events ----

LevelUtility::Parameters& LevelUtility::LevelUpExtraParameters() {
    return Statics().levelUpExtra;
}
LevelUtility::Parameters& LevelUtility::LevelStartExtraParameters() {
    return Statics().levelStartExtra;
}
LevelUtility::Parameters& LevelUtility::LevelCompleteExtraParameters() {
    return Statics().levelCompleteExtra;
}
LevelUtility::Parameters& LevelUtility::LevelFailExtraParameters() {
    return Statics().levelFailExtra;
}

void LevelUtility::LevelUp(bool sendEvent, bool autoSave) {
    using Models::PlayerData;
    // With 4 stored, 5 is written back, logged and sent. The counter changes even without
    // `autoSave`, which only decides whether it is saved here.
    const std::uint64_t level = PlayerData::Level() + 1;
    PlayerData::SetLevel(level);
    Logger().InfoFormat("Level is now {0}", level);
    if (autoSave) PlayerData::SaveManually();
    auto& parameters = Statics().levelUpExtra;
    if (sendEvent) {
        if (auto* adjust = Backend<IAdjustAnalyticsService>())
            adjust->SendCustom(CountwiseUtility::GetLevelEventName(level, "up"), std::nullopt);
        if (auto* cloud = Backend<IFirebaseAnalyticsService>())
            cloud->SendLevelUp(static_cast<std::int64_t>(level), parameters);
        if (auto* engineBackend = Backend<IEngineAnalyticsService>())
            engineBackend->SendLevelUp(EngineIndex(level), std::nullopt, parameters);
    }
    // Clearing even when nothing was sent keeps these values from joining a later level-up.
    parameters.reset();
}

void LevelUtility::SendLevelStartEvents(std::uint64_t level) {
    auto& parameters = Statics().levelStartExtra;
    if (auto* adjust = Backend<IAdjustAnalyticsService>())
        adjust->SendCustom(CountwiseUtility::GetLevelEventName(level, "start"), parameters);
    if (auto* cloud = Backend<IFirebaseAnalyticsService>())
        cloud->SendLevelStart(CloudLevelName(level), parameters);
    // Every back-end reports the level it was given, not the stored counter.
    if (auto* engineBackend = Backend<IEngineAnalyticsService>())
        engineBackend->SendLevelStart(EngineIndex(level), std::nullopt, parameters);
    // `parameters` refers to the stored set, so it may be emptied only after the last back-end has
    // been given it.
    parameters.reset();
}

void LevelUtility::SendLevelCompleteEvents(std::uint64_t level) {
    SendLevelEndEvents(level, "complete", true, Statics().levelCompleteExtra);
}

void LevelUtility::SendLevelFailEvents(std::uint64_t level) {
    SendLevelEndEvents(level, "fail", false, Statics().levelFailExtra);
}

// Common end of complete and fail. `parameters` is the stored set of the caller's outcome, so the
// reset leaves the other outcome's set alone. The cloud back-end takes the outcome as a flag; the
// engine back-end has a separate call for each.
void LevelUtility::SendLevelEndEvents(std::uint64_t level, const char* eventType, bool success,
                                      Parameters& parameters) {
    if (auto* adjust = Backend<IAdjustAnalyticsService>())
        adjust->SendCustom(CountwiseUtility::GetLevelEventName(level, eventType), parameters);
    if (auto* cloud = Backend<IFirebaseAnalyticsService>())
        cloud->SendLevelEnd(CloudLevelName(level), success, parameters);
    if (auto* engineBackend = Backend<IEngineAnalyticsService>()) {
        if (success)
            engineBackend->SendLevelEnd(EngineIndex(level), std::nullopt, parameters);
        else
            engineBackend->SendLevelFail(EngineIndex(level), std::nullopt, parameters);
    }
    parameters.reset();
}

// ---- timer ----

const Models::LevelTimeStat& LevelUtility::TimeStat() {
    return Statics().timeStat;
}

void LevelUtility::InitializeTimer() {
    auto& state = Statics();
    // Returning early avoids a second subscription and leaves a running record untouched.
    if (state.timingInitialized) return;
    state.timeStat = Models::LevelTimeStat{};
    state.timingInitialized = true;
    Rigwright::PauseStateManager::Paused().Subscribe(&LevelUtility::OnPauseChanged);
}

void LevelUtility::StartLevelTimer() {
    // Must come before the start is stored, because the first initialisation replaces timeStat.
    // Calling StartLevelTimer again during a run begins it afresh from now.
    InitializeTimer();
    const auto now = engine::Time::UtcNow();
    auto& state = Statics();
    // Pauses before this start belong to no run of this level.
    state.timeStat.PauseIntervals.clear();
    state.pauseStart.reset();
    state.pauseEnd.reset();
    state.timeStat.StartTime = now;
    Logger().InfoFormat("Timer has started at {0:G}.", now);
}

double LevelUtility::StopLevelTimer() {
    auto& state = Statics();
    // This tests initialisation, not a running level: a stop with no start since the last one
    // passes, finds no StartTime and returns 0 without the Error.
    if (!state.timingInitialized) {
        Logger().Error("Timer has not been started.");
        return 0.0;
    }
    const auto now = engine::Time::UtcNow();
    // A pause still open at the stop counts up to the stop.
    if (state.pauseStart) ClosePause(state, now);
    state.timeStat.EndTime = now;
    // Example: start at 0 s, a pause from 20 to 50 s, another open since 90 s, stop at 100 s. The
    // open pause closes at the same `now` as the run, giving 100 - 30 - 10 = 60.
    const double duration = state.timeStat.Duration();
    Logger().InfoFormat("Timer has stopped at {0:G}. Duration: {1}", now, duration);
    // Replaced only after the duration is read. With StartTime empty again, pause changes are
    // ignored until the next start, and TimeStat shows a blank record, so callers need the
    // returned value.
    state.timeStat = Models::LevelTimeStat{};
    return duration;
}

void LevelUtility::OnPauseChanged(bool init, bool paused) {
    auto& state = Statics();
    // Outside a timed run there is nothing to subtract a pause from, so neither a pause nor a
    // resume is recorded.
    if (init || !state.timeStat.StartTime) return;
    if (paused) {
        state.pauseStart = engine::Time::UtcNow();
        return;
    }
    ClosePause(state, engine::Time::UtcNow());
}

}  // namespace QuorvaleGames::GameUtilities::Utilities
