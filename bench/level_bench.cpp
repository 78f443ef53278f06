// Level frames and whole levels, headless:
// - one frame of the packaged test level at its stop cover (the player on its
//   path, the camera rig and director, the HUD and the two enemies of the wave);
// - one frame of the authored first level at its first stop with 40 live
//   enemies in the open wave, alerted and firing (budget: under 0.5 ms);
// - the authored levels played whole by the headless fighter through the touch
//   input, reported as game time over wall time (target: at least 500x).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "LevelAtCover.h"
#include "app/lib/HeadlessPlayer.h"
#include "engine/Subsystems.h"
#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Foundation.h"
#include "foundation/screens/UIModule.h"
#include "game/Game.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/ContinuousButtonBehavior.h"
#include "platform/Platform.h"

namespace {

void BM_TestLevelFrameAtTheStopCover(benchmark::State& state) {
    LevelAtCover level("Levels/Level1");
    if (!level.RideToCover() || Managers::EnemyManager::Instance()->enemyList.size() != 2) {
        state.SkipWithError("the test level did not reach its stop cover with two enemies");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_TestLevelFrameAtTheStopCover)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWithFortyEnemies(benchmark::State& state) {
    LevelAtCover level("Levels/Outpost");
    if (!level.RideToCover() || !level.CrowdTheWave(40)) {
        state.SkipWithError("the first level did not reach its stop cover with a wave of 40");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
    state.counters["enemies"] =
        static_cast<double>(Managers::EnemyManager::Instance()->enemyList.size());
}
BENCHMARK(BM_LevelFrameWithFortyEnemies)->Unit(benchmark::kMicrosecond);

/// The HUD's aim button as a finger holds it (the scene's button gains the
/// press-and-hold behaviour where it lacks it), with the top bar open.
void HoldableAimButton() {
    if (const auto topBar = Bindmere::Core::UIModule::Instance()->Get<TopBarViewModel>())
        topBar->Open({});
    const auto view = engine::FindObjectOfType<TopBarView>();
    if (view && view->fpsOpenButton &&
        !view->fpsOpenButton->GetComponent<Controller::ContinuousButtonBehavior>())
        view->fpsOpenButton->AddComponent<Controller::ContinuousButtonBehavior>();
}

/// Where a whole level keeps its saves: a memory-backed folder where the
/// machine has one, so the figure is the simulation's and not the disk's
/// flush latency (each save is synced; a level saves about eight times).
std::filesystem::path SaveFolderRoot() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec)) return shm;
    return std::filesystem::temp_directory_path();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// One authored level played whole by the headless fighter; the counter
/// `x_real_time` is game time over the wall time the run took, and
/// `x_real_time_cpu` game time over the main thread's CPU time (what the
/// figure would be on an otherwise idle machine).
void BM_WholeLevelPlayedByTheFighter(benchmark::State& state, const char* address) {
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            LevelAtCover level(address, SaveFolderRoot());
            HoldableAimButton();
            auto& engine = engine::Engine::Get();
            app::HeadlessPlayer::Install(engine);
            bool ended = false;
            LevelManager::LevelCompleted() += [&](const LevelFinishedArgs& args) {
                ended = true;
                won += args.success ? 1 : 0;
            };
            const double start = engine::Time::timeAsDouble();
            state.ResumeTiming();
            const auto wallStart = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            for (int frame = 0; frame < 60 * 600 && !ended; ++frame) engine.Step();
            cpuSeconds += ThreadCpuSeconds() - cpuStart;
            wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            state.PauseTiming();
            gameSeconds += engine::Time::timeAsDouble() - start;
        }
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = won;
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["x_real_time_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK_CAPTURE(BM_WholeLevelPlayedByTheFighter, Outpost, "Levels/Outpost")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_WholeLevelPlayedByTheFighter, Warehouse, "Levels/Warehouse")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_WholeLevelPlayedByTheFighter, Rooftops, "Levels/Rooftops")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
