#pragma once
// Registration of the fight: the camera director, the enemies and their
// detectors, the world decoration, the feedback and tutorials, and the
// targets' slice.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCombatTypes(engine::TypeRegistry& types);

}  // namespace game
