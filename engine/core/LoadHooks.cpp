/*
 * Stores named callbacks under a load phase and runs or lists those of one phase in the order they
 * were added.
 */
#include "engine/core/LoadHooks.h"

#include "engine/core/Log.h"

namespace engine {

void LoadHooks::Add(LoadPhase phase, std::string name, std::function<void()> hook) {
    hooks_.push_back({phase, std::move(name), std::move(hook)});
}

void LoadHooks::Run(LoadPhase phase) {
    // Copied: a hook may add others.
    const auto hooks = hooks_;
    // A hook added during this loop waits for the next Run of its phase.
    for (const auto& h : hooks)
        if (h.phase == phase) Guarded(h.run);
}

std::vector<std::string> LoadHooks::Names(LoadPhase phase) const {
    std::vector<std::string> out;
    for (const auto& h : hooks_)
        if (h.phase == phase) out.push_back(h.name);
    return out;
}

}  // namespace engine
