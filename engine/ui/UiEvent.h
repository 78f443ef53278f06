#pragma once
// The event a widget raises (a button's click, a slider's new value): run-time
// listeners in subscription order over a snapshot, removable by an equal
// delegate (write a handler that is removed later as a member handler).
// Copying a widget (Instantiate) does not copy its run-time listeners.
// Main thread only.

#include <cstddef>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

namespace engine::ui {

template <class... A>
class UiEvent {
public:
    using Listener = Delegate<void(A...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    void AddListener(Listener listener) { listeners_.Add(std::move(listener)); }
    /// Removes the last listener equal to `listener`.
    void RemoveListener(const Listener& listener) { listeners_.Remove(listener); }
    void RemoveAllListeners() { listeners_.Clear(); }
    /// A throwing listener ends the invocation; the exception reaches the raiser.
    void Invoke(A... args) const { listeners_.Invoke(args...); }
    [[nodiscard]] std::size_t ListenerCount() const { return listeners_.Count(); }

private:
    Event<void(A...)> listeners_;
};

}  // namespace engine::ui
