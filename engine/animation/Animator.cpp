/*
 * Runs the layered state machine that turns controller data, parameters and play requests into
 * clip events and state callbacks. Bind builds the run-time layers and parameter values from the
 * controller; setters, Play and the cross-fade calls then only write into that state, and Step
 * consumes it one layer at a time. The step functions share one convention: true means carry on,
 * false means a callback made the animator unsteppable, and every caller passes false straight up
 * without touching its layer again. User code can run inside a step, so the generation counter and
 * StepGuard detect a rebind made under the step's feet.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
using PT = AnimatorControllerParameterType;
// Slack for fade ends and exit times, which are compared with sums of frame steps. Ten steps of
// 0.1 add up to 0.9999999999999999, which must still count as having reached 1.
constexpr double kEps = 1e-6;

// A static string, so name() and tag() can return a reference even when there is no state.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// Lookups receive only the hash, so a failed one has no text to report and prints the number
// instead.
std::string HashText(std::int32_t hash) {
    return "Hash " + std::to_string(hash);
}

// Weight of each blend-tree child at `value` (1D, linear between neighbours).
template <class F>
void ForBlendWeights(const BlendTree& tree, float value, F&& visit) {
    // Visits at most two children, with weights that sum to 1. With thresholds 0, 1 and 3, a value
    // of 2 falls in the pair 1 to 3, so t is 0.5 and both of those get half. The search relies on
    // children being sorted by ascending threshold.
    const auto& c = tree.children;
    if (c.empty()) return;
    // Values outside the threshold range clamp to the end child at full weight; there is no
    // extrapolation.
    if (value <= c.front().threshold || c.size() == 1) return visit(c.front(), 1.0f);
    if (value >= c.back().threshold) return visit(c.back(), 1.0f);
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const float lo = c[i].threshold, hi = c[i + 1].threshold;
        // A value exactly on an inner threshold matches the lower pair with t = 1, so that child
        // alone is visited.
        if (value < lo || value > hi) continue;
        const float span = hi - lo;
        const float t = span > 0 ? (value - lo) / span : 0.0f;
        // Zero weights are skipped, so visitors never see a child that contributes nothing.
        if (1 - t > 0) visit(c[i], 1 - t);
        if (t > 0) visit(c[i + 1], t);
        return;
    }
}
}  // namespace

// ---- AnimatorStateInfo -----------------------------------------------------------

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (!state_) return false;
    const auto h = AnimatorNameHash(name);
    return h == state_->nameHash || h == state_->fullPathHash;
}
bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return state_ && AnimatorNameHash(tag) == state_->tagHash;
}
const std::string& AnimatorStateInfo::name() const {
    return state_ ? state_->name : EmptyString();
}
const std::string& AnimatorStateInfo::tag() const {
    return state_ ? state_->tag : EmptyString();
}
// The three hash getters answer 0 when there is no state; use valid() to tell that case apart.
std::int32_t AnimatorStateInfo::shortNameHash() const {
    return state_ ? state_->nameHash : 0;
}
std::int32_t AnimatorStateInfo::fullPathHash() const {
    return state_ ? state_->fullPathHash : 0;
}
std::int32_t AnimatorStateInfo::tagHash() const {
    return state_ ? state_->tagHash : 0;
}

// ---- step plumbing ------------------------------------------------------------------

// Keeps the animator alive across the callbacks of one step and tells when
// one of them destroyed, disabled or rebound it.
struct Animator::StepGuard {
    // Holds the generation seen when the step began; a difference from generation_ means the
    // layers or behaviour lists have been rebuilt since.
    Animator& self;
    std::uint32_t generation;
    std::shared_ptr<Object> keep;

    // Taken lazily before the first callback, so a step that calls no user code never touches the
    // reference count. Later calls keep the first reference.
    void Hold() {
        if (!keep) keep = self.shared_from_this();
    }
    [[nodiscard]] bool Ok() const {
        return !self.IsDestroyed() && self.registryIndex >= 0 && self.generation_ == generation;
    }
};

// Connects the clip event walk to the step: each delivery pins the animator first, then answers
// with Ok(), so a receiver that disables or rebinds the animator ends the step.
class Animator::EventSink final : public detail::ClipEventSink {
public:
    explicit EventSink(StepGuard& guard) : guard_(guard) {}
    bool Deliver(const AnimationClip& clip, const AnimationEvent& event) override {
        guard_.Hold();
        auto go = guard_.self.gameObject();
        detail::SendAnimationEvent(*go, clip, event);
        return guard_.Ok();
    }

private:
    StepGuard& guard_;
};

// ---- construction and settings ----------------------------------------------------------

Animator::Animator(const Animator& other)
    : Component(other),
      controller_(other.controller_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      applyRootMotion_(other.applyRootMotion_),
      keepStateOnDisable_(other.keepStateOnDisable_) {}

// The index test skips an animator that is already off the list.
Animator::~Animator() {
    if (registryIndex >= 0) detail::UnregisterFromAnimation(*this);
}

// Only settings are described. If a describer writes controller_ here no bind takes place, which
// is why Awake and OnEnable compare it with bound_.
void Animator::Describe(Describer& d) {
    d.Field("controller", controller_)
        .Field("speed", speed_)
        .Field("updateMode", updateMode_)
        .Field("applyRootMotion", applyRootMotion_)
        .Field("keepAnimatorStateOnDisable", keepStateOnDisable_);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // Assigning the controller that is already bound keeps the current states and parameter
    // values; call Rebind to reset them.
    if (controller == controller_ && bound_ == controller_) return;
    controller_ = std::move(controller);
    Bind();
}

void Animator::Rebind() {
    Bind();
}

// Rebuilds all run-time state from controller_. The generation goes up before anything is cleared,
// so a step that is waiting on a callback fails its next Ok() and does not return to the old
// layers.
void Animator::Bind() {
    ++generation_;
    bound_ = controller_;
    // Pending Play and CrossFade requests live in the layers, so a bind drops them too.
    layers_.clear();
    params_.clear();
    if (!controller_) {
        // Only the resolved pointers go; behaviourEntries_ stays and is resolved again when a
        // controller is bound.
        behavioursByState_.clear();
        return;
    }
    if (!controller_->built()) controller_->Build();
    params_.resize(controller_->parameters.size());
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const auto& p = controller_->parameters[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        params_[i].b = p.defaultBool;
        params_[i].isInt = p.type == PT::Int;
    }
    layers_.resize(controller_->layers.size());
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const auto& data = controller_->layers[li];
        auto& run = layers_[li];
        // The base layer ignores its authored weight; the others are clamped, so a default of 1.5
        // becomes 1.
        run.weight = li == 0 ? 1.0f : std::clamp(data.defaultWeight, 0.0f, 1.0f);
        run.current.state = data.defaultStateIndex;
        // Unlike Enter, fresh stays false here: the first step moves by its full delta, and its
        // event window also includes the start time.
        run.current.includeStart = true;
        // No callback runs during a bind; OnStateEnter waits for the first step.
        run.current.announce = true;
    }
    ResolveBehaviours();
}

// Flattens the states of all layers into one index. With layers of 3 and 2 states the offsets are
// 0 and 3, so state 1 of the second layer is entry 4. It must run again whenever the controller or
// the entries change.
void Animator::ResolveBehaviours() {
    layerStateOffset_.clear();
    behavioursByState_.clear();
    if (!controller_) return;
    std::size_t total = 0;
    for (const auto& layer : controller_->layers) {
        layerStateOffset_.push_back(static_cast<int>(total));
        total += layer.states.size();
    }
    behavioursByState_.resize(total);
    for (const auto& entry : behaviourEntries_) {
        const auto hash = AnimatorNameHash(entry.stateName);
        bool found = false;
        for (std::size_t li = 0; li < controller_->layers.size(); ++li) {
            // Every layer is searched, so one entry can attach to a state in several layers.
            const int s = controller_->layers[li].FindState(hash);
            if (s < 0) continue;
            found = true;
            // Plain pointers, valid because behaviourEntries_ owns the behaviours for as long as
            // the lists exist.
            behavioursByState_[static_cast<std::size_t>(layerStateOffset_[li] + s)].push_back(
                entry.behaviour.get());
        }
        if (!found)
            WarnOnce(hash, "Animator '" + name() + "': no state '" + entry.stateName +
                               "' for a state behaviour.");
    }
}

void Animator::AddBehaviour(std::string_view stateName,
                            std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) throw ArgumentNullException("behaviour", "A state behaviour is required.");
    // Stored by name so it can be matched again against another controller. Adding the same
    // behaviour twice to a state makes it run twice.
    behaviourEntries_.push_back({std::string(stateName), std::move(behaviour)});
    ++generation_;  // a step in progress must not walk the lists being rebuilt
    ResolveBehaviours();
}

// ---- lifecycle ------------------------------------------------------------------------

void Animator::Awake() {
    // The copy constructor copies controller_ but not bound_, so an instantiated animator arrives
    // here unbound.
    if (bound_ != controller_ || (controller_ && layers_.empty())) Bind();
}

void Animator::OnEnable() {
    // Binding comes before registration, so the animator has its state in place when the phase
    // first steps it.
    if (rebindOnEnable_ || bound_ != controller_) Bind();
    rebindOnEnable_ = false;
    detail::RegisterForAnimation(*this);
}

// A reset is only flagged here and done by the next OnEnable, so states and parameters can still
// be read while the object is inactive.
void Animator::OnDisable() {
    detail::UnregisterFromAnimation(*this);
    // Deactivating the object resets it, as the common engine does; disabling
    // the component only pauses it.
    if (!keepStateOnDisable_ && !gameObject()->activeInHierarchy()) rebindOnEnable_ = true;
}

void Animator::OnDestroy() {
    detail::UnregisterFromAnimation(*this);
}

double Animator::FrameDelta() const {
    const auto& c = Clock();
    const double dt =
        updateMode_ == AnimatorUpdateMode::UnscaledTime ? c.unscaledDeltaTime : c.deltaTime;
    // A negative speed gives a negative delta: states run backwards, while StepLayer counts fades
    // by the absolute value.
    return dt * static_cast<double>(speed_);
}

// ---- parameters ------------------------------------------------------------------------

void Animator::WarnOnce(std::int32_t key, const std::string& text) const {
    // The key alone decides, not the text: two different messages under one key log only the
    // first. The list survives rebinds and is mutable because const getters warn as well.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    // weak_from_this().lock() gives null for an animator that no shared_ptr owns, where
    // shared_from_this() would throw.
    Log(LogType::Warning, text, {}, weak_from_this().lock());
}

const Animator::ParameterValue* Animator::Parameter(std::int32_t hash, PT a, PT b,
                                                    const char* op) const {
    // Common lookup for all getters and setters. The parameter must exist and have type a or b;
    // callers that accept one type pass it twice. Any failure is logged once and returns null,
    // which the callers turn into a no-op or a zero value.
    if (!controller_ || params_.empty()) {
        if (!controller_)
            WarnOnce(0, "Animator '" + name() + "': " + op + " with no controller; ignored.");
        else
            WarnOnce(hash, "Animator '" + name() + "': parameter '" + HashText(hash) +
                               "' does not exist.");
        return nullptr;
    }
    const int index = controller_->FindParameter(hash);
    // The index comes from the controller while params_ was sized at bind, so a parameter added to
    // the controller since then is treated as missing.
    if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) {
        WarnOnce(hash, "Animator '" + name() + "': parameter '" + HashText(hash) +
                           "' does not exist (" + op + ").");
        return nullptr;
    }
    const auto& p = controller_->parameters[static_cast<std::size_t>(index)];
    if (p.type != a && p.type != b) {
        WarnOnce(hash, "Animator '" + name() + "': parameter '" + p.name + "' is a " +
                           EnumToString(p.type) + "; " + op + " does not apply.");
        return nullptr;
    }
    return &params_[static_cast<std::size_t>(index)];
}

Animator::ParameterValue* Animator::Parameter(std::int32_t hash, PT a, PT b, const char* op) {
    // Casting const away is valid because this overload is called on a non-const animator.
    return const_cast<ParameterValue*>(std::as_const(*this).Parameter(hash, a, b, op));
}

void Animator::SetTrigger(std::int32_t hash) {
    // The flag stays set until a transition consumes it, ResetTrigger or SetBool clears it, or a
    // rebind restores the default.
    if (auto* p = Parameter(hash, PT::Trigger, PT::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::int32_t hash) {
    if (auto* p = Parameter(hash, PT::Trigger, PT::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(std::int32_t hash, bool value) {
    if (auto* p = Parameter(hash, PT::Bool, PT::Trigger, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::int32_t hash) const {
    const auto* p = Parameter(hash, PT::Bool, PT::Trigger, "GetBool");
    return p && p->b;
}
void Animator::SetFloat(std::int32_t hash, float value) {
    if (auto* p = Parameter(hash, PT::Float, PT::Float, "SetFloat")) {
        p->f = value;
        // Without this, a later damped SetFloat would start with the speed left over from an
        // earlier one.
        p->velocity = 0;
    }
}
void Animator::SetFloat(std::int32_t hash, float value, float dampTime, float deltaTime) {
    auto* p = Parameter(hash, PT::Float, PT::Float, "SetFloat");
    if (!p) return;
    if (dampTime <= 0) {
        p->f = value;
        p->velocity = 0;
        return;
    }
    // SmoothDamp keeps its speed in p->velocity between calls, so the value approaches the target
    // only while this is called repeatedly, normally once a frame with that frame's delta.
    p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime,
                             std::numeric_limits<float>::infinity(), deltaTime);
}
float Animator::GetFloat(std::int32_t hash) const {
    const auto* p = Parameter(hash, PT::Float, PT::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::int32_t hash, int value) {
    if (auto* p = Parameter(hash, PT::Int, PT::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::int32_t hash) const {
    const auto* p = Parameter(hash, PT::Int, PT::Int, "GetInteger");
    return p ? p->i : 0;
}
int Animator::parameterCount() const {
    return static_cast<int>(params_.size());
}

const AnimatorControllerParameter& Animator::GetParameter(int index) const {
    // A bad index throws here, unlike the hash lookups, which log and carry on.
    if (index < 0 || index >= parameterCount())
        throw ArgumentOutOfRangeException("index",
                                          "No parameter at index " + std::to_string(index) + ".");
    return controller_->parameters[static_cast<std::size_t>(index)];
}

// ---- layers ---------------------------------------------------------------------------------

const AnimatorControllerLayer* Animator::LayerData(int layer) const {
    // Checks against the run-time layer count, so a non-null result also means the index is valid
    // for layers_.
    if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
    return &controller_->layers[static_cast<std::size_t>(layer)];
}

bool Animator::CheckLayer(int layer, const char* op) const {
    if (LayerData(layer)) return true;
    // Mixing the method name with the index gives each pair of method and bad layer its own
    // warning.
    WarnOnce(AnimatorNameHash(op) ^ layer, "Animator '" + name() + "': " + op +
                                               ": invalid layer index " + std::to_string(layer) +
                                               ".");
    return false;
}

std::string Animator::GetLayerName(int layer) const {
    const auto* data = LayerData(layer);
    return data ? data->name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layers[static_cast<std::size_t>(i)].name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!CheckLayer(layer, "GetLayerWeight")) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is ignored without a warning, since its weight is fixed.
    if (!CheckLayer(layer, "SetLayerWeight") || layer == 0) return;
    // std::clamp would let NaN through, so non-finite weights are caught first; infinity therefore
    // becomes 0, not 1.
    layers_[static_cast<std::size_t>(layer)].weight =
        std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

// ---- state queries -----------------------------------------------------------------------

const AnimatorState& Animator::StateData(int li, int state) const {
    // No range check: callers must pass a layer and state they have already validated.
    return controller_->layers[static_cast<std::size_t>(li)]
        .states[static_cast<std::size_t>(state)];
}

double Animator::StateLength(const AnimatorState& s, bool* loop,
                             const AnimationClip** eventClip) const {
    if (loop) *loop = false;
    if (eventClip) *eventClip = nullptr;
    if (!s.blendTree.empty()) {
        const float value = BlendValue(s.blendTree);
        double length = 0;
        float heaviest = -1;
        ForBlendWeights(s.blendTree, value, [&](const BlendTreeChild& child, float w) {
            length += w * (child.clip ? child.clip->TimingLength() : 1.0);
            // Strictly greater, so at equal weights the child with the lower threshold supplies
            // the loop flag and events. If the heaviest child has no clip, eventClip is null and
            // no events fire.
            if (w > heaviest) {
                heaviest = w;
                if (loop) *loop = child.clip && child.clip->isLooping();
                if (eventClip) *eventClip = child.clip.get();
            }
        });
        // The length is used as a divisor when time advances, so a zero sum becomes 1.
        return length > 0 ? length : 1.0;
    }
    if (!s.clip) return 1.0;
    if (loop) *loop = s.clip->isLooping();
    if (eventClip) *eventClip = s.clip.get();
    return s.clip->TimingLength();
}

float Animator::BlendValue(const BlendTree& tree) const {
    // A tree whose parameter was not resolved blends at 0.
    if (tree.parameterIndex < 0) return 0;
    const auto index = static_cast<std::size_t>(tree.parameterIndex);
    switch (controller_->parameters[index].type) {
        case PT::Int:
            return static_cast<float>(params_[index].i);
        case PT::Bool:
        case PT::Trigger:
            return params_[index].b ? 1.0f : 0.0f;
        case PT::Float:
            break;
    }
    return params_[index].f;
}

double Animator::StateSpeed(const AnimatorState& s) const {
    double v = s.speed;
    // A state speed of 2 with a parameter at 0.5 plays at normal rate.
    if (s.speedParameterIndex >= 0) v *= params_[static_cast<std::size_t>(s.speedParameterIndex)].f;
    return v;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0 || !LayerData(layer)) return info;
    const auto& s = StateData(layer, p.state);
    // state_ points into the controller, so the info must share ownership of it to stay usable
    // after a rebind.
    info.controller_ = controller_;
    info.state_ = &s;
    info.normalizedTime_ = static_cast<float>(p.time);
    info.length_ = static_cast<float>(StateLength(s, &info.loop_));
    info.speed_ = s.speed;
    info.speedMultiplier_ = s.speedParameterIndex >= 0
                                ? params_[static_cast<std::size_t>(s.speedParameterIndex)].f
                                : 1.0f;
    return info;
}

// Weights are those inside the state's own blend; cross-fade progress and layer weight are not
// applied.
std::vector<AnimatorClipInfo> Animator::ClipInfo(int layer, const Playing& p) const {
    std::vector<AnimatorClipInfo> out;
    if (p.state < 0 || !LayerData(layer)) return out;
    const auto& s = StateData(layer, p.state);
    if (!s.blendTree.empty()) {
        const float value = BlendValue(s.blendTree);
        ForBlendWeights(s.blendTree, value, [&](const BlendTreeChild& child, float w) {
            if (child.clip) out.push_back({child.clip, w});
        });
    } else if (s.clip) {
        out.push_back({s.clip, 1.0f});
    }
    return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer, "GetNextAnimatorStateInfo")) return {};
    // Outside a transition next.state is -1, and Info turns that into an invalid result.
    return Info(layer, layers_[static_cast<std::size_t>(layer)].next);
}
bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer, "IsInTransition") &&
           layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!CheckLayer(layer, "GetCurrentAnimatorClipInfo")) return {};
    return ClipInfo(layer, layers_[static_cast<std::size_t>(layer)].current);
}
std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    if (!CheckLayer(layer, "GetNextAnimatorClipInfo")) return {};
    return ClipInfo(layer, layers_[static_cast<std::size_t>(layer)].next);
}
bool Animator::HasState(int layer, std::int32_t stateHash) const {
    const auto* data = LayerData(layer);
    return data && data->FindState(stateHash) >= 0;
}

// ---- play requests --------------------------------------------------------------------------

void Animator::Request_(std::int32_t stateHash, int layer, const Request& request, const char* op) {
    if (!controller_ || layers_.empty()) {
        WarnOnce(0, "Animator '" + name() + "': " + op + " with no controller; ignored.");
        return;
    }
    int li = layer;
    int state = -1;
    if (layer < 0) {
        // Stops at the first layer that has the state, leaving li at that layer.
        for (int i = 0; i < layerCount() && state < 0; ++i) {
            state = controller_->layers[static_cast<std::size_t>(i)].FindState(stateHash);
            li = i;
        }
    } else if (CheckLayer(layer, op)) {
        state = controller_->layers[static_cast<std::size_t>(layer)].FindState(stateHash);
    } else {
        // CheckLayer has already logged the bad index.
        return;
    }
    if (state < 0) {
        WarnOnce(stateHash, "Animator '" + name() + "': " + op + ": state '" + HashText(stateHash) +
                                "' could not be found.");
        return;
    }
    auto& pending = layers_[static_cast<std::size_t>(li)].pending;
    // There is one slot per layer, so of several requests between two steps the last one wins. The
    // state is set after the copy because the incoming request still holds -1.
    pending = request;
    pending.state = state;
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    Request r;
    // kFromCurrent is minus infinity, and any other non-finite time is treated the same way.
    r.keepIfCurrent = !std::isfinite(normalizedTime);
    r.start = r.keepIfCurrent ? 0.0 : normalizedTime;
    Request_(stateHash, layer, r, "Play");
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    Request r;
    // A negative or non-finite duration becomes 0, which ApplyRequest treats as a jump.
    r.fade = std::isfinite(normalizedTransitionDuration)
                 ? std::max(0.0f, normalizedTransitionDuration)
                 : 0.0f;
    r.fadeNormalized = true;
    r.start = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0f;
    Request_(stateHash, layer, r, "CrossFade");
}

void Animator::CrossFadeInFixedTime(std::int32_t stateHash, float fixedTransitionDuration,
                                    int layer, float fixedTimeOffset) {
    Request r;
    r.fade =
        std::isfinite(fixedTransitionDuration) ? std::max(0.0f, fixedTransitionDuration) : 0.0f;
    r.start = std::isfinite(fixedTimeOffset) ? std::max(0.0f, fixedTimeOffset) : 0.0f;
    // The offset stays in seconds until ApplyRequest divides it by the target's length.
    r.startInSeconds = true;
    Request_(stateHash, layer, r, "CrossFadeInFixedTime");
}

// ---- stepping -------------------------------------------------------------------------------

void Animator::Step(double dt) {
    // While controller_ differs from bound_, the layers describe another controller and their
    // state indices would not fit this one.
    if (!controller_ || layers_.empty() || bound_ != controller_) return;
    StepGuard guard{*this, generation_, nullptr};
    for (int li = 0; li < layerCount(); ++li)
        if (!StepLayer(li, dt, guard)) return;
}

bool Animator::StepLayer(int li, double dt, StepGuard& guard) {
    // This reference points into layers_, which a rebind clears, so it must not be used once a
    // call has returned false.
    auto& L = layers_[static_cast<std::size_t>(li)];
    if (L.current.state < 0) return true;
    // Requests come before the advance; a state entered here is fresh, so the advance below leaves
    // its time alone.
    if (L.pending.state >= 0 && !ApplyRequest(li, guard)) return false;
    if (!Advance(li, L.current, dt, guard)) return false;
    if (L.next.state >= 0) {
        if (!Advance(li, L.next, dt, guard)) return false;
        // With a fade of 0.1 s and steps of 0.05 s, the entering step adds nothing and the second
        // step after it finishes the fade.
        if (!L.next.fresh) L.fadeElapsed += std::abs(dt);  // the fade runs as its target does
        if (L.fadeElapsed >= L.fadeDuration - kEps) {
            // The exit callback must run while current still holds the old state, before the
            // target overwrites it.
            if (!Leave(li, L.current, guard)) return false;
            L.current = L.next;
            L.next = Playing{};
        }
    }
    // Transitions are not tested while a cross-fade is running.
    if (L.next.state < 0 && !TakeTransition(li, guard)) return false;
    // Comes after the transition, so a state entered above gets its OnStateEnter in this same
    // step.
    if (!RunBehaviours(li, guard)) return false;
    L.current.fresh = false;
    L.next.fresh = false;
    return true;
}

bool Animator::ApplyRequest(int li, StepGuard& guard) {
    auto& L = layers_[static_cast<std::size_t>(li)];
    const Request r = L.pending;
    // Cleared before any callback can run, so a Play made inside one is kept for the next step.
    L.pending = Request{};
    // During a cross-fade this shortcut does not apply, and Play jumps back to the start of the
    // state.
    if (r.keepIfCurrent && L.current.state == r.state && L.next.state < 0) return true;
    // An offset of 0.5 s into a 2 s state becomes 0.25.
    const double start = r.startInSeconds ? r.start / StateLength(StateData(li, r.state)) : r.start;
    if (r.fade <= 0) {
        // A jump during a fade ends both states: the target exits first, then the source.
        if (L.next.state >= 0 && !Leave(li, L.next, guard)) return false;
        L.next = Playing{};
        if (!Leave(li, L.current, guard)) return false;
        return Enter(li, L.current, r.state, start, guard);
    }
    // A fraction refers to the state being left: 0.25 of a 2 s state fades over 0.5 s.
    const double seconds =
        r.fadeNormalized ? r.fade * StateLength(StateData(li, L.current.state)) : r.fade;
    if (L.next.state >= 0) {
        // A new fade replaces a running one: its target becomes the source.
        if (!Leave(li, L.current, guard)) return false;
        L.current = L.next;
        L.next = Playing{};
    }
    L.fadeElapsed = 0;
    L.fadeDuration = seconds;
    return Enter(li, L.next, r.state, start, guard);
}

bool Animator::Enter(int li, Playing& slot, int state, double normalizedTime, StepGuard& guard) {
    // Resets the whole slot so nothing leaks from its last state. Start-time events fire from
    // here, before OnStateEnter, which waits for RunBehaviours.
    slot = Playing{};
    slot.state = state;
    slot.time = normalizedTime;
    slot.windowFrom = normalizedTime;
    slot.fresh = true;
    slot.includeStart = true;
    slot.announce = true;
    // The start time's events fire in the step that enters the state.
    return Advance(li, slot, 0, guard);
}

bool Animator::Leave(int li, Playing& p, StepGuard& guard) {
    if (p.state < 0 || p.announce) return true;  // never announced: nothing to close
    return ForBehaviours(li, p, guard,
                         [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
                             b.OnStateExit(*this, info, li);
                         });
}

bool Animator::Advance(int li, Playing& p, double dt, StepGuard& guard) {
    if (p.state < 0) return true;
    const auto& s = StateData(li, p.state);
    const AnimationClip* eventClip = nullptr;
    const double length = StateLength(s, nullptr, &eventClip);
    const double from = p.time;
    // Time is in cycles: at length 2 and speed 1, a delta of 0.5 moves 0.75 to 1.0. Backward play
    // stops at 0.
    if (!p.fresh) p.time = std::max(0.0, p.time + dt * StateSpeed(s) / length);
    // Holds reads this to see whether an exit time was crossed in this step.
    p.windowFrom = from;
    const bool includeStart = p.includeStart;
    p.includeStart = false;
    // A layer at weight 0 still advances and can take transitions; only its clip events are muted.
    const bool audible = li == 0 || layers_[static_cast<std::size_t>(li)].weight > 0;
    if (!eventClip || !audible || eventClip->events().empty()) return true;
    // Enter has already delivered the start events of a fresh state, so the second pass in the
    // same step must not repeat them.
    if (p.fresh && !includeStart) return true;
    // Normalised time is scaled by the event clip's own length, not the blended one: 0.5 to 1.5 on
    // a 2 s clip covers 1 s to 3 s.
    const double clipLength = eventClip->TimingLength();
    EventSink sink(guard);
    return detail::FireClipEvents(*eventClip, from * clipLength, p.time * clipLength, includeStart,
                                  sink);
}

// All conditions must hold, and then the exit time if there is one; a transition with neither
// holds at once. An unresolved destination or parameter makes it fail.
bool Animator::Holds(const AnimatorStateTransition& t, const Playing& p) const {
    if (t.destinationIndex < 0) return false;
    for (const auto& c : t.conditions) {
        if (c.parameterIndex < 0) return false;
        const auto& v = params_[static_cast<std::size_t>(c.parameterIndex)];
        const bool isInt = v.isInt;
        const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        // Integer parameters compare against the truncated threshold: 2.7 acts as 2, so Greater
        // holds from 3 upwards.
        const double th = isInt ? std::trunc(static_cast<double>(c.threshold)) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > th;
                break;
            case AnimatorConditionMode::Less:
                ok = x < th;
                break;
            case AnimatorConditionMode::Equals:
                ok = x == th;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = x != th;
                break;
        }
        if (!ok) return false;
    }
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    // From 1 upwards the exit time is a single point: once passed, the transition may be taken at
    // any later step.
    if (e >= 1) return p.time >= e - kEps;
    // Below 1 the exit point recurs every loop: it must lie in this step's window.
    const double lo = p.windowFrom - (p.fresh ? 2 * kEps : 0);
    // Counts the exit points reached so far. For an exit time of 0.75 and a step from 1.70 to
    // 1.80, the counts floor(1.05) = 1 and floor(0.95) = 0 differ, so the point at 1.75 was
    // crossed.
    const double passedNow = std::floor(p.time - e + kEps);
    const double passedBefore = std::floor(lo - e + kEps);
    // Before the first exit point passedNow is negative. The last test rejects steps that stood
    // still or ran backwards; a fresh state passes it because lo was lowered, so an exit time
    // equal to its start time counts.
    return passedNow >= 0 && passedNow > passedBefore && p.time > lo;
}

bool Animator::TakeTransition(int li, StepGuard& guard) {
    auto& L = layers_[static_cast<std::size_t>(li)];
    const auto& layer = controller_->layers[static_cast<std::size_t>(li)];
    const AnimatorStateTransition* chosen = nullptr;
    for (const auto& t : layer.anyStateTransitions) {
        // Without this skip, an any-state transition whose condition stays true would restart its
        // own target at every opportunity.
        if (!t.canTransitionToSelf && t.destinationIndex == L.current.state) continue;
        if (Holds(t, L.current)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const auto& t : StateData(li, L.current.state).transitions)
            if (Holds(t, L.current)) {
                chosen = &t;
                break;
            }
    // When nothing is chosen, triggers stay set for later steps. Layers run in order and share
    // parameters, so a trigger consumed by one layer is already false for the layers after it.
    if (!chosen) return true;
    // Triggers are consumed by the transition that tested them.
    for (const auto& c : chosen->conditions)
        if (c.mode == AnimatorConditionMode::If &&
            controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type == PT::Trigger)
            params_[static_cast<std::size_t>(c.parameterIndex)].b = false;
    const int dest = chosen->destinationIndex;
    const double offset = chosen->offset;
    if (chosen->duration <= 0) {
        if (!Leave(li, L.current, guard)) return false;
        return Enter(li, L.current, dest, offset, guard);
    }
    // The source is not left yet: it keeps playing as current until StepLayer sees the fade
    // finish.
    L.fadeElapsed = 0;
    L.fadeDuration = chosen->duration;
    return Enter(li, L.next, dest, offset, guard);
}

template <class F>
bool Animator::ForBehaviours(int li, const Playing& p, StepGuard& guard, F&& call) {
    if (p.state < 0 || layerStateOffset_.empty()) return true;
    const auto flat =
        static_cast<std::size_t>(layerStateOffset_[static_cast<std::size_t>(li)] + p.state);
    // Returns before Hold and Info, so states without behaviours cost almost nothing.
    if (flat >= behavioursByState_.size() || behavioursByState_[flat].empty()) return true;
    guard.Hold();
    // Taken once, so every behaviour in the list sees the same snapshot even if an earlier one
    // changes parameters.
    const AnimatorStateInfo info = Info(li, p);
    const auto& list = behavioursByState_[flat];
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour* b = list[i];
        Guarded([&] { call(*b, info); }, guard.keep);
        // Must be checked before list is read again: a callback that adds a behaviour or rebinds
        // has rebuilt the lists and invalidated this reference.
        if (!guard.Ok()) return false;
    }
    return true;
}

bool Animator::RunBehaviours(int li, StepGuard& guard) {
    auto& L = layers_[static_cast<std::size_t>(li)];
    for (Playing* p : {&L.current, &L.next}) {
        if (p->state < 0) continue;
        const bool entering = p->announce;
        // Cleared before the call, so OnStateEnter is not repeated if a callback stops the step.
        // From then on Leave knows that the state needs an OnStateExit.
        p->announce = false;
        const bool ok =
            entering ? ForBehaviours(li, *p, guard,
                                     [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
                                         b.OnStateEnter(*this, info, li);
                                     })
                     : ForBehaviours(li, *p, guard,
                                     [&](StateMachineBehaviour& b, const AnimatorStateInfo& info) {
                                         b.OnStateUpdate(*this, info, li);
                                     });
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
