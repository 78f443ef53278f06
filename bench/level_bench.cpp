// Level frames and whole levels, headless:
// - one frame of the packaged test level at its stop cover (the player on its
//   path, the camera rig and director, the HUD and the two enemies of the wave);
// - one frame of the authored first level at its first stop with 40 live
//   enemies in the open wave, alerted and firing (budget: under 0.5 ms);
// - the same frame with and without 4,000 static colliders in the world,
//   timed in one loop: what static props cost a frame (limit: 10 us);
// - the authored levels played whole by the headless fighter through the touch
//   input, reported as game time over wall time (at least 300x: a ratio line
//   per level).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRatios.h"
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
#include "engine/physics/Collider.h"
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

constexpr int kStaticProps = 4000;

/// `count` static box colliders on a grid far below the level, under a
/// holder that starts inactive: activating it puts them all in the world.
engine::Ref<engine::GameObject> StaticProps(int count) {
    auto holder = engine::GameObject::Create("StaticProps");
    holder->SetActive(false);
    for (int i = 0; i < count; ++i) {
        auto prop = engine::GameObject::Create("Prop");
        prop->transform().SetParent(&holder->transform());
        prop->transform().SetPosition(
            {static_cast<float>(i % 64) * 3.0f, -500.0f, static_cast<float>(i / 64) * 3.0f});
        prop->AddComponent<engine::BoxCollider>();
    }
    return holder;
}

/// The mean CPU time of the next `frames` frames, in microseconds.
double FrameMicros(engine::Engine& engine, int frames) {
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i) engine.Step();
    return (ThreadCpuSeconds() - start) * 1e6 / frames;
}

// The 40-enemy frame with the props out of the world and in it, in turns in
// one loop (the order flips each time) so that the game's progress and the
// machine's load weigh on both alike. Counters: the frame without them, with
// them, and the median of what they added. Fails when the two sides do not
// play the same wave.
void BM_LevelFrameWithFortyEnemiesAndStaticProps(benchmark::State& state) {
    LevelAtCover level("Levels/Outpost");
    if (!level.RideToCover() || !level.CrowdTheWave(40)) {
        state.SkipWithError("the first level did not reach its stop cover with a wave of 40");
        return;
    }
    constexpr int kFrames = 100;
    constexpr int kSettleFrames = 150;
    const auto props = StaticProps(kStaticProps);
    auto& engine = engine::Engine::Get();
    const auto& enemies = Managers::EnemyManager::Instance()->enemyList;
    std::vector<double> without, with, added;
    for (auto _ : state) {
        double micros[2] = {0, 0};  // without, with
        for (int side = 0; side < 2; ++side) {
            const bool active = props->activeSelf();
            micros[active ? 1 : 0] = FrameMicros(engine, kFrames);
            if (enemies.size() != 40) {
                state.SkipWithError(("the wave has " + std::to_string(enemies.size()) +
                                     " enemies with the props " + (active ? "in" : "out"))
                                        .c_str());
                return;
            }
            if (side == 0) {
                props->SetActive(!active);
                // The props join or leave; the broadphase settles its tree
                // over the next hundred steps, as after a level's load.
                engine.StepFrames(kSettleFrames);
            }
        }
        without.push_back(micros[0]);
        with.push_back(micros[1]);
        added.push_back(micros[1] - micros[0]);
    }
    state.counters["frame_us"] = Median(without);
    state.counters["with_props_us"] = Median(with);
    state.counters["added_us"] = Median(added);
}
BENCHMARK(BM_LevelFrameWithFortyEnemiesAndStaticProps)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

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

/// One authored level played whole by the headless fighter; the counter
/// `x_real_time` (also its `ratio`) is game time over the wall time the run took, and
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
    state.counters["ratio"] = state.counters["x_real_time"];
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

int main(int argc, char** argv) {
    constexpr double kRealTime = 300;  // the least game time over wall time
    const auto wholeLevel = [&](const char* level) {
        return BenchRatio{std::string(level) + " played whole, game over wall time",
                          std::string("BM_WholeLevelPlayedByTheFighter/") + level,
                          "",
                          0,
                          "",
                          kRealTime};
    };
    return RunWithRatios(argc, argv,
                         {wholeLevel("Outpost"), wholeLevel("Warehouse"), wholeLevel("Rooftops")},
                         {{"4,000 static colliders added to the 40-enemy frame",
                           "BM_LevelFrameWithFortyEnemiesAndStaticProps", "added_us", 10}});
}
