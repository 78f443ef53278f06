/*
 * Enters the start-up configuration, the level types and the initialisation manager in the type
 * registry the caller passes in, all in one call.
 */
#include "foundation/startup/Startup.h"

#include "foundation/startup/GameConfig.h"
#include "foundation/startup/GameInitializeManager.h"
#include "foundation/utilities/LevelBaseAsset.h"
#include "foundation/utilities/LevelBehaviourBase.h"

namespace startup {

void RegisterStartupTypes(engine::TypeRegistry& types) {
    // Each type is registered by its full class, hence the includes above; a further type needs
    // both.
    types.Register<QuorvaleGames::GameUtilities::GameConfig>();
    types.Register<QuorvaleGames::GameUtilities::Behaviours::LevelBehaviourBase>();
    types.Register<QuorvaleGames::GameUtilities::Models::TemplateLevelBaseAsset>();
    types.Register<QuorvaleGames::GameUtilities::Models::SceneLevelBaseAsset>();
    types.Register<QuorvaleGames::GameUtilities::Managers::GameInitializeManager>();
}

}  // namespace startup
