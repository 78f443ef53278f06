#pragma once
// Registration of the game flow: loading, the game and level managers, the
// levels, the screens and the HUD widgets.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFlowTypes(engine::TypeRegistry& types);

}  // namespace game
