#pragma once
// A silent headless engine over the packaged assets with every layer's types
// registered and no first scene loaded, for benchmarks of game code. The
// destructor shuts the engine down, resets the single instances and removes
// the data folder, so every benchmark starts fresh. Main thread only.

#include <filesystem>
#include <utility>

#include "BenchEngine.h"
#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/Foundation.h"
#include "game/Game.h"
#include "platform/Platform.h"
#include "support/PackagedAssets.h"

struct PackagedGame : BenchTeardown {
    /// `dataDir`: the run's data folder, removed again at the end.
    explicit PackagedGame(std::filesystem::path dataDir) : BenchTeardown(std::move(dataDir)) {
        Silence();
        engine::LaunchOptions options;
        options.assetsDir = PackagedAssetsDir();
        options.dataDir = dir;
        options.loadFirstScene = false;
        options.installSystems = engine::InstallSubsystems;
        options.registerLayers = [](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
            foundation::RegisterFoundationTypes(types);
            game::RegisterGameTypes(types);
        };
        engine::Engine::Launch(std::move(options));
    }
};
