#pragma once
// Components: the behaviour attached to a game object. The engine calls the
// lifecycle members below in this order: Awake (once, when the object is
// first active in the hierarchy), OnEnable, Start (once, before the first
// FixedUpdate/Update/LateUpdate), the per-frame calls, OnDisable, OnDestroy.
// Lifecycle overrides must be public so the engine can tell at compile time
// which per-frame calls a type has (only those are dispatched).
// Every call the engine makes is guarded: an exception is logged and the
// engine goes on. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct RoutineState;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    // ---- lifecycle (override what you need; keep overrides public) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics contacts, after each physics step (trigger calls reach disabled
    // components too, as contacts do).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    /// Fields and receivers for scene data, Instantiate and messages.
    virtual void Describe(Describer& /*d*/) {}

    /// A component's name is its game object's name.
    [[nodiscard]] const std::string& name() const override;

    // ---- engine members (throw MissingReferenceException once destroyed) ----
    [[nodiscard]] Ref<GameObject> gameObject() const;
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    template <class T>
    [[nodiscard]] Ref<T> GetComponent() const;
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponents() const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // ---- routines ----
    /// Starts a routine hosted by this component; its first step runs inside
    /// the call. On an inactive object it logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // ---- messages and delayed calls by receiver name ----
    void SendMessage(std::string_view method, const Value& argument = {},
                     bool requireReceiver = false);
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // ---- engine bookkeeping (not for game code) ----
    enum Callback : std::uint32_t {
        kFixedUpdate = 1u << 0,
        kUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
        kTriggerCalls = 1u << 3,  // hears OnTriggerEnter, OnTriggerStay or OnTriggerExit
    };
    struct EngineState {
        std::weak_ptr<GameObject> owner;
        // The owner's Transform, set with the owner and cleared when the owner
        // is freed, so that transform() needs no lock of the owner.
        Transform* transform = nullptr;
        std::uint32_t callbacks = 0;
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable has not
        bool pendingStart = false;
        bool destroyQueued = false;
        std::int32_t listIndex[3] = {-1, -1, -1};
        std::vector<std::weak_ptr<RoutineState>> routines;
    };
    [[nodiscard]] EngineState& Engine_() { return engine_; }
    [[nodiscard]] const EngineState& Engine_() const { return engine_; }

private:
    friend class SceneManager;
    /// Throws as transform() does once destroyed or detached.
    [[noreturn]] void ThrowNoTransform() const;

    bool enabled_ = true;
    EngineState engine_;
};

// Called for nearly every component every frame: no lock, no call on the way.
inline Transform& Component::transform() const {
    if (IsDestroyed() || !engine_.transform) ThrowNoTransform();
    return *engine_.transform;
}

/// Which per-frame and trigger calls T overrides, decided at compile time.
template <class T>
constexpr std::uint32_t CallbacksOf() {
    using TriggerCall = void (Component::*)(Collider&);
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCall> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCall>)
        mask |= Component::kTriggerCalls;
    return mask;
}

}  // namespace engine
