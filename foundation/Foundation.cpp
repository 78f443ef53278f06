#include "foundation/Foundation.h"

#include "foundation/runtime/LoggerConfig.h"
#include "foundation/utilities/ObjectPool.h"
#include "foundation/utilities/SceneSwitch.h"
#include "foundation/utilities/WaitUtils.h"

namespace foundation {

void RegisterFoundationTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::Utilities::LoggerConfig>();

    // Game utilities.
    types.Register<ObjectPool>();
    types.Register<WaitUtils>();
    types.Register<SceneSwitch>();
    types.Register<TestCompression>();
}

void RegisterFoundationHooks(engine::LoadHooks& /*hooks*/) {}

}  // namespace foundation
