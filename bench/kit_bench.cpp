// One frame of the vehicle kit's air demo: two AI aircraft fighting over a
// height field with guns, missiles and bombs, a keyboard helicopter with its
// launchers and GUI pass, a drone and a bunker. Each run of frames starts
// from a freshly loaded scene warmed up for two seconds, so the measured
// frames are the busy ones (the targets last about fifteen seconds).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/lib/Layers.h"
#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "support/PackagedAssets.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kFramesPerLoad = 480;

void LoadDemo(engine::Engine& engine) {
    engine::SceneManager::LoadScene("KitAirDemo");
    engine.StepFrames(kWarmUpFrames);
}

void BM_KitAirDemoFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "scopeline-kit-bench";
    const auto previous = engine::SetLogHandler([](const engine::LogEntry&) {});
    engine::LaunchOptions options;
    options.assetsDir = PackagedAssetsDir();
    options.dataDir = data;
    options.loadFirstScene = false;
    if (!options.installSystems) options.installSystems = engine::InstallSubsystems;
    options.registerLayers = [](engine::TypeRegistry& types, engine::LoadHooks&) {
        app::RegisterLayerTypes(types);
    };
    auto& engine = engine::Engine::Launch(std::move(options));
    LoadDemo(engine);
    int frames = 0;
    for (auto _ : state) {
        if (++frames % kFramesPerLoad == 0) {
            state.PauseTiming();
            LoadDemo(engine);
            state.ResumeTiming();
        }
        engine.Step();
    }
    engine::Engine::Shutdown();
    engine::StaticRegistry::ResetAll();
    engine::SetLogHandler(previous);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_KitAirDemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
