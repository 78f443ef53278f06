/*
 * Holds one process-wide block of render state, which the RenderSettings functions reach through
 * World(). InstallRender clears it for a launch, registers the types and adds the Render step that
 * advances the listed particle systems. A system joins that list through RegisterForParticles and
 * carries its slot number in registryIndex, so it is found again without a search. The rest keeps
 * light and outline values in range and names fields for a Describer.
 */
#include "engine/render/Render.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct RenderWorld {
    // Raw pointers, not owned: a system must leave the list before it is destroyed, or the Render
    // step would call a dead object.
    std::vector<ParticleSystem*> particles;  // enabled systems; advancing runs no game code
    std::vector<ParticlePlayEntry> playLog;

    std::shared_ptr<Material> skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;

    void Reset() {
        // Each system is marked -1 before the list goes, because RegisterForParticles takes an
        // index of 0 or more as already listed and would not add it again.
        for (ParticleSystem* p : particles) p->registryIndex = -1;
        *this = RenderWorld{};
    }
};

RenderWorld& World() {
    static RenderWorld world;
    // The lambda calls World() again, so it may run only once `reset` is constructed: re-entering
    // a local static's initialisation is undefined.
    static ResetOnce reset([] { World().Reset(); });
    return world;
}

// NaN and infinity become 0 as well as negatives: 2.5 stays 2.5, while -1 and infinity give 0.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

}  // namespace

void InstallRender(Engine& engine) {
    World().Reset();
    auto& types = engine.Types();
    types.Register<Material>();
    types.Register<Light>();
    types.Register<MeshRenderer>();
    types.Register<SkinnedMeshRenderer>();
    types.Register<LineRenderer>();
    types.Register<TrailRenderer>();
    types.Register<ParticleSystem>();
    types.Register<Outline>();
    types.Register<TextMesh>();
    engine.AddSystem(SystemPhase::Render, [] {
        // Index loop: a system never leaves the list while advancing.
        auto& list = World().particles;
        // The size is read again on each pass and entries are reached by index, so the loop would
        // survive the list growing and would advance the new system in the same step.
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->Advance();
    });
}

namespace detail {

void RegisterForParticles(ParticleSystem& system) {
    if (system.registryIndex >= 0) return;
    auto& list = World().particles;
    system.registryIndex = static_cast<int>(list.size());
    list.push_back(&system);
}

void UnregisterFromParticles(ParticleSystem& system) {
    if (system.registryIndex < 0) return;
    auto& list = World().particles;
    const auto slot = static_cast<std::size_t>(system.registryIndex);
    system.registryIndex = -1;
    if (slot >= list.size() || list[slot] != &system) return;
    list[slot] = list.back();
    list[slot]->registryIndex = static_cast<int>(slot);
    list.pop_back();
}

void LogParticlePlay(ParticlePlayEntry entry) {
    World().playLog.push_back(std::move(entry));
}

}  // namespace detail

// A reference to the live log: the next LogParticlePlay may reallocate it, so iterators and
// element references must not be kept across plays.
const std::vector<ParticlePlayEntry>& ParticleSystem::PlayLog() {
    return World().playLog;
}

// ---- render settings -------------------------------------------------------------------

std::shared_ptr<Material> RenderSettings::skybox() {
    return World().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    World().skybox = std::move(material);
}
Color RenderSettings::ambientLight() {
    return World().ambientLight;
}
void RenderSettings::SetAmbientLight(Color color) {
    World().ambientLight = color;
}
float RenderSettings::ambientIntensity() {
    return World().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float intensity) {
    World().ambientIntensity = NonNegative(intensity);
}
bool RenderSettings::fog() {
    return World().fog;
}
void RenderSettings::SetFog(bool on) {
    World().fog = on;
}
Color RenderSettings::fogColor() {
    return World().fogColor;
}
void RenderSettings::SetFogColor(Color color) {
    World().fogColor = color;
}
FogMode RenderSettings::fogMode() {
    return World().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    World().fogMode = mode;
}
float RenderSettings::fogStartDistance() {
    return World().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    // Stored as given, negative values too, unlike the density, which goes through NonNegative.
    World().fogStart = distance;
}
float RenderSettings::fogEndDistance() {
    return World().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    World().fogEnd = distance;
}
float RenderSettings::fogDensity() {
    return World().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    World().fogDensity = NonNegative(density);
}
void RenderSettings::Reset() {
    auto& w = World();
    // The particle list and the log are carried over, as a fresh RenderWorld alone would drop
    // them. The list keeps its order, so each stored registryIndex still fits; RenderWorld::Reset,
    // in contrast, empties both.
    auto particles = std::move(w.particles);
    auto log = std::move(w.playLog);
    w = RenderWorld{};
    w.particles = std::move(particles);
    w.playLog = std::move(log);
}

// ---- light, outline, text ------------------------------------------------------------

void Light::SetIntensity(float intensity) {
    intensity_ = NonNegative(intensity);
}

void Light::SetRange(float range) {
    range_ = NonNegative(range);
}

void Light::Describe(Describer& d) {
    d.Field("type", type_)
        .Field("color", color_)
        .Field("intensity", intensity_)
        .Field("range", range_)
        .Field("spotAngle", spotAngle_);
}

void Outline::SetOutlineWidth(float width) {
    width_ = NonNegative(width);
}

void Outline::Describe(Describer& d) {
    // The Describer gets these strings, not the member names, and here they begin with capitals.
    d.Field("OutlineColor", color_).Field("OutlineWidth", width_).Field("OutlineMode", mode_);
}

void TextMesh::Describe(Describer& d) {
    d.Field("text", text_)
        .Field("color", color_)
        .Field("fontSize", fontSize_)
        .Field("characterSize", characterSize_);
}

}  // namespace engine
