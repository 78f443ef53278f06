#include "game/Game.h"

#include "game/combat/CombatTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/player/PlayerTypes.h"
#include "platform/localisation/StringTable.h"

namespace game {

// Each name is registered once, so the order of the folders changes nothing.
void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterPlayerTypes(types);
    RegisterCombatTypes(types);
    RegisterFlowTypes(types);
    RegisterEconomyTypes(types);
    // The platform's string table asset, which only the game's texts use.
    types.Register<platform::localisation::StringTable>();
}

}  // namespace game
