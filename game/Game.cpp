#include "game/Game.h"

#include "game/flow/ui/UIManager.h"
#include "gameplay/combat/feedback/AudioManager.h"
#include "gameplay/combat/feedback/HitObjectManager.h"
#include "gameplay/combat/feedback/HitSfxManager.h"
#include "gameplay/combat/world/splineMove.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<UIManager>();
    types.Register<Managers::AudioManager>();
    types.Register<Managers::HitSfxManager>();
    types.Register<Managers::HitObjectManager>();
    types.Register<gameplay::splineMove>();
}

}  // namespace game
