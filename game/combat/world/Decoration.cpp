/*
 * Drives the look of scenery through material, light, particle and animator settings. The classes
 * work independently of each other: LightRays and ParticlesAutoColor share the SunLight lookup,
 * and LightAnimation sends its intensity through LinearToGammaSpace before tinting. In
 * LightAnimation, Awake has to run before Start, because it finds the light that Flicker needs. A
 * missing component or sun skips the steps that depend on it.
 */
#include "game/combat/world/Decoration.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"

namespace Decoration {

// The inverted test also sends NaN to 0. An input of 0.5 gives 1.055 * 0.749 - 0.055, about 0.735.
// Inputs above 1 are not clamped, so results can exceed 1 too.
float LinearToGammaSpace(float value) {
    if (!(value > 0.0f)) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

/// The light on the object tagged `tag`, when there is one.
engine::Ref<engine::Light> SunLight(std::string_view tag) {
    const auto sun = engine::FindWithTag(tag);
    return sun ? sun->GetComponent<engine::Light>() : engine::Ref<engine::Light>();
}

}  // namespace

// ---- the lane's running texture --------------------------------------------------------

void KestrelleSelectionLine::Start() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    lineMaterial = lineRenderer ? lineRenderer->material() : nullptr;
    // Starting from the material's own offset keeps the texture from jumping on the first frame.
    if (lineMaterial)
        currentOffset = lineMaterial->GetTextureOffset(engine::Material::kMainTexture).x;
}

void KestrelleSelectionLine::Update() {
    if (!lineMaterial) return;
    currentOffset -= engine::Time::deltaTime() * offsetMultiplier;
    lineMaterial->SetTextureOffset(engine::Material::kMainTexture, {currentOffset, 0.0f});
}

void KestrelleSelectionLine::Describe(engine::Describer& d) {
    d.Field("offsetMultiplier", offsetMultiplier)
        .Field("lineRenderer", lineRenderer)
        .Field("lineMaterial", lineMaterial)
        .Field("currentOffset", currentOffset);
}

// ---- flickering light ------------------------------------------------------------------

void LightAnimation::Awake() {
    try {
        // Fetched before the early return, since Flicker needs the light even when the first slot
        // is empty. The first mesh's emission colour then serves as the base for the whole list.
        LightIntensity = GetComponent<engine::Light>();
        if (EmissiveObjects.empty() || !EmissiveObjects.front()) return;
        const auto material = EmissiveObjects.front()->material();
        if (material && material->HasProperty(kEmission)) {
            startColor = material->GetColor(kEmission);
            objectsAdded = true;
        }
    } catch (const std::exception&) {
        // Decoration must never stop a level from loading.
    }
}

// Without emissive entries the routine is not started, so the light stays steady.
void LightAnimation::Start() {
    if (!EmissiveObjects.empty()) StartRoutine(Flicker());
}

engine::Routine LightAnimation::Flicker() {
    if (!LightIntensity) co_return;
    // Read once, so dips are measured from the original brightness and do not drift: 1.0 with
    // _randomIntensity 0.2 gives targets from 0.8 to 1.0.
    StartIntensity = LightIntensity->intensity();
    while (LightIntensity) {
        const float from = LightIntensity->intensity();
        const float to = StartIntensity - engine::Random::Range(0.0f, _randomIntensity);
        float t = 0.0f;
        while (t < 1.0f) {
            const float v = from + std::clamp(t, 0.0f, 1.0f) * (to - from);
            LightIntensity->SetIntensity(v);
            if (objectsAdded) TintEmissives(v);
            // At _speed 5 a ramp takes about 0.2 seconds. The loop may end just short of the
            // target, but the next ramp starts from the light's current value, so there is no
            // jump.
            t += engine::Time::deltaTime() * _speed;
            co_await engine::NextFrame();
            // The light may have been destroyed while the routine was suspended.
            if (!LightIntensity) co_return;
        }
        co_await engine::NextFrame();
    }
}

void LightAnimation::TintEmissives(float intensity) {
    // The tint scales startColor and not the material's current colour, so repeated calls do not
    // build up.
    const float g = LinearToGammaSpace(intensity * intensityMultiplier);
    for (const auto& renderer : EmissiveObjects) {
        if (!renderer) continue;
        const auto material = renderer->material();
        if (material && material->HasProperty(kEmission))
            material->SetColor(kEmission, startColor * g);
    }
}

void LightAnimation::Describe(engine::Describer& d) {
    d.Field("_transform", _transform)
        .Field("LightIntensity", LightIntensity)
        .Field("StartIntensity", StartIntensity)
        .Field("_speed", _speed)
        .Field("_randomIntensity", _randomIntensity)
        .Field("intensityMultiplier", intensityMultiplier)
        .Field("startIntensity", startIntensity)
        .Field("EmissiveObjects", EmissiveObjects)
        .Field("startColor", startColor)
        .Field("objectsAdded", objectsAdded);
}

// ---- sun-coloured rays and particles ------------------------------------------------------

void LightRays::Start() {
    const auto renderer = GetComponent<engine::MeshRenderer>();
    const auto material = renderer ? renderer->material() : nullptr;
    if (AlignWithSunDirection) {
        // The sun's colour is applied inside this branch, so GetColorFromSun has no effect unless
        // AlignWithSunDirection is set and a sun is found. The noise offset below does not depend
        // on either.
        if (const auto sun = SunLight(sunTag)) {
            Sun = sun;
            transform().SetRotation(sun->transform().rotation());
            if (GetColorFromSun && material) material->SetColor(sun->color());
        }
    }
    if (material)
        material->SetTextureOffset(
            "_Noise", {engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f)});
}

void LightRays::Describe(engine::Describer& d) {
    d.Field("Sun", Sun)
        .Field("AlignWithSunDirection", AlignWithSunDirection)
        .Field("GetColorFromSun", GetColorFromSun)
        .Field("sunTag", sunTag);
}

void ParticlesAutoColor::Awake() {
    if (!UseSunColor) return;
    const auto sun = SunLight("Sun");
    if (!sun) return;
    _particleSys = GetComponent<engine::ParticleSystem>();
    if (!_particleSys) return;
    // The lookups come first, so an early return leaves the system's settings alone. Emission is
    // off and playback stopped while the colour changes; main is a reference, so the write reaches
    // the system itself.
    auto& main = _particleSys->main();
    const float alpha = main.startColor.a;
    _particleSys->emission().enabled = false;
    _particleSys->Stop();
    Sun = sun;
    const auto color = sun->color();
    main.startColor = engine::Color{color.r, color.g, color.b, alpha};
    _particleSys->emission().enabled = true;
    _particleSys->Play();
}

void ParticlesAutoColor::Describe(engine::Describer& d) {
    d.Field("Sun", Sun).Field("_particleSys", _particleSys).Field("UseSunColor", UseSunColor);
}

// ---- random idles -------------------------------------------------------------------------

void AnimationStateBehaviour::OnStateEnter(engine::Animator& animator,
                                           const engine::AnimatorStateInfo&, int) {
    animator.SetApplyRootMotion(isAnimationMotion);
    dampTime = stateFloatString == "IdleFloat" ? 0.5f : 0.01f;
}

void AnimationStateBehaviour::OnStateUpdate(engine::Animator& animator,
                                            const engine::AnimatorStateInfo& state, int) {
    if (!isBlendTree) return;
    const float time = state.normalizedTime();
    // The whole part of normalizedTime counts finished loops: 3.99 leaves 0.99 and draws a new
    // idle. Further updates inside this last stretch draw again, and the last draw stays for the
    // next cycle. The bound of at least 1 keeps the range from being empty when _stateCount is 0.
    if (time - std::floor(time) > 0.98f)
        stateAnim = engine::Random::Range(0, std::max(_stateCount, 1));
    animator.SetFloat(stateFloatString, static_cast<float>(stateAnim), dampTime,
                      engine::Time::deltaTime());
}

// ---- tree data ----------------------------------------------------------------------------

void TreeInstanceComponent::Describe(engine::Describer& d) {
    d.Field("position", position)
        .Field("widthScale", widthScale)
        .Field("heightScale", heightScale)
        .Field("rotation", rotation)
        .Field("TreeTemplates", TreeTemplates);
}

}  // namespace Decoration
