/*
 * Passes a width on to an object's first outline, doing nothing when none is found.
 */
#include "game/combat/world/LevelRoot.h"

#include "engine/render/Effects.h"

namespace world {

void FirstOutlineWidth(engine::GameObject& object, float width) {
    if (auto outline = object.GetComponentInChildren<engine::Outline>())
        outline->SetOutlineWidth(width);
}

}  // namespace world
