#pragma once
// A benchmark main that, after the usual table, prints figures that only mean
// something side by side or against a limit: ratios between named results (a
// facade against the library under it, 100k against 10k of the same work, our
// logger against spdlog) and times in microseconds (a frame against its
// budget, what a load adds to the frame it was timed with). Ratios compare
// CPU time per iteration, the medians when the run has repetitions
// (--benchmark_repetitions); a line whose results did not run (filtered out)
// is left out. The program fails when a line is over its limit or under its
// least, when the two sides of a ratio answered differently, or when a named
// result failed.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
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
    /// A counter both sides must read alike to have done the same work (a
    /// hit rate); empty when there is none.
    std::string answers;
    /// The least the ratio may read (a speed-up to reach); 0 for none.
    double least = 0;
};

/// A time in microseconds against its limit: a result's CPU time per
/// iteration, or a counter in microseconds the benchmark measured itself
/// (what a load adds to the frame timed in the same loop).
struct BenchMicros {
    std::string label;
    std::string result;
    /// Empty: the CPU time per iteration.
    std::string counter;
    double limit = 0;
};

// ---- for benchmarks that time both sides in one loop ----

/// The calling thread's CPU time: what the machine's other load does not add.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The median of `values` (reordered); 0 for none.
inline double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// ---- the main and its report ----

class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// In colour on a terminal only, so that a log of the run reads plainly.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed_[NameOf(run)] = run.error_message;
                continue;
            }
            cpuSeconds_[NameOf(run)] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                counters_[NameOf(run)][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// One line per ratio: its value, its limit, and whether it holds. False
    /// when a line does not hold.
    bool PrintRatios(std::span<const BenchRatio> ratios) const {
        bool held = true;
        for (const BenchRatio& r : ratios) {
            if (!Reported(r.label, {r.numerator, r.denominator}, held)) continue;
            const double top = r.denominator.empty() ? Counter(r.numerator, "ratio")
                                                     : Lookup(cpuSeconds_, r.numerator);
            const double bottom = r.denominator.empty() ? 1 : Lookup(cpuSeconds_, r.denominator);
            if (top <= 0 || bottom <= 0) continue;
            const double ratio = top / bottom;
            if (!r.answers.empty() && !r.denominator.empty() &&
                Counter(r.numerator, r.answers) != Counter(r.denominator, r.answers)) {
                std::printf("ratio %-44s %6.2fx  ANSWERS DIFFER (%s %g against %g)\n",
                            r.label.c_str(), ratio, r.answers.c_str(),
                            Counter(r.numerator, r.answers), Counter(r.denominator, r.answers));
                held = false;
            } else if (r.least > 0) {
                std::printf("ratio %-44s %6.2fx  (at least %.2fx) %s\n", r.label.c_str(), ratio,
                            r.least, ratio >= r.least ? "ok" : "UNDER");
                held = held && ratio >= r.least;
            } else if (r.limit > 0) {
                std::printf("ratio %-44s %6.2fx  (limit %.2fx) %s\n", r.label.c_str(), ratio,
                            r.limit, ratio <= r.limit ? "ok" : "OVER");
                held = held && ratio <= r.limit;
            } else {
                std::printf("ratio %-44s %6.2fx\n", r.label.c_str(), ratio);
            }
        }
        return held;
    }

    /// One line per time: its value, its limit, and whether it holds. False
    /// when a line does not hold.
    bool PrintMicros(std::span<const BenchMicros> times) const {
        bool held = true;
        for (const BenchMicros& t : times) {
            if (!Reported(t.label, {t.result}, held)) continue;
            const bool counted = !t.counter.empty();
            if (counted ? !HasCounter(t.result, t.counter) : Lookup(cpuSeconds_, t.result) <= 0)
                continue;
            const double micros =
                counted ? Counter(t.result, t.counter) : Lookup(cpuSeconds_, t.result) * 1e6;
            std::printf("time  %-44s %6.1fus (limit %.0fus) %s\n", t.label.c_str(), micros, t.limit,
                        micros <= t.limit ? "ok" : "OVER");
            held = held && micros <= t.limit;
        }
        return held;
    }

private:
    /// The name the table shows, less the "/iterations:N" and "/repeats:N"
    /// the benchmark asked for.
    [[nodiscard]] static std::string NameOf(const Run& run) {
        benchmark::BenchmarkName name = run.run_name;
        name.iterations.clear();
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

    [[nodiscard]] bool HasCounter(const std::string& result, const std::string& counter) const {
        for (const std::string& key : {result + "_median", result})
            if (const auto it = counters_.find(key); it != counters_.end())
                return it->second.count(counter) != 0;
        return false;
    }

    /// The counter of a result (its median when repeated); 0 when absent.
    [[nodiscard]] double Counter(const std::string& result, const std::string& counter) const {
        for (const std::string& key : {result + "_median", result}) {
            if (const auto it = counters_.find(key); it != counters_.end())
                return Lookup(it->second, counter);
        }
        return 0;
    }

    /// False, after a line saying why, when one of `names` failed; `held`
    /// turns false with it.
    bool Reported(const std::string& label, std::initializer_list<std::string> names,
                  bool& held) const {
        for (const std::string& name : names) {
            if (name.empty()) continue;
            const auto it = failed_.find(name);
            if (it == failed_.end()) continue;
            std::printf("%-50s FAILED: %s\n", label.c_str(), it->second.c_str());
            held = false;
            return false;
        }
        return true;
    }

    std::map<std::string, double> cpuSeconds_;
    std::map<std::string, std::map<std::string, double>> counters_;
    std::map<std::string, std::string> failed_;  // error messages, by name
};

/// Repetitions run interleaved in random order unless the command line says
/// otherwise, so a load that comes and goes on the machine weighs on both
/// sides of a ratio alike. Returns 1 when a line does not hold.
inline int RunWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                         const std::vector<BenchMicros>& times = {}) {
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
    const bool ratiosHeld = reporter.PrintRatios(ratios);
    const bool timesHeld = reporter.PrintMicros(times);
    benchmark::Shutdown();
    return ratiosHeld && timesHeld ? 0 : 1;
}
