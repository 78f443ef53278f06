#pragma once
// A headless engine for one benchmark on an empty assets folder of its own.
// The destructor shuts the engine down and resets the single instances, so
// every benchmark starts fresh.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

/// The end every benchmark engine shares: the engine shut down, the single
/// instances reset, the log put back if it was silenced, the run's folder removed.
struct BenchTeardown {
    explicit BenchTeardown(std::filesystem::path runDir) : dir(std::move(runDir)) {}
    ~BenchTeardown() {
        engine::Engine::Shutdown();
        engine::StaticRegistry::ResetAll();
        if (previousLog) engine::SetLogHandler(*previousLog);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BenchTeardown(const BenchTeardown&) = delete;
    BenchTeardown& operator=(const BenchTeardown&) = delete;

    /// Drops the log until the end.
    void Silence() {
        previousLog = engine::SetLogHandler([](const engine::LogEntry&) {});
    }

    std::filesystem::path dir;
    std::optional<engine::LogHandler> previousLog;  // set while silenced
};

struct BenchEngine : BenchTeardown {
    /// `silent`: the log is dropped while the engine runs.
    explicit BenchEngine(const std::string& name, bool silent = false)
        : BenchTeardown(std::filesystem::temp_directory_path() / name) {
        std::filesystem::create_directories(dir / "assets" / "Scenes");
        if (silent) Silence();
        engine::LaunchOptions options;
        options.assetsDir = dir / "assets";
        options.dataDir = dir / "data";
        options.installSystems = engine::InstallSubsystems;
        engine::Engine::Launch(std::move(options));
    }
};
