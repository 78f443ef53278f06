#pragma once
// Registration of the special targets, level triggers, explosive hazards,
// hostage-scene components and props.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterTargetTypes(engine::TypeRegistry& types);

}  // namespace game
