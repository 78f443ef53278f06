#pragma once
// The engine subsystems a launch plugs into the core: input, physics,
// animation, audio, cameras, tweens, UI and render, installed in that order.
// Each registers its types and adds its frame phases with Engine::AddSystem;
// the frame order itself is Engine::Step's. The core names none of them: the
// game, the tests and the benchmarks launch with this one list
// (LaunchOptions::installSystems).

namespace engine {

class Engine;

/// Installs every engine subsystem; called by the engine once per launch,
/// before the layers register their types.
void InstallSubsystems(Engine& engine);

}  // namespace engine
