/*
 * Collects reset callbacks in two lists behind one mutex; ResetAll takes its own copies, then runs
 * the one-time resets before the permanent ones.
 */
#include "engine/core/StaticRegistry.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Resets {
    std::mutex mutex;
    std::vector<std::function<void()>> list;
    std::vector<std::function<void()>> permanent;
};

// Built on first call, so static initialisers in other files can register at any time.
Resets& TheResets() {
    static Resets resets;
    return resets;
}

}  // namespace

void StaticRegistry::Register(std::function<void()> reset) {
    auto& r = TheResets();
    std::lock_guard lock(r.mutex);
    r.list.push_back(std::move(reset));
}

void StaticRegistry::RegisterPermanent(std::function<void()> reset) {
    auto& r = TheResets();
    std::lock_guard lock(r.mutex);
    r.permanent.push_back(std::move(reset));
}

void StaticRegistry::ResetAll() {
    std::vector<std::function<void()>> list, permanent;
    {
        auto& r = TheResets();
        std::lock_guard lock(r.mutex);
        // The callbacks run after the lock is released, so one may register again without
        // deadlock; what it adds waits for the next ResetAll.
        list.swap(r.list);
        permanent = r.permanent;
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    for (auto it = permanent.rbegin(); it != permanent.rend(); ++it) (*it)();
}

ResetOnce::ResetOnce(std::function<void()> reset) {
    StaticRegistry::RegisterPermanent(std::move(reset));
}

}  // namespace engine
