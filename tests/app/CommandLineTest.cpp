// The game's command line and start checks: a refused value is named with the
// reason, and a run with no scenes, nowhere to save or a device profile it
// cannot read ends at once with one line naming the folder or file and a
// non-zero exit status; so does a level run that ends fewer levels than asked.

#include <sys/wait.h>

#include <algorithm>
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

// Lets a test write the arguments as a braced list. The views point at the caller's strings, which
// here are literals and so outlive the parsed result.
app::ParsedCommandLine Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(args);
}

// Gives each test an empty folder of its own, which serves both as the place for prepared files
// and as the working directory of the game process. Some tests call the check functions directly,
// others start the real binary through RunGame and judge its exit status and error lines.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("scopeline-cli-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; removing a
        // missing folder is not an error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        // Stays -1 when the shell could not be started or did not exit normally. A real exit
        // status is never negative, so -1 cannot pass for an expected one.
        int status = -1;
        std::vector<std::string> stderrLines;
    };
    /// Runs the game binary with `args` after the shell commands `before`;
    /// its standard output is discarded.
    [[nodiscard]] Run RunGame(const std::string& args, const std::string& before = {}) const {
        // The order of the redirections matters: standard error is first pointed at the pipe, then
        // standard output alone goes to /dev/null. The other way round both would be discarded.
        // `args` is left unquoted so that the shell splits it into words, and the `cd` makes
        // relative paths in it resolve inside the test's folder. `before` runs in the same shell,
        // so a umask set there is inherited by the game.
        const std::string command = before + std::string("cd '") + dir_.string() + "' && '" +
                                    SCOPELINE_GAME + "' " + args + " 2>&1 >/dev/null";
        Run run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        std::string line;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            // fgets hands over at most 4095 characters at a time, so a longer line arrives in
            // pieces and is joined here until its newline comes.
            line += buffer.data();
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                run.stderrLines.push_back(line);
                line.clear();
            }
        }
        // Keeps a last line that was not ended by a newline.
        if (!line.empty()) run.stderrLines.push_back(line);
        const int status = ::pclose(pipe);
        // The value from pclose is a wait status, not an exit code; it has to be unpacked before
        // it can be compared with 0, 1 or 2.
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
    // The groups separate text that is no plain decimal number from numbers that parse but cannot
    // be a length of time. A leading space, a unit and hexadecimal all belong to the first group.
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
        // The hint is expected for the first group alone: "5s" gives "--seconds '5s' refused: not
        // a number of seconds (e.g. 12 or 2.5)", while "-1" ends after its reason. The string_view
        // makes the comparison one of text, not of pointers.
        EXPECT_EQ(parsed.error,
                  std::string("--seconds '") + c.value + "' refused: " + c.reason +
                      (std::string_view(c.reason) == "not a number of seconds" ? " (e.g. 12 or 2.5)"
                                                                               : ""));
    }
    // Zero is accepted, so the lower bound is inclusive, and an exponent is allowed: "1e3" is 1000
    // seconds.
    for (const char* good : {"0", "2.5", "12", "1e3"}) {
        const auto parsed = Parse({"--seconds", good});
        EXPECT_EQ(parsed.error, "") << good;
        EXPECT_DOUBLE_EQ(parsed.options.seconds, std::stod(good));
    }
    EXPECT_EQ(Parse({"--seconds"}).error, "--seconds needs a value");
    EXPECT_EQ(Parse({"--data-dir"}).error, "--data-dir needs a value");
    EXPECT_EQ(Parse({"--frames", "3"}).error, "unknown argument '--frames'");
    // Options given together must each take their own value and leave the next option's name
    // alone.
    const auto all = Parse({"--headless", "--seconds", "3", "--data-dir", "d", "--assets", "a",
                            "--device", "p.json", "--console-dump", "--pictures", "pics"});
    EXPECT_EQ(all.error, "");
    EXPECT_EQ(all.options.pictures, "pics");
    EXPECT_EQ(Parse({"--pictures"}).error, "--pictures needs a value");
    EXPECT_EQ(all.options.dataDir, "d");
    EXPECT_EQ(all.options.assets, "a");
    EXPECT_EQ(all.options.device, "p.json");
    EXPECT_TRUE(all.options.consoleDump);
}

TEST_F(CommandLineTest, FolderChecksNameTheFolderTheyLookedIn) {
    fs::create_directories(dir_ / "empty");
    fs::create_directories(dir_ / "noscenes" / "Scenes");
    // A Scenes folder with some other kind of file in it must still count as holding no scenes.
    std::ofstream(dir_ / "noscenes" / "Scenes" / "README.txt") << "not a scene";
    std::ofstream(dir_ / "file") << "x";
    fs::create_directories(dir_ / "good" / "Scenes");
    // An empty JSON object is enough here: the folder check does not ask for any scene content.
    std::ofstream(dir_ / "good" / "Scenes" / "Loading.json") << "{}";

    const auto quoted = [&](const fs::path& p) { return "'" + (dir_ / p).string() + "'"; };
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "missing"),
              "the assets folder " + quoted("missing") + " does not exist");
    // A plain file in the folder's place gets the same answer as a missing path.
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "file"),
              "the assets folder " + quoted("file") + " does not exist");
    for (const char* none : {"empty", "noscenes"})
        EXPECT_EQ(
            app::CheckAssetsFolder(dir_ / none),
            "the assets folder " + quoted(none) + " holds no scenes (looked for Scenes/*.json)");
    EXPECT_EQ(app::CheckAssetsFolder(dir_ / "good"), "");

    // Neither `new` nor `data` exists yet, so an empty answer also means that the check made the
    // whole path.
    EXPECT_EQ(app::CheckDataFolder(dir_ / "new" / "data"), "");
    EXPECT_TRUE(fs::is_directory(dir_ / "new" / "data"));
    EXPECT_TRUE(fs::is_empty(dir_ / "new" / "data"));  // the probe is gone
    // rfind with position 0 tests only the start of the message, leaving the reason after the
    // colon open. The next check pins the reason for the simpler case.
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
    // The arguments are relative, but the expected lines hold the full path, so a player can tell
    // which folder was meant wherever the game was started. `file` is a plain file, which makes it
    // unusable both as a folder and as the parent of one.
    const Case cases[] = {
        {"--assets missing", "scopeline: the assets folder '" + here + "/missing' does not exist"},
        {"--assets empty", "scopeline: the assets folder '" + here +
                               "/empty' holds no scenes (looked for Scenes/*.json)"},
        {"--data-dir file",
         "scopeline: cannot write to the data folder '" + here + "/file': Not a directory"},
        {"--seconds -3",
         "scopeline: --seconds '-3' refused: a run cannot last a negative number of seconds"},
        {"--pictures file/pics",
         "scopeline: the pictures folder '" + here + "/file/pics' cannot be made: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = RunGame(c.args);
        // Status 2 marks a refused start; a run that started and then failed its task ends with 1,
        // as the level run test expects.
        EXPECT_EQ(run.status, 2);
        ASSERT_FALSE(run.stderrLines.empty());
        EXPECT_EQ(run.stderrLines[0], c.line);
        if (c.args.rfind("--seconds", 0) != 0) {
            EXPECT_EQ(run.stderrLines.size(), 1u);  // the usage follows a refused argument only
        }
    }
    // The counterpart to the refusals: a data folder that does not exist yet is no reason to stop,
    // since the game creates it.
    const auto ok = RunGame("--seconds 1 --data-dir data");
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(CommandLineTest, SettingsThatNameNoUsableSceneListOrAPrefsFileThatIsNoFileStopTheStart) {
    struct Case {
        std::string folder, settings, line;
        bool prefix;  // the line goes on with the parser's own words
    };
    const std::string here = dir_.string();
    const auto settingsOf = [&](const std::string& folder) {
        return "scopeline: the project settings '" + here + "/" + folder +
               "/ProjectSettings.json' ";
    };
    // Each text gets one step further than the one before: broken JSON, then `scenes` of the wrong
    // type, then a list with no entries, then a list whose entry is a number. Only the first
    // expects a prefix.
    const Case cases[] = {
        {"unparsed", "{\"scenes\": [", settingsOf("unparsed") + "do not parse: ", true},
        {"text", R"({"scenes": "Scenes/Loading.json"})",
         settingsOf("text") + "hold a \"scenes\" that is not a list of scene names", false},
        {"empty", R"({"scenes": []})",
         settingsOf("empty") + "hold a \"scenes\" that names no scene", false},
        {"number", R"({"scenes": [1]})",
         settingsOf("number") + "hold \"scenes\"[0], which is not a scene name", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(dir_ / c.folder / "Scenes");
        // With a scene file present the folder passes the scene check, so the settings are the
        // only thing left to refuse.
        std::ofstream(dir_ / c.folder / "Scenes" / "Loading.json") << R"({"objects": []})";
        std::ofstream(dir_ / c.folder / "ProjectSettings.json") << c.settings;
        const auto run = RunGame("--seconds 1 --data-dir data --assets " + c.folder);
        EXPECT_EQ(run.status, 2);
        // One line exactly: no usage text and no other message may accompany the refusal.
        ASSERT_EQ(run.stderrLines.size(), 1u);
        if (c.prefix)
            EXPECT_EQ(run.stderrLines[0].rfind(c.line, 0), 0u) << run.stderrLines[0];
        else
            EXPECT_EQ(run.stderrLines[0], c.line);
    }
    // A folder under the name of the preferences file exists but cannot be read or written as one.
    fs::create_directories(dir_ / "data" / "prefs.json");
    fs::permissions(dir_ / "data", fs::perms::owner_all);  // no warning about who may read it
    const auto run = RunGame("--seconds 1 --data-dir data");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_EQ(run.stderrLines[0], "scopeline: cannot use the saved preferences '" + here +
                                      "/data/prefs.json': it is not a regular file");
}

TEST_F(CommandLineTest, ADeviceProfileThatCannotBeReadEndsTheRunWithOneLineAsARefusalDoes) {
    fs::create_directories(dir_ / "data");
    fs::permissions(dir_ / "data", fs::perms::owner_all);  // no warning about who may read it
    fs::create_directories(dir_ / "folder.json");
    std::ofstream(dir_ / "broken.json") << R"({"sceneLoadSeconds": )";
    // This profile opens with a `//` line, so the successful run at the end also shows that
    // comments are accepted in a device profile.
    std::ofstream(dir_ / "good.json") << "// a tester's profile\n{\"sceneLoadSeconds\": 0.1}";
    struct Case {
        std::string file, reason;
    };
    const Case cases[] = {{"missing.json", "no such file"},
                          {"folder.json", "it is not a regular file"},
                          {"broken.json", "it is not JSON"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = RunGame("--seconds 1 --data-dir data --device " + c.file);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.stderrLines.size(), 1u);
        EXPECT_EQ(run.stderrLines[0], "scopeline: cannot read the device profile '" +
                                          (dir_ / c.file).string() + "': " + c.reason);
        // The 11 characters dropped are "scopeline: ", the prefix the game puts before the
        // message. The rest must equal what the check function returns, so both tell the player
        // the same thing.
        EXPECT_EQ(app::CheckDeviceFile(dir_ / c.file), run.stderrLines[0].substr(11));
    }
    EXPECT_EQ(app::CheckDeviceFile({}), "") << "no profile is the default device";
    EXPECT_EQ(RunGame("--seconds 1 --data-dir data --device good.json").status, 0);
}

TEST_F(CommandLineTest, ALevelRunThatEndsFewerLevelsThanAskedForExitsNonZeroSayingSo) {
    // Three seconds of game time are too short for a level to end, hence the expected 0 of 2.
    const auto run = RunGame("--levels 2 --seconds 3 --data-dir data");
    EXPECT_EQ(run.status, 1);
    // Other lines may appear on standard error during a real run, so the message is counted among
    // them; it must come exactly once.
    EXPECT_EQ(std::count(run.stderrLines.begin(), run.stderrLines.end(),
                         "[error] Level run failed: 0 of 2 levels ended before the time limit of "
                         "3 s of game time came."),
              1);
}

TEST_F(CommandLineTest, ARelativeAssetsFolderIsReadFromDiskNeverAsAnAddress) {
    // The link puts the packaged assets under a relative name inside the working directory,
    // without copying them.
    fs::create_directory_symlink(SCOPELINE_ASSETS_DIR, dir_ / "relassets");
    const auto run = RunGame("--seconds 2 --data-dir data --assets relassets");
    EXPECT_EQ(run.status, 0);
    for (const auto& line : run.stderrLines)
        EXPECT_EQ(line.find("Cannot read"), std::string::npos) << line;
    // Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an
    // empty string.
    const auto readAll = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto packaged =
        readAll(fs::path(SCOPELINE_ASSETS_DIR) / "StreamingAssets" / "Languages" / "en.txt");
    // Without this, two unreadable files would both be empty and the comparison below would pass.
    ASSERT_FALSE(packaged.empty());
    // The copy in the data folder can match only if the game really read the language file through
    // the relative folder.
    EXPECT_EQ(readAll(dir_ / "data" / "Languages" / "en.txt"), packaged);
}

// A umask of 000 takes no permission bits away, so the modes found on disk are the ones the game
// itself asked for. A stricter umask could hide a file created with access for everyone.
TEST_F(CommandLineTest, WhatTheGameWritesIsThePlayersAloneWhateverTheUmask) {
    // Six seconds: the analytics back-ends have started and written their outboxes.
    const auto run = RunGame("--seconds 6 --data-dir fresh/data", "umask 000 && ");
    EXPECT_EQ(run.status, 0);
    const auto modeOf = [](const fs::path& p) {
        return fs::status(p).permissions() & fs::perms::mask;
    };
    // Folders are expected at 0700 and files at 0600; a folder needs the execute bit for its owner
    // to enter it.
    const auto folder = fs::perms::owner_all;
    const auto file = fs::perms::owner_read | fs::perms::owner_write;
    // The parent is checked too, because the game had to create both levels of the path.
    EXPECT_EQ(modeOf(dir_ / "fresh"), folder);
    EXPECT_EQ(modeOf(dir_ / "fresh" / "data"), folder);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "fresh" / "data")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(modeOf(entry.path()), entry.is_directory() ? folder : file);
        // Counted so that the loop cannot pass merely because the folder was empty; the count is
        // checked below.
        files += entry.is_regular_file() ? 1 : 0;
    }
    for (const char* written : {"prefs.json", "Languages/en.txt", "analytics-firebase.jsonl"})
        EXPECT_TRUE(fs::exists(dir_ / "fresh" / "data" / written)) << written;
    EXPECT_GE(files, 4) << "preferences, the language copy and the outboxes";

    // A folder the player made keeps its mode; the game says that others can read it.
    fs::create_directories(dir_ / "shared");
    // The bits add up to 0755, the mode quoted in the warning. They are set explicitly because the
    // mode of a newly made folder depends on the umask of the test process.
    fs::permissions(dir_ / "shared", fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    const auto shared = RunGame("--seconds 1 --data-dir shared", "umask 000 && ");
    EXPECT_EQ(shared.status, 0);
    EXPECT_EQ(modeOf(dir_ / "shared"), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    const std::string warning = "[warning] The data folder '" + dir_.string() +
                                "/shared' can be read by other users (mode 0755); its mode is "
                                "kept, but saves belong to the player alone.";
    // The player is warned once per run, not for each file saved.
    EXPECT_EQ(std::count(shared.stderrLines.begin(), shared.stderrLines.end(), warning), 1);
    // Even in a folder others can read, the saved file itself stays at 0600.
    EXPECT_EQ(modeOf(dir_ / "shared" / "prefs.json"), file);
}

}  // namespace
