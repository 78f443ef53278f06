#pragma once
// Animator controllers: the state machines an Animator runs, authored as
// data (assets/Resources/..., "$type": "AnimatorController") or built in code.
// A controller lists parameters with defaults, then layers; each layer has
// states (a clip or a 1D blend tree, a speed and a tag), transitions leaving
// each state and transitions from any state. A transition fires when all its
// conditions hold and, with hasExitTime, once the state's normalised time
// passes exitTime (below 1: on every loop; from 1: once reached). Its duration
// is in seconds. Build() resolves names to indices; bad references are logged
// once and the offending condition, transition or clip is left out.
// Controllers are shared assets: animators read them and never write them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
constexpr auto EnumNames(AnimatorControllerParameterType) {
    using E = EnumEntry<AnimatorControllerParameterType>;
    return std::array{E{AnimatorControllerParameterType::Float, "Float"},
                      E{AnimatorControllerParameterType::Int, "Int"},
                      E{AnimatorControllerParameterType::Bool, "Bool"},
                      E{AnimatorControllerParameterType::Trigger, "Trigger"}};
}

enum class AnimatorConditionMode {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};
constexpr auto EnumNames(AnimatorConditionMode) {
    using E = EnumEntry<AnimatorConditionMode>;
    return std::array{E{AnimatorConditionMode::If, "If"},
                      E{AnimatorConditionMode::IfNot, "IfNot"},
                      E{AnimatorConditionMode::Greater, "Greater"},
                      E{AnimatorConditionMode::Less, "Less"},
                      E{AnimatorConditionMode::Equals, "Equals"},
                      E{AnimatorConditionMode::NotEqual, "NotEqual"}};
}

/// The engine's name hash (stable across runs): states, tags, layers, parameters.
[[nodiscard]] std::int32_t AnimatorNameHash(std::string_view name);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;

    std::int32_t nameHash = 0;  // set by Build()
    void Describe(Describer& d);
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    int parameterIndex = -1;  // set by Build()
    void Describe(Describer& d);
};

struct AnimatorStateTransition {
    std::string destination;  // a state of the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;               // seconds of cross-fade
    float offset = 0;                 // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only

    int destinationIndex = -1;  // set by Build(); -1 leaves the transition out
    void Describe(Describer& d);
};

struct BlendTreeChild {
    float threshold = 0;
    std::shared_ptr<AnimationClip> clip;  // {"asset": path}
    std::string motion;                   // or a clip by name (see AnimatorState::motion)
    void Describe(Describer& d);
};

/// A 1D blend tree: children weighted linearly by one float parameter.
struct BlendTree {
    std::string parameter;
    std::vector<BlendTreeChild> children;  // sorted by threshold by Build()

    int parameterIndex = -1;  // set by Build()
    [[nodiscard]] bool empty() const { return children.empty(); }
    void Describe(Describer& d);
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float speed = 1;
    std::string speedParameter;           // optional float multiplier
    std::shared_ptr<AnimationClip> clip;  // {"asset": path}
    /// A clip by name: one of the controller's inline clips, else a resource path.
    std::string motion;
    BlendTree blendTree;  // used when it has children
    std::vector<AnimatorStateTransition> transitions;

    // set by Build()
    std::int32_t nameHash = 0;
    std::int32_t fullPathHash = 0;
    std::int32_t tagHash = 0;
    int speedParameterIndex = -1;
    void Describe(Describer& d);
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    int defaultStateIndex = -1;  // set by Build(); -1 when the layer has no state
    [[nodiscard]] int FindState(std::int32_t hash) const;
    void Describe(Describer& d);
};

/// A clip written inside the controller file.
struct InlineClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    void Describe(Describer& d);
};

class AnimatorController : public Asset {
public:
    // ---- authoring (call Build() after changing these in code) ----
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<InlineClip> clips;

    /// Resolves names to indices and hashes; logs bad references. Idempotent.
    void Build();
    [[nodiscard]] bool built() const { return built_; }

    // ---- queries (after Build) ----
    /// Index of a parameter by name hash, or -1.
    [[nodiscard]] int FindParameter(std::int32_t hash) const;
    /// Clips made from `clips`, by name; null when absent.
    [[nodiscard]] std::shared_ptr<AnimationClip> InlineClipNamed(std::string_view name) const;

    void Describe(Describer& d) override;
    void OnLoaded() override { Build(); }

private:
    [[nodiscard]] int FindParameterUnsorted(std::int32_t hash) const;
    void BuildLayer(AnimatorControllerLayer& layer);
    void BuildTransition(const AnimatorControllerLayer& layer, AnimatorStateTransition& t,
                         std::string_view from);
    std::shared_ptr<AnimationClip> ResolveMotion(const std::string& motion, std::string_view owner);

    std::vector<std::pair<std::int32_t, int>> parameterIndex_;  // sorted by hash
    std::vector<std::shared_ptr<AnimationClip>> inlineClips_;
    bool built_ = false;
};

}  // namespace engine
