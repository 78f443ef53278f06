/*
 * Turns the program's arguments into RunOptions and tests the folders and files a run depends on.
 * Outcomes travel as strings: an empty one means success, anything else is a finished message, so
 * a helper's result can be assigned or returned straight on. Parsing stops at the first refusal
 * and touches no file. The checks do go to disk, and the one for the data folder also creates it
 * and writes a short-lived probe file there.
 */
#include "app/lib/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/DataFiles.h"
#include "engine/core/SceneManager.h"

namespace app {
namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

/// A run must end: a finite, non-negative number of seconds only.
std::string ParseSeconds(std::string_view text, double& out) {
    // The message prefix is built up front so that each refusal quotes the text exactly as it was
    // typed.
    const std::string refused = "--seconds " + Quoted(text) + " refused: ";
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return refused + "the number is too large to hold";
    // std::from_chars stops at the first character it cannot use, so comparing `end` with the end
    // of the text is what refuses "12s", which would otherwise pass as 12. Empty text sets `error`
    // instead.
    if (error != std::errc{} || end != text.data() + text.size())
        return refused + "not a number of seconds (e.g. 12 or 2.5)";
    // std::from_chars accepts "inf" and "nan" without an error. NaN would also slip through the
    // comparison below, since NaN < 0 is false.
    if (!std::isfinite(value)) return refused + "a run needs a finite number of seconds";
    if (value < 0) return refused + "a run cannot last a negative number of seconds";
    // Written only after every test has passed, so a refused value leaves the caller's default in
    // place.
    out = value;
    return {};
}

/// At least one level: a count of zero or below would play nothing.
std::string ParseLevels(std::string_view text, int& out) {
    const std::string refused = "--levels " + Quoted(text) + " refused: ";
    int value = 0;
    // The integer overload stops at a decimal point, so "2.5" is refused below for its leftover
    // ".5" rather than cut down to 2.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return refused + "the number is too large to hold";
    if (error != std::errc{} || end != text.data() + text.size())
        return refused + "not a whole number of levels";
    if (value < 1) return refused + "a run plays at least one level";
    out = value;
    return {};
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

// Normalising is purely textual: "/a/b/../c" becomes "/a/c" without following links or asking
// whether the path exists. The error_code overload reports failure without throwing a filesystem
// error.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine parsed;
    RunOptions& o = parsed.options;
    bool secondsGiven = false;
    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string_view a = args[i];
        // Every option whose branch below reads args[++i] must be listed here. This test is what
        // keeps that read inside the span when the option comes last.
        const bool takesValue = a == "--seconds" || a == "--levels" || a == "--data-dir" ||
                                a == "--assets" || a == "--device" || a == "--scene" ||
                                a == "--pictures";
        if (takesValue && i + 1 >= args.size()) {
            parsed.error = std::string(a) + " needs a value";
            break;
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            // An accepted value assigns an empty string, which keeps the loop going; a refusal
            // ends it at the next loop test. The ++i also steps over the value so that it is not
            // read as an option.
            parsed.error = ParseSeconds(args[++i], o.seconds);
            secondsGiven = true;
        } else if (a == "--levels") {
            parsed.error = ParseLevels(args[++i], o.levels);
        } else if (a == "--scene") {
            o.scene = std::string(args[++i]);
        } else if (a == "--data-dir") {
            o.dataDir = std::string(args[++i]);
        } else if (a == "--assets") {
            o.assets = std::string(args[++i]);
        } else if (a == "--device") {
            o.device = std::string(args[++i]);
        } else if (a == "--pictures") {
            o.pictures = std::string(args[++i]);
        } else if (a == "--console-dump") {
            o.consoleDump = true;
#ifdef SCOPELINE_DEV_KEYS
        } else if (a == "--simulated-ads") {
            o.simulatedAds = true;
#endif
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            parsed.error = "unknown argument " + Quoted(a);
        }
    }
    // Decided after the loop so that the order of options does not matter: "--levels 2 --seconds
    // 30" and the reverse both keep 30, while "--levels 2" alone gives 600.
    if (o.levels > 0 && !secondsGiven) o.seconds = 600;
    return parsed;
}

// The adjacent literals join into one string with static storage, so the returned view stays valid
// for the whole run. The lone semicolon ends the statement with or without the development line.
std::string_view UsageText() {
    return "usage: scopeline [--headless] [--seconds N] [--levels N] [--data-dir DIR] [--assets "
           "DIR] "
           "[--device FILE] [--console-dump] [--scene NAME] [--pictures DIR]\n"
           "  --headless     run without a window on the virtual clock (the default here)\n"
           "  --seconds N    stop after N seconds of game time (default 10; 600 with --levels)\n"
           "  --levels N     after the start-up chain, play N levels from the saved one\n"
           "  --data-dir D   folder for saves and outboxes (default ./scopeline-data)\n"
           "  --assets A     packaged data folder (default: the source tree's assets/)\n"
           "  --device F     device profile (JSON)\n"
           "  --console-dump open the debug console and, after the run, print its pages\n"
           "  --scene NAME   run one scene of the build list without the start-up chain\n"
           "  --pictures D   write pictures of the run (PNG) and a contact sheet into D"
#ifdef SCOPELINE_DEV_KEYS
           "\n  --simulated-ads serve the ads from the simulated mediation service, not the SDK"
           " (development builds)"
#endif
        ;
}

std::string CheckAssetsFolder(const std::filesystem::path& assets) {
    const auto where = Quoted(Absolute(assets).string());
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec))
        return "the assets folder " + where + " does not exist";
    bool holdsScenes = false;
    // If the Scenes folder cannot be opened, the iterator starts at its end, so the loop is
    // skipped and the message below covers that case too.
    for (const auto& e : std::filesystem::directory_iterator(assets / "Scenes", ec))
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) holdsScenes = true;
    if (!holdsScenes)
        return "the assets folder " + where + " holds no scenes (looked for Scenes/*.json)";
    // The settings choose the first scene: a list that cannot be read is not guessed at.
    const auto list = engine::SceneManager::ReadBuildList(Absolute(assets));
    if (!list.error.empty()) return list.error;
    if (list.scenes.empty())
        return "the project settings " +
               Quoted(Absolute(assets / "ProjectSettings.json").string()) +
               " hold a \"scenes\" that names no scene";
    return {};
}

std::string CheckDataFolder(const std::filesystem::path& dataDir) {
    const auto refused = "cannot write to the data folder " + Quoted(Absolute(dataDir).string());
    std::error_code ec;
    if (const auto made = engine::CreatePrivateFolders(dataDir))
        return refused + ": " + made.message();
    // Checked separately from creation, so that a path which exists as something other than a
    // folder gets its own reason.
    if (!std::filesystem::is_directory(dataDir, ec)) return refused + ": it is not a folder";
    // The store could neither read such a "prefs.json" nor save over it.
    const auto prefs = dataDir / "prefs.json";
    // A missing file passes, as on a first run. status() follows links, so a link to a regular
    // file passes as well.
    if (const auto status = std::filesystem::status(prefs, ec);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "cannot use the saved preferences " + Quoted(Absolute(prefs).string()) +
               ": it is not a regular file";
    // Saves go through a temporary file beside the real one: try exactly that.
    const auto probe = (dataDir / ".scopeline-write-check").string();
    // O_TRUNC lets a probe left behind by an interrupted run be reused instead of failing the
    // check.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return refused + ": " + ErrnoText(errno);
    // Opening can succeed where storing data does not, for example on a full disk, so two bytes
    // are really written.
    const bool written = ::write(fd, "ok", 2) == 2;
    // Saved at once, because close and unlink may overwrite errno before the message is built.
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return refused + ": " + ErrnoText(writeError);
    return {};
}

// Only the syntax is judged: the parsed value is dropped, so valid JSON with unexpected fields
// still passes. The parser is told not to throw, and a syntax error shows up as a discarded value
// instead.
std::string CheckDeviceFile(const std::filesystem::path& device) {
    if (device.empty()) return {};
    const auto refused = "cannot read the device profile " + Quoted(Absolute(device).string());
    std::error_code ec;
    const auto status = std::filesystem::status(device, ec);
    if (!std::filesystem::exists(status)) return refused + ": no such file";
    if (!std::filesystem::is_regular_file(status)) return refused + ": it is not a regular file";
    std::ifstream in(device, std::ios::binary);
    if (!in) return refused + ": " + ErrnoText(errno);
    // As the engine reads it: comments allowed, nothing guessed.
    if (nlohmann::json::parse(in, nullptr, false, true).is_discarded())
        return refused + ": it is not JSON";
    return {};
}

std::string DataFolderExposure(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // The folder test comes first, so permissions are asked about only for a folder that exists.
    if (!std::filesystem::is_directory(dataDir, ec) || !engine::OthersCanRead(dataDir)) return {};
    return "The data folder " + Quoted(Absolute(dataDir).string()) +
           " can be read by other users (mode " + engine::ModeText(dataDir) +
           "); its mode is kept, but saves belong to the player alone.";
}

}  // namespace app
