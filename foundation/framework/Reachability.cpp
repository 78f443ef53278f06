/*
 * Answers reachability reads from the installed source or, without one, from a held value, and
 * tells subscribers when that held value changes.
 */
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
};

SeamState& State() {
    return engine::ResetOnce::Static<SeamState>();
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
    // Setting NotReachable twice in a row raises the event once.
    if (s.held == value) return;
    // Stored before the event, because a bridge restarting inside a handler reads the reachability
    // again and must see the new value.
    s.held = value;
    s.changed->Invoke(value);
}

}  // namespace QuorvaleGames::Rigwright
