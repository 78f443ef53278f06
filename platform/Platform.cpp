/*
 * Registers the two path managers, then passes the same registry to RegisterPlatformStandIns for
 * the other platform component types.
 */
#include "platform/Platform.h"

#include "platform/StandIns.h"
#include "platform/paths/BezierPathManager.h"
#include "platform/paths/PathManager.h"

namespace platform {

void RegisterPlatformTypes(engine::TypeRegistry& types) {
    types.Register<PathManager>();
    types.Register<BezierPathManager>();
    RegisterPlatformStandIns(types);
}

}  // namespace platform
