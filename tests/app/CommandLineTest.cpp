// The game's command line and start checks: a refused value is named with the
// reason, and a run with no scenes or nowhere to save ends at once with one
// line naming the folder and a non-zero exit status.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/CommandLine.h"

namespace {

namespace fs = std::filesystem;

app::ParsedCommandLine Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(args);
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("scopeline-cli-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        int status = -1;
        std::vector<std::string> stderrLines;
    };
    /// Runs the game binary with `args`; its standard output is discarded.
    [[nodiscard]] Run RunGame(const std::string& args) const {
        const std::string command = std::string("cd '") + dir_.string() + "' && '" +
                                    SCOPELINE_GAME + "' " + args + " 2>&1 >/dev/null";
        Run run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        std::string line;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            line += buffer.data();
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                run.stderrLines.push_back(line);
                line.clear();
            }
        }
        if (!line.empty()) run.stderrLines.push_back(line);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path dir_;
};

TEST_F(CommandLineTest, ABadSecondsValueIsNamedWithTheReason) {
    struct Case {
        const char* value;
        const char* reason;
    };
    const Case cases[] = {
        {"abc", "not a number of seconds"},
        {"", "not a number of seconds"},
        {"5s", "not a number of seconds"},
        {" 5", "not a number of seconds"},
        {"0x10", "not a number of seconds"},
        {"-1", "a run cannot last a negative number of seconds"},
        {"-0.5", "a run cannot last a negative number of seconds"},
        {"inf", "a run needs a finite number of seconds"},
        {"nan", "a run needs a finite number of seconds"},
        {"1e999", "the number is too large to hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto parsed = Parse({"--seconds", c.value});
        EXPECT_EQ(parsed.error,
                  std::string("--seconds '") + c.value + "' refused: " + c.reason +
                      (std::string_view(c.reason) == "not a number of seconds" ? " (e.g. 12 or 2.5)"
                                                                               : ""));
    }
    for (const char* good : {"0", "2.5", "12", "1e3"}) {
        const auto parsed = Parse({"--seconds", good});
        EXPECT_EQ(parsed.error, "") << good;
        EXPECT_DOUBLE_EQ(parsed.options.seconds, std::stod(good));
    }
    EXPECT_EQ(Parse({"--seconds"}).error, "--seconds needs a value");
    EXPECT_EQ(Parse({"--data-dir"}).error, "--data-dir needs a value");
    EXPECT_EQ(Parse({"--frames", "3"}).error, "unknown argument '--frames'");
    const auto all = Parse({"--headless", "--seconds", "3", "--data-dir", "d", "--assets", "a",
                            "--device", "p.json", "--console-dump"});
    EXPECT_EQ(all.error, "");
    EXPECT_EQ(all.options.dataDir, "d");
    EXPECT_EQ(all.options.assets, "a");
    EXPECT_EQ(all.options.device, "p.json");
    EXPECT_TRUE(all.options.consoleDump);
}

TEST_F(CommandLineTest, FolderChecksNameTheFolderTheyLookedIn) {
    fs::create_directories(dir_ / "empty");
    fs::create_directories(dir_ / "noscenes" / "Scenes");
    std::ofstream(dir_ / "noscenes" / "Scenes" / "README.txt") << "not a scene";
    std::ofstream(dir_ / "file") << "x";
    fs::create_directories(dir_ / "good" / "Scenes");
    std::ofstream(dir_ / "good" / "Scenes" / "Loading.json") << "{}";

    const auto quoted = [&](const fs::path& p) { return "'" + (dir_ / p).string() + "'"; };
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "missing"),
              "the assets folder " + quoted("missing") + " does not exist");
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "file"),
              "the assets folder " + quoted("file") + " does not exist");
    for (const char* none : {"empty", "noscenes"})
        EXPECT_EQ(
            app::CheckAssetsFolder(dir_ / none),
            "the assets folder " + quoted(none) + " holds no scenes (looked for Scenes/*.json)");
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "good"), "");

    EXPECT_EQ(app::CheckDataFolder(dir_ / "new" / "data"), "");
    EXPECT_TRUE(fs::is_directory(dir_ / "new" / "data"));
    EXPECT_TRUE(fs::is_empty(dir_ / "new" / "data"));  // the probe is gone
    EXPECT_EQ(app::CheckDataFolder(dir_ / "file" / "data")
                  .rfind("cannot write to the data folder " + quoted("file/data") + ": ", 0),
              0u);
    EXPECT_EQ(app::CheckDataFolder(dir_ / "file"),
              "cannot write to the data folder " + quoted("file") + ": Not a directory");
}

TEST_F(CommandLineTest, TheGameRefusesToStartWithOneLineAndANonZeroStatus) {
    std::ofstream(dir_ / "file") << "x";
    fs::create_directories(dir_ / "empty");
    struct Case {
        std::string args;
        std::string line;
    };
    const std::string here = dir_.string();
    const Case cases[] = {
        {"--assets missing", "scopeline: the assets folder '" + here + "/missing' does not exist"},
        {"--assets empty", "scopeline: the assets folder '" + here +
                               "/empty' holds no scenes (looked for Scenes/*.json)"},
        {"--data-dir file",
         "scopeline: cannot write to the data folder '" + here + "/file': Not a directory"},
        {"--seconds -3",
         "scopeline: --seconds '-3' refused: a run cannot last a negative number of seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = RunGame(c.args);
        EXPECT_EQ(run.status, 2);
        ASSERT_FALSE(run.stderrLines.empty());
        EXPECT_EQ(run.stderrLines[0], c.line);
        if (c.args.rfind("--seconds", 0) != 0) {
            EXPECT_EQ(run.stderrLines.size(), 1u);  // the usage follows a refused argument only
        }
    }
    const auto ok = RunGame("--seconds 1 --data-dir data");
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

}  // namespace
