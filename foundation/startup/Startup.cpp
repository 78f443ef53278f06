#include "foundation/startup/Startup.h"

#include "foundation/startup/GameConfig.h"

namespace startup {

void RegisterStartupTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::GameUtilities::GameConfig>();
}

}  // namespace startup
