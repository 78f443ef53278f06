#pragma once
// A headless engine for one benchmark on an empty assets folder of its own.
// The destructor shuts the engine down and resets the single instances, so
// every benchmark starts fresh.

#include <filesystem>
#include <string>
#include <utility>

#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

struct BenchEngine {
    /// `silent`: the log is dropped while the engine runs.
    explicit BenchEngine(const std::string& name, bool silent = false)
        : dir(std::filesystem::temp_directory_path() / name) {
        std::filesystem::create_directories(dir / "assets" / "Scenes");
        if (silent) previous = engine::SetLogHandler([](const engine::LogEntry&) {});
        engine::LaunchOptions options;
        options.assetsDir = dir / "assets";
        options.dataDir = dir / "data";
        options.installSystems = engine::InstallSubsystems;
        engine::Engine::Launch(std::move(options));
    }
    ~BenchEngine() {
        engine::Engine::Shutdown();
        engine::StaticRegistry::ResetAll();
        if (previous) engine::SetLogHandler(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    std::filesystem::path dir;
    engine::LogHandler previous;
};
