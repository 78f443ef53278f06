// Logger costs: a call at a disabled level, and a formatted entry written
// to a sink that drops it, next to spdlog given the same message in the same
// run: spdlog to its null sink (which never runs its pattern), and spdlog
// formatting each entry with its default pattern into a buffer, the work our
// entry text does. Our formatted entry should cost no more than the latter.

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/null_sink.h>

#include "BenchEngine.h"
#include "BenchRatios.h"

#include <filesystem>
#include <memory>
#include <mutex>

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
BENCHMARK(BM_FormattedEntryToNullSink)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PlainEntryToNullSink(benchmark::State& state) {
    BenchEngine e("scopeline-log-bench", true);
    auto& log = LogManager::GetLogger("BenchPlain", nullptr);
    for (auto _ : state) log.Info("Initializing...");
}
BENCHMARK(BM_PlainEntryToNullSink)->Repetitions(9)->ReportAggregatesOnly(true);

// ---- spdlog, same message ----

constexpr auto kSpdlogMessage = "{} {} took {} seconds";

/// Formats every entry with the sink's pattern into a buffer and drops it.
class PatternBufferSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t buffer;
        formatter_->format(msg, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    void flush_() override {}
};

void BM_SpdlogEntryToNullSink(benchmark::State& state) {
    spdlog::logger log("BenchEnabled", std::make_shared<spdlog::sinks::null_sink_st>());
    for (auto _ : state) log.info(kSpdlogMessage, 3, "items", 0.25);
}
BENCHMARK(BM_SpdlogEntryToNullSink)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SpdlogPatternFormattedEntry(benchmark::State& state) {
    spdlog::logger log("BenchEnabled", std::make_shared<PatternBufferSink>());
    for (auto _ : state) log.info(kSpdlogMessage, 3, "items", 0.25);
}
BENCHMARK(BM_SpdlogPatternFormattedEntry)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"formatted entry / spdlog pattern-formatted",
                           "BM_FormattedEntryToNullSink", "BM_SpdlogPatternFormattedEntry", 1.0},
                          {"formatted entry / spdlog to its null sink",
                           "BM_FormattedEntryToNullSink", "BM_SpdlogEntryToNullSink"}});
}
