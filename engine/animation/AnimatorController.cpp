/*
 * Turns authored controller data into something that can be looked up by integer: names become
 * 32-bit hashes, and references between records become vector indices, with -1 for whatever could
 * not be resolved. Build() works in a fixed order because later steps read earlier results: the
 * parameter index, then the inline clips, then the layers, where states are hashed before the
 * default state and transitions are looked up. A bad reference is logged and disabled instead of
 * stopping the build. The indices point into the public vectors, so reordering or removing entries
 * makes them stale until Build() runs again.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::int32_t AnimatorNameHash(std::string_view name) {
    // An empty name gives 0 rather than the FNV start value, so an untagged state ends up with
    // tagHash 0.
    if (name.empty()) return 0;
    // FNV-1a, 32 bits: cheap and stable, which is all a name hash needs.
    std::uint32_t h = 2166136261u;
    for (const char ch : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, flipping
        // the upper 24 bits and making the hash differ between platforms.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    // The same 32 bits read as signed, so hashes can be negative: "a" gives 0xE40C292C, which is
    // -468965076.
    return static_cast<std::int32_t>(h);
}

// ---- records --------------------------------------------------------------------

void AnimatorControllerParameter::Describe(Describer& d) {
    // nameHash is not described, because Build() derives it from the name.
    d.Field("name", name)
        .Field("type", type)
        .Field("defaultFloat", defaultFloat)
        .Field("defaultInt", defaultInt)
        .Field("defaultBool", defaultBool);
}

void AnimatorCondition::Describe(Describer& d) {
    d.Field("mode", mode).Field("parameter", parameter).Field("threshold", threshold);
}

void AnimatorStateTransition::Describe(Describer& d) {
    d.Field("destination", destination)
        .Field("conditions", conditions)
        .Field("hasExitTime", hasExitTime)
        .Field("exitTime", exitTime)
        .Field("duration", duration)
        .Field("offset", offset)
        .Field("canTransitionToSelf", canTransitionToSelf);
}

void BlendTreeChild::Describe(Describer& d) {
    d.Field("threshold", threshold).Field("clip", clip).Field("motion", motion);
}

void BlendTree::Describe(Describer& d) {
    d.Field("parameter", parameter).Field("children", children);
}

void AnimatorState::Describe(Describer& d) {
    d.Field("name", name)
        .Field("tag", tag)
        .Field("speed", speed)
        .Field("speedParameter", speedParameter)
        .Field("clip", clip)
        .Field("motion", motion)
        .Field("blendTree", blendTree)
        .Field("transitions", transitions);
}

int AnimatorControllerLayer::FindState(std::int32_t hash) const {
    // A state matches by its short name or by its layer-qualified path, so "Run" and "Base.Run"
    // both find it in layer "Base". The lowest index wins when names repeat. BuildLayer() must
    // have set the hashes first.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

void AnimatorControllerLayer::Describe(Describer& d) {
    // The described key is "weight", not the member's own name.
    d.Field("name", name)
        .Field("weight", defaultWeight)
        .Field("defaultState", defaultState)
        .Field("states", states)
        .Field("anyStateTransitions", anyStateTransitions);
}

void InlineClip::Describe(Describer& d) {
    d.Field("name", name).Field("length", length).Field("loop", loop).Field("events", events);
}

// ---- controller -----------------------------------------------------------------

void AnimatorController::Describe(Describer& d) {
    d.Field("parameters", parameters).Field("layers", layers).Field("clips", clips);
}

int AnimatorController::FindParameter(std::int32_t hash) const {
    // Stored indices are 0 or more, so the pair (hash, -1) sorts just before an entry with that
    // hash and lower_bound lands on it. This relies on the sort in Build().
    const auto it =
        std::lower_bound(parameterIndex_.begin(), parameterIndex_.end(), std::make_pair(hash, -1));
    return it != parameterIndex_.end() && it->first == hash ? it->second : -1;
}

std::shared_ptr<AnimationClip> AnimatorController::InlineClipNamed(std::string_view name) const {
    // Reads the built clips, not the authored list, so it finds nothing before Build(). The first
    // of several equal names wins.
    for (const auto& c : inlineClips_)
        if (c->name() == name) return c;
    return nullptr;
}

void AnimatorController::Build() {
    parameterIndex_.clear();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        auto& p = parameters[i];
        p.nameHash = AnimatorNameHash(p.name);
        // The vector is not sorted yet, so the binary search in FindParameter() cannot be used
        // here. With Speed, Jump, Speed at 0, 1, 2, the last one is skipped and Speed keeps index
        // 0.
        if (FindParameterUnsorted(p.nameHash) >= 0) {
            LogWarning("AnimatorController '" + name() + "': parameter '" + p.name +
                       "' is listed twice; the first one is used.");
            continue;
        }
        parameterIndex_.emplace_back(p.nameHash, static_cast<int>(i));
    }
    // Must come before the layers are built, since they look parameters up through
    // FindParameter().
    std::sort(parameterIndex_.begin(), parameterIndex_.end());
    // Filled before the layers because ResolveMotion() searches it. Each Build() makes new clip
    // objects; shared pointers to the old ones stay valid.
    inlineClips_.clear();
    for (const auto& c : clips)
        inlineClips_.push_back(std::make_shared<AnimationClip>(c.name, c.length, c.loop, c.events));
    if (layers.empty()) LogWarning("AnimatorController '" + name() + "' has no layer.");
    for (auto& layer : layers) BuildLayer(layer);
    built_ = true;
}

int AnimatorController::FindParameterUnsorted(std::int32_t hash) const {
    for (const auto& [h, index] : parameterIndex_)
        if (h == hash) return index;
    return -1;
}

namespace {
bool IsBoolLike(AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Bool ||
           t == AnimatorControllerParameterType::Trigger;
}
bool Fits(AnimatorConditionMode mode, AnimatorControllerParameterType t) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return IsBoolLike(t);
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            // Float and Int are treated alike, so Equals is accepted on a float parameter, while
            // Greater on a Bool is refused.
            return !IsBoolLike(t);
    }
    return false;
}
}  // namespace

void AnimatorController::BuildLayer(AnimatorControllerLayer& layer) {
    const std::string where = "AnimatorController '" + name() + "', layer '" + layer.name + "'";
    // This pass finishes the hashes of all states before any transition is resolved, since a
    // transition may lead to a state further down the list.
    for (auto& s : layer.states) {
        s.nameHash = AnimatorNameHash(s.name);
        s.fullPathHash = AnimatorNameHash(layer.name + "." + s.name);
        s.tagHash = AnimatorNameHash(s.tag);
        s.speedParameterIndex = -1;
        if (!s.speedParameter.empty()) {
            s.speedParameterIndex = FindParameter(AnimatorNameHash(s.speedParameter));
            // The index is tested first, so a missing parameter never reaches the vector access
            // with -1.
            if (s.speedParameterIndex < 0 ||
                parameters[static_cast<std::size_t>(s.speedParameterIndex)].type !=
                    AnimatorControllerParameterType::Float) {
                LogWarning(where + ": speed parameter '" + s.speedParameter + "' of state '" +
                           s.name + "' is not a float parameter; ignored.");
                s.speedParameterIndex = -1;
            }
        }
        // A clip that is already set wins over the motion name, so a repeated Build() keeps the
        // clip resolved earlier.
        if (!s.clip && !s.motion.empty()) s.clip = ResolveMotion(s.motion, s.name);
        auto& tree = s.blendTree;
        // Puts thresholds such as 1, 0, 0.5 into the order 0, 0.5, 1. The stable sort keeps
        // children with equal thresholds in authored order.
        std::stable_sort(tree.children.begin(), tree.children.end(),
                         [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        for (auto& child : tree.children)
            if (!child.clip && !child.motion.empty())
                child.clip = ResolveMotion(child.motion, s.name);
        tree.parameterIndex = -1;
        // A state without blend children skips the lookup, so its unused tree parameter causes no
        // warning.
        if (!tree.empty()) {
            tree.parameterIndex = FindParameter(AnimatorNameHash(tree.parameter));
            if (tree.parameterIndex < 0 ||
                parameters[static_cast<std::size_t>(tree.parameterIndex)].type ==
                    AnimatorControllerParameterType::Trigger) {
                LogWarning(where + ": blend tree of state '" + s.name + "' names parameter '" +
                           tree.parameter + "', which is not a number parameter; it blends at 0.");
                tree.parameterIndex = -1;
            }
        }
    }
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (layer.states[i].nameHash == layer.states[j].nameHash)
                LogWarning(where + ": state '" + layer.states[i].name +
                           "' is listed twice; the first one is used.");
    // Starts from the fallback, so an unknown default state needs only a warning.
    layer.defaultStateIndex = layer.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
        const int found = layer.FindState(AnimatorNameHash(layer.defaultState));
        if (found < 0)
            LogWarning(where + ": default state '" + layer.defaultState +
                       "' does not exist; the first state is used.");
        else
            layer.defaultStateIndex = found;
    }
    for (auto& s : layer.states)
        for (auto& t : s.transitions) BuildTransition(layer, t, s.name);
    for (auto& t : layer.anyStateTransitions) BuildTransition(layer, t, "Any State");
}

void AnimatorController::BuildTransition(const AnimatorControllerLayer& layer,
                                         AnimatorStateTransition& t, std::string_view from) {
    const std::string where = "AnimatorController '" + name() + "', layer '" + layer.name +
                              "', transition " + std::string(from) + " -> " + t.destination;
    // Only this layer is searched, so a transition cannot lead into another layer.
    t.destinationIndex = layer.FindState(AnimatorNameHash(t.destination));
    if (t.destinationIndex < 0) {
        LogWarning(where + ": no such state; the transition is left out.");
        return;
    }
    // Exit time alone is enough to keep a transition; with neither exit time nor conditions there
    // is nothing to trigger it.
    if (!t.hasExitTime && t.conditions.empty()) {
        LogWarning(where + ": no condition and no exit time; the transition is left out.");
        t.destinationIndex = -1;
        return;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative values.
    if (!(t.duration >= 0)) t.duration = 0;
    for (auto& c : t.conditions) {
        c.parameterIndex = FindParameter(AnimatorNameHash(c.parameter));
        if (c.parameterIndex < 0) {
            LogWarning(where + ": condition on unknown parameter '" + c.parameter +
                       "' never holds.");
            continue;
        }
        if (!Fits(c.mode, parameters[static_cast<std::size_t>(c.parameterIndex)].type)) {
            LogWarning(where + ": condition " + std::string(EnumToString(c.mode)) +
                       " does not fit parameter '" + c.parameter + "'; it never holds.");
            // Gives a mismatched condition the same -1 as an unknown parameter. The transition
            // itself keeps its destination.
            c.parameterIndex = -1;
        }
    }
}

std::shared_ptr<AnimationClip> AnimatorController::ResolveMotion(const std::string& motion,
                                                                 std::string_view owner) {
    // Inline clips come first, so one hides a resource whose path equals its name.
    if (auto inline_ = InlineClipNamed(motion)) return inline_;
    if (auto loaded = Resources::Load<AnimationClip>(motion)) return loaded;
    LogWarning("AnimatorController '" + name() + "': motion '" + motion + "' of state '" +
               std::string(owner) +
               "' is neither an inline clip nor a clip resource; the state plays empty.");
    return nullptr;
}

}  // namespace engine
