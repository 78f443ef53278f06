/*
 * Runs one scene by itself on a launched engine and logs what its aircraft do. RunScene subscribes
 * the scene log and the report before it loads the scene, then steps the clock in two parts around
 * a key press. The report is a Render system that compares each aircraft it finds with what it saw
 * of it last time and logs the differences.
 */
#include "app/lib/SceneRun.h"

#include <cstdio>
#include <unordered_map>

#include "app/lib/Layers.h"
#include "engine/Subsystems.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "foundation/text/Format.h"
#include "kits/vehicles/aircraft/IFLY.h"

namespace app {

namespace {

/// What the report last saw of one aircraft.
struct Seen {
    IFly::IFLY::Mode mode;
    // -1 means no count seen yet, so the first look stores a number without reporting shots.
    int gun = -1, missiles = -1, bombs = -1;
};

std::string Stamp() {
    return foundation::Format("[{0:0.00}s] ", engine::Time::time());
}

void ReportShots(const std::string& who, const char* weapon, const engine::Ref<IFly::IWeapon>& w,
                 int& last) {
    if (!w) return;
    const int now = w->numberOfBullets;
    // From 20 to 17 bullets logs x3 (17 left). A higher count, as after a refill, is just stored.
    if (last >= 0 && now < last)
        engine::LogInfo(Stamp() + who + " fired " + weapon + " x" + std::to_string(last - now) +
                        " (" + std::to_string(now) + " left)");
    last = now;
}

void ReportAircraft(std::unordered_map<int, Seen>& seen) {
    for (const auto& fly : engine::FindObjectsOfType<IFly::IFLY>()) {
        const std::string who = fly->gameObject()->name();
        const auto mode = fly->AirInfo.mode;
        // Adds an entry at first sight and otherwise returns the old one, so a new aircraft logs
        // its mode once and later only changes.
        auto [it, added] = seen.try_emplace(fly->GetInstanceID(), Seen{mode});
        Seen& s = it->second;
        if (added) {
            engine::LogInfo(Stamp() + who + " mode " + engine::EnumToString(mode));
        } else if (s.mode != mode) {
            engine::LogInfo(Stamp() + who + " mode " + engine::EnumToString(s.mode) + " -> " +
                            engine::EnumToString(mode));
            s.mode = mode;
        }
        ReportShots(who, "Gun", fly->weapons.Gun, s.gun);
        ReportShots(who, "Missiles", fly->weapons.Missiles, s.missiles);
        ReportShots(who, "Bombs", fly->weapons.Bombs, s.bombs);
    }
}

}  // namespace

void InstallSceneReport(engine::Engine& engine) {
    // mutable lets the map live in the lambda and change between frames.
    engine.AddSystem(engine::SystemPhase::Render,
                     [seen = std::unordered_map<int, Seen>{}]() mutable { ReportAircraft(seen); });
}

int RunScene(engine::LaunchOptions options, const std::string& scene, double seconds) {
    options.loadFirstScene = false;
    if (!options.installSystems) options.installSystems = engine::InstallSubsystems;
    // Overrides a caller's own setting; the hooks argument stays unused.
    options.registerLayers = [](engine::TypeRegistry& types, engine::LoadHooks&) {
        RegisterLayerTypes(types);
    };
    auto& engine = engine::Engine::Launch(std::move(options));
    int code = 0;
    // An unknown scene skips the run but still goes through the shutdown below.
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        std::fprintf(stderr, "scopeline: scene '%s' is not in the build list\n", scene.c_str());
        code = 2;
    } else {
        engine::SceneManager::sceneLoaded() += [](engine::Scene& s, engine::LoadSceneMode) {
            engine::LogInfo(Stamp() + "Scene loaded: " + s.name() + " (" +
                            std::to_string(s.buildIndex()) + ")");
        };
        InstallSceneReport(engine);
        engine::SceneManager::LoadScene(scene);
        engine.StepSeconds(seconds / 2);
        engine::LogInfo(Stamp() + "Pressing space");
        engine::InputInjector::PressKey(engine::KeyCode::Space);
        // The rest rather than a second half, so both steps add up to seconds.
        engine.StepSeconds(seconds - seconds / 2);
        engine::LogInfo("Stopping after " + std::to_string(engine::Time::frameCount()) +
                        " frames.");
    }
    engine::Engine::Shutdown();
    engine::StaticRegistry::ResetAll();
    return code;
}

}  // namespace app
