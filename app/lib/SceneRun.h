#pragma once
// `scopeline --scene <name>`: one scene of the build list, headless, without
// the start-up chain (no load hooks run; every layer's types are known). The
// run's report prints what the vehicle kit's aircraft do (mode changes and
// shots, from watching their state each frame; the kit itself logs none of
// it), and half-way through a scripted space press lets a level key move on
// to the next scene.

#include <string>

#include "engine/core/Engine.h"

namespace app {

/// Runs `scene` (a name or path of the build list) for `seconds` of game time
/// and shuts down. Returns the process exit code: 2 when the scene is not in
/// the build list.
int RunScene(engine::LaunchOptions options, const std::string& scene, double seconds);

/// Plugs the headless report into a running engine (tests and benchmarks too).
void InstallSceneReport(engine::Engine& engine);

}  // namespace app
