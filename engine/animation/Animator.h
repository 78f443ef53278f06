#pragma once
// Animator: runs an AnimatorController on its game object.
//
// Model: each layer plays one current state and, while cross-fading, a next
// state. All animators advance once per frame in the engine's animation
// phase (after Update, routines and invokes), on scaled frame time (or
// unscaled with AnimatorUpdateMode::UnscaledTime) times `speed`. A step per
// layer: apply the last Play/CrossFade asked since the previous step, advance
// the playing states and fire the clip events they crossed, finish a
// cross-fade whose duration has passed, then take at most one transition
// (any-state transitions first, then the current state's, in authored order),
// resetting the triggers it tested. So a trigger set in Update acts in the
// same frame. A state entered during a step starts at its start time in that
// step (its events at that time fire then) and advances from the next step.
// Normalised time keeps counting past 1 (the integer part is the loop count).
// Clip events reach receivers by name on every component of the object,
// through the message mechanism; events of layers with weight 0 (other than
// the base layer) do not fire. Blend trees fire the events of their heaviest
// child. Disabling the component pauses it; deactivating the object resets
// state and parameters on the next enable unless keepAnimatorStateOnDisable.
// Unknown parameters and states are logged once per animator and ignored.
// Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

class Animator;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
constexpr auto EnumNames(AnimatorUpdateMode) {
    using E = EnumEntry<AnimatorUpdateMode>;
    return std::array{E{AnimatorUpdateMode::Normal, "Normal"},
                      E{AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
}

/// What a layer plays. A value: it keeps its controller alive, so it may be kept.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;

    /// Matches the short name ("Idle") or the full path ("Base Layer.Idle").
    [[nodiscard]] bool IsName(std::string_view name) const;
    [[nodiscard]] bool IsTag(std::string_view tag) const;
    /// Empty for no state.
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] std::int32_t shortNameHash() const;
    [[nodiscard]] std::int32_t fullPathHash() const;
    [[nodiscard]] std::int32_t tagHash() const;
    [[nodiscard]] float normalizedTime() const { return normalizedTime_; }
    /// Seconds of one cycle at speed 1.
    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] float speed() const { return speed_; }
    [[nodiscard]] float speedMultiplier() const { return speedMultiplier_; }
    [[nodiscard]] bool loop() const { return loop_; }
    /// False for "no state" (no controller, or no next state outside a transition).
    [[nodiscard]] bool valid() const { return state_ != nullptr; }

private:
    friend class Animator;
    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;  // inside controller_
    float normalizedTime_ = 0;
    float length_ = 0;
    float speed_ = 1;
    float speedMultiplier_ = 1;
    bool loop_ = false;
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;
};

/// Code attached to a state by name (Animator::AddBehaviour). Calls are
/// guarded: an exception is logged and the animator goes on.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The step the state starts playing (as current, or as the target of a cross-fade).
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    /// Every later step while it plays.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    /// The step it stops playing.
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

class Animator final : public Component {
public:
    static constexpr float kFromCurrent = -std::numeric_limits<float>::infinity();

    Animator() = default;
    /// Copies the settings (Instantiate); the copy starts from the default state.
    Animator(const Animator& other);
    ~Animator() override;

    [[nodiscard]] static std::int32_t StringToHash(std::string_view name) {
        return AnimatorNameHash(name);
    }

    // ---- controller and settings ----
    [[nodiscard]] const std::shared_ptr<AnimatorController>& controller() const {
        return controller_;
    }
    /// Binds a controller: parameters at their defaults, each layer in its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    [[nodiscard]] bool isInitialized() const { return controller_ && !layers_.empty(); }
    /// Back to the default states and parameter values.
    void Rebind();
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    [[nodiscard]] bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    [[nodiscard]] bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // ---- parameters, by name or by StringToHash ----
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t hash);
    /// Bools and triggers.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(std::int32_t hash, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    [[nodiscard]] bool GetBool(std::int32_t hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(std::int32_t hash, float value);
    /// Moves towards `value` as a critically damped spring taking about `dampTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    void SetFloat(std::int32_t hash, float value, float dampTime, float deltaTime);
    [[nodiscard]] float GetFloat(std::string_view name) const {
        return GetFloat(StringToHash(name));
    }
    [[nodiscard]] float GetFloat(std::int32_t hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(std::int32_t hash, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const {
        return GetInteger(StringToHash(name));
    }
    [[nodiscard]] int GetInteger(std::int32_t hash) const;
    [[nodiscard]] int parameterCount() const;
    [[nodiscard]] const AnimatorControllerParameter& GetParameter(int index) const;

    // ---- states (take effect at the next animation step) ----
    /// Jumps to a state. `layer` -1: the first layer that has it. Default time:
    /// keep playing if it is already current, else from the start.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kFromCurrent) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = kFromCurrent);
    /// Cross-fades over a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0) {
        CrossFade(StringToHash(state), normalizedTransitionDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    /// Cross-fades over seconds; the offset is seconds into the target.
    void CrossFadeInFixedTime(std::string_view state, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0) {
        CrossFadeInFixedTime(StringToHash(state), fixedTransitionDuration, layer, fixedTimeOffset);
    }
    void CrossFadeInFixedTime(std::int32_t stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The cross-fade target; invalid outside a transition.
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;
    [[nodiscard]] std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    [[nodiscard]] std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    [[nodiscard]] bool HasState(int layer, std::int32_t stateHash) const;

    // ---- layers (the base layer's weight is always 1) ----
    [[nodiscard]] int layerCount() const { return static_cast<int>(layers_.size()); }
    [[nodiscard]] std::string GetLayerName(int layer) const;
    /// -1 when there is no such layer.
    [[nodiscard]] int GetLayerIndex(std::string_view name) const;
    [[nodiscard]] float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- state behaviours ----
    /// Attaches `behaviour` to every state of that name (short or full path).
    /// Kept across controller changes and rebinds.
    void AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour);
    template <class T>
    std::shared_ptr<T> AddBehaviour(std::string_view stateName) {
        auto b = std::make_shared<T>();
        AddBehaviour(stateName, b);
        return b;
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetBehaviour() const {
        for (const auto& entry : behaviourEntries_)
            if (auto typed = std::dynamic_pointer_cast<T>(entry.behaviour)) return typed;
        return nullptr;
    }

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

    // ---- engine use ----
    /// One animation step of `deltaTime` seconds (already scaled by speed).
    void Step(double deltaTime);
    /// This frame's step length for the update mode, times speed.
    [[nodiscard]] double FrameDelta() const;
    int registryIndex = -1;  // slot in the animation system's list

private:
    struct Playing {
        int state = -1;
        double time = 0;            // normalised
        double windowFrom = 0;      // normalised time before this step's advance
        bool fresh = false;         // entered in this step: no advance until the next
        bool includeStart = false;  // the next event window takes its start time
        bool announce = false;      // OnStateEnter still due
    };
    struct Request {
        int state = -1;
        double start = 0;             // where the target starts
        bool startInSeconds = false;  // else normalised
        double fade = 0;              // 0: jump
        bool fadeNormalized = false;  // a fraction of the source state's length, else seconds
        bool keepIfCurrent = false;   // Play with no time on the current state: no change
    };
    struct LayerRun {
        Playing current, next;
        double fadeElapsed = 0, fadeDuration = 0;
        float weight = 1;
        Request pending;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // damped SetFloat
        bool isInt = false;  // the parameter's type at bind: conditions read it per step
    };
    struct BehaviourEntry {
        std::string stateName;
        std::shared_ptr<StateMachineBehaviour> behaviour;
    };
    struct StepGuard;
    class EventSink;

    void Bind();
    void ResolveBehaviours();
    [[nodiscard]] ParameterValue* Parameter(std::int32_t hash, AnimatorControllerParameterType a,
                                            AnimatorControllerParameterType b, const char* op);
    [[nodiscard]] const ParameterValue* Parameter(std::int32_t hash,
                                                  AnimatorControllerParameterType a,
                                                  AnimatorControllerParameterType b,
                                                  const char* op) const;
    void WarnOnce(std::int32_t key, const std::string& text) const;
    void Request_(std::int32_t stateHash, int layer, const Request& request, const char* op);
    [[nodiscard]] const AnimatorControllerLayer* LayerData(int layer) const;
    [[nodiscard]] bool CheckLayer(int layer, const char* op) const;
    [[nodiscard]] AnimatorStateInfo Info(int layer, const Playing& p) const;
    [[nodiscard]] std::vector<AnimatorClipInfo> ClipInfo(int layer, const Playing& p) const;

    // step parts; false when a callback made the animator unsteppable
    bool StepLayer(int li, double dt, StepGuard& guard);
    bool ApplyRequest(int li, StepGuard& guard);
    bool Advance(int li, Playing& p, double dt, StepGuard& guard);
    bool TakeTransition(int li, StepGuard& guard);
    bool Holds(const AnimatorStateTransition& t, const Playing& p) const;
    bool Enter(int li, Playing& slot, int state, double normalizedTime, StepGuard& guard);
    bool Leave(int li, Playing& p, StepGuard& guard);
    bool RunBehaviours(int li, StepGuard& guard);
    template <class F>
    bool ForBehaviours(int li, const Playing& p, StepGuard& guard, F&& call);
    [[nodiscard]] double StateLength(const AnimatorState& s, bool* loop = nullptr,
                                     const AnimationClip** eventClip = nullptr) const;
    [[nodiscard]] double StateSpeed(const AnimatorState& s) const;
    [[nodiscard]] float BlendValue(const BlendTree& tree) const;
    [[nodiscard]] const AnimatorState& StateData(int li, int state) const;

    // settings (described)
    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool applyRootMotion_ = false;
    bool keepStateOnDisable_ = false;

    // run-time state
    std::shared_ptr<AnimatorController> bound_;  // the controller the run-time state was built for
    std::vector<LayerRun> layers_;
    std::vector<ParameterValue> params_;
    std::vector<BehaviourEntry> behaviourEntries_;
    std::vector<int> layerStateOffset_;  // flat state index of each layer's first state
    std::vector<std::vector<StateMachineBehaviour*>> behavioursByState_;
    mutable std::vector<std::int32_t> warned_;
    std::uint32_t generation_ = 0;  // bumped by every rebind: a step in progress stops
    bool rebindOnEnable_ = false;
};

}  // namespace engine
