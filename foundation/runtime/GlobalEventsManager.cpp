/*
 * Raises the save event on each real pause change and once more on quitting, so subscribed stores
 * write their data at those moments.
 */
#include "foundation/runtime/GlobalEventsManager.h"

#include <memory>

#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/PauseStateManager.h"

namespace QuorvaleGames::Rigwright {

GameEvent& GlobalEventsManager::Save() {
    static auto save = std::make_unique<GameEvent>();
    // The reset swaps in a new event without subscribers and destroys the old one, so call Save()
    // again rather than keeping its reference.
    static engine::ResetOnce reset([] { save = std::make_unique<GameEvent>(); });
    return *save;
}

void GlobalEventsManager::Awake() {
    PauseStateManager::Paused().Subscribe(
        engine::Delegate<void(bool, bool)>(this, &GlobalEventsManager::OnPauseStateChanged));
}

void GlobalEventsManager::OnPauseStateChanged(bool initial, bool /*paused*/) {
    // Subscribing reports the current value; only real changes save.
    if (initial) return;
    Save().Raise();
}

void GlobalEventsManager::OnQuit() {
    Save().Raise();
    SingletonBehaviour::OnQuit();
}

void GlobalEventsManager::OnDestroyed() {
    // Needs the same object and method as in Awake to find the subscription.
    PauseStateManager::Paused().Unsubscribe(
        engine::Delegate<void(bool, bool)>(this, &GlobalEventsManager::OnPauseStateChanged));
    SingletonBehaviour::OnDestroyed();
}

}  // namespace QuorvaleGames::Rigwright
