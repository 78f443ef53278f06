// scopeline: runs the game. Headless (always, until a display back end
// exists) it runs on the virtual clock and prints the log.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/startup/GameInitializeManager.h"
#include "foundation/text/Format.h"

namespace {

struct Args {
    bool headless = true;
    bool consoleDump = false;
    double seconds = 10;
    std::filesystem::path dataDir;
    std::filesystem::path assets = SCOPELINE_ASSETS_DIR;
    std::filesystem::path device;
};

void Usage() {
    std::puts(
        "usage: scopeline [--headless] [--seconds N] [--data-dir DIR] [--assets DIR] [--device "
        "FILE] [--console-dump]\n"
        "  --headless     run without a window on the virtual clock (the default here)\n"
        "  --seconds N    stop after N seconds of game time (default 10)\n"
        "  --data-dir D   folder for saves and outboxes (default ./scopeline-data)\n"
        "  --assets A     packaged data folder (default: the source tree's assets/)\n"
        "  --device F     device profile (JSON)\n"
        "  --console-dump open the debug console and, after the run, print its pages");
}

bool Parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            args.headless = true;
        } else if (a == "--seconds") {
            const char* v = next();
            if (!v) return false;
            const std::string_view text(v);
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), args.seconds);
            // A run must end: a finite, non-negative number of seconds only.
            if (error != std::errc{} || end != text.data() + text.size() ||
                !std::isfinite(args.seconds) || args.seconds < 0)
                return false;
        } else if (a == "--data-dir") {
            const char* v = next();
            if (!v) return false;
            args.dataDir = v;
        } else if (a == "--assets") {
            const char* v = next();
            if (!v) return false;
            args.assets = v;
        } else if (a == "--device") {
            const char* v = next();
            if (!v) return false;
            args.device = v;
        } else if (a == "--console-dump") {
            args.consoleDump = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "scopeline: unknown argument '%s'\n", argv[i]);
            return false;
        }
    }
    if (args.dataDir.empty()) args.dataDir = std::filesystem::current_path() / "scopeline-data";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    engine::LaunchOptions options;
    options.assetsDir = args.assets;
    options.dataDir = args.dataDir;
    options.deviceProfile = args.device;
    options.virtualClock = args.headless;
    options.registerLayers = [consoleDump = args.consoleDump](engine::TypeRegistry& types,
                                                              engine::LoadHooks& hooks) {
        app::RegisterLayers(types, hooks);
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
    engine.StepSeconds(args.seconds);
    engine::LogInfo("Stopping after " + std::to_string(engine::Time::frameCount()) + " frames.");
    // Read before shutdown: the pages' entries ask the running modules.
    if (args.consoleDump) std::fputs(engine::DebugConsole::Dump().c_str(), stdout);
    engine::Engine::Shutdown();
    // Release the run's single instances while every static they touch still
    // lives; left to process exit they would be destroyed in no safe order.
    engine::StaticRegistry::ResetAll();
    return 0;
}
