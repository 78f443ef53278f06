#include "engine/core/StaticRegistry.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Resets {
    std::mutex mutex;
    std::vector<std::function<void()>> list;
};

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

void StaticRegistry::ResetAll() {
    std::vector<std::function<void()>> list;
    {
        auto& r = TheResets();
        std::lock_guard lock(r.mutex);
        list.swap(r.list);
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

ResetOnce::ResetOnce(std::function<void()> reset) {
    StaticRegistry::Register(std::move(reset));
}

}  // namespace engine
