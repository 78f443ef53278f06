#pragma once
// Scene events: a serialisable event whose persistent calls come from scene
// and prefab data, plus listeners added at run time. A persistent call names
// a target (a component, or a game object), a receiver of that target by name
// (Describe's receivers; a game object also answers "SetActive") and what it
// passes: the event's own argument, nothing, or one bound constant (bool,
// int, float or string). Invoke runs the persistent calls in order, skipping
// destroyed targets, then the run-time listeners over a snapshot; a throwing
// call ends the invocation and its exception reaches the raiser.
//
// In data a scene event is {"calls": [{"target": {"ref": 3, "component":
// "Cover"}, "method": "CoverInitiate"}, {"target": {"ref": 7}, "method":
// "SetActive", "mode": "Bool", "bool": true}]}. Instantiate copies the
// persistent calls (remapping targets inside the copied tree) but not the
// run-time listeners. Event arguments that do not box (engine objects) reach
// receivers as null. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class PersistentCallMode {
    EventDefined = 0,
    Void = 1,
    Bool = 2,
    Int = 3,
    Float = 4,
    String = 5
};
constexpr auto EnumNames(PersistentCallMode) {
    using E = EnumEntry<PersistentCallMode>;
    return std::array{E{PersistentCallMode::EventDefined, "EventDefined"},
                      E{PersistentCallMode::Void, "Void"},
                      E{PersistentCallMode::Bool, "Bool"},
                      E{PersistentCallMode::Int, "Int"},
                      E{PersistentCallMode::Float, "Float"},
                      E{PersistentCallMode::String, "String"}};
}

/// One call wired in data. The target is held weakly: wiring an event to an
/// object (often its own) must not keep that object alive.
struct PersistentCall {
    std::weak_ptr<Object> target;
    std::string method;
    PersistentCallMode mode = PersistentCallMode::EventDefined;
    bool boolArgument = false;
    std::int32_t intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;

    /// Runs the call with the event's own argument (null when it has none);
    /// false when the target is gone or has no such receiver.
    bool Run(const Value& eventArgument) const;
    /// The target when it still exists.
    [[nodiscard]] Ref<Object> Target() const;
    void Describe(Describer& d);
};

/// The persistent part shared by every signature.
class SceneEventBase {
public:
    SceneEventBase() = default;
    /// Copies the persistent calls only (as Instantiate does).
    SceneEventBase(const SceneEventBase& other) : calls(other.calls) {}
    SceneEventBase& operator=(const SceneEventBase& other) {
        calls = other.calls;
        return *this;
    }

    /// Adds a persistent call (tests and tools; scenes read them from data).
    void AddPersistentCall(Ref<Object> target, std::string method,
                           PersistentCallMode mode = PersistentCallMode::EventDefined);
    [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    void Describe(Describer& d);

    std::vector<PersistentCall> calls;

protected:
    void RunPersistent(const Value& eventArgument) const;
};

template <class... Args>
class SceneEvent : public SceneEventBase {
public:
    using Listener = Delegate<void(Args...)>;

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : SceneEventBase(other) {}
    SceneEvent& operator=(const SceneEvent& other) {
        SceneEventBase::operator=(other);
        return *this;
    }

    void AddListener(Listener listener) {
        if (!listener) return;
        auto next = std::make_shared<std::vector<Listener>>(listeners_ ? *listeners_
                                                                       : std::vector<Listener>{});
        next->push_back(std::move(listener));
        listeners_ = std::move(next);
    }
    /// Removes the last equal listener.
    void RemoveListener(const Listener& listener) {
        if (!listeners_) return;
        auto next = std::make_shared<std::vector<Listener>>(*listeners_);
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (*it == listener) {
                next->erase(std::next(it).base());
                listeners_ = std::move(next);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.reset(); }
    SceneEvent& operator+=(Listener listener) {
        AddListener(std::move(listener));
        return *this;
    }
    SceneEvent& operator-=(const Listener& listener) {
        RemoveListener(listener);
        return *this;
    }
    [[nodiscard]] std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        RunPersistent(BoxFirst(args...));
        const auto snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& listener : *snapshot) listener(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    static Value BoxFirst() { return {}; }
    template <class First, class... Rest>
    static Value BoxFirst(const First& first, const Rest&...) {
        if constexpr (std::is_constructible_v<Value, const First&>)
            return Value(first);
        else
            return {};
    }

    std::shared_ptr<const std::vector<Listener>> listeners_;
};

/// A scene event handed around by reference (one event fired from several
/// places); read and remapped like an inline one.
template <class... Args>
struct FieldTraits<std::shared_ptr<SceneEvent<Args...>>> {
    static void Visit(FieldVisitor& v, std::string_view n, std::shared_ptr<SceneEvent<Args...>>& x,
                      const FieldAttributes& a) {
        if (!x) x = std::make_shared<SceneEvent<Args...>>();
        FieldTraits<SceneEvent<Args...>>::Visit(v, n, *x, a);
    }
};

}  // namespace engine
