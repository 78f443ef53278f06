/*
 * Registers the start-up library's configuration, level component, level assets and manager with
 * the type registry it is given, in a single call.
 */
#include "startup/Startup.h"

#include "startup/GameConfig.h"
#include "startup/GameInitializeManager.h"
#include "startup/levels/LevelBaseAsset.h"
#include "startup/levels/LevelBehaviourBase.h"

namespace startup {

void RegisterStartupTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::GameUtilities::GameConfig>();
    types.Register<QuorvaleGames::GameUtilities::Behaviours::LevelBehaviourBase>();
    // The two level assets are registered as concrete classes; the LevelBaseAsset template only
    // supplies their shared field.
    types.Register<QuorvaleGames::GameUtilities::Models::TemplateLevelBaseAsset>();
    types.Register<QuorvaleGames::GameUtilities::Models::SceneLevelBaseAsset>();
    types.Register<QuorvaleGames::GameUtilities::Managers::GameInitializeManager>();
}

}  // namespace startup
