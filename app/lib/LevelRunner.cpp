/*
 * Event handlers follow one shared Run through the levels: a loaded level opens a row, shots and
 * kills count into it, completion stores the outcome and time, and the matching end screen adds
 * the coins and closes the row. The order matters, because an end screen counts only while an
 * outcome is pending. When the count of ended levels reaches the number asked for, the engine is
 * told to quit, at once or after pending ads. LevelRows and FinishLevelRun read the same Run
 * through static state to build the table and the exit status.
 */
#include "app/lib/LevelRunner.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/text/Format.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/player/Cover.h"
#include "game/player/PathControllers.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/weapons/Gun.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

namespace app {

namespace {

using Managers::CameraManager;

struct Run {
    int levels = 0;
    // Counts end screens, not completions: a level won or lost adds to it only once its victory or
    // defeat screen opens.
    int ended = 0;
    /// The last ended level's outcome until its end screen opens.
    std::optional<bool> pendingWon;
    /// Levels told at their end screen, and the one being played.
    std::vector<LevelRow> rows;
    // Empty between an end screen and the next level's start; shots and kills in that gap are
    // counted nowhere.
    std::optional<LevelRow> playing;
    double playingSince = 0;
};

// Lets the free functions below reach the run that the event handlers share; the pointer is null
// until InstallLevelRunner sets it.
struct RunState {
    std::shared_ptr<Run> run;
};

std::string Now() {
    return foundation::Format("{0:0.00}", engine::Time::timeAsDouble());
}

/// Logs each waypoint of the level's main path as the player passes it.
void WatchCovers(const LevelBehaviour& level) {
    const auto path = level.GetComponentInChildren<Controller::WPController>();
    if (!path) return;
    for (const auto& cover : path->CoverTemplateList) {
        if (!cover) continue;
        const std::string name = cover->gameObject()->name();
        const auto kind = cover->coverType;
        // A Selection cover is told as a stop just like a Stop cover; the other kinds are told as
        // a pass.
        const bool stops =
            kind == Enumerations::CoverEnums::Stop || kind == Enumerations::CoverEnums::Selection;
        // The handler runs long after this loop, so it holds its own copies of the name, kind and
        // stop flag rather than a reference to the cover.
        cover->eventCover->AddListener(engine::Delegate<void()>([name, kind, stops] {
            engine::LogInfo(Now() + " " + name + " reached: " + engine::EnumToString(kind) +
                            " cover, " + (stops ? "stop" : "pass"));
        }));
    }
}

void WatchDirector() {
    const auto& director = CameraManager::Instance();
    if (!director) return;
    director->OnGameStateChangeBefore +=
        engine::Delegate<void(CameraManager::GameState)>([](CameraManager::GameState state) {
            engine::LogInfo(Now() + " Camera: " + engine::EnumToString(state));
        });
}

void OnLevelStarted(Run& run) {
    const auto& manager = LevelManager::Instance();
    if (!manager || !manager->CurrentLevel) return;
    const std::string name = manager->CurrentLevel->gameObject()->name();
    engine::LogInfo(Now() + " Level started: " + name);
    WatchCovers(*manager->CurrentLevel);
    // A level left before its end screen still shows in the table.
    if (run.playing) run.rows.push_back(*run.playing);
    // LevelRows compares against this exact text to tell whether the level's clock still runs, so
    // the two must stay the same.
    run.playing = LevelRow{name, "not ended"};
    run.playingSince = engine::Time::timeAsDouble();
}

// The outcome is kept even when no row is open, so the end screen still counts the level. The time
// is fixed here: a level started at 12.00 and finished at 47.25 gets 35.25 s, however long its end
// screen takes to open.
void OnLevelFinished(Run& run, bool won) {
    run.pendingWon = won;
    if (!run.playing) return;
    run.playing->result = won ? "won" : "lost";
    run.playing->seconds = engine::Time::timeAsDouble() - run.playingSince;
}

/// Counts what the player does into the level being played.
void CountInto(const std::shared_ptr<Run>& run, int LevelRow::*counter) {
    // The member pointer names the counter to raise, so one function serves both shots and kills.
    if (run->playing) ++(*run->playing.*counter);
}

/// A full-screen ad is on the screen or still to come: what its close writes is not written yet.
bool FullScreenAdPending() {
    using QuorvaleGames::AdhavenModule::Adhaven;
    return Adhaven::Interstitial().ShowPending() || Adhaven::RewardedVideo().ShowPending() ||
           Adhaven::AppOpen().ShowPending();
}

void Quit(const Run& run) {
    engine::LogInfo("Level run: " + std::to_string(run.ended) + " levels ended; quitting.");
    engine::Engine::Get().RequestQuit();
}

// Takes the shared pointer by value: the coroutine's frame then owns a share of the run for as
// long as the wait lasts.
engine::Routine QuitOnceNoAdIsPending(std::shared_ptr<const Run> run) {
    co_await engine::WaitWhile(FullScreenAdPending);
    Quit(*run);
}

/// A level's end screen has opened: the outcome is told with what the victory pays.
/// After the last one the run quits once that screen's ad has closed.
void OnScreenOpened(const std::shared_ptr<Run>& shared, Bindmere::Core::ViewModelBase& screen) {
    Run& run = *shared;
    if (!run.pendingWon) return;
    const Bindmere::Core::ViewModelBase& opened = screen;
    const bool victory = typeid(opened) == typeid(VictoryViewModel);
    const bool defeat = typeid(opened) == typeid(DefeatViewModel);
    // Other screens may open between the finish and the end screen; they leave the outcome
    // pending. The type must match exactly, a victory screen for a win and a defeat screen for a
    // loss.
    if (!(*run.pendingWon ? victory : defeat)) return;
    const int coins = *run.pendingWon ? VictoryModel::Current().EarnedMoney.Value() : 0;
    engine::LogInfo(Now() + " Level ended: " + (*run.pendingWon ? "won" : "lost") +
                    ", coins earned " + std::to_string(coins));
    // Cleared so that the same end screen opening again is not counted as another level.
    run.pendingWon.reset();
    if (run.playing) {
        run.playing->coins = coins;
        run.rows.push_back(*run.playing);
        run.playing.reset();
    }
    // Equality lets the quit start only once: with 3 levels asked for, counts 1 and 2 return here,
    // 3 goes on, and a fourth end screen returns again.
    if (++run.ended != run.levels) return;
    if (!FullScreenAdPending()) return Quit(run);
    engine::Timing::RunRoutine(QuitOnceNoAdIsPending(shared));
}

}  // namespace

int LevelsEnded() {
    const auto& run = engine::ResetOnce::Static<RunState>().run;
    return run ? run->ended : 0;
}

std::vector<LevelRow> LevelRows() {
    const auto& run = engine::ResetOnce::Static<RunState>().run;
    if (!run) return {};
    // A copy, so adding the open row for the caller leaves the run's own list as it is.
    auto rows = run->rows;
    if (run->playing) {
        rows.push_back(*run->playing);
        // An unfinished level is timed up to now: started at 12.00 and asked at 30.50, it shows
        // 18.50 s. One finished but still without its end screen keeps its fixed time.
        if (rows.back().result == "not ended")
            rows.back().seconds = engine::Time::timeAsDouble() - run->playingSince;
    }
    return rows;
}

std::vector<std::string> LevelTable(const std::vector<LevelRow>& rows) {
    // The column is never narrower than its heading; a longest name of 12 characters widens it to
    // 12 in the header and in each row.
    std::size_t width = 5;  // "Level"
    for (const auto& row : rows) width = std::max(width, row.level.size());
    const auto line = [width](const std::string& n, const std::string& level,
                              const std::string& result, const std::string& time,
                              const std::string& shots, const std::string& kills,
                              const std::string& coins) {
        char text[256];
        // The header and the rows share this format, which keeps the columns aligned; snprintf
        // cuts a line that would exceed the buffer.
        std::snprintf(text, sizeof text, "%3s  %-*s  %-9s  %9s  %5s  %5s  %5s", n.c_str(),
                      static_cast<int>(width), level.c_str(), result.c_str(), time.c_str(),
                      shots.c_str(), kills.c_str(), coins.c_str());
        return std::string(text);
    };
    std::vector<std::string> table{
        line("#", "Level", "Result", "Game time", "Shots", "Kills", "Coins")};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        table.push_back(line(std::to_string(i + 1), r.level, r.result,
                             foundation::Format("{0:0.00} s", r.seconds), std::to_string(r.shots),
                             std::to_string(r.kills), std::to_string(r.coins)));
    }
    return table;
}

int FinishLevelRun(double seconds) {
    const auto& run = engine::ResetOnce::Static<RunState>().run;
    // Without a run no levels were asked for, so the status is success and no table is logged.
    if (!run) return 0;
    engine::LogInfo("Level run: the levels played");
    for (const auto& line : LevelTable(LevelRows())) engine::LogInfo(line);
    if (run->ended >= run->levels) return 0;
    // Reaching this point means too few levels ended; a quit request tells an early exit from a
    // spent time limit.
    const std::string why =
        engine::Engine::Get().QuitRequested()
            ? "the game quit"
            : foundation::Format("the time limit of {0} s of game time came", seconds);
    engine::LogError(foundation::Format("Level run failed: {0} of {1} levels ended before {2}.",
                                        run->ended, run->levels, why));
    return 1;
}

void InstallLevelRunner(engine::LoadHooks& hooks, int levels) {
    auto run = std::make_shared<Run>();
    run->levels = levels;
    engine::ResetOnce::Static<RunState>().run = run;
    // The handlers are attached before the first scene, so they are in place for its first level.
    // Each captures the shared pointer where it needs the run, which keeps the run alive as long
    // as the handler.
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "HeadlessLevelRun", [run] {
        engine::SceneManager::sceneLoaded() += [](engine::Scene& scene, engine::LoadSceneMode) {
            // The director is looked up only after the scene holding the game has loaded; with no
            // instance there, WatchDirector does nothing.
            if (scene.name() == "Game") WatchDirector();
        };
        LevelManager::LevelLoaded() += [run] { OnLevelStarted(*run); };
        LevelManager::LevelCompleted() += [run](const LevelFinishedArgs& args) {
            engine::LogInfo(Now() + " Level finished: " + (args.success ? "won" : "lost"));
            OnLevelFinished(*run, args.success);
        };
        Controller::Gun::GunShooted() += [run] { CountInto(run, &LevelRow::shots); };
        Controller::DamageManager::EnemyKilled() += [run] { CountInto(run, &LevelRow::kills); };
        Bindmere::Core::ViewModelBase::Activated() +=
            engine::Delegate<void(Bindmere::Core::ViewModelBase&)>(
                [run](Bindmere::Core::ViewModelBase& screen) { OnScreenOpened(run, screen); });
    });
}

}  // namespace app
