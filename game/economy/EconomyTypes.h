#pragma once
// Registration of the economy: the store and character data, counters,
// items and equipment, and the rewards.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterEconomyTypes(engine::TypeRegistry& types);

}  // namespace game
