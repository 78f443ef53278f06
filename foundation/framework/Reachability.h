#pragma once
// The network state the module framework starts against. Until the runtime
// reachability manager exists it is a held value (reachable by default) that
// tests and tools set; that manager installs itself as the source and raises
// the change event when its polling sees a new state. Reset with the statics
// for every launch. Main thread only.

#include <functional>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Event.h"

namespace QuorvaleGames::Rigwright {

class ReachabilitySeam {
public:
    using Source = std::function<engine::NetworkReachability()>;
    using ChangedEvent = engine::Event<void(engine::NetworkReachability)>;

    /// The source's answer when one is installed, else the held value.
    [[nodiscard]] static engine::NetworkReachability NetworkReachability();
    [[nodiscard]] static bool IsReachable() {
        return NetworkReachability() != engine::NetworkReachability::NotReachable;
    }
    /// Raised with the new state after each change. An installed source
    /// raises it itself when it sees a change.
    [[nodiscard]] static ChangedEvent& NetworkReachabilityChanged();

    /// Installs the owner of the real state; null goes back to the held value.
    static void SetSource(Source source);
    /// Holds `value` (read while no source is installed) and raises the change
    /// event when it differs from the value held before.
    static void Set(engine::NetworkReachability value);
};

}  // namespace QuorvaleGames::Rigwright
