#pragma once
// Shared plumbing of the fuzz targets: a private work folder per process, file
// writing, a silenced log, and a headless engine launched and torn down the way
// the tests do it. A target fails by crashing; Require turns a broken property
// into a crash with its reason on stderr. Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace fuzzing {

using Bytes = std::span<const std::uint8_t>;

[[nodiscard]] inline std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// This process's folder under the system temporary folder, made on first use
/// and removed at exit.
[[nodiscard]] const std::filesystem::path& WorkDir();
/// A folder of the source tree (tests/data/..., assets/...).
[[nodiscard]] std::filesystem::path SourcePath(const std::string& relative);
/// Copies a source-tree folder into the work folder under `name`; returns the copy.
std::filesystem::path CopyToWork(const std::string& relative, const std::string& name);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path);

/// Drops engine log lines (a run prints millions); SCOPELINE_FUZZ_LOG=1 keeps them.
void QuietLogs();

/// Aborts with `reason` when `ok` is false: a broken property is a finding.
void Require(bool ok, std::string_view reason);

struct LaunchSpec {
    std::filesystem::path assets;
    std::filesystem::path device;  // optional profile file
    std::function<void(engine::TypeRegistry&, engine::LoadHooks&)> registerLayers;
    bool loadFirstScene = true;
};
/// Launches a headless engine on the virtual clock, data in WorkDir()/"data".
engine::Engine& Launch(const LaunchSpec& spec);
/// Shuts the engine down and resets every single instance, as a relaunch does.
void Quit();
/// Launches an engine that serves every input of the run and quits at exit,
/// before the single instances it made are destroyed.
engine::Engine& LaunchForTheRun(const LaunchSpec& spec);

/// Registers every layer's types but none of their load hooks, so that files
/// can name any component without the services starting.
void RegisterTypesOnly(engine::TypeRegistry& types, engine::LoadHooks& hooks);

}  // namespace fuzzing
