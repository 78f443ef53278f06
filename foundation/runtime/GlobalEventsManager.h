#pragma once
// The global save event: stores that do not save on every change subscribe
// their save to Save, which is raised on every change of the pause state
// (going to the background, coming back) and when the application quits.
// Main thread only, except subscribing.

#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/runtime/GameEvent.h"

namespace QuorvaleGames::Rigwright {

class GlobalEventsManager : public SingletonBehaviour<GlobalEventsManager> {
public:
    /// The save event, kept for the launch; it exists before any manager does.
    [[nodiscard]] static GameEvent& Save();

    void Awake() override;

protected:
    void OnQuit() override;
    void OnDestroyed() override;

private:
    void OnPauseStateChanged(bool initial, bool paused);
};

}  // namespace QuorvaleGames::Rigwright
