#include "services/Services.h"

#include "services/liveops/bridges/QVFirebaseBridge.h"

namespace services {

void RegisterServicesTypes(engine::TypeRegistry& /*types*/) {}

void RegisterServicesEarlyHooks(engine::LoadHooks& /*hooks*/) {}

void RegisterServicesLateHooks(engine::LoadHooks& hooks) {
    QuorvaleGames::Rigwright::QVFirebaseBridge::AddLoadHooks(hooks);
}

}  // namespace services
