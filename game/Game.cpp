#include "game/Game.h"

#include "game/economy/CharacterData.h"
#include "game/economy/StoreItem.h"
#include "foundation/startup/GameInitializer.h"
#include "game/flow/ui/UIManager.h"
#include "gameplay/combat/feedback/AudioManager.h"
#include "gameplay/combat/feedback/HitObjectManager.h"
#include "gameplay/combat/feedback/HitSfxManager.h"
#include "gameplay/combat/world/splineMove.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<Controller::GameInitializer>();
    types.Register<UIManager>();
    types.Register<Models::StoreItem>();
    types.Register<Models::CharacterSettings>();
    types.Register<Models::CharacterData>();
    types.Register<Managers::AudioManager>();
    types.Register<Managers::HitSfxManager>();
    types.Register<Managers::HitObjectManager>();
    types.Register<gameplay::splineMove>();
}

}  // namespace game
