#include "startup/levels/LevelBehaviourBase.h"

#include <memory>

#include "startup/levels/LevelFromTemplate.h"
#include "startup/levels/LevelUtility.h"

namespace QuorvaleGames::GameUtilities::Behaviours {
namespace {

std::shared_ptr<Models::TemplateLevelBase> CurrentTemplateLevel() {
    return std::dynamic_pointer_cast<Models::TemplateLevelBase>(
        Utilities::LevelUtility::CurrentLevel());
}

}  // namespace

void LevelBehaviourBase::Awake() {
    if (auto level = CurrentTemplateLevel()) level->SetBehaviourBase(engine::RefTo(this));
    Initialize();
}

void LevelBehaviourBase::OnDestroy() {
    Dispose();
    // Held here: reporting the unload clears the current level, which may free it.
    auto level = CurrentTemplateLevel();
    // Only the live instance ends the level: a stray copy or the template
    // itself being destroyed must not report the current level unloaded.
    if (level && level->BehaviourBase().SameObject(this)) level->SetBehaviourBase(nullptr);
}

}  // namespace QuorvaleGames::GameUtilities::Behaviours
