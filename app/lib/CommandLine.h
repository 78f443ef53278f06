#pragma once
// The game's command line and the checks made before the engine starts: a
// refused argument, an unusable folder or an unreadable device profile ends
// the run with one line that names what was refused and why, and a non-zero
// exit status.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct RunOptions {
    bool headless = true;
    bool consoleDump = false;
    /// Development builds: the simulated mediation service serves the ads.
    bool simulatedAds = false;
    bool help = false;
    double seconds = 10;            // 600 with --levels unless given
    int levels = 0;                 // levels to play after the start-up chain; 0: none
    std::filesystem::path dataDir;  // empty: ./scopeline-data
    std::filesystem::path assets;   // empty: the packaged data of the source tree
    std::filesystem::path device;
    std::string scene;               // a build-list scene to run without the start-up chain
    std::filesystem::path pictures;  // empty: no pictures of the run
};

struct ParsedCommandLine {
    RunOptions options;
    /// Empty when every argument was taken; else why the first bad one was refused.
    std::string error;
};

/// Reads the arguments after the program name.
[[nodiscard]] ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string_view UsageText();

/// `path` made absolute (and normal) against the working folder, so that no
/// path built from it reads as anything but a local file; `path` itself when
/// that fails.
[[nodiscard]] std::filesystem::path Absolute(const std::filesystem::path& path);

/// Empty when `assets` holds scenes to run and project settings that name
/// them (or none, when it has no build list); else one line naming the folder,
/// or the settings file and key.
[[nodiscard]] std::string CheckAssetsFolder(const std::filesystem::path& assets);
/// Creates `dataDir` (0700) when missing and checks that a file can be
/// written in it and that its "prefs.json", when there, is a regular file;
/// empty when so, else one line naming the folder or file and the reason.
[[nodiscard]] std::string CheckDataFolder(const std::filesystem::path& dataDir);
/// Empty when `device` is unset or names a file that reads as JSON, as the
/// engine reads a device profile; else one line naming the file and why not.
[[nodiscard]] std::string CheckDeviceFile(const std::filesystem::path& device);
/// Empty when only the player can read `dataDir` (or it does not exist yet);
/// else a warning naming the folder and its mode, which is kept.
[[nodiscard]] std::string DataFolderExposure(const std::filesystem::path& dataDir);

}  // namespace app
