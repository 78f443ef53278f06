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
    /// Runs every registered reset (last registered first) and forgets them.
    /// Main thread, with no engine running.
    static void ResetAll();
};

/// Helper for a static that must register its reset exactly once.
/// Usage: `static engine::ResetOnce r([] { state = {}; });` inside the first accessor.
class ResetOnce {
public:
    explicit ResetOnce(std::function<void()> reset);
};

}  // namespace engine
