#pragma once
// Named time-outs of real time. CreateContext starts a wait for a context
// (making the context when the name is new); when any wait of a context ends,
// the context is timed out and each of its listeners is called once, in the
// order added, then dropped. Re-creating a context clears its timed-out mark
// and starts another wait, but the wait already running keeps running: the
// first wait to end times the context out (callers' timings rely on this).
// A listener that arrives after the time-out is called at once and not kept.
// Listeners are delegates: the same object and method listens at most once.
// Main thread only; callbacks run on the main thread.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/framework/SingletonBehaviour.h"

namespace QuorvaleGames::Rigwright {

class TimeoutManager : public SingletonBehaviour<TimeoutManager> {
public:
    using Callback = engine::Delegate<void()>;

    /// Seconds of the wait a context gets when a listener creates it.
    static constexpr float DefaultTimeout = 10;
    /// The context services use for their start-up time-out.
    static constexpr const char* InitializationContext = "InitializationContext";

    class TimeoutContext {
    public:
        [[nodiscard]] bool TimedOut() const { return timedOut; }
        [[nodiscard]] std::size_t ListenerCount() const { return callbacks.size(); }

    private:
        friend class TimeoutManager;
        /// Adds `callback` unless it already listens.
        void Add(const Callback& callback);
        void Remove(const Callback& callback);
        /// Marks the context timed out and calls every listener once.
        void RaiseTimeout();

        engine::Event<void()> Timeout;
        bool timedOut = false;
        std::unordered_set<Callback> callbacks;
    };

    /// Clears the context's timed-out mark (making it when new) and starts a
    /// wait of `timeoutIn` seconds of real time; a running wait is not cancelled.
    void CreateContext(const std::string& context, float timeoutIn);
    /// Calls `callback` at once when the context has timed out; otherwise keeps
    /// it until the time-out. An unknown name first gets a DefaultTimeout context.
    void StartListeningForTimeout(const std::string& context, const Callback& callback);
    /// Drops `callback` from the context; unknown names and callbacks are ignored.
    void StopListeningForTimeout(const std::string& context, const Callback& callback);
    /// True when the context exists and has timed out.
    [[nodiscard]] bool HasTimedOut(const std::string& context) const;
    /// Clears the timed-out mark of an existing context; starts no wait.
    void ResetTimeout(const std::string& context);

    /// The context of a name, or null.
    [[nodiscard]] std::shared_ptr<const TimeoutContext> Context(const std::string& context) const;

private:
    engine::Routine WaitForTimeout(std::shared_ptr<TimeoutContext> context, float seconds);
    [[nodiscard]] TimeoutContext* Find(const std::string& context) const;

    std::unordered_map<std::string, std::shared_ptr<TimeoutContext>> contexts;
};

}  // namespace QuorvaleGames::Rigwright
