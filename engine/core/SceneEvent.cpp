#include "engine/core/SceneEvent.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Value ArgumentOf(const PersistentCall& call, const Value& eventArgument) {
    switch (call.mode) {
        case PersistentCallMode::EventDefined: return eventArgument;
        case PersistentCallMode::Void: return {};
        case PersistentCallMode::Bool: return Value(call.boolArgument);
        case PersistentCallMode::Int: return Value(call.intArgument);
        case PersistentCallMode::Float: return Value(call.floatArgument);
        case PersistentCallMode::String: return Value(call.stringArgument);
    }
    return {};
}

bool AsFlag(const Value& v) {
    bool b = false;
    return v.TryGet(b) && b;
}

bool RunOnObject(GameObject& go, const std::string& method, const Value& argument) {
    if (method == "SetActive") {
        go.SetActive(AsFlag(argument));
        return true;
    }
    for (const auto& c : go.components())
        if (c && !c->IsDestroyed() && CallReceiver(DescribeOf(*c), method, argument)) return true;
    return false;
}
}  // namespace

bool PersistentCall::Run(const Value& eventArgument) const {
    if (!target) return false;
    const Value argument = ArgumentOf(*this, eventArgument);
    if (auto* component = dynamic_cast<Component*>(target.get())) {
        if (method == "SetEnabled" || method == "set_enabled") {
            component->SetEnabled(AsFlag(argument));
            return true;
        }
        return CallReceiver(DescribeOf(*component), method, argument);
    }
    if (auto* go = dynamic_cast<GameObject*>(target.get())) return RunOnObject(*go, method, argument);
    return false;
}

void PersistentCall::Describe(Describer& d) {
    d.Field("target", target)
        .Field("method", method)
        .Field("mode", mode)
        .Field("bool", boolArgument)
        .Field("int", intArgument)
        .Field("float", floatArgument)
        .Field("string", stringArgument);
}

void SceneEventBase::AddPersistentCall(Ref<Object> target, std::string method,
                                       PersistentCallMode mode) {
    PersistentCall call;
    call.target = std::move(target);
    call.method = std::move(method);
    call.mode = mode;
    calls.push_back(std::move(call));
}

void SceneEventBase::Describe(Describer& d) {
    d.Field("calls", calls);
}

void SceneEventBase::RunPersistent(const Value& eventArgument) const {
    // A copy: a call may rewire this event while it runs.
    const auto snapshot = calls;
    for (const auto& call : snapshot) {
        if (!call.target) continue;  // destroyed or never set
        if (!call.Run(eventArgument))
            LogWarning("Scene event: '" + call.target->name() + "' has no receiver '" +
                       call.method + "'.");
    }
}

}  // namespace engine
