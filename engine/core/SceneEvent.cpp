/*
 * Runs the calls a scene event has wired in data. RunPersistent walks a copy of the list and skips
 * dead targets; PersistentCall::Run then picks the argument by mode and dispatches on the target's
 * dynamic type, to a component's receivers or to a game object. Describe exposes the same fields
 * to data, passing the weak target through a reference slot.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Value ArgumentOf(const PersistentCall& call, const Value& eventArgument) {
    switch (call.mode) {
        case PersistentCallMode::EventDefined:
            return eventArgument;
        case PersistentCallMode::Void:
            return {};
        case PersistentCallMode::Bool:
            return Value(call.boolArgument);
        case PersistentCallMode::Int:
            return Value(call.intArgument);
        case PersistentCallMode::Float:
            return Value(call.floatArgument);
        case PersistentCallMode::String:
            return Value(call.stringArgument);
    }
    // Reached only with a mode outside the enum; the receiver then gets an empty value.
    return {};
}

// A value that cannot be read as a bool counts as false, so SetActive and SetEnabled then switch
// their target off.
bool AsFlag(const Value& v) {
    bool b = false;
    return v.TryGet(b) && b;
}

bool RunOnObject(GameObject& go, const std::string& method, const Value& argument) {
    if (method == "SetActive") {
        go.SetActive(AsFlag(argument));
        return true;
    }
    // Components are asked in order and the first that accepts ends the search, so a second
    // component with the same receiver is not called.
    for (const auto& c : go.components())
        if (c && !c->IsDestroyed() && CallReceiver(DescribeOf(*c), method, argument)) return true;
    return false;
}
}  // namespace

namespace {
/// The reference slot of a weakly held target (read from data, remapped by Instantiate).
class WeakTargetSlot final : public RefSlot {
public:
    // Keeps a reference to the caller's weak pointer, so the slot must not outlive it; Describe
    // uses one within a single call.
    explicit WeakTargetSlot(std::weak_ptr<Object>& target) : target_(target) {}
    std::shared_ptr<Object> Get() const override { return target_.lock(); }
    bool Set(const std::shared_ptr<Object>& target) override {
        target_ = target;
        return true;
    }
    bool WantsComponent() const override { return false; }
    bool WantsAsset() const override { return false; }
    // A reference that names no component binds to the game object itself.
    std::shared_ptr<Object> PickFrom(const std::shared_ptr<Object>& go) const override {
        return go;
    }
    const std::type_info& TargetType() const override { return typeid(Object); }

private:
    std::weak_ptr<Object>& target_;
};
}  // namespace

Ref<Object> PersistentCall::Target() const {
    return Ref<Object>(target.lock());
}

bool PersistentCall::Run(const Value& eventArgument) const {
    const auto alive = Target();
    if (!alive) return false;
    const Value argument = ArgumentOf(*this, eventArgument);
    if (auto* component = dynamic_cast<Component*>(alive.get())) {
        // Tested before the described receivers, so a component's own receiver under either name
        // is not reached from here.
        if (method == "SetEnabled" || method == "set_enabled") {
            component->SetEnabled(AsFlag(argument));
            return true;
        }
        return CallReceiver(DescribeOf(*component), method, argument);
    }
    if (auto* go = dynamic_cast<GameObject*>(alive.get()))
        return RunOnObject(*go, method, argument);
    return false;
}

void PersistentCall::Describe(Describer& d) {
    WeakTargetSlot slot(target);
    d.Visitor().Reference("target", slot, {});
    // These keys are the data format and differ from the member names; renaming one stops existing
    // files from filling that field.
    d.Field("method", method)
        .Field("mode", mode)
        .Field("bool", boolArgument)
        .Field("int", intArgument)
        .Field("float", floatArgument)
        .Field("string", stringArgument);
}

void SceneEventBase::AddPersistentCall(Ref<Object> target, std::string method,
                                       PersistentCallMode mode) {
    PersistentCall call;
    call.target = target.shared();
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
        const auto target = call.Target();
        if (!target) continue;  // destroyed or never set
        // The target was alive just above, so a false result is reported as a missing receiver.
        if (!call.Run(eventArgument))
            LogWarning("Scene event: '" + target->name() + "' has no receiver '" + call.method +
                       "'.");
    }
}

}  // namespace engine
