// scopeline: runs the game. Headless (always, until a display back end
// exists) it runs on the virtual clock and prints the log.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "app/lib/RunPictures.h"
#include "app/lib/SceneRun.h"
#include "app/lib/SimulatedAds.h"
#include "engine/Subsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/text/Format.h"
#include "startup/GameInitializeManager.h"

namespace {

int Refuse(const std::string& why) {
    std::fprintf(stderr, "scopeline: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "scopeline: %s\n%s\n", parsed.error.c_str(),
                     std::string(app::UsageText()).c_str());
        return 2;
    }
    auto& args = parsed.options;
    if (args.help) {
        std::puts(std::string(app::UsageText()).c_str());
        return 0;
    }
    if (args.assets.empty()) args.assets = SCOPELINE_ASSETS_DIR;
    if (args.dataDir.empty()) args.dataDir = std::filesystem::current_path() / "scopeline-data";
    // Paths built from a relative folder would read as addresses to the web client.
    args.assets = app::Absolute(args.assets);
    args.dataDir = app::Absolute(args.dataDir);
    // A run without scenes or without a place to save would only look like one.
    if (auto problem = app::CheckAssetsFolder(args.assets); !problem.empty())
        return Refuse(problem);
    if (auto warning = app::DataFolderExposure(args.dataDir); !warning.empty())
        engine::LogWarning(warning);
    if (auto problem = app::CheckDataFolder(args.dataDir); !problem.empty()) return Refuse(problem);
    if (auto problem = app::CheckDeviceFile(args.device); !problem.empty()) return Refuse(problem);
    if (!args.pictures.empty()) {
        args.pictures = app::Absolute(args.pictures);
        if (auto problem = app::PreparePicturesFolder(args.pictures); !problem.empty())
            return Refuse(problem);
    }

    engine::LaunchOptions options;
    options.assetsDir = args.assets;
    options.dataDir = args.dataDir;
    options.deviceProfile = args.device;
    options.virtualClock = args.headless;
    options.installSystems = engine::InstallSubsystems;
    if (!args.scene.empty()) return app::RunScene(std::move(options), args.scene, args.seconds);
    options.registerLayers = [consoleDump = args.consoleDump, levels = args.levels,
                              simulatedAds = args.simulatedAds, pictures = args.pictures](
                                 engine::TypeRegistry& types, engine::LoadHooks& hooks) {
#ifdef SCOPELINE_DEV_KEYS
        // Ahead of the layers' hooks: the first service registered is the one kept.
        if (simulatedAds) app::RegisterSimulatedAds(hooks);
#else
        (void)simulatedAds;
#endif
        app::RegisterLayers(types, hooks);
        if (levels > 0) app::InstallLevelRunner(hooks, levels);
        if (!pictures.empty()) app::InstallRunPictures(hooks, pictures);
        // A dump needs a running console: open it as a tester device would, from the start,
        // so the module pages build while the run lasts.
        if (consoleDump)
            hooks.Add(engine::LoadPhase::BeforeFirstScene, "DebugConsoleForDump",
                      [] { engine::DebugConsole::Initialize(); });
        // Headless runs announce scene changes so the log tells the story.
        hooks.Add(engine::LoadPhase::BeforeFirstScene, "HeadlessSceneLog", [] {
            engine::SceneManager::sceneLoaded() += [](engine::Scene& scene, engine::LoadSceneMode) {
                engine::LogInfo("Scene loaded: " + scene.name() + " (" +
                                std::to_string(scene.buildIndex()) + ")");
            };
            engine::SceneManager::activeSceneChanged() += [](engine::Scene*, engine::Scene* now) {
                if (now) engine::LogInfo("Active scene: " + now->name());
            };
        });
        hooks.Add(engine::LoadPhase::AfterFirstScene, "HeadlessProgressLog", [] {
            using QuorvaleGames::GameUtilities::Managers::GameInitializeManager;
            auto manager = engine::FindObjectOfType<GameInitializeManager>();
            if (!manager) return;
            // The bar is told every tick; the log shows each new value once.
            manager->InitializationProgressChanged += [last = -1.0f](float progress) mutable {
                if (progress == last) return;
                last = progress;
                engine::LogInfo(foundation::Format("Loading progress: {0:0.000}", progress));
            };
            manager->InitializationFinished += [] { engine::LogInfo("InitializationFinished"); };
        });
    };
    auto& engine = engine::Engine::Launch(std::move(options));
    if (args.headless) app::HeadlessPlayer::Install(engine);
    // A level run ends when its levels are played (or at the time cap).
    engine.StepSeconds(args.seconds);
    const int status = args.levels > 0 ? app::FinishLevelRun(args.seconds) : 0;
    engine::LogInfo("Stopping after " + std::to_string(engine::Time::frameCount()) + " frames.");
    if (!args.pictures.empty()) app::FinishRunPictures();
    // Read before shutdown: the pages' entries ask the running modules.
    if (args.consoleDump) std::fputs(engine::DebugConsole::Dump().c_str(), stdout);
    engine::Engine::Shutdown();
    // Release the run's single instances while every static they touch still
    // lives; left to process exit they would be destroyed in no safe order.
    engine::StaticRegistry::ResetAll();
    return status;
}
