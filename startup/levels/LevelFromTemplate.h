#pragma once
// A level made from an object template: Load spawns a copy of the template,
// whose LevelBehaviourBase registers itself as the live instance when it
// wakes (reporting Loaded); Unload destroys that object, whose behaviour
// clears the instance when destroyed (reporting UnLoaded, at the end of the
// frame). Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "startup/levels/LevelBase.h"
#include "startup/levels/LevelBehaviourBase.h"

namespace QuorvaleGames::GameUtilities::Models {

class TemplateLevelBase : public LevelBase {
public:
    /// Stores Loaded, calls `onLoading`, then spawns the template. With no
    /// template it logs an Error and never reports loaded.
    void Load(Callback onLoaded, const Callback& onLoading) override;
    /// Stores UnLoaded, calls `unLoading`, then destroys the live instance's
    /// object; with no live instance there is nothing to destroy and the level
    /// reports unloaded at once.
    void Unload(Callback unLoaded, const Callback& unLoading) override;

    /// The live instance; empty until the spawned copy wakes.
    [[nodiscard]] const engine::Ref<Behaviours::LevelBehaviourBase>& BehaviourBase() const {
        return behaviourBase_;
    }
    /// Setting an instance reports Loaded, setting none reports UnLoaded.
    void SetBehaviourBase(engine::Ref<Behaviours::LevelBehaviourBase> instance);

    void Describe(engine::Describer& d);

    engine::Ref<Behaviours::LevelBehaviourBase> levelTemplate;

private:
    engine::Ref<Behaviours::LevelBehaviourBase> behaviourBase_;
};

}  // namespace QuorvaleGames::GameUtilities::Models
