// Engine frame costs: per-frame dispatch against a bare loop of virtual
// calls, and routines waiting on time. Start-up and teardown at 10k and 100k:
// creating and releasing n objects and starting n routines on one host grow
// linearly, so ten times the work may take at most 12 times as long.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "BenchRatios.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

class Waiter : public engine::Component {
public:
    engine::Routine Loop(double period, double offset) {
        co_await engine::WaitSeconds(offset);
        for (;;) {
            ++wakes;
            co_await engine::WaitSeconds(period);
        }
    }
    long wakes = 0;
};

constexpr int kComponents = 10'000;

void BM_FrameWith10kUpdatingComponents(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
    auto& engine = engine::Engine::Get();
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["components"] = static_cast<double>(engine.UpdateListSize());
}
BENCHMARK(BM_FrameWith10kUpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoopOver10kComponents(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    std::vector<engine::Component*> all;
    std::vector<engine::Ref<Spinner>> keep;
    for (int i = 0; i < kComponents; ++i) {
        keep.push_back(engine::GameObject::Create("S")->AddComponent<Spinner>());
        all.push_back(keep.back().get());
    }
    for (auto _ : state) {
        for (engine::Component* c : all) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareVirtualLoopOver10kComponents)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// 10,000 routines, each waking every 100 frames, staggered: 1% wake per frame.
void BM_FrameWith10kWaitingRoutines(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    auto host = engine::GameObject::Create("Host")->AddComponent<Waiter>();
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < kComponents; ++i)
        host->StartRoutine(host->Loop(100 * frame, (i % 100) * frame + frame / 2));
    auto& engine = engine::Engine::Get();
    engine.StepFrames(120);
    const long before = host->wakes;
    long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["wakes/frame"] =
        static_cast<double>(host->wakes - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// The same 10,000 routines, none due during the measurement: the per-frame
// cost of waiting routines must not grow with their number.
void BM_FrameWith10kIdleRoutines(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    auto host = engine::GameObject::Create("Host")->AddComponent<Waiter>();
    for (int i = 0; i < kComponents; ++i) host->StartRoutine(host->Loop(1e6, 1e6));
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameWith10kIdleRoutines)->Unit(benchmark::kMicrosecond);

// The frame budget case: 1,000 updating components, 1,000 waiting routines
// and 200 running tweens.
void BM_FrameWith1kComponents1kRoutines200Tweens(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
    auto host = engine::GameObject::Create("Host")->AddComponent<Waiter>();
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < 1000; ++i)
        host->StartRoutine(host->Loop(100 * frame, (i % 100) * frame + frame / 2));
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (int i = 0; i < 200; ++i) {
        targets.push_back(engine::GameObject::Create("T"));
        engine::TweenLocalScale(targets.back()->transform(), 2.0f, 1.0f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    auto& engine = engine::Engine::Get();
    engine.StepFrames(2);
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameWith1kComponents1kRoutines200Tweens)->Unit(benchmark::kMicrosecond);

// ---- growth: 10k against 100k ----

/// Creates n root objects, each with a component.
void BM_CreateObjects(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            objects.push_back(engine::GameObject::Create("O"));
            objects.back()->AddComponent<Spinner>();
        }
        state.PauseTiming();
        for (const auto& go : objects) engine::DestroyImmediate(go);
        objects.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateObjects)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

/// Destroys n root objects (each with a component) in creation order, as a
/// scene's teardown does.
void BM_ReleaseObjects(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (std::size_t i = 0; i < n; ++i) {
            objects.push_back(engine::GameObject::Create("O"));
            objects.back()->AddComponent<Spinner>();
        }
        state.ResumeTiming();
        for (const auto& go : objects) engine::DestroyImmediate(go);
    }
}
BENCHMARK(BM_ReleaseObjects)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

class Starter : public engine::Component {
public:
    engine::Routine Wait() { co_await engine::WaitSeconds(0.001); }
};

/// Starts n routines on one host; each runs its first step up to a wait.
void BM_StartRoutinesOnOneHost(benchmark::State& state) {
    BenchEngine e("scopeline-bench");
    const auto n = state.range(0);
    auto& engine = engine::Engine::Get();
    for (auto _ : state) {
        state.PauseTiming();
        auto host = engine::GameObject::Create("Host");
        auto starter = host->AddComponent<Starter>();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < n; ++i) starter->StartRoutine(starter->Wait());
        state.PauseTiming();
        engine::DestroyImmediate(host);
        engine.StepFrames(2);  // the stopped routines leave the wait queue
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartRoutinesOnOneHost)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"create 100k / 10k objects", "BM_CreateObjects/100000", "BM_CreateObjects/10000", 12},
         {"release 100k / 10k objects", "BM_ReleaseObjects/100000", "BM_ReleaseObjects/10000", 12},
         {"start 100k / 10k routines", "BM_StartRoutinesOnOneHost/100000",
          "BM_StartRoutinesOnOneHost/10000", 12}});
}
