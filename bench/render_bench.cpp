// Pictures of a level frame: the authored first level at its first stop with
// 40 live enemies in the open wave (the level frame of level_bench), read
// into a draw list and rasterised by the CPU back end at the headless eye's
// size (270 x 480) and at a phone's (1080 x 1920). Budget at 270 x 480: well
// under a millisecond for reading the scene and drawing it.

#include <benchmark/benchmark.h>

#include <cmath>

#include "LevelAtCover.h"
#include "engine/core/Engine.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SceneDrawList.h"

namespace {

bool AtTheCrowdedCover(benchmark::State& state, LevelAtCover& level) {
    if (level.RideToCover() && level.CrowdTheWave(40)) return true;
    state.SkipWithError("the first level did not reach its stop cover with a wave of 40");
    return false;
}

/// What the frame holds; "uiScreens": the UI rectangles' area in whole screens.
void Report(benchmark::State& state, const engine::SceneDrawList& list) {
    state.counters["boxes"] = static_cast<double>(list.boxes().size());
    state.counters["ui"] = static_cast<double>(list.ui().size());
    double area = 0;
    for (const auto& item : list.ui()) {
        if (item.kind != engine::DrawUi::Kind::Rectangle) continue;
        const auto& c = item.corners;
        double twice = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % 4];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        area += std::abs(twice) / 2;
    }
    const auto screen = list.view().screenSize;
    state.counters["uiScreens"] = area / (static_cast<double>(screen.x) * screen.y);
}

/// Reading the scene: camera, renderers, the UI in draw order.
void BM_CollectTheDrawList(benchmark::State& state) {
    LevelAtCover level("Levels/Outpost");
    if (!AtTheCrowdedCover(state, level)) return;
    engine::SceneDrawList list;
    for (auto _ : state) {
        list.Collect();
        benchmark::DoNotOptimize(list.boxes().data());
    }
    Report(state, list);
}
BENCHMARK(BM_CollectTheDrawList)->Unit(benchmark::kMicrosecond);

/// Drawing a collected list (boxes, UI, texts) at width x height.
void BM_RasterizeTheList(benchmark::State& state) {
    LevelAtCover level("Levels/Outpost");
    if (!AtTheCrowdedCover(state, level)) return;
    engine::SceneDrawList list;
    list.Collect();
    engine::Rasterizer raster(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.frame().rgba().data());
    }
    Report(state, list);
}
BENCHMARK(BM_RasterizeTheList)->Args({270, 480})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

/// The whole picture of a frame as the eye asks for it: read, then draw.
void BM_PictureOfTheFrame(benchmark::State& state) {
    LevelAtCover level("Levels/Outpost");
    if (!AtTheCrowdedCover(state, level)) return;
    engine::Rasterizer raster(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    raster.SetDrawTexts(state.range(2) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(raster.DrawScene().rgba().data());
}
BENCHMARK(BM_PictureOfTheFrame)
    ->ArgsProduct({{270}, {480}, {0, 1}})
    ->Args({1080, 1920, 1})
    ->ArgNames({"w", "h", "texts"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
