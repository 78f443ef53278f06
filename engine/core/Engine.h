#pragma once
// The engine: one instance per launch. It owns the clock, the scenes, the
// per-frame dispatch lists, the routine scheduler, the post queue and the
// type registry, and runs one frame per Step() in this order:
//   clock -> post queue -> scene operations -> input -> pending starts ->
//   fixed steps (FixedUpdate, physics, fixed-step routines) -> pending starts ->
//   Update -> routines (next frame, time waits, conditions) and invokes ->
//   animation -> tweens -> LateUpdate -> camera rig -> UI layout -> GUI/render ->
//   end-of-frame routines -> deferred destroys -> saves asked for this frame ->
//   preferences written if a checkpoint asked for it.
// The core names no subsystem: the subsystems (physics, animation, tweens,
// UI, ...) plug into their phase with AddSystem when the launch options'
// installSystems runs them. Main thread only, except Post().

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class DurableWriter;
class Engine;
class TypeRegistry;
class SceneManager;
class LoadHooks;
struct DeviceProfile;

struct LaunchOptions {
    std::filesystem::path assetsDir;      // packaged data (Resources, Scenes, StreamingAssets, ...)
    std::filesystem::path dataDir;        // saves and outboxes
    std::filesystem::path deviceProfile;  // optional JSON file
    bool virtualClock = true;             // headless and tests: 1/60 s a frame
    /// Plugs the engine subsystems into the frame (engine::InstallSubsystems);
    /// called once, before registerLayers. Empty: the bare core, no subsystem.
    std::function<void(Engine&)> installSystems;
    /// Layer registration: types and load hooks. Called once before anything loads.
    std::function<void(TypeRegistry&, LoadHooks&)> registerLayers;
    /// Load scene 0 and run the load hooks (the game); tests may start empty.
    bool loadFirstScene = true;
    /// Commits a saved file on the writer thread (see DurableWriter); empty:
    /// WriteFileAtomically. Tests give a slow disk here.
    std::function<bool(const std::filesystem::path&, std::string_view)> commitFile;
};

enum class SystemPhase {
    Input,
    Physics,    // inside each fixed step, after FixedUpdate
    Animation,  // after Update and routines
    Tweens,
    AfterLateUpdate,  // camera rig
    Layout,           // UI layout
    Render,           // GUI pass and render (no-op headless)
};

class Engine {
public:
    /// Starts an engine (one at a time): registers types, reads settings and
    /// the device profile, runs the BeforeFirstScene hooks, loads scene 0 and
    /// runs the AfterFirstScene hooks.
    static Engine& Launch(LaunchOptions options);
    [[nodiscard]] static Engine& Get();
    [[nodiscard]] static bool IsRunning();
    /// Quits (OnApplicationQuit for all, preferences written, every scene
    /// unloaded) and destroys the engine. Safe to call when none runs.
    static void Shutdown();

    /// One frame. `realDelta` is used by the real-time clock; the virtual
    /// clock always advances 1/60 s.
    void Step(double realDelta = 1.0 / 60.0);
    void StepFrames(int frames);
    /// Steps until `seconds` of real (unscaled) time have passed.
    void StepSeconds(double seconds);
    /// Real time passes with no frames (the app in the background).
    void AdvanceRealtimeWithoutFrames(double seconds);
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    /// Thread-safe: runs `action` on the main thread at the start of the next frame.
    static void Post(std::function<void()> action);

    /// Plugs a per-frame system into a phase; runs in the order added.
    void AddSystem(SystemPhase phase, std::function<void()> system);
    /// Runs `commit` once at the end of this frame, after the deferred destroys
    /// and before the preferences' checkpoint write; when the app goes to the
    /// background or quits first, before that write. The stores that promise a
    /// save by the frame's end queue it here.
    void AtFrameEnd(std::function<void()> commit);

    // ---- application events (scripted by tests and the device profile) ----
    void SendPause(bool paused);
    void SendFocus(bool focused);
    /// Background spell: focus lost, pause, real time passes, unpause, focus.
    void RunBackgroundSpell(double seconds);

    /// Commits saved files off the main thread, in order; waited for at pause and quit.
    [[nodiscard]] DurableWriter& Writer();

    [[nodiscard]] TypeRegistry& Types() { return *types_; }
    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] RoutineScheduler& Routines() { return routines_; }
    [[nodiscard]] LoadHooks& Hooks() { return *hooks_; }
    [[nodiscard]] const LaunchOptions& Options() const { return options_; }
    [[nodiscard]] const DeviceProfile& Device() const { return *device_; }
    [[nodiscard]] DeviceProfile& MutableDevice() { return *device_; }

    // ---- object bookkeeping used by GameObject and Component ----
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);
    void QueueDestroy(const std::shared_ptr<Object>& target, double delaySeconds);
    void DestroyNow(const std::shared_ptr<Object>& target);
    [[nodiscard]] std::size_t UpdateListSize() const;

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

private:
    explicit Engine(LaunchOptions options);
    friend class Component;
    friend class Application;
    struct Impl;
    /// The per-frame component lists, in Component::EngineState::listIndex order.
    enum class DispatchList { FixedUpdate, Update, LateUpdate };
    void Boot();
    void RunPendingStarts();
    void RunFixedSteps();
    void Dispatch(DispatchList list, void (Component::*call)());
    void RunSystems(SystemPhase phase);
    void RunDeferredDestroys();
    void RunFrameEndCommits();
    void DrainPostQueue();
    void Quit();

    LaunchOptions options_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<LoadHooks> hooks_;
    std::unique_ptr<DeviceProfile> device_;
    RoutineScheduler routines_;
    std::unique_ptr<Impl> impl_;
    bool quitRequested_ = false;
};

}  // namespace engine
