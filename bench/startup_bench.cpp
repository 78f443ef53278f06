// CPU time of a headless boot of the packaged game, from launch until the
// start-up manager has made the game scene active, on a fresh data folder.
// The start's own waits (start delay, scene load time, SDK latencies) pass on
// the virtual clock, so what is measured is the work of the frames, not the waits.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/lib/Layers.h"
#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "support/PackagedAssets.h"

namespace {

bool GameSceneActive() {
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "Game";
}

void BM_HeadlessBootToGameScene(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "scopeline-startup-bench";
    const auto previous = engine::SetLogHandler([](const engine::LogEntry&) {});
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
        engine::LaunchOptions options;
        options.assetsDir = PackagedAssetsDir();
        options.dataDir = data;
        options.installSystems = engine::InstallSubsystems;
        options.registerLayers = app::RegisterLayers;
        auto& engine = engine::Engine::Launch(std::move(options));
        int steps = 0;
        while (!GameSceneActive() && steps < 60 * 30) {
            engine.StepFrames(1);
            ++steps;
        }
        frames = steps;
        engine::Engine::Shutdown();
        engine::StaticRegistry::ResetAll();  // every boot starts from fresh single instances
    }
    engine::SetLogHandler(previous);
    state.counters["frames"] = static_cast<double>(frames);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessBootToGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
