#pragma once
// Registration of the player on rails: its path and cover controllers, its
// animation, weapons, bullets and hit volumes.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& types);

}  // namespace game
