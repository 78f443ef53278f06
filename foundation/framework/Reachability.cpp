#include "foundation/framework/Reachability.h"

#include <memory>

#include "engine/core/StaticRegistry.h"

namespace QuorvaleGames::Rigwright {
namespace {

struct SeamState {
    engine::NetworkReachability held = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    ReachabilitySeam::Source source;
    std::unique_ptr<ReachabilitySeam::ChangedEvent> changed =
        std::make_unique<ReachabilitySeam::ChangedEvent>();
    bool resetRegistered = false;
};

SeamState& State() {
    static SeamState state;
    if (!state.resetRegistered) {
        state.resetRegistered = true;
        engine::StaticRegistry::Register([] { State() = SeamState{}; });
    }
    return state;
}

}  // namespace

engine::NetworkReachability ReachabilitySeam::NetworkReachability() {
    auto& s = State();
    return s.source ? s.source() : s.held;
}

ReachabilitySeam::ChangedEvent& ReachabilitySeam::NetworkReachabilityChanged() {
    return *State().changed;
}

void ReachabilitySeam::SetSource(Source source) {
    State().source = std::move(source);
}

void ReachabilitySeam::Set(engine::NetworkReachability value) {
    auto& s = State();
    if (s.held == value) return;
    s.held = value;
    s.changed->Invoke(value);
}

}  // namespace QuorvaleGames::Rigwright
