#pragma once
// Loose and spent objects (thrown bodies, blasts, freed bonds) go under the
// current level's root so they leave with the level.

#include "engine/core/Transform.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/flow/level/LevelManager.h"

namespace world {

/// The current level's root transform; null when no level is loaded.
[[nodiscard]] inline engine::Transform* LevelRoot() {
    const auto& levels = LevelManager::Instance();
    return levels && levels->CurrentLevel ? &levels->CurrentLevel->transform() : nullptr;
}

/// The current level's root component; empty when no level is loaded.
[[nodiscard]] inline engine::Ref<LevelBehaviour> CurrentLevel() {
    const auto& levels = LevelManager::Instance();
    return levels ? levels->CurrentLevel : engine::Ref<LevelBehaviour>();
}

/// Sets the outline width of the first outline highlight on or below `object`.
void FirstOutlineWidth(engine::GameObject& object, float width);

}  // namespace world
