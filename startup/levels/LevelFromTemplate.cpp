/*
 * Turns a level's load and unload into the spawning and destroying of one object. Load and Unload
 * start the work; the outcome reaches the stored callbacks through SetBehaviourBase, except for an
 * unload with no live instance, which reports directly.
 */
#include "startup/levels/LevelFromTemplate.h"

#include <utility>

#include "engine/core/SceneManager.h"
#include "startup/levels/LevelUtility.h"

namespace QuorvaleGames::GameUtilities::Models {

void TemplateLevelBase::Load(Callback onLoaded, const Callback& onLoading) {
    // The callback is stored before the spawn, so a copy that registers while Instantiate runs
    // already has a Loaded to report to.
    LevelBase::Load(std::move(onLoaded), onLoading);
    if (!levelTemplate) {
        Utilities::LevelUtility::Logger().Error("Template level has no level template to spawn.");
        return;
    }
    engine::Instantiate(levelTemplate);
}

void TemplateLevelBase::Unload(Callback unLoaded, const Callback& unLoading) {
    LevelBase::Unload(std::move(unLoaded), unLoading);
    if (!behaviourBase_) {
        Utilities::LevelUtility::Logger().Warn(
            "Template level has no live instance; nothing to destroy.");
        behaviourBase_.Reset();
        return Report(UnLoaded);
    }
    engine::Destroy(behaviourBase_->gameObject());
}

void TemplateLevelBase::SetBehaviourBase(engine::Ref<Behaviours::LevelBehaviourBase> instance) {
    behaviourBase_ = std::move(instance);
    // The member is tested because `instance` has been moved from.
    Report(behaviourBase_.shared() ? Loaded : UnLoaded);
}

void TemplateLevelBase::Describe(engine::Describer& d) {
    d.Field("levelTemplate", levelTemplate);
}

}  // namespace QuorvaleGames::GameUtilities::Models
