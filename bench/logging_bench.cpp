// Logger costs: a call at a disabled level, and a formatted entry written
// to a sink that drops it.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"

namespace {

using QuorvaleGames::Utilities::LogLevel;
using QuorvaleGames::Utilities::LogManager;

void BM_DisabledLevel(benchmark::State& state) {
    BenchEngine e("scopeline-log-bench", true);
    auto& log = LogManager::GetLogger("BenchDisabled", [] { return LogLevel::Error; });
    for (auto _ : state) {
        log.Debug("never written");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DisabledLevel);

void BM_DisabledFormat(benchmark::State& state) {
    BenchEngine e("scopeline-log-bench", true);
    auto& log = LogManager::GetLogger("BenchDisabledFormat", [] { return LogLevel::Error; });
    const engine::Value args[] = {engine::Value(3), engine::Value("items")};
    for (auto _ : state) {
        log.DebugFormat("{0} {1}", args);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DisabledFormat);

void BM_FormattedEntryToNullSink(benchmark::State& state) {
    BenchEngine e("scopeline-log-bench", true);
    auto& log = LogManager::GetLogger("BenchEnabled", nullptr);
    const engine::Value args[] = {engine::Value(3), engine::Value("items"), engine::Value(0.25)};
    for (auto _ : state) log.InfoFormat("{0} {1} took {2} seconds", args);
}
BENCHMARK(BM_FormattedEntryToNullSink);

void BM_PlainEntryToNullSink(benchmark::State& state) {
    BenchEngine e("scopeline-log-bench", true);
    auto& log = LogManager::GetLogger("BenchPlain", nullptr);
    for (auto _ : state) log.Info("Initializing...");
}
BENCHMARK(BM_PlainEntryToNullSink);

}  // namespace

BENCHMARK_MAIN();
