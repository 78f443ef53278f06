// Two headless runs of the packaged game on one device profile, each on a
// fresh data folder, give the same log and the same analytics outboxes, byte
// for byte: the stand-ins' answers run in the same frames and in the same
// order every time. The wall clock is fixed for the comparison (a profile
// without `wallClockUtc` would stamp each run with the time it ran). Every
// sample profile is run, and one whose stand-ins all answer in the same frames.
// The table of the levels played is the same too.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

constexpr double kRunSeconds = 60;  // the start-up chain, the first levels, the ads among them

struct Played {
    std::vector<std::string> log;
    std::map<std::string, std::string> outboxes;  // file name -> contents
    std::vector<std::string> table;               // the run's table of levels
};

/// The stand-ins that answer on the worker, each after the same 0.5 s, so that their
/// answers fall due in the same frames.
json AllAnswerTogether() {
    json units = json::object();
    for (const char* unit :
         {"sl-banner-fast", "sl-banner-default", "sl-inter-fast", "sl-inter-default",
          "sl-rewarded-fast", "sl-rewarded-default", "sl-appopen", "sl-mrec"})
        units[unit] = {{"latencySeconds", 0.5}};
    return {{"sdk",
             {{"mediation", {{"initDelaySeconds", 0.5}, {"units", units}}},
              {"attribution",
               {{"adIdDelaySeconds", 0.5},
                {"attributionDelaySeconds", 0.5},
                {"deeplinkDelaySeconds", 0.5},
                {"deferredDeeplink", "scopeline://gift"}}},
              {"social", {{"initDelaySeconds", 0.5}}},
              {"adplatform", {{"initDelaySeconds", 0.5}}},
              {"cloud", {{"dependencyDelaySeconds", 0.5}}},
              {"cloudRemoteConfig", {{"fetchDelaySeconds", 0.5}}},
              {"onlineServices", {{"initDelaySeconds", 0.5}}},
              {"storeReview", {{"requestLatency", 0.5}}},
              {"consent", {{"startDelaySeconds", 0.5}}}}}};
}

struct Profile {
    std::string name;
    json document;
};

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}

std::vector<Profile> Profiles() {
    std::vector<Profile> profiles{{"all-answer-together", AllAnswerTogether()}};
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(SCOPELINE_SOURCE_DIR) / "app" / "devices")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        profiles.push_back({e.path().stem().string(), json::parse(in)});
    }
    std::sort(profiles.begin(), profiles.end(),
              [](const Profile& a, const Profile& b) { return a.name < b.name; });
    return profiles;
}

class RepeatRunTest : public testing_support::EngineTest,
                      public ::testing::WithParamInterface<Profile> {
protected:
    /// Plays `profile` headless as `scopeline --levels 10` does, on an emptied data folder.
    Played Play(json profile) {
        Quit();
        for (const auto& e : std::filesystem::directory_iterator(DataDir()))
            std::filesystem::remove_all(e.path());
        if (!profile.contains("wallClockUtc")) profile["wallClockUtc"] = "2026-06-01T12:00:00Z";
        SetDeviceProfile(profile.dump());
        logs.Clear();
        auto& engine = Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, 10);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
        StepSeconds(kRunSeconds);
        auto table = app::LevelTable(app::LevelRows());
        Quit();
        Played run{logs.Lines(), {}, std::move(table)};
        for (const auto& e : std::filesystem::directory_iterator(DataDir())) {
            const auto name = e.path().filename().string();
            if (name.rfind("analytics-", 0) != 0) continue;
            std::ostringstream text;
            text << std::ifstream(e.path(), std::ios::binary).rdbuf();
            run.outboxes[name] = text.str();
        }
        return run;
    }
};

/// The first line where two logs part, with what each says there.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at == a.end() && other == b.end()) return "none";
    return "line " + std::to_string(at - a.begin()) + ": '" + (at == a.end() ? "(end)" : *at) +
           "' / '" + (other == b.end() ? "(end)" : *other) + "'";
}

TEST_P(RepeatRunTest, TwoRunsGiveTheSameLogAndOutboxes) {
    const auto first = Play(GetParam().document);
    const auto second = Play(GetParam().document);
    ASSERT_TRUE(std::any_of(first.log.begin(), first.log.end(), [](const std::string& line) {
        return line.find("Level ended: ") != std::string::npos;
    })) << "the run plays a level to its end";
    EXPECT_TRUE(first.log == second.log) << FirstDifference(first.log, second.log);
    EXPECT_EQ(first.outboxes, second.outboxes);
    EXPECT_GE(first.table.size(), 2u) << "a header and a level at least";
    EXPECT_EQ(first.table, second.table);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, RepeatRunTest, ::testing::ValuesIn(Profiles()),
                         [](const ::testing::TestParamInfo<Profile>& profile) {
                             std::string name = profile.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
