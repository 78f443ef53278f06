/*
 * Implements a component's link to its game object: enabling, tags, routines and messages. The
 * owner is held weakly and locked when needed, so a component can outlive it. SetEnabled tracks
 * two things: enabled_ is the requested flag, while engine_.enabledCalled records that OnEnable
 * ran without a matching OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

// Only the Object part and the enabled flag are copied. engine_ starts fresh, so a copy has no
// owner, has not awoken and hosts no routines.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const {
    if (auto go = engine_.owner.lock()) return go->name();
    return Object::name();
}

Ref<GameObject> Component::gameObject() const {
    ThrowIfDestroyed();
    return Ref<GameObject>(engine_.owner.lock());
}

void Component::ThrowNoTransform() const {
    ThrowIfDestroyed();
    throw MissingReferenceException("The component is not attached to a game object.");
}

void Component::SetEnabled(bool enabled) {
    ThrowIfDestroyed();
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    auto go = engine_.owner.lock();
    // The new flag is already stored; here only the callbacks are skipped, as the object cannot
    // receive them now.
    if (!go || !go->activeInHierarchy() || !engine_.awoken || !Engine::IsRunning()) return;
    auto& engine = Engine::Get();
    if (enabled && !engine_.enabledCalled) {
        engine_.enabledCalled = true;
        Guarded([this] { OnEnable(); }, go);
        engine.OnComponentEnabled(*this);
    } else if (!enabled && engine_.enabledCalled) {
        engine_.enabledCalled = false;
        // The reverse of enabling: the engine is told first, then OnDisable runs.
        engine.OnComponentDisabled(*this);
        Guarded([this] { OnDisable(); }, go);
    }
}

bool Component::isActiveAndEnabled() const {
    if (IsDestroyed() || !enabled_) return false;
    auto go = engine_.owner.lock();
    return go && go->activeInHierarchy();
}

const std::string& Component::tag() const {
    return gameObject()->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject()->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    ThrowIfDestroyed();
    auto go = engine_.owner.lock();
    if (!go || !go->activeInHierarchy()) {
        LogError("Coroutine couldn't be started because the the game object '" +
                 (go ? go->name() : name()) + "' is inactive!");
        return {};
    }
    auto self = std::static_pointer_cast<Component>(shared_from_this());
    return RoutineHandle(Engine::Get().Routines().Start(std::move(routine), self));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // An expired state means there is nothing left to stop, so old or empty handles are ignored.
    if (auto s = handle.State().lock(); s && Engine::IsRunning()) Engine::Get().Routines().Stop(s);
}

void Component::StopAllRoutines() {
    if (!Engine::IsRunning()) return;
    // Moved out first, so stopping a routine cannot change the vector being walked.
    auto routines = std::move(engine_.routines);
    engine_.routines.clear();
    for (auto& w : routines)
        if (auto s = w.lock()) Engine::Get().Routines().Stop(s);
}

void Component::SendMessage(std::string_view method, const Value& argument, bool requireReceiver) {
    gameObject()->SendMessage(method, argument, requireReceiver);
}

}  // namespace engine
