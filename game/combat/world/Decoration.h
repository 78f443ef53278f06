#pragma once
// Scene decoration that makes a level look alive and never touches the
// fight: the path-choice lane's running texture, flickering lights that tint
// their glowing meshes, light rays and particles coloured by the level's sun
// (the object tagged "Sun"), a random idle picker for blend-tree states, and
// a holder of tree placement data. Everything runs on game time on the main
// thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace Decoration {

/// The sRGB curve (linear light to gamma-encoded value); 0 below 0.
[[nodiscard]] float LinearToGammaSpace(float value);

/// Runs the lane's "_MainTex" along the line: the offset falls by
/// `offsetMultiplier` per second of game time.
class KestrelleSelectionLine : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    float offsetMultiplier = 1.0f;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::shared_ptr<engine::Material> lineMaterial;
    float currentOffset = 0.0f;
};

/// Flickers the light on its object between its start intensity and up to
/// `_randomIntensity` below it, `_speed` cycles per second, and tints each
/// emissive renderer by the light's gamma-encoded intensity.
class LightAnimation : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

    engine::Routine Flicker();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Light> LightIntensity;
    float StartIntensity = 0.0f;
    float _speed = 5.0f;
    float _randomIntensity = 0.2f;
    float intensityMultiplier = 1.0f;
    float startIntensity = 0.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> EmissiveObjects;
    engine::Color startColor{};
    bool objectsAdded = true;

    static constexpr const char* kEmission = "_EmissionColor";

private:
    void TintEmissives(float intensity);
};

/// A light-ray mesh: turned like the sun (and optionally in its colour),
/// with a random "_Noise" offset so neighbouring rays differ.
class LightRays : public engine::Component {
public:
    void Start() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Light> Sun;
    bool AlignWithSunDirection = true;
    bool GetColorFromSun = false;
    std::string sunTag = "Sun";
};

/// Restarts its particle system in the sun's colour (keeping the alpha).
class ParticlesAutoColor : public engine::Component {
public:
    void Awake() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Light> Sun;
    engine::Ref<engine::ParticleSystem> _particleSys;
    bool UseSunColor = true;
};

/// Attached to an animator state (Animator::AddBehaviour): root motion as
/// set, and on a blend tree a new random idle (0 .. _stateCount - 1) near
/// the end of each cycle, the float `stateFloatString` damped toward it.
class AnimationStateBehaviour : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layerIndex) override;

    bool isBlendTree = false;
    bool isAnimationMotion = false;
    int _stateCount = 0;
    std::string stateFloatString;
    int stateAnim = 0;
    float dampTime = 0.0f;
};

/// Tree placement data baked for a level; no behaviour at run time.
class TreeInstanceComponent : public engine::Component {
public:
    void Describe(engine::Describer& d) override;

    std::vector<engine::Vector3> position;
    std::vector<float> widthScale;
    std::vector<float> heightScale;
    std::vector<float> rotation;
    std::vector<engine::Ref<engine::GameObject>> TreeTemplates;
};

}  // namespace Decoration
