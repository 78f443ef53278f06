#pragma once
// A parameterless event object: callbacks are added with Subscribe and all of
// them run, in the order subscribed, on Raise. There is no unsubscribe.
// Subscribing is thread-safe (the list is replaced, not changed in place);
// Raise is for the main thread and runs over the list as it was when raised.

#include <functional>

#include "engine/core/Event.h"

namespace QuorvaleGames::Rigwright {

class GameEvent {
public:
    using Callback = engine::Delegate<void()>;

    void Subscribe(Callback cb) { e.Add(std::move(cb)); }
    void Raise() const { e.Invoke(); }

    [[nodiscard]] std::size_t SubscriberCount() const { return e.Count(); }

private:
    engine::Event<void()> e;
};

}  // namespace QuorvaleGames::Rigwright
