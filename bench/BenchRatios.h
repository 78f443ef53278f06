#pragma once
// A benchmark main that, after the usual table, prints ratios between named
// results: figures that only mean something side by side (a facade against
// the library under it, 100k against 10k of the same work, our logger against
// spdlog). Ratios compare CPU time per iteration, the medians when the run
// has repetitions (--benchmark_repetitions); one whose results did not run
// (filtered out) is left out.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct BenchRatio {
    std::string label;
    /// Names as the table shows them: "BM_Work/100000", "BM_Query_median".
    std::string numerator;
    /// Empty: the numerator measures the ratio itself, in its "ratio" counter.
    std::string denominator;
    /// The most the ratio may read; 0 for a figure shown for comparison only.
    double limit = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            cpuSeconds_[NameOf(run)] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (const auto it = run.counters.find("ratio"); it != run.counters.end())
                measured_[NameOf(run)] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// One line per ratio: its value, its limit, and whether it holds.
    void PrintRatios(std::span<const BenchRatio> ratios) const {
        for (const BenchRatio& r : ratios) {
            const double top = Lookup(r.denominator.empty() ? measured_ : cpuSeconds_, r.numerator);
            const double bottom = r.denominator.empty() ? 1 : Lookup(cpuSeconds_, r.denominator);
            if (top <= 0 || bottom <= 0) continue;
            const double ratio = top / bottom;
            if (r.limit > 0)
                std::printf("ratio %-44s %6.2fx  (limit %.2fx) %s\n", r.label.c_str(), ratio,
                            r.limit, ratio <= r.limit ? "ok" : "OVER");
            else
                std::printf("ratio %-44s %6.2fx\n", r.label.c_str(), ratio);
        }
    }

private:
    /// The name the table shows, less a "/repeats:N" the benchmark asked for.
    [[nodiscard]] static std::string NameOf(const Run& run) {
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        std::string text = name.str();
        if (run.run_type == Run::RT_Aggregate) text += "_" + run.aggregate_name;
        return text;
    }

    /// The median of a repeated benchmark, else its single result; 0 when absent.
    [[nodiscard]] static double Lookup(const std::map<std::string, double>& results,
                                       const std::string& name) {
        for (const std::string& key : {name + "_median", name}) {
            if (const auto it = results.find(key); it != results.end()) return it->second;
        }
        return 0;
    }

    std::map<std::string, double> cpuSeconds_;
    std::map<std::string, double> measured_;  // "ratio" counters
};

/// Repetitions run interleaved in random order unless the command line says
/// otherwise, so a load that comes and goes on the machine weighs on both
/// sides of a ratio alike.
inline int RunWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (char* a : args)
        chosen =
            chosen || std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
    if (!chosen) args.push_back(interleave.data());
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
