// An analytics outbox stays within its cap over many runs: at a run's first
// append it keeps its newest whole lines within the cap, at most once a run;
// within a run lines are only appended.
#include "platform/analytics/AnalyticsOutbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineTest.h"

namespace {

using platform::AnalyticsOutbox;

class AnalyticsOutboxTest : public testing_support::EngineTest {
protected:
    [[nodiscard]] std::filesystem::path File(const std::string& sdk) const {
        return DataDir() / AnalyticsOutbox::FileName(sdk);
    }
    /// Appends earlier runs' lines, "old-<n>" for n from `first`, until the file holds `bytes`.
    int WriteOldLines(const std::string& sdk, std::uintmax_t bytes, int first = 0) {
        std::ofstream out(File(sdk), std::ios::app | std::ios::binary);
        int n = first;
        for (std::uintmax_t written = 0; written < bytes; ++n) {
            const auto line = nlohmann::json{{"event", "old-" + std::to_string(n)},
                                             {"params", {{"pad", std::string(80, 'x')}}}}
                                  .dump() +
                              "\n";
            out << line;
            written += line.size();
        }
        return n;
    }
    [[nodiscard]] std::vector<std::string> Events(const std::string& sdk) const {
        std::vector<std::string> events;
        std::ifstream in(File(sdk));
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return events;
    }
};

TEST_F(AnalyticsOutboxTest, TheFirstAppendOfARunKeepsTheNewestWholeLinesWithinTheCap) {
    const int lines = WriteOldLines("probe", AnalyticsOutbox::KeepBytes * 3 / 2);
    WriteOldLines("other", AnalyticsOutbox::KeepBytes * 3 / 2);
    const auto otherSize = std::filesystem::file_size(File("other"));
    Launch();
    AnalyticsOutbox::Append("probe", "new", {{"level", 3}});

    const auto events = Events("probe");  // every line whole: each parses
    ASSERT_GT(events.size(), 2u);
    EXPECT_EQ(events.back(), "new");
    EXPECT_EQ(events[events.size() - 2], "old-" + std::to_string(lines - 1));
    EXPECT_EQ(events.front(), "old-" + std::to_string(lines - static_cast<int>(events.size()) + 1))
        << "the lines kept are the newest, in order";
    EXPECT_LE(std::filesystem::file_size(File("probe")), AnalyticsOutbox::KeepBytes + 100);
    EXPECT_GT(std::filesystem::file_size(File("probe")), AnalyticsOutbox::KeepBytes - 200);
    EXPECT_EQ(std::filesystem::file_size(File("other")), otherSize) << "not written this run";
    EXPECT_EQ(logs.Count("Analytics outbox analytics-probe.jsonl cut to its newest"), 1);
}

TEST_F(AnalyticsOutboxTest, AFileIsCutAtMostOnceARunAndASmallOneNever) {
    WriteOldLines("probe", 1000);
    Launch();
    AnalyticsOutbox::Append("probe", "first", {});
    const auto small = std::filesystem::file_size(File("probe"));
    EXPECT_GT(small, 1000u);
    // The run's own lines pass the cap: they stay until the next run starts.
    const int lines = WriteOldLines("probe", AnalyticsOutbox::KeepBytes * 2);
    AnalyticsOutbox::Append("probe", "second", {});
    const auto grown = std::filesystem::file_size(File("probe"));
    EXPECT_GT(grown, AnalyticsOutbox::KeepBytes * 2);
    EXPECT_EQ(Events("probe").front(), "old-0");
    EXPECT_EQ(logs.Count("Analytics outbox"), 0);

    Relaunch();
    AnalyticsOutbox::Append("probe", "next run", {});
    const auto events = Events("probe");
    EXPECT_LE(std::filesystem::file_size(File("probe")), AnalyticsOutbox::KeepBytes + 100);
    EXPECT_EQ(events.back(), "next run");
    EXPECT_EQ(events[events.size() - 2], "second");
    EXPECT_EQ(events[events.size() - 3], "old-" + std::to_string(lines - 1));
}

}  // namespace
