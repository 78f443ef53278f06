/*
 * Keeps one process-wide reachability value that the static getter and the polling coroutine
 * share. Awake hands the getter to the module seam and starts the loop; each pass gives a fresh
 * engine sample to Store, which drops repeats and announces the rest. Because a getter call may
 * fill the value first, the first poll raises no event when it then samples the same value.
 */
#include "foundation/runtime/InternetConnectionManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"

namespace QuorvaleGames::Rigwright {

std::optional<engine::NetworkReachability>& InternetConnectionManager::Stored() {
    static std::optional<engine::NetworkReachability> stored;
    // Empties the holder on a statics reset, so the next read or poll samples the engine afresh.
    static engine::ResetOnce reset([] { stored.reset(); });
    return stored;
}

engine::NetworkReachability InternetConnectionManager::NetworkReachability() {
    auto& stored = Stored();
    if (!stored) stored = engine::Application::internetReachability();
    return *stored;
}

InternetConnectionManager::ChangedEvent& InternetConnectionManager::NetworkReachabilityChanged() {
    return ReachabilitySeam::NetworkReachabilityChanged();
}

void InternetConnectionManager::Awake() {
    ReachabilitySeam::SetSource([] { return NetworkReachability(); });
    if (!pollRoutine_.IsRunning()) pollRoutine_ = StartRoutine(PollReachability());
}

engine::Routine InternetConnectionManager::PollReachability() {
    for (;;) {
        Store(engine::Application::internetReachability());
        co_await engine::WaitRealtime(PollIntervalSeconds);
    }
}

void InternetConnectionManager::Store(engine::NetworkReachability value) {
    auto& stored = Stored();
    if (stored && *stored == value) return;
    // Stored before the event, so a listener that calls NetworkReachability() already reads the
    // new value, and a throwing listener does not cause the same change to be raised again.
    stored = value;
    try {
        NetworkReachabilityChanged().Invoke(value);
    } catch (const std::exception& e) {
        // A failing listener must not end the polling for everyone else.
        engine::LogException(e, weak_from_this().lock());
    }
    try {
        Utilities::LogManager::GetLogger(name()).DebugFormat(
            "Internet Reachability changed to: {0}", value);
    } catch (...) {
        // Reporting the change must never stop the polling.
    }
}

}  // namespace QuorvaleGames::Rigwright
