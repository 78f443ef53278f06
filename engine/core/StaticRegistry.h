#pragma once
// Process-wide statics (single instances, per-type CRTP state, registries)
// register a reset here when first touched, so a test can quit, reset and
// "launch again" on the same data folder within one process.

#include <functional>

namespace engine {

class StaticRegistry {
public:
    /// Adds a reset; resets run in reverse order of registration. Thread-safe.
    static void Register(std::function<void()> reset);
    /// Adds a reset that stays registered: it runs on every ResetAll.
    static void RegisterPermanent(std::function<void()> reset);
    /// Runs every registered reset (last registered first) and forgets the
    /// one-time ones. Main thread, with no engine running.
    static void ResetAll();
};

/// Registers a permanent reset for a function-local static, once per process.
/// Usage: `static engine::ResetOnce r([] { state = {}; });` inside the accessor.
class ResetOnce {
public:
    explicit ResetOnce(std::function<void()> reset);

    /// The one process-wide `State`, made on first use and put back to `State{}` on
    /// every ResetAll. `State` must be a type of the caller's own (a per-type state
    /// struct), since every caller naming the same type shares one value.
    template <class State>
    [[nodiscard]] static State& Static() {
        static State state;
        static const ResetOnce reset([] { state = State{}; });
        return state;
    }
};

}  // namespace engine
