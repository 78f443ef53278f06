#pragma once
// The root component of a level spawned from a template. When it wakes while
// a template level is current it becomes that level's live instance (which
// reports the level loaded), then initialises itself; when it is destroyed it
// disposes itself and, if it still is the live instance, clears it (which
// reports the level unloaded). Main thread only.

#include "engine/core/Component.h"

namespace QuorvaleGames::GameUtilities::Behaviours {

class LevelBehaviourBase : public engine::Component {
public:
    /// Runs once the level reported loaded; empty in the base.
    virtual void Initialize() {}
    /// Runs when the level object is destroyed, before the level reports unloaded.
    virtual void Dispose() {}

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace QuorvaleGames::GameUtilities::Behaviours
