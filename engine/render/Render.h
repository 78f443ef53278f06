#pragma once
// Render state, headless. Lights, render settings, materials, renderers,
// particle systems, outlines and 3D text keep what game code sets so it can
// be read back. Nothing is drawn per frame: a picture is drawn only when
// asked for, from a SceneDrawList by a RenderTarget (the CPU Rasterizer now).
// Only particle systems move on their own: they advance once per frame in
// SystemPhase::Render (scaled time unless their main module asks for
// unscaled time).

namespace engine {

class Engine;
class ParticleSystem;

/// Registers the render component and asset types and the particle clock, and
/// resets the render settings and the particle play log for the launch.
void InstallRender(Engine& engine);

namespace detail {
void RegisterForParticles(ParticleSystem& system);
void UnregisterFromParticles(ParticleSystem& system);
}  // namespace detail

}  // namespace engine
